import pickle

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
