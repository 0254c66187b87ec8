"""orvchem: element data, molecular formulas and structures.

Atom indices are 0-based, as Python counts; files and the command-line tool count
atoms from 1.
"""

from ._orvchem import *  # noqa: F401,F403

import enum as _enum


class Attribute(_enum.IntFlag):
    """The ring and chain bits of Molecule.attributes."""
    CHAIN = 1
    OTHER_RING = 2   # in a ring of 2 to 4, or of 7 or more atoms
    RING5 = 4
    RING6 = 8
    BRANCH = 16      # more than two neighbours
    RING = 32
    TERMINAL = 64    # one neighbour
    FUSED = 128      # in more than one ring of the ring set
