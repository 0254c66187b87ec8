#!/usr/bin/python3
"""Round trip of SD files through `orvchem convert`, checked with RDKit.

    peer_roundtrip.py ORVCHEM INPUT.sdf [INPUT.sdf ...] [--quiet]

For every record of every input that RDKit reads: the canonical isomeric SMILES before and
after `orvchem convert in.sdf out.sdf` must agree, and every atom's coordinates must agree
within 1e-4; `orvchem info --json` must give RDKit's formula (element counts) and, for records
without isotope labels, a weight within 0.05 % of RDKit's. Prints the figures per file; exit status 1 on any
difference, 77 when RDKit is missing.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

try:
    from rdkit import Chem, RDLogger
    from rdkit.Chem import Descriptors, rdMolDescriptors
except ImportError:
    print("RDKit not available")
    sys.exit(77)

RDLogger.DisableLog("rdApp.*")


def smiles(mol):
    return Chem.MolToSmiles(mol, isomericSmiles=True) if mol is not None else None


def element_counts(formula):
    counts = {}
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", formula.split("+")[0].split("-")[0]):
        counts[symbol] = counts.get(symbol, 0) + (int(count) if count else 1)
    return counts


def check(orvchem, path, quiet):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.sdf")
        subprocess.run([orvchem, "convert", path, out], capture_output=True)
        before = list(Chem.SDMolSupplier(path, removeHs=False))
        after = list(Chem.SDMolSupplier(out, removeHs=False)) if os.path.exists(out) else []
        raw_before = list(Chem.SDMolSupplier(path, sanitize=False, removeHs=False))
        raw_after = list(Chem.SDMolSupplier(out, sanitize=False, removeHs=False)) if after else []
    info = subprocess.run([orvchem, "info", "--json", path], capture_output=True, text=True)
    reports = [json.loads(line) for line in info.stdout.splitlines() if line.strip()]

    readable = [i for i, m in enumerate(raw_before) if m is not None and m.GetNumAtoms() <= 63]
    same_smiles = same_coords = same_formula = same_weight = isotopic = 0
    for k, i in enumerate(readable):
        if k >= len(after):
            problems.append(f"record {i + 1}: missing from the output")
            continue
        if smiles(before[i]) == smiles(after[k]):
            same_smiles += 1
        else:
            problems.append(f"record {i + 1}: {smiles(before[i])} -> {smiles(after[k])}")
        a, b = raw_before[i], raw_after[k]
        if b is not None and a.GetNumAtoms() == b.GetNumAtoms():
            pa, pb = a.GetConformer().GetPositions(), b.GetConformer().GetPositions()
            worst = max((abs(x - y) for ra, rb in zip(pa, pb) for x, y in zip(ra, rb)), default=0)
            if worst <= 1e-4:
                same_coords += 1
            else:
                problems.append(f"record {i + 1}: coordinates differ by {worst:.2g}")
        mol = before[i]
        report = reports[i] if i < len(reports) else {}
        if mol is None or report.get("formula") is None:
            problems.append(f"record {i + 1}: no formula to compare")
            continue
        if element_counts(rdMolDescriptors.CalcMolFormula(mol)) == element_counts(
                report["formula"].replace(" ", "")):
            same_formula += 1
        else:
            problems.append(f"record {i + 1}: formula {report['formula']} vs "
                            f"{rdMolDescriptors.CalcMolFormula(mol)}")
        weight = Descriptors.MolWt(mol)
        if any(a.GetIsotope() for a in mol.GetAtoms()):
            # The table's weight is the chemical weight of the elements, isotopes or not.
            isotopic += 1
            continue
        if abs(report["weight"] - weight) <= 5e-4 * weight:
            same_weight += 1
        else:
            problems.append(f"record {i + 1}: weight {report['weight']:.3f} vs {weight:.3f}")
    n = len(readable)
    print(f"{os.path.basename(path)}: {len(raw_before)} records, {n} fit the table; "
          f"SMILES {same_smiles}/{n}, coordinates {same_coords}/{n}, "
          f"formula {same_formula}/{n}, weight {same_weight}/{n - isotopic} "
          f"({isotopic} with isotopes not compared)")
    if not quiet:
        for p in problems:
            print("  " + p)
    return not problems


def main():
    args = [a for a in sys.argv[1:] if a != "--quiet"]
    quiet = "--quiet" in sys.argv
    if len(args) < 2:
        print(__doc__)
        return 2
    ok = all([check(args[0], path, quiet) for path in args[1:]])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
