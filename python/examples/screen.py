#!/usr/bin/env python3
"""Substructure screening (or property listing) of SD files as a Dask bag.

The SD files are split into chunks of whole records on the client; each chunk is one
item of a bag, read on a worker by orvchem.read and searched there. Without --scheduler
the screen starts a local cluster; with --scheduler tcp://host:8786 it runs on that
distributed scheduler, whose workers need the orvchem module installed.

    python3 screen.py query.mol nci5k.sdf.gz                      # hits, on a local cluster
    python3 screen.py query.mol a.sdf b.sdf.gz --scheduler tcp://10.0.0.5:8786
    python3 screen.py --properties - nci5k.sdf.gz > props.tsv      # record, name, formula, weight
"""

import argparse
import gzip
import sys

import orvchem

RECORD_END = b"$$$$"


def sd_chunks(path, records_per_chunk):
    """(path, first record number, bytes) of chunks of whole SD records, gzip or plain."""
    opener = gzip.open if _is_gzip(path) else open
    chunk, count, first = [], 0, 1
    with opener(path, "rb") as stream:
        for line in stream:
            chunk.append(line)
            if line.rstrip(b"\r\n") == RECORD_END:
                count += 1
                if count == records_per_chunk:
                    yield path, first, b"".join(chunk)
                    chunk, first, count = [], first + count, 0
    if any(line.strip() for line in chunk):
        yield path, first, b"".join(chunk)


def _is_gzip(path):
    with open(path, "rb") as stream:
        return stream.read(2) == b"\x1f\x8b"


def _molecules(chunk):
    import io
    return orvchem.read(io.BytesIO(chunk[2]), errors="skip")


def count_hits(chunk, query, bonds, attributes):
    """(records searched, records that hold the query) of one chunk."""
    searched = hits = 0
    for molecule in _molecules(chunk):
        searched += 1
        hits += molecule.contains(query, bonds=bonds, attributes=attributes)
    return searched, hits


def properties(chunk):
    """(file, record, name, formula, weight) of every record of one chunk."""
    path, first = chunk[0], chunk[1]
    return [(path, first + m.record - 1, m.name, str(m.formula) if m.formula else "", m.weight)
            for m in _molecules(chunk)]


def add_pairs(a, b):
    return a[0] + b[0], a[1] + b[1]


def screen(client, query, paths, bonds=True, attributes=False, records_per_chunk=500):
    """(records searched, hits) of the query over the SD files, computed on client's cluster."""
    import dask.bag as db
    chunks = [c for path in paths for c in sd_chunks(path, records_per_chunk)]
    bag = db.from_sequence(chunks, npartitions=max(1, len(chunks)))
    counts = bag.map(count_hits, query, bonds, attributes)
    return client.compute(counts.fold(add_pairs, initial=(0, 0))).result()


def list_properties(client, paths, records_per_chunk=500):
    import dask.bag as db
    chunks = [c for path in paths for c in sd_chunks(path, records_per_chunk)]
    bag = db.from_sequence(chunks, npartitions=max(1, len(chunks)))
    return client.compute(bag.map(properties).flatten()).result()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("query", help="query molfile ('-' with --properties)")
    parser.add_argument("files", nargs="+", help="SD files, plain or gzip")
    parser.add_argument("--scheduler", help="address of a Dask scheduler; default: a local cluster")
    parser.add_argument("--workers", type=int, default=2, help="workers of the local cluster")
    parser.add_argument("--chunk", type=int, default=500, help="records per chunk")
    parser.add_argument("--any-bond", action="store_true", help="bond types need not agree")
    parser.add_argument("--attributes", action="store_true",
                        help="ring/chain and chain-end attributes must agree")
    parser.add_argument("--properties", action="store_true",
                        help="list record, name, formula and weight instead of searching")
    args = parser.parse_args(argv)

    from dask.distributed import Client, LocalCluster
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                     dashboard_address=None))
    with client:
        if args.properties:
            for row in list_properties(client, args.files, args.chunk):
                print("\t".join(str(v) for v in row))
            return 0
        query = next(orvchem.read(args.query))
        searched, hits = screen(client, query, args.files, bonds=not args.any_bond,
                                attributes=args.attributes, records_per_chunk=args.chunk)
    print(f"{hits} of {searched} records hold the query", file=sys.stderr)
    print(hits)
    return 0


if __name__ == "__main__":
    sys.exit(main())
