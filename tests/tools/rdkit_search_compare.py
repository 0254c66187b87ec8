#!/usr/bin/python3
"""Compares `orvchem search` (default options) with RDKit's HasSubstructMatch, record by
record, for Kekule queries written by RDKit.

    rdkit_search_compare.py ORVCHEM QUERY_DIR FILE...

For each query and file, the records both toolkits read are compared; every record where
they disagree is printed as "query file record orvchem rdkit name". The exit status is 0
when no record differs, 1 when some do, 77 when RDKit is absent.
"""
import gzip
import json
import os
import subprocess
import sys

try:
    from rdkit import Chem, RDLogger
except ImportError:
    sys.exit(77)

QUERIES = ["benzene", "pyridine", "naphthalene", "indole", "thiophene", "furan", "pyrrole",
           "imidazole", "quinoline", "phenol", "benzoic_acid"]


def rdkit_molecules(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        supplier = Chem.ForwardSDMolSupplier(f)
        return [m for m in supplier]


def orvchem_hits(cli, query, path):
    """Record numbers found, and those orvchem could not read."""
    run = subprocess.run([cli, "search", "--json", query, path], capture_output=True, text=True)
    hits = {m["record"] for m in json.loads(run.stdout)["matches"]}
    failed = set()
    for line in run.stderr.splitlines():
        if ": record " in line:
            failed.add(int(line.split(": record ")[1].split(",")[0]))
    return hits, failed


def main():
    RDLogger.DisableLog("rdApp.*")
    cli, query_dir, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    differences = 0
    for path in files:
        mols = rdkit_molecules(path)
        for name in QUERIES:
            query_path = os.path.join(query_dir, name + ".mol")
            query = Chem.MolFromMolFile(query_path)
            hits, failed = orvchem_hits(cli, query_path, path)
            for index, mol in enumerate(mols):
                record = index + 1
                if mol is None or record in failed:
                    continue
                theirs = mol.HasSubstructMatch(query)
                ours = record in hits
                if theirs != ours:
                    differences += 1
                    title = mol.GetProp("_Name") if mol.HasProp("_Name") else ""
                    print(name, os.path.basename(path), record, int(ours), int(theirs), title)
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
