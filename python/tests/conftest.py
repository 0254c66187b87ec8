import os
import threading
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
TEST_DATA = ROOT / "tests" / "data"
BENCH_DATA = ROOT / "bench" / "data"


@pytest.fixture
def data():
    return TEST_DATA


@pytest.fixture
def nci5k():
    return BENCH_DATA / "nci5k.sdf.gz"


@pytest.fixture
def cli():
    """The command-line tool the tests compare with: ORVCHEM_CLI, else one in a build folder."""
    named = os.environ.get("ORVCHEM_CLI")
    candidates = [Path(named)] if named else [ROOT / b / "orvchem" for b in ("build", "build-test", "build-python")]
    for path in candidates:
        if path.is_file() and os.access(path, os.X_OK):
            return path
    pytest.skip("no orvchem command-line tool built (set ORVCHEM_CLI)")


def molecule(path):
    import orvchem
    return orvchem.Molecule.from_molblock(Path(path).read_text())


def drain_in_threads(iterator, threads=8):
    """Every item each of the threads took from one shared iterator."""
    taken = [[] for _ in range(threads)]
    errors = []

    def work(k):
        try:
            for item in iterator:
                taken[k].append(item)
        except Exception as error:  # the caller sees it through the assertion below
            errors.append(error)

    pool = [threading.Thread(target=work, args=(k,)) for k in range(threads)]
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    assert errors == []
    return taken
