"""The RDKit side of the peers benchmark, through its Python module: the whole-process jobs
(the nearest RDKit has to the orvchem commands, as it has no command-line tool), and the
in-process jobs when RDKit's C++ headers cannot be built against. The in-process lines have
the format of the peers program: job, toolkit, CPU microseconds per record, count, what.

    python3 rdkit_jobs.py info|count|convert|grid INPUT.sdf [QUERY_SMARTS|OUTPUT]
    python3 rdkit_jobs.py inprocess INPUT.sdf
"""
import io
import json
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors
from rdkit.Chem.Draw import rdMolDraw2D

RDLogger.DisableLog("rdApp.*")


QUERIES = ["c1ccccc1", "C(=O)O", "C1CCCCC1", "Clc1ccccc1", "O=CN"]


def measure(job, records, what, run):
    """Runs at least once and for at least a fifth of a second; prints one line."""
    runs, start = 0, time.process_time()
    while True:
        count = run()
        runs += 1
        spent = time.process_time() - start
        if spent >= 0.2 or runs >= 50:
            break
    print(f"{job}\tRDKit\t{spent / runs / records * 1e6:.3f}\t{count}\t{what} (Python)", flush=True)


def inprocess(path):
    text = open(path, "rb").read()

    def read():
        return [m for m in Chem.ForwardSDMolSupplier(io.BytesIO(text)) if m is not None]

    mols = read()
    n = len(mols)
    measure("read SD file", n, "ForwardSDMolSupplier, sanitised (aromaticity, rings)", lambda: len(read()))

    def formula():
        made = 0
        for m in mols:
            sum(a.GetTotalNumHs() for a in m.GetAtoms())
            Descriptors.MolWt(m)
            made += bool(rdMolDescriptors.CalcMolFormula(m))
        return made

    measure("hydrogens + formula + weight", n, "GetTotalNumHs per atom, CalcMolFormula, MolWt", formula)
    measure("ring set", n, "GetSymmSSSR, answered from the ring data sanitising perceived; count = rings found",
            lambda: sum(len(Chem.GetSymmSSSR(m)) for m in mols))
    queries = [Chem.MolFromSmarts(q) for q in QUERIES]
    measure("substructure, 5 queries", n * 5, "HasSubstructMatch with SMARTS on aromatic molecules; count = hits",
            lambda: sum(m.HasSubstructMatch(q) for q in queries for m in mols))
    first = mols[:500]

    def depict(drawer_class):
        made = 0
        for m in first:
            d = drawer_class(300, 200)
            d.DrawMolecule(m)
            d.FinishDrawing()
            made += bool(d.GetDrawingText())
        return made

    measure("depiction PNG 300x200", len(first), "first 500 records: MolDraw2DCairo",
            lambda: depict(rdMolDraw2D.MolDraw2DCairo))
    measure("depiction SVG 300x200", len(first), "first 500 records: MolDraw2DSVG",
            lambda: depict(rdMolDraw2D.MolDraw2DSVG))


def main():
    job, path = sys.argv[1], sys.argv[2]
    if job == "inprocess":
        inprocess(path)
        return
    supplier = Chem.ForwardSDMolSupplier(path)
    if job == "info":
        # formula, weight, hydrogens and rings of each record, one JSON line each
        out = sys.stdout
        for number, mol in enumerate(supplier, 1):
            if mol is None:
                out.write(json.dumps({"record": number, "ok": False}) + "\n")
                continue
            out.write(json.dumps({
                "record": number, "name": mol.GetProp("_Name"),
                "atoms": mol.GetNumAtoms(), "bonds": mol.GetNumBonds(),
                "formula": rdMolDescriptors.CalcMolFormula(mol),
                "weight": Descriptors.MolWt(mol),
                "hydrogens": sum(a.GetTotalNumHs() for a in mol.GetAtoms()),
                "rings": mol.GetRingInfo().NumRings(), "ok": True}) + "\n")
    elif job == "count":
        query = Chem.MolFromSmarts(sys.argv[3])
        print(sum(1 for mol in supplier if mol is not None and mol.HasSubstructMatch(query)))
    elif job == "convert":
        writer = Chem.SDWriter(sys.argv[3])
        for mol in supplier:
            if mol is not None:
                writer.write(mol)
        writer.close()
    elif job == "grid":
        mols = [m for _, m in zip(range(100), supplier) if m is not None]
        # Cairo's PNG straight to the file: Draw.MolsToGridImage needs PIL, which is optional.
        rows = (len(mols) + 9) // 10
        drawer = rdMolDraw2D.MolDraw2DCairo(3000, 200 * rows, 300, 200)
        drawer.DrawMolecules(mols, legends=[m.GetProp("_Name") for m in mols])
        drawer.FinishDrawing()
        with open(sys.argv[3], "wb") as out:
            out.write(drawer.GetDrawingText())


main()
