import pytest

import orvchem


@pytest.mark.parametrize("key", ["Fe", 26])
def test_element_by_symbol_or_number(key):
    fe = orvchem.element(key)
    assert (fe.atomic_number, fe.symbol, fe.integer_weight) == (26, "Fe", 56)
    assert fe.chemical_weight == pytest.approx(55.847, abs=0.01)
    assert fe.configuration.startswith("[Ar]")
    assert fe.edx_lines["K"] == pytest.approx(6.40, abs=0.01)
    assert fe == orvchem.element("Fe") and fe != orvchem.element("Co")


@pytest.mark.parametrize("key, error", [("fe", KeyError), ("Xx", KeyError), (0, KeyError),
                                        (104, KeyError), (2.5, TypeError)])
def test_unknown_element(key, error):
    with pytest.raises(error):
        orvchem.element(key)


def test_edx_window():
    lines = orvchem.edx_lines(6.3, 6.5)
    assert [(line.symbol, line.series) for line in lines][0] == ("Fe", "K")
    assert all(6.3 <= line.energy <= 6.5 for line in lines)
    assert orvchem.edx_lines(0.0, 0.0001) == []
    with pytest.raises(ValueError):
        orvchem.edx_lines(2, 1)


def test_cas_numbers():
    assert orvchem.cas_check(7732185) and orvchem.cas_check(" 7732-18-5 ")
    assert not orvchem.cas_check(7732186) and not orvchem.cas_check("7732-18-6")
    assert not orvchem.cas_check("773218-5")
    assert orvchem.cas_format(7) == "0-00-7"
    assert orvchem.cas_parse("50-00-0") == 50000
    with pytest.raises(ValueError, match="7732-18-6"):
        orvchem.cas_parse("7732-18-6")


def test_name_compression_round_trip():
    packed = orvchem.compress_name("2-Methylpropanoic Acid")
    assert isinstance(packed, bytes) and len(packed) < len("2-methylpropanoic acid")
    assert orvchem.decompress_name(packed) == "2-methylpropanoic acid"
    assert orvchem.compress_name("methyl") == bytes([139])
    with pytest.raises(ValueError):
        orvchem.compress_name("caf\u00e9")
