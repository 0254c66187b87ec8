import enum
import os
from typing import IO, Iterator, Optional, Union

from ._orvchem import *  # noqa: F401,F403
from ._orvchem import Molecule

class Attribute(enum.IntFlag):
    CHAIN: int
    OTHER_RING: int
    RING5: int
    RING6: int
    BRANCH: int
    RING: int
    TERMINAL: int
    FUSED: int

class _Reader(Iterator[Molecule]):
    skipped: int
    def __next__(self) -> Molecule: ...
    def close(self) -> None: ...
    def __enter__(self) -> _Reader: ...
    def __exit__(self, *exc: object) -> None: ...

def read(source: Union[str, bytes, os.PathLike, IO[str], IO[bytes]], errors: str = "raise",
         format: Optional[str] = None) -> _Reader: ...
