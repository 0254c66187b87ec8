import gzip
import subprocess
import sys
from pathlib import Path

import pytest

import orvchem

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "examples"))
import screen  # noqa: E402

distributed = pytest.importorskip("distributed", reason="Dask distributed is not installed")


def cli_count(cli, query, path, bonds):
    """The command-line tool's count of records holding the query, bond types compared as asked."""
    usage = subprocess.run([cli, "search", "--help"], capture_output=True, text=True).stdout
    args = [str(cli), "search", "--count", str(query), str(path)]
    if "--any-bond" in usage:
        args += [] if bonds else ["--any-bond"]
    elif bonds:
        args.append("--bonds")
    done = subprocess.run(args, capture_output=True, text=True, cwd=Path(path).parent)
    assert done.stdout.strip().isdigit(), done.stderr
    return int(done.stdout)


def test_chunks_end_on_record_boundaries(nci5k):
    chunks = list(screen.sd_chunks(nci5k, 1000))
    assert [c[1] for c in chunks[:3]] == [1, 1001, 2001]
    assert all(c[2].rstrip().endswith(b"$$$$") for c in chunks[:-1])
    with gzip.open(nci5k, "rb") as whole:
        assert b"".join(c[2] for c in chunks) == whole.read()


def test_screen_on_a_local_cluster_equals_the_cli(nci5k, data, cli, tmp_path):
    query_path = data / "query_carboxylic_acid.mol"
    query = next(orvchem.read(str(query_path)))
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None, local_directory=str(tmp_path))
    with cluster, distributed.Client(cluster) as client:
        searched, hits = screen.screen(client, query, [str(nci5k)], bonds=True,
                                       records_per_chunk=1000)
    assert searched > 4900 and 0 < hits < searched
    assert hits == cli_count(cli, query_path, nci5k, bonds=True)
