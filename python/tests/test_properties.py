"""Property-based tests of the Python API: any argument gives a value or a clear exception
(never a crash), written and pickled objects read back the same, shared objects hold up
across threads."""

import pickle
from pathlib import Path

import pytest

hypothesis = pytest.importorskip("hypothesis", reason="Hypothesis (python3-hypothesis) is not installed")
from hypothesis import HealthCheck, given, settings  # noqa: E402
from hypothesis import strategies as st  # noqa: E402

import orvchem  # noqa: E402
from conftest import drain_in_threads  # noqa: E402

QUICK = settings(max_examples=60, deadline=None, database=None,
                 suppress_health_check=[HealthCheck.too_slow])
CLEAR = (ValueError, TypeError, KeyError, OverflowError)

symbols = st.sampled_from(["C", "H", "N", "O", "S", "P", "Cl", "Br", "Fe", "D", "Xx", "c", "("])
formula_texts = st.one_of(
    st.text(max_size=40),
    st.lists(st.tuples(symbols, st.integers(0, 300)), max_size=8).map(
        lambda parts: " ".join(f"{s}{n}" for s, n in parts)),
)


@QUICK
@given(text=formula_texts, syntax=st.sampled_from(["component", "conventional", "other"]),
       groups=st.booleans())
def test_formula_text_reads_or_raises_clearly(text, syntax, groups):
    try:
        f = orvchem.Formula(text, groups, syntax=syntax)
    except CLEAR:
        return
    assert len(f) <= 20 and f.nominal_weight >= 0
    assert orvchem.Formula(f.text_with_masses) == orvchem.Formula(f.text_with_masses)
    for protocol in (0, 2, pickle.HIGHEST_PROTOCOL):
        assert pickle.loads(pickle.dumps(f, protocol=protocol)) == f


@QUICK
@given(key=st.one_of(st.integers(-5, 200), st.text(max_size=3), st.none(), st.floats()))
def test_element_by_any_key(key):
    try:
        e = orvchem.element(key)
    except CLEAR:
        return
    assert 1 <= e.atomic_number <= 103
    assert pickle.loads(pickle.dumps(e, protocol=0)) == e


@QUICK
@given(mass=st.floats(allow_nan=True, allow_infinity=True, width=64),
       tolerance=st.floats(allow_nan=True, allow_infinity=True),
       exact=st.booleans())
def test_find_formulas_ends(mass, tolerance, exact):
    try:
        found = [f.text for f in orvchem.find_formulas(mass, orvchem.Formula("C4 H8 O2"),
                                                          exact=exact, tolerance=tolerance)]
    except CLEAR:
        return
    assert len(found) == len(set(found)) and len(found) <= 5 * 9 * 3


@QUICK
@given(mz=st.floats(allow_nan=True, allow_infinity=True),
       ppm=st.one_of(st.none(), st.floats(allow_nan=True, allow_infinity=True)),
       maximum=st.one_of(st.none(), st.integers(-2, 5)),
       ion=st.sampled_from(["M", "[M+H]+", "[M-H]-", "bad"]))
def test_find_accurate_ends_or_raises(mz, ppm, maximum, ion):
    try:
        found = orvchem.find_accurate(mz, orvchem.Formula("C30 H60 N5 O10 S2"), ppm=ppm,
                                      ion=ion, max=maximum)
    except CLEAR:
        return
    assert maximum is None or len(found) <= maximum
    errors = [abs(c.error) for c in found]
    assert errors == sorted(errors)


@QUICK
@given(width=st.integers(-10, 40000), height=st.integers(-10, 40000))
def test_drawing_sizes(width, height):
    mol = orvchem.Molecule.from_molblock(MOLBLOCK)
    if width * height > 1 << 16:  # within the limit but slow to draw: only the refusals
        if width <= 32767 and height <= 32767 and width * height <= (256 << 20) // 4:
            return
    try:
        svg = mol.to_svg(width, height)
    except CLEAR:
        assert not (1 <= width <= 32767 and 1 <= height <= 32767 and width * height <= (256 << 20) // 4)
        return
    assert svg.startswith("<?xml") or "<svg" in svg


MOLBLOCK = """water
  orvchem

  1  0  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
M  END
"""

item_names = st.text(min_size=1, max_size=12)
item_values = st.text(max_size=40)


@QUICK
@given(items=st.dictionaries(item_names, item_values, max_size=4),
       name_bytes=st.binary(max_size=20))
def test_write_read_and_pickle_round_trips(items, name_bytes, tmp_path_factory):
    mol = orvchem.Molecule.from_molblock(MOLBLOCK)
    try:
        mol.data = items
    except ValueError:
        return
    path = tmp_path_factory.mktemp("rt") / "one.sdf"
    mol.write(path, format="sdf")
    (back,) = orvchem.read(path)
    assert back.data == mol.data and back.num_atoms == 1
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        again = pickle.loads(pickle.dumps(back, protocol=protocol))
        assert again.data == back.data and again.write() == back.write()
    # a state changed byte by byte loads as a checked Molecule or raises ValueError
    state = list(back.__getstate__())
    atoms = bytearray(state[0])
    for i, b in enumerate(name_bytes[: len(atoms)]):
        atoms[(i * 7) % len(atoms)] = b
    state[0] = bytes(atoms)
    odd = orvchem.Molecule.__new__(orvchem.Molecule)
    try:
        odd.__setstate__(tuple(state))
    except ValueError:
        return
    assert odd.num_atoms == 1
    odd.formula, odd.weight, odd.write(), odd.rings  # answers, whatever the bytes were


@QUICK
@given(threads=st.integers(2, 6), tolerance=st.floats(0.01, 2.0))
def test_shared_finder_across_threads(threads, tolerance):
    args = (150.0, orvchem.Formula("C10 H20 N3 O4"))
    alone = sorted(f.text for f in orvchem.find_formulas(*args, tolerance=tolerance))
    taken = drain_in_threads(orvchem.find_formulas(*args, tolerance=tolerance), threads)
    assert sorted(f.text for part in taken for f in part) == alone


@settings(max_examples=15, deadline=None, database=None)
@given(threads=st.integers(2, 8))
def test_shared_reader_across_threads(threads):
    path = Path(__file__).resolve().parents[2] / "tests" / "data" / "peer_sample.sdf"
    expected = sorted(m.line for m in orvchem.read(path))
    taken = drain_in_threads(orvchem.read(path), threads)
    assert sorted(m.line for part in taken for m in part) == expected
