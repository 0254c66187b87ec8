import gzip
import io
import subprocess
import sys

import pytest

import orvchem

GOOD = ["ethanol", "acetate", "benzene"]


def names(records):
    return [m.name for m in records]


def test_sd_file_records_with_data(data):
    mols = list(orvchem.read(data / "files_good.sdf"))
    assert names(mols) == GOOD
    assert [m.record for m in mols] == [1, 2, 3] and mols[0].line == 1 and mols[1].line == 18
    assert mols[0].data == {"CAS_RN": "64-17-5", "MELTP": "-114.1"}
    assert mols[1].data["NOTE"] == "sodium salt\nsecond line"
    assert str(mols[0].formula) == "C2 H6 O"


def test_gzip_and_file_objects_read_the_same(data, tmp_path):
    raw = (data / "files_good.sdf").read_bytes()
    packed = tmp_path / "good.sdf.gz"
    packed.write_bytes(gzip.compress(raw))
    with open(packed, "rb") as binary:
        from_binary = names(orvchem.read(binary))
    with open(data / "files_good.sdf") as text:
        from_text = names(orvchem.read(text))
    assert names(orvchem.read(str(packed))) == from_binary == from_text == GOOD
    assert names(orvchem.read(io.BytesIO(gzip.compress(raw)))) == GOOD
    assert names(orvchem.read(io.StringIO(raw.decode()))) == GOOD


def test_clear_text_and_forced_layout(data):
    (ethene,) = orvchem.read(data / "files_ethene.txt")
    assert ethene.name == "ethene" and str(ethene.formula) == "C2 H4"
    (ethanol,) = orvchem.read(data / "files_ethanol.mol", format="mol")
    assert ethanol.name == "ethanol"
    with pytest.raises(ValueError, match="format"):
        orvchem.read(data / "files_ethanol.mol", format="smiles")


def test_bad_record_raises_with_file_record_and_line(data):
    records = orvchem.read(data / "files_broken.sdf")
    assert next(records).name == "ethanol"
    with pytest.raises(orvchem.ReadError) as caught:
        next(records)
    error = caught.value
    assert error.file.endswith("files_broken.sdf") and error.record == 2 and error.line >= 12
    assert str(error).startswith(f"{error.file}: record 2, line {error.line}: ")
    assert isinstance(error, ValueError) and error.reason


def test_bad_records_can_be_skipped(data):
    records = orvchem.read(data / "files_broken.sdf", errors="skip")
    read = list(records)
    assert read[0].name == "ethanol" and records.skipped >= 1
    assert all(m.record >= 1 for m in read) and len(read) + records.skipped == 7
    with pytest.raises(ValueError, match="errors"):
        orvchem.read(data / "files_broken.sdf", errors="ignore")


def test_unreadable_inputs(tmp_path):
    with pytest.raises(OSError):
        orvchem.read(tmp_path / "missing.sdf")
    junk = tmp_path / "junk.bin"
    junk.write_bytes(bytes(range(256)) * 4)
    with pytest.raises(orvchem.ReadError):
        list(orvchem.read(junk))
    with pytest.raises(TypeError):
        orvchem.read(42)


@pytest.mark.parametrize("source", ["'-'", "sys.stdin", "sys.stdin.buffer"])
def test_standard_input(data, source):
    code = f"import sys, orvchem; print(' '.join(m.name for m in orvchem.read({source})))"
    done = subprocess.run([sys.executable, "-c", code], input=(data / "files_good.sdf").read_bytes(),
                          capture_output=True, check=True)
    assert done.stdout.decode().split() == GOOD


def test_stopping_early_closes_the_input(data):
    stream = io.BytesIO((data / "files_good.sdf").read_bytes() * 2000)
    with orvchem.read(stream) as records:
        assert next(records).name == "ethanol"
    assert list(records) == []
