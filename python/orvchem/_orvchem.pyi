"""Types of the extension module; the package orvchem re-exports all of it."""

import os
from typing import IO, Iterator, Optional, Union

import numpy as np
import numpy.typing as npt

PathOrFile = Union[str, bytes, os.PathLike, IO[str], IO[bytes]]

class Element:
    atomic_number: int
    symbol: str
    name: str
    integer_weight: int
    exact_weight: float
    chemical_weight: Optional[float]
    vdw_radius: Optional[float]
    grid_position: tuple[int, int]
    outer_electrons: int
    configuration: str
    full_configuration: str
    edx_lines: dict[str, float]

class EDXLine:
    energy: float
    element: Element
    symbol: str
    series: str

def element(key: Union[str, int]) -> Element: ...
def edx_lines(low: float, high: float) -> list[EDXLine]: ...
def cas_check(number: Union[int, str]) -> bool: ...
def cas_format(number: int) -> str: ...
def cas_parse(text: str) -> int: ...
def compress_name(name: Union[str, bytes]) -> bytes: ...
def decompress_name(compressed: Union[str, bytes]) -> str: ...

class FormulaError(ValueError):
    text: str
    position: int
    reason: str

class Formula:
    def __init__(self, text: str = "", groups: bool = True, *,
                 syntax: str = "component") -> None: ...
    @staticmethod
    def from_entries(entries: list[tuple[str, int, int, int]], charge: int = 0) -> Formula: ...
    entries: list[tuple[str, int, int, int]]
    charge: int
    text: str
    text_with_masses: str
    conventional: str
    chemical_weight: float
    exact_weight: float
    nominal_weight: int
    monoisotopic_mass: float
    average_mass: float
    mz: float
    rdbe: float
    def isotope_pattern(self, resolution: float = 10000.0,
                        threshold: float = 0.1) -> list[tuple[float, float]]: ...
    def compare(self, other: Formula) -> int: ...
    def __ge__(self, other: Formula) -> bool: ...
    def __le__(self, other: Formula) -> bool: ...
    def __gt__(self, other: Formula) -> bool: ...
    def __lt__(self, other: Formula) -> bool: ...
    def __len__(self) -> int: ...

class FormulaFinder(Iterator[Formula]):
    def __next__(self) -> Formula: ...

def find_formulas(mass: float, high: Formula, low: Optional[Formula] = None, *,
                  exact: bool = True, tolerance: float = 0.05,
                  plausible: bool = False) -> FormulaFinder: ...

class Candidate:
    formula: Formula
    text: str
    mass: float
    mz: float
    error: float
    error_mda: float
    error_ppm: float
    rdbe: float

class MassDecomposer:
    def __init__(self, high: Formula, low: Optional[Formula] = None) -> None: ...
    def find(self, mz: float, *, ppm: Optional[float] = None, mda: Optional[float] = None,
             ion: str = "M", rdbe_min: Optional[float] = None, rdbe_max: Optional[float] = None,
             even_electron: bool = False, nitrogen_rule: bool = False,
             golden_rules: bool = False, max: Optional[int] = None) -> list[Candidate]: ...

def find_accurate(mz: float, high: Formula, low: Optional[Formula] = None, *,
                  ppm: Optional[float] = None, mda: Optional[float] = None, ion: str = "M",
                  rdbe_min: Optional[float] = None, rdbe_max: Optional[float] = None,
                  even_electron: bool = False, nitrogen_rule: bool = False,
                  golden_rules: bool = False, max: Optional[int] = None) -> list[Candidate]: ...
def ion_mz(mass: float, ion: str) -> float: ...
def neutral_mass(mz: float, ion: str) -> float: ...

class Atom:
    index: int
    atomic_number: int
    symbol: str
    mass: int
    charge: int
    hydrogens: int
    position: tuple[float, float, float]
    isotope: int
    radical: int

class Bond:
    begin: int
    end: int
    type: int
    stereo: int
    def __iter__(self) -> Iterator[int]: ...

class Molecule:
    name: str
    cas: Optional[str]
    data: dict[str, str]
    warnings: list[tuple[int, str]]
    record: int
    line: int
    num_atoms: int
    num_bonds: int
    atoms: list[Atom]
    bonds: list[Bond]
    coordinates: npt.NDArray[np.float64]
    atomic_numbers: npt.NDArray[np.int32]
    bond_array: npt.NDArray[np.int32]
    formula: Optional[Formula]
    weight: float
    exact_weight: Optional[float]
    nominal_weight: Optional[int]
    hydrogens: int
    rings: list[list[int]]
    attributes: list[int]
    groups: dict[str, int]
    aromatic_atoms: list[bool]
    aromatic_bonds: list[bool]
    aromatic_rings: int
    def __len__(self) -> int: ...
    @staticmethod
    def from_molblock(text: str) -> Molecule: ...
    def match(self, query: Molecule, bonds: bool = True, attributes: bool = False,
              kekule: bool = False) -> Optional[list[int]]: ...
    def contains(self, query: Molecule, bonds: bool = True, attributes: bool = False,
                 kekule: bool = False) -> bool: ...
    def write(self, target: Union[None, str, os.PathLike, IO[str], IO[bytes]] = None,
              format: str = "mol") -> Optional[str]: ...
    def to_png(self, width: int = 300, height: int = 200, mode: str = "hetero",
               max_bond_length: Optional[int] = None, style: str = "picture",
               color: bool = True) -> bytes: ...
    def to_svg(self, width: int = 300, height: int = 200, mode: str = "hetero",
               max_bond_length: Optional[int] = None, style: str = "picture",
               color: bool = True) -> str: ...
    def _repr_png_(self) -> bytes: ...
    def _repr_svg_(self) -> str: ...

class ReadError(ValueError):
    file: str
    record: Optional[int]
    line: Optional[int]
    reason: str

class RecordIterator(Iterator[Molecule]):
    def __init__(self, path: str, fd: int, name: str, skip: bool, format: Optional[str]) -> None: ...
    def __next__(self) -> Molecule: ...
    def close(self) -> None: ...
    skipped: int
    name: str
