import json
import os
import pickle
import subprocess

import pytest

import orvchem


@pytest.mark.parametrize("text, entries", [
    ("H2O", [("H", 1, 1, 2), ("O", 8, 16, 1)]),
    ("h2o", [("H", 1, 1, 2), ("O", 8, 16, 1)]),
    ("CO2", [("Co", 27, 59, 2)]),        # the component's syntax: symbols are case-insensitive
    ("CH4", []),                          # CH is no symbol: reading stops silently
    ("13C6 H12", [("C", 6, 13, 6), ("H", 1, 1, 12)]),
    ("D2O", [("D", 1, 2, 2), ("O", 8, 16, 1)]),
    ("Si(C1H3)4", [("Si", 14, 28, 1), ("C", 6, 12, 4), ("H", 1, 1, 12)]),
])
def test_component_syntax(text, entries):
    assert orvchem.Formula(text).entries == entries


def test_groups_can_be_switched_off():
    assert [e[0] for e in orvchem.Formula("Si(C1H3)4", groups=False).entries] == ["Si"]


def test_texts_and_weights():
    water = orvchem.Formula("H2O")
    assert (str(water), water.text_with_masses) == ("H2 O", "1H2 16O")
    assert water.chemical_weight == pytest.approx(18.01534)
    assert water.exact_weight == pytest.approx(18.010565)
    assert water.nominal_weight == 18
    heavy = orvchem.Formula("D2O")
    assert heavy.nominal_weight == 20 and heavy.exact_weight == pytest.approx(18.010565)
    assert orvchem.Formula(water.text_with_masses) == water


def test_comparison():
    F = orvchem.Formula
    assert F("H2O").compare(F("H2O")) == 0 and F("H2O") == F("H1 H1 O")
    assert F("H2O2") > F("H2O") and F("H2O") < F("H2O2") and F("H2O") <= F("H2O")
    assert F("C1H4").compare(F("C1O2")) == -1 and not F("C1H4") >= F("C1O2")
    assert F("D2O") != F("H2O")
    assert F("H2O").compare(F("")) == -2


def test_entries_round_trip_and_pickle():
    f = orvchem.Formula("C6 H12 O6")
    assert orvchem.Formula.from_entries(f.entries) == f
    assert pickle.loads(pickle.dumps(f)) == f
    with pytest.raises(ValueError):
        orvchem.Formula.from_entries([("X", 104, 1, 1)])


def test_component_finder_order():
    high = orvchem.Formula("C10 H22 O5")
    found = orvchem.find_formulas(46.0, high, exact=False)
    assert [[e[3] for e in next(found).entries] for _ in range(3)] == [[3, 10, 0], [2, 22, 0],
                                                                       [2, 6, 1]]
    plausible = list(orvchem.find_formulas(46.0, high, exact=False, plausible=True))
    assert [f.entries for f in plausible] == [
        [("C", 6, 12, 2), ("H", 1, 1, 6), ("O", 8, 16, 1)],
        [("C", 6, 12, 1), ("H", 1, 1, 2), ("O", 8, 16, 2)]]
    exact = next(orvchem.find_formulas(46.041865, high, tolerance=0.05, plausible=True))
    assert [e[3] for e in exact.entries] == [2, 6, 1]


def test_finder_lower_bounds():
    high = orvchem.Formula("C10 H22 O5")
    found = list(orvchem.find_formulas(46.0, high, orvchem.Formula("O2"), exact=False))
    assert [[e[3] for e in f.entries] for f in found] == [[1, 2, 2], [0, 14, 2]]
    with pytest.raises(ValueError):
        orvchem.find_formulas(46.0, high, orvchem.Formula("N1"))
    with pytest.raises(ValueError):
        orvchem.find_formulas(46.0, orvchem.Formula(""))


def run_cli(cli, *args):
    """The command-line tool's JSON answer (leak checks off: a sanitized tool may be given)."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([str(cli), *args, "--json"], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def conventional(text):
    return orvchem.Formula(text, syntax="conventional")


@pytest.mark.parametrize("text, written, charge", [
    ("CO2", "CO2", 0),                     # case-sensitive: carbon dioxide
    ("Ca(OH)2", "CaO2H2", 0),
    ("CuSO4·5H2O", "CuSO9H10", 0),
    ("CuSO4*5H2O", "CuSO9H10", 0),
    ("[Fe(CN)6]3-", "FeC6N6 3-", -3),
    ("SO4 2-", "SO4 2-", -2),
    ("NH4+", "NH4+", 1),
    ("[13C]H4", "[13C]H4", 0),
    ("D2O", "D2O", 0),
])
def test_conventional_syntax(text, written, charge):
    f = conventional(text)
    assert (f.conventional, f.charge) == (written, charge)
    assert conventional(f.conventional) == f


@pytest.mark.parametrize("text, syntax, position, reason", [
    ("C6H1Xx", "conventional", 5, "unknown element symbol"),
    ("Ca(OH2", "conventional", 3, "unbalanced bracket"),
    ("C6H12O6)", "conventional", 8, "unbalanced bracket"),
    ("C6 H300", "component", 4, "a mass or count above 255 does not fit an entry"),
])
def test_formula_errors_name_the_position(text, syntax, position, reason):
    with pytest.raises(orvchem.FormulaError) as caught:
        orvchem.Formula(text, syntax=syntax)
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.text, error.position) == (text, position)
    assert reason in error.reason and f"position {position}" in str(error)
    with pytest.raises(ValueError):
        orvchem.Formula("H2O", syntax="smiles")


@pytest.mark.parametrize("text", ["C6H12O6", "[Fe(CN)6]3-", "NH4+", "[13C]H4", "CuSO4·5H2O"])
def test_masses_equal_the_cli(cli, text):
    [expected] = run_cli(cli, "formula", text)
    f = conventional(text)
    assert [list(e) for e in f.entries] == [
        [e["symbol"], e["atomic_number"], e["mass"], e["count"]] for e in expected["entries"]]
    assert f.charge == expected["charge"] and f.nominal_weight == expected["nominal_weight"]
    for name in ("chemical_weight", "exact_weight", "monoisotopic_mass", "average_mass", "rdbe"):
        assert getattr(f, name) == pytest.approx(expected[name], abs=1e-9), name
    assert f.mz == pytest.approx(expected.get("mz", expected["monoisotopic_mass"]), abs=1e-9)


def test_labels_charge_and_pattern():
    methane, labelled = conventional("CH4"), conventional("[13C]H4")
    assert labelled.monoisotopic_mass - methane.monoisotopic_mass == pytest.approx(1.003355, abs=1e-6)
    assert labelled.exact_weight == methane.exact_weight   # the component's weight ignores labels
    ammonium = conventional("NH4+")
    assert ammonium != conventional("NH4") and ammonium.compare(conventional("NH4")) == 0
    assert pickle.loads(pickle.dumps(ammonium)) == ammonium
    peaks = conventional("C6H12O6").isotope_pattern()
    assert peaks[0] == (pytest.approx(180.063388, abs=1e-6), 100.0)
    assert [round(mz) for mz, _ in peaks] == [180, 181, 182]


@pytest.mark.parametrize("mz, high, options, args", [
    (181.0707, "C20 H40 N5 O10", {"ion": "[M+H]+", "ppm": 10},
     ["--ion", "[M+H]+", "--ppm", "10"]),
    (300.1, "C30 H60 N4 O8 S2", {"mda": 3, "golden_rules": True, "nitrogen_rule": True},
     ["--mda", "3", "--golden-rules", "--nitrogen-rule"]),
    (250.05, "C20 H40 N3 O8 Cl2", {"ppm": 20, "rdbe_min": 2, "rdbe_max": 8, "even_electron": True},
     ["--ppm", "20", "--rdbe-min", "2", "--rdbe-max", "8", "--plausible"]),
])
def test_accurate_finder_equals_the_cli(cli, mz, high, options, args):
    expected = run_cli(cli, "findformula", "--mass", str(mz), "--high", high, *args)
    found = orvchem.find_accurate(mz, orvchem.Formula(high), **options)
    assert expected["matches"]
    assert [c.text for c in found] == [m["formula"] for m in expected["matches"]]
    for c, m in zip(found, expected["matches"]):
        assert (c.mass, c.mz, c.error_ppm, c.rdbe) == pytest.approx(
            (m["mass"], m["mz"], m["error_ppm"], m["rdbe"]), abs=1e-9)


def test_mass_decomposer_answers_many_masses():
    finder = orvchem.MassDecomposer(orvchem.Formula("C20 H40 N5 O10"), orvchem.Formula("N1"))
    glucose = orvchem.find_accurate(180.0634, orvchem.Formula("C20 H40 N5 O10"), ppm=2)
    assert [c.text for c in glucose] == ["C6H12O6"]
    assert all("N" in c.text for c in finder.find(180.0634, mda=3))
    assert len(finder.find(180.0634, mda=3, max=1)) == 1
    [sodium] = orvchem.find_accurate(orvchem.ion_mz(180.063388, "[M+Na]+"),
                                     orvchem.Formula("C20 H40 O10"), ion="[M+Na]+", ppm=1)
    assert sodium.text == "C6H12O6" and abs(sodium.error_mda) < 1e-3
    assert pickle.loads(pickle.dumps(sodium)).text == "C6H12O6"
    assert orvchem.neutral_mass(sodium.mz, "[M+Na]+") == pytest.approx(sodium.mass)
    for bad in ({"ppm": 5, "mda": 1}, {"ion": "[M+K]+"}, {"max": 0}):
        with pytest.raises(ValueError):
            finder.find(180.0634, **bad)
    with pytest.raises(ValueError, match="above its upper count"):
        orvchem.MassDecomposer(orvchem.Formula("C2 H6"), orvchem.Formula("C3"))
