#!/usr/bin/env python3
"""Reading an SD file with formula and weight of every record, from Python: orvchem
against RDKit in the same run (one pass each, CPU time). Not part of the test command.

    PYTHONPATH=build-python/python /usr/bin/python3 python/bench/read_bench.py [file.sdf.gz]
"""

import gzip
import sys
import time
from pathlib import Path

import orvchem

DEFAULT = Path(__file__).resolve().parents[2] / "bench" / "data" / "nci5k.sdf.gz"


def run_orvchem(path):
    weights = {}
    for m in orvchem.read(str(path), errors="skip"):
        formula = m.formula
        weights[m.record] = (str(formula) if formula else None, m.weight)
    return weights


def run_rdkit(path):
    from rdkit import Chem, RDLogger
    from rdkit.Chem.Descriptors import MolWt
    from rdkit.Chem.rdMolDescriptors import CalcMolFormula
    RDLogger.DisableLog("rdApp.*")
    weights = {}
    with gzip.open(path, "rb") if str(path).endswith(".gz") else open(path, "rb") as stream:
        for number, mol in enumerate(Chem.ForwardSDMolSupplier(stream), start=1):
            if mol is not None:
                weights[number] = (CalcMolFormula(mol), MolWt(mol))
    return weights


def timed(run, path):
    start = time.process_time()
    result = run(path)
    return result, time.process_time() - start


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT
    ours, ours_s = timed(run_orvchem, path)
    print(f"orvchem  {len(ours):6d} records  {ours_s * 1e3:8.1f} ms  {len(ours) / ours_s:9.0f} records/s")
    try:
        theirs, theirs_s = timed(run_rdkit, path)
    except ImportError:
        print("RDKit     not installed (Debian: python3-rdkit); no comparison")
        return 0
    print(f"RDKit    {len(theirs):6d} records  {theirs_s * 1e3:8.1f} ms  {len(theirs) / theirs_s:9.0f} records/s")
    print(f"orvchem is {theirs_s / ours_s:.1f}x as fast as RDKit for reading + formula + weight")
    both = ours.keys() & theirs.keys()
    same = sum(abs(ours[k][1] - theirs[k][1]) < 0.05 for k in both)
    print(f"weights within 0.05 of RDKit's: {same} of {len(both)} records read by both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
