import io
import os
import pickle
import subprocess

import numpy as np
import pytest

import orvchem
from conftest import molecule


@pytest.fixture
def ethanol(data):
    return molecule(data / "files_ethanol.mol")


@pytest.fixture
def chlorobenzene(data):
    return molecule(data / "query_chlorobenzene.mol")


def test_atoms_bonds_and_arrays(ethanol):
    assert (ethanol.name, ethanol.num_atoms, ethanol.num_bonds, len(ethanol)) == ("ethanol", 3, 2, 3)
    assert [(a.index, a.symbol, a.mass, a.hydrogens) for a in ethanol.atoms] == [
        (0, "C", 12, 3), (1, "C", 12, 2), (2, "O", 16, 1)]
    assert [tuple(b) for b in ethanol.bonds] == [(0, 1, 1), (1, 2, 1)]
    assert ethanol.atomic_numbers.tolist() == [6, 6, 8]
    assert ethanol.bond_array.tolist() == [[0, 1, 1], [1, 2, 1]]
    assert ethanol.coordinates.shape == (3, 3) and ethanol.coordinates.dtype == np.float64
    assert ethanol.coordinates[:, 0].tolist() == [a.position[0] for a in ethanol.atoms]


def test_formula_weights_and_hydrogens(ethanol):
    assert str(ethanol.formula) == "C2 H6 O" and ethanol.formula == orvchem.Formula("C2H6O1")
    assert ethanol.weight == pytest.approx(46.06952)
    assert ethanol.exact_weight == pytest.approx(46.041865)
    assert ethanol.nominal_weight == 46 and ethanol.hydrogens == 6


def test_rings_attributes_and_groups(ethanol, chlorobenzene):
    assert ethanol.rings == []
    A = orvchem.Attribute
    assert [A(a) for a in ethanol.attributes] == [A.CHAIN | A.TERMINAL, A.CHAIN, A.CHAIN | A.TERMINAL]
    assert [sorted(r) for r in chlorobenzene.rings] == [[0, 1, 2, 3, 4, 5]]
    assert all(A(a) & A.RING6 for a in chlorobenzene.attributes[:6])
    assert ethanol.groups["AnyOH"] == 1 and ethanol.groups["NSglBnd"] == 2
    assert chlorobenzene.groups["XCnt"] == 1 and len(chlorobenzene.groups) == 29


def test_substructure(data, chlorobenzene):
    benzene = molecule(data / "query_benzene.mol")
    cyclohexane = molecule(data / "query_cyclohexane.mol")
    assert chlorobenzene.contains(benzene) and not benzene.contains(chlorobenzene)
    assert sorted(chlorobenzene.match(benzene)) == [0, 1, 2, 3, 4, 5]
    assert not chlorobenzene.contains(cyclohexane)               # bond types count by default
    assert chlorobenzene.contains(cyclohexane, bonds=False)
    assert chlorobenzene.match(molecule(data / "query_amide.mol")) is None


def _indole_aromatic_bonds():
    atoms = "".join("    0.0000    0.0000    0.0000 %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n" % s
                    for s in "C C C C N C C C C".split())
    bonds = "".join("%3d%3d  4  0\n" % b for b in [(1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 7),
                                                   (7, 8), (8, 4), (8, 9), (9, 1)])
    return "indole\n  test\n\n  9 10  0  0  0  0  0  0  0  0999 V2000\n" + atoms + bonds + "M  END\n"


def test_aromatic_flags_and_search(data, chlorobenzene):
    assert chlorobenzene.aromatic_atoms == [True] * 6 + [False]
    assert chlorobenzene.aromatic_rings == 1
    assert sum(chlorobenzene.aromatic_bonds) == 6 and len(chlorobenzene.aromatic_bonds) == 7
    indole = orvchem.Molecule.from_molblock(_indole_aromatic_bonds())
    assert str(indole.formula) == "C8 H7 N"                      # the NH of the Kekule form
    assert indole.aromatic_rings == 2 and all(indole.aromatic_atoms)
    assert {b.type for b in indole.bonds} == {4}                 # kept for writing back
    pyrrole = molecule(data / "aromatic_queries" / "pyrrole.mol")  # a Kekule query
    assert indole.contains(pyrrole)                              # aromatic bonds as one class
    assert not indole.contains(pyrrole, kekule=True)             # stored types: 1/2 against 4
    benzene = molecule(data / "query_benzene.mol")
    assert sorted(indole.match(benzene)) == [0, 1, 2, 3, 7, 8]


def test_write_layouts(tmp_path, ethanol):
    text = ethanol.write()
    assert "V2000" in text and text.rstrip().endswith("M  END")
    again = orvchem.Molecule.from_molblock(text)
    assert again.formula == ethanol.formula and again.bonds[1].type == 1
    assert ethanol.write(format="contab").startswith("/CONTAB")
    ethanol.write(tmp_path / "e.mol")
    assert (tmp_path / "e.mol").read_text() == text
    binary, textual = io.BytesIO(), io.StringIO()
    ethanol.write(binary, format="mcx")
    ethanol.write(textual, format="mcx")
    assert binary.getvalue().decode() == textual.getvalue() and textual.getvalue().startswith("MOLCONNX")
    with pytest.raises(ValueError, match="format"):
        ethanol.write(format="smiles")


def test_sd_records_equal_the_cli_and_read_back(data, cli, tmp_path):
    path, out = data / "files_good.sdf", tmp_path / "converted.sdf"
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([str(cli), "convert", str(path), str(out)], check=True, env=env)
    records = list(orvchem.read(str(path)))
    text = "".join(m.write(format="sdf") for m in records)
    assert text == out.read_text() and text.count("$$$$") == len(records)
    again = list(orvchem.read(io.StringIO(text)))
    assert [(m.name, m.data, m.write()) for m in again] == [(m.name, m.data, m.write()) for m in records]


def test_data_items_can_be_replaced(ethanol):
    ethanol.data = {"score": 1.5, "note": "two\nlines", "empty": ""}
    assert ethanol.data == {"score": "1.5", "note": "two\nlines", "empty": ""}
    [again] = orvchem.read(io.StringIO(ethanol.write(format="sdf")))
    assert list(again.data.items()) == list(ethanol.data.items())
    for bad in ({"a>b": "1"}, {"": "1"}, {"x": "one\n\nthree"}, {"x": "1\n$$$$"}):
        with pytest.raises(ValueError):
            ethanol.data = bad
    assert ethanol.data["score"] == "1.5"   # a refused mapping changes nothing


def test_pickle_keeps_everything(chlorobenzene):
    copy = pickle.loads(pickle.dumps(chlorobenzene))
    assert copy.write() == chlorobenzene.write() and copy.name == chlorobenzene.name
    assert copy.coordinates.tolist() == chlorobenzene.coordinates.tolist()


def test_bad_molblock():
    with pytest.raises(ValueError):
        orvchem.Molecule.from_molblock("not\na\nmolfile\n")
