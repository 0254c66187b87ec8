#!/usr/bin/python3
"""Round trip of SD files through `orvchem convert`, checked with RDKit and Open Babel.

    peer_roundtrip.py ORVCHEM INPUT.sdf [INPUT.sdf ...] [--quiet]

For every record of every input that RDKit reads and the table can hold (63 atoms):
- SD -> SD (`orvchem convert in.sdf out.sdf`): the canonical isomeric SMILES before and
  after agree in RDKit and, when its Python module is installed, in Open Babel; every
  atom's coordinates agree within 1e-4;
- SD -> molfile, one record at a time (`orvchem convert rec.sdf rec.mol`): the same, read
  back with RDKit;
- `orvchem info --json` gives RDKit's formula (element counts) and a weight within 0.05 %
  of RDKit's, isotope labels included.
Prints the figures per file; exit status 1 on any difference, 77 when RDKit is missing.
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

try:
    from openbabel import pybel

    pybel.ob.obErrorLog.SetOutputLevel(0)
except ImportError:
    pybel = None

RDLogger.DisableLog("rdApp.*")

MAX_ATOMS = 63
COORD_TOLERANCE = 1e-4


def smiles(mol):
    return Chem.MolToSmiles(mol, isomericSmiles=True) if mol is not None else None


def same_smiles(a, b):
    """The same molecule: equal SMILES, or equal once RDKit reads them again (a cage such as
    cubane with explicit hydrogens gets chiral tags from its 3-D shape whose written form
    depends on the order of the bond block)."""
    if a == b:
        return True
    if a is None or b is None:
        return False
    return Chem.CanonSmiles(a) == Chem.CanonSmiles(b)


def babel_smiles(path):
    """Open Babel's canonical isomeric SMILES of every record of an SD file, in order."""
    return [m.write("can").split("\t")[0].strip() for m in pybel.readfile("sdf", path)]


def element_counts(formula):
    counts = {}
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", formula.split("+")[0].split("-")[0]):
        counts[symbol] = counts.get(symbol, 0) + (int(count) if count else 1)
    return counts


def record_texts(path):
    """The text of every record of an SD file, each ending with its $$$$ line."""
    texts, current = [], []
    with open(path, encoding="latin-1") as f:
        for line in f:
            current.append(line)
            if line.startswith("$$$$"):
                texts.append("".join(current))
                current = []
    return texts


def worst_shift(a, b):
    """Largest coordinate difference between two molecules with the same atoms, or None."""
    if a is None or b is None or a.GetNumAtoms() != b.GetNumAtoms():
        return None
    pa, pb = a.GetConformer().GetPositions(), b.GetConformer().GetPositions()
    return max((abs(x - y) for ra, rb in zip(pa, pb) for x, y in zip(ra, rb)), default=0.0)


class Tally:
    def __init__(self):
        self.counts = {}
        self.problems = []

    def check(self, what, same, problem):
        total, good = self.counts.get(what, (0, 0))
        self.counts[what] = (total + 1, good + (1 if same else 0))
        if not same:
            self.problems.append(problem)

    def summary(self):
        return ", ".join(f"{what} {good}/{total}" for what, (total, good) in self.counts.items())


def check_molfiles(orvchem, path, readable, raw_before, before, tally, tmp):
    """SD -> molfile for each readable record on its own."""
    texts = record_texts(path)
    for i in readable:
        rec, mol = os.path.join(tmp, "rec.sdf"), os.path.join(tmp, "rec.mol")
        with open(rec, "w", encoding="latin-1") as f:
            f.write(texts[i])
        if os.path.exists(mol):
            os.remove(mol)
        subprocess.run([orvchem, "convert", rec, mol], capture_output=True)
        written = os.path.exists(mol)
        back = Chem.MolFromMolFile(mol, removeHs=False) if written else None
        raw = Chem.MolFromMolFile(mol, sanitize=False, removeHs=False) if written else None
        tally.check("molfile SMILES", same_smiles(smiles(before[i]), smiles(back)),
                    f"record {i + 1} as molfile: {smiles(before[i])} -> {smiles(back)}")
        shift = worst_shift(raw_before[i], raw)
        tally.check("molfile coordinates", shift is not None and shift <= COORD_TOLERANCE,
                    f"record {i + 1} as molfile: coordinates differ by {shift}")


def check(orvchem, path, quiet):
    tally = Tally()
    before = list(Chem.SDMolSupplier(path, removeHs=False))
    raw_before = list(Chem.SDMolSupplier(path, sanitize=False, removeHs=False))
    readable = [i for i, m in enumerate(raw_before)
                if m is not None and m.GetNumAtoms() <= MAX_ATOMS]
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.sdf")
        subprocess.run([orvchem, "convert", path, out], capture_output=True)
        written = os.path.exists(out)
        after = list(Chem.SDMolSupplier(out, removeHs=False)) if written else []
        raw_after = list(Chem.SDMolSupplier(out, sanitize=False, removeHs=False)) if written else []
        babel_before = babel_smiles(path) if pybel else []
        babel_after = babel_smiles(out) if pybel and written else []
        check_molfiles(orvchem, path, readable, raw_before, before, tally, tmp)
    info = subprocess.run([orvchem, "info", "--json", path], capture_output=True, text=True)
    reports = [json.loads(line) for line in info.stdout.splitlines() if line.strip()]

    for k, i in enumerate(readable):
        if k >= len(after):
            tally.check("SD SMILES", False, f"record {i + 1}: missing from the output")
            continue
        tally.check("SD SMILES", same_smiles(smiles(before[i]), smiles(after[k])),
                    f"record {i + 1}: {smiles(before[i])} -> {smiles(after[k])}")
        if pybel:
            b = babel_before[i] if i < len(babel_before) else None
            a = babel_after[k] if k < len(babel_after) else None
            tally.check("Open Babel SMILES", a == b, f"record {i + 1}: Open Babel {b} -> {a}")
        shift = worst_shift(raw_before[i], raw_after[k])
        tally.check("SD coordinates", shift is not None and shift <= COORD_TOLERANCE,
                    f"record {i + 1}: coordinates differ by {shift}")
        mol = before[i]
        report = reports[i] if i < len(reports) else {}
        if mol is None:
            continue  # RDKit refuses the chemistry (e.g. a nitro group without charges)
        if report.get("formula") is None:
            tally.check("formula", False, f"record {i + 1}: no formula to compare")
            continue
        theirs = rdMolDescriptors.CalcMolFormula(mol)
        tally.check("formula", element_counts(theirs) == element_counts(
            report["formula"].replace(" ", "")),
            f"record {i + 1}: formula {report['formula']} vs {theirs}")
        weight = Descriptors.MolWt(mol)
        tally.check("weight", abs(report["weight"] - weight) <= 5e-4 * weight,
                    f"record {i + 1}: weight {report['weight']:.3f} vs {weight:.3f}")
    babel = "" if pybel else " (Open Babel's Python module not installed: not compared)"
    print(f"{os.path.basename(path)}: {len(raw_before)} records, {len(readable)} fit the "
          f"table; {tally.summary()}{babel}")
    if not quiet:
        for p in tally.problems:
            print("  " + p)
    return not tally.problems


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
