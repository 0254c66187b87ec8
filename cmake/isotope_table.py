#!/usr/bin/env python3
"""Turns the Blue Obelisk isotope file (bodr's isotopes.xml) into a C++ table.

Usage: isotope_table.py ISOTOPES_XML OUTPUT_INC

Each line of the output is one isotope of atomic numbers 1 to 103, ordered by atomic
number and mass number: { atomic number, mass number, exact mass in u, abundance as a
fraction }. Isotopes without an exact mass are left out; those without a natural
abundance get 0.
"""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.xml-cml.org/schema}"
MAX_ATOMIC_NUMBER = 103


def scalars(isotope):
    values = {}
    for scalar in isotope.iter(NS + "scalar"):
        values[scalar.get("dictRef")] = (scalar.text or "").strip()
    return values


def main():
    source, target = sys.argv[1], sys.argv[2]
    rows = []
    for isotope in ET.parse(source).getroot().iter(NS + "isotope"):
        values = scalars(isotope)
        if "bo:exactMass" not in values or "bo:atomicNumber" not in values:
            continue
        atomic_number = int(values["bo:atomicNumber"])
        if not 1 <= atomic_number <= MAX_ATOMIC_NUMBER:
            continue
        abundance = float(values.get("bo:relativeAbundance", "0") or 0) / 100.0
        rows.append((atomic_number, int(isotope.get("number")),
                     values["bo:exactMass"], repr(abundance)))
    rows.sort(key=lambda r: (r[0], r[1]))
    with open(target, "w", encoding="ascii") as out:
        out.write("// Generated from the Blue Obelisk isotope data at build time; do not edit.\n")
        for atomic_number, mass_number, mass, abundance in rows:
            out.write("{%d, %d, %s, %s},\n" % (atomic_number, mass_number, mass, abundance))


if __name__ == "__main__":
    main()
