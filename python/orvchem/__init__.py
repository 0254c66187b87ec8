"""orvchem: element data, molecular formulas and structures.

Atom indices are 0-based, as Python counts; files and the command-line tool count
atoms from 1.

Threads: every object may be shared. An iterator of read() or find_formulas() gives each
item to exactly one of the threads that share it (a lock is held for each next(), the GIL
only while the object is held); close() from another thread waits for a running next().
Reading, searching and drawing let go of the GIL.

Texts from files (names, data items) are decoded as UTF-8; a byte that is not UTF-8 (a
Latin-1 file's accented letter) reads as U+FFFD, so that no property raises.
"""

import enum as _enum
import os as _os
import threading as _threading

from ._orvchem import *  # noqa: F401,F403
from ._orvchem import RecordIterator as _RecordIterator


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


class _Feeder(_threading.Thread):
    """Copies a Python file object into a pipe that the library's reader reads; text is
    passed on as UTF-8. Stops quietly when the reader closes its end."""

    def __init__(self, source, fd):
        super().__init__(daemon=True)
        self.source, self.fd, self.error = source, fd, None

    def run(self):
        try:
            while True:
                chunk = self.source.read(1 << 16)
                if not chunk:
                    break
                if isinstance(chunk, str):
                    chunk = chunk.encode("utf-8", "surrogateescape")
                view = memoryview(chunk)
                while view:
                    view = view[_os.write(self.fd, view):]
        except BrokenPipeError:
            pass
        except Exception as error:  # re-raised by the reading side
            self.error = error
        finally:
            _os.close(self.fd)


class _Reader:
    def __init__(self, records, feeder):
        self._records, self._feeder = records, feeder

    def __iter__(self):
        return self

    def __next__(self):
        try:
            return next(self._records)
        except StopIteration:
            self._check_feeder()
            raise
        except ReadError:  # noqa: F405
            self._check_feeder()
            raise

    def _check_feeder(self):
        if self._feeder is not None:
            self._feeder.join()
            if self._feeder.error is not None:
                raise self._feeder.error

    @property
    def skipped(self):
        """Records skipped so far because they could not be read (errors="skip")."""
        return self._records.skipped

    def close(self):
        self._records.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()


def read(source, errors="raise", format=None):
    """The Molecules of a structure file, one per record, as an iterator.

    source: a path ("-" for standard input), or an open file object, binary or text
    (sys.stdin, io.BytesIO, ...). gzip input is recognised by its first bytes. The layout
    (SD file, molfile, "CONTAB" or "CTABG" clear text) comes from the content unless
    format names it: "sdf", "mol", "contab" or "ctabg".

    errors="raise" raises ReadError (with file, record, line and reason) at the first
    record that cannot be read; errors="skip" passes over such records (the iterator's
    skipped says how many). A file that cannot be opened raises OSError; input that is
    not a structure file raises ReadError.
    """
    if errors not in ("raise", "skip"):
        raise ValueError(f'errors must be "raise" or "skip", not {errors!r}')
    skip = errors == "skip"
    if isinstance(source, (str, bytes, _os.PathLike)):
        path = _os.fsdecode(source)
        return _Reader(_RecordIterator(path, -1, path, skip, format), None)
    if not hasattr(source, "read"):
        raise TypeError("read() takes a path or an open file")
    name = str(getattr(source, "name", "<stream>"))
    fd_in, fd_out = _os.pipe()
    try:
        records = _RecordIterator("", fd_in, name, skip, format)
    except BaseException:
        _os.close(fd_out)
        raise
    finally:
        _os.close(fd_in)  # the iterator reads its own duplicate
    feeder = _Feeder(source, fd_out)
    feeder.start()
    return _Reader(records, feeder)
