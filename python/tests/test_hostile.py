"""Hostile input and threads: shared iterators, pickles at every protocol, data that a file
could not carry back, searches that must end, images beyond the drawing limit."""

import math
import os
import pickle
import threading

import pytest

import orvchem
from conftest import drain_in_threads

ETHANOL = """ethanol
  orvchem

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
M  END
"""


def ethanol():
    return orvchem.Molecule.from_molblock(ETHANOL)


# --- threads -------------------------------------------------------------------------------

def test_eight_threads_share_a_read_iterator_each_record_once(nci5k):
    expected = [m.record for m in orvchem.read(nci5k)]
    taken = drain_in_threads(orvchem.read(nci5k))
    records = [m.record for part in taken for m in part]
    assert sorted(records) == expected
    assert sum(1 for part in taken if part) > 1 or len(expected) < 100


def test_close_from_another_thread_while_next_runs(nci5k):
    reader = orvchem.read(nci5k)
    seen = []
    started = threading.Event()

    def work():
        for m in reader:
            seen.append(m.record)
            started.set()

    pool = [threading.Thread(target=work) for _ in range(4)]
    for t in pool:
        t.start()
    started.wait(10)
    reader.close()  # waits for a running next(), then ends every thread's loop
    for t in pool:
        t.join(30)
        assert not t.is_alive()
    assert len(seen) == len(set(seen)) and seen
    with pytest.raises(StopIteration):
        next(reader)


def test_a_file_object_iterator_shared_by_threads(data):
    with open(data / "peer_sample.sdf", "rb") as source:
        expected = [m.name for m in orvchem.read(source)]
    with open(data / "peer_sample.sdf", "rb") as source:
        taken = drain_in_threads(orvchem.read(source), threads=4)
    assert sorted(m.name for part in taken for m in part) == sorted(expected)


@pytest.mark.parametrize("exact", [True, False])
def test_shared_formula_finder_gives_the_set_of_one_thread(exact):
    high = orvchem.Formula("C20 H40 N5 O6")
    args = (250.0, high)
    kw = {"exact": exact, "tolerance": 0.5}
    alone = sorted(f.text for f in orvchem.find_formulas(*args, **kw))
    taken = drain_in_threads(orvchem.find_formulas(*args, **kw), threads=4)
    shared = sorted(f.text for part in taken for f in part)
    assert shared == alone and len(alone) > 10


# --- pickles ------------------------------------------------------------------------------

def picklable_objects():
    formula = orvchem.Formula("[Fe(CN)6]3-", syntax="conventional")
    candidate = orvchem.find_accurate(180.0634, orvchem.Formula("C12 H24 O12"), ppm=5)[0]
    mol = ethanol()
    mol.data = {"IC50": "0.1 nM", "note": "two\nlines"}
    return [formula, mol, orvchem.element("Fe"), candidate]


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_every_protocol_round_trips(protocol):
    for obj in picklable_objects():
        back = pickle.loads(pickle.dumps(obj, protocol=protocol))
        assert type(back) is type(obj)
        assert repr(back) == repr(obj)
    mol = picklable_objects()[1]
    back = pickle.loads(pickle.dumps(mol, protocol=protocol))
    assert back.write(format="sdf") == mol.write(format="sdf") and back.data == mol.data


def restore(cls, state):
    """What unpickling does with a state: an empty object filled by __setstate__."""
    obj = cls.__new__(cls)
    obj.__setstate__(state)
    return obj


def molecule_state_with(field, value):
    """The pickled state of ethanol with one part or one atom byte changed."""
    state = list(ethanol().__getstate__())
    if isinstance(field, int):  # a byte of the first atom record
        atoms = bytearray(state[0])
        atoms[field] = value
        state[0] = bytes(atoms)
    else:
        state[field[0]] = value
    return tuple(state)


@pytest.mark.parametrize("field, value", [
    (4, 0x80),           # charge -128
    (0, 200),            # atomic number beyond the table
    (5, 77),             # a bond to an atom the table does not hold
    ((1,), b"two\nlines"),  # a name an SD file cannot carry
    ((2,), 1234567),     # a CAS number with a wrong check digit
    ((3,), 99),          # unknown coordinate units
    ((6,), [(b"x", b"a\n> <y>\nb")]),  # an item that would read back as two
    ((7,), math.nan),
])
def test_molecule_state_is_checked(field, value):
    with pytest.raises(ValueError):
        restore(orvchem.Molecule, molecule_state_with(field, value))


def test_bad_states_of_the_other_classes():
    with pytest.raises(ValueError):
        restore(orvchem.Formula, ([("C", 6, 12, 300)], 0))
    with pytest.raises((ValueError, KeyError)):
        restore(orvchem.Element, (0,))
    with pytest.raises(ValueError):
        restore(orvchem.Candidate, (1, 2))
    with pytest.raises(ValueError):
        restore(orvchem.Formula, ([("C", 6, 12, 1)],))


# --- data an SD file could not carry back ----------------------------------------------------

@pytest.mark.parametrize("items", [
    {"comment": "x\n> <IC50>\n0.1 nM"},
    {"comment": ">starts with it"},
    {"comment": "nul\0byte"},
    {"na\0me": "1"},
    {"a>b": "1"},
    {"comment": "bell\a and escape \x1b[2J"},  # a record full of them reads as binary
    {"na\x1bme": "1"},
])
def test_items_that_would_not_read_back_are_refused(items):
    mol = ethanol()
    with pytest.raises(ValueError):
        mol.data = items
    assert mol.data == {}


def test_accepted_items_read_back(tmp_path):
    mol = ethanol()
    mol.data = {"comment": "x > y\n a > b\ttab", "IC50": "0.1 nM", "caf\xe9": "na\xefve"}
    path = tmp_path / "one.sdf"
    mol.write(path, format="sdf")
    (back,) = orvchem.read(path)
    assert back.data == mol.data


def test_latin1_names_and_items_never_raise(tmp_path):
    text = ETHANOL.replace("ethanol", "caf\xe9", 1).encode("latin-1")
    text += b"> <note>\nna\xefve\n\n$$$$\n"
    path = tmp_path / "latin1.sdf"
    path.write_bytes(text)
    (mol,) = orvchem.read(path)
    assert mol.name == "caf\ufffd" and "caf" in repr(mol)
    assert mol.data == {"note": "na\ufffdve"}
    assert pickle.loads(pickle.dumps(mol)).name == mol.name


@pytest.mark.parametrize("symbol", ["Xx", "??", "7"])
def test_unknown_symbols_are_kept_written_back_and_warned(symbol, tmp_path):
    text = ETHANOL.replace(" O   0", f" {symbol:<3} 0", 1)
    path = tmp_path / "odd.sdf"
    path.write_text(text + "$$$$\n")
    (mol,) = orvchem.read(path)
    assert mol.atomic_numbers[2] == 0 and mol.atoms[2].symbol == symbol
    ((line, message),) = mol.warnings
    assert line == 7 and f'"{symbol}"' in message and "left out" in message
    assert str(mol.formula).split() == ["C2", "H5"]  # the unknown atom left out
    assert f" {symbol:<3} 0  0" in mol.write()
    back = pickle.loads(pickle.dumps(mol, protocol=0))
    assert back.warnings == mol.warnings and back.write() == mol.write()
    assert orvchem.Molecule.from_molblock(ETHANOL).warnings == []
    assert orvchem.Molecule.from_molblock(text).warnings == mol.warnings


# --- searches that must end -------------------------------------------------------------------

@pytest.mark.parametrize("mass, kw", [
    (10.0, {"tolerance": 20.0}),          # the empty formula fits
    (0.3, {"exact": False}),              # a nominal mass that rounds to 0
    (0.0, {"tolerance": 0.5}),
])
def test_find_formulas_ends_when_the_empty_formula_fits(mass, kw):
    found = list(orvchem.find_formulas(mass, orvchem.Formula("C2 H4"), **kw))
    texts = [f.text for f in found]
    assert len(texts) == len(set(texts)) and found[-1].nominal_weight == 0


@pytest.mark.parametrize("kw", [{"ppm": 1e9}, {"ppm": 1e9, "max": 1}, {"mda": 1e12}])
def test_find_accurate_with_a_huge_tolerance_is_refused(kw):
    with pytest.raises(ValueError, match="narrow"):
        orvchem.find_accurate(500.0, orvchem.Formula("C100 H200 N20 O30 S5 P5"), **kw)


@pytest.mark.parametrize("kw", [{"ppm": math.inf}, {"mda": math.nan}, {"ppm": -1.0}])
def test_find_accurate_tolerance_must_be_finite(kw):
    with pytest.raises(ValueError, match="finite"):
        orvchem.find_accurate(180.0, orvchem.Formula("C6 H12 O6"), **kw)


@pytest.mark.parametrize("size", [(32767, 32767), (8193, 8193), (40000, 10), (0, 10)])
def test_images_beyond_the_drawing_limit_are_refused(size):
    for draw in (ethanol().to_png, ethanol().to_svg):
        with pytest.raises(ValueError):
            draw(*size)


def test_the_iterator_leaves_a_given_descriptor_open(data):
    fd = os.open(data / "files_good.sdf", os.O_RDONLY)
    try:
        records = orvchem.RecordIterator("", fd, "good", False, None)
        assert len(list(records)) == 3
        os.fstat(fd)  # still the caller's
        with pytest.raises((OSError, ValueError)):
            orvchem.RecordIterator("", fd, "good", False, "nonsense")
        os.fstat(fd)
    finally:
        os.close(fd)
