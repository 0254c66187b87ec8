// Reading structures: the library's record reader over a path or a descriptor, one
// Molecule per record, without the GIL while a record is read; a molfile from a text.

#include <fcntl.h>
#include <pybind11/stl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bindings.h"
#include "call_lock.h"
#include "cstruct/kekule.h"
#include "cstruct/record_reader.h"
#include "cstruct/structfile.h"
#include "molecule.h"

namespace orvchem::python {
namespace {

// "<file>: record <n>, line <l>: <reason>", the way the command-line tool names problems.
[[noreturn]] void RaiseReadError(const std::string& File, int Record, int Line,
                                 const std::string& Reason) {
  // Looks the class up through the module at raise time, so the exception is the same ReadError
  // object that BindReading stores on the module and that Python code catches.
  const py::object Type = py::module_::import("orvchem._orvchem").attr("ReadError");
  std::string Text = File;
  if (Record > 0) Text += ": record " + std::to_string(Record) + ", line " + std::to_string(Line);
  Text += ": " + Reason;
  py::object Error = Type(TextOf(Text));
  Error.attr("file") = TextOf(File);
  Error.attr("record") = Record > 0 ? py::object(py::int_(Record)) : py::none();
  Error.attr("line") = Record > 0 ? py::object(py::int_(Line)) : py::none();
  Error.attr("reason") = TextOf(Reason);
  // Setting the Python error and then throwing error_already_set carries this very exception
  // object, with its attributes, back to Python.
  PyErr_SetObject(Type.ptr(), Error.ptr());
  throw py::error_already_set();
}

// Without a format the reader keeps its own layout choice, because the constructor then skips
// SetLayout. Names are matched exactly, so "SDF" raises ValueError.
std::optional<TRecordLayout> LayoutOf(const std::optional<std::string>& Name) {
  if (!Name) return std::nullopt;
  const std::pair<const char*, TRecordLayout> Layouts[] = {
      {"mol", rlMolfile}, {"sdf", rlSDFile}, {"contab", rlContab}, {"ctabg", rlCtabg}};
  for (const auto& [Text, Layout] : Layouts)
    if (*Name == Text) return Layout;
  throw py::value_error("format must be 'mol', 'sdf', 'contab' or 'ctabg', not '" + *Name + "'");
}

class RecordIterator {
 public:
  // Path "-" reads standard input. A descriptor (Fd >= 0) stays the caller's: the iterator
  // reads a duplicate of it and closes only that.
  RecordIterator(const std::string& Path, int Fd, const std::string& Name, bool Skip,
                 const std::optional<std::string>& Format)
      : FName(Name), FSkip(Skip) {
    // The format is checked before any descriptor is duplicated, so a bad name raises with nothing
    // to close.
    const std::optional<TRecordLayout> Layout = LayoutOf(Format);
    if (Layout) FReader->SetLayout(*Layout);
    if (Fd >= 0) {
      // The duplicate gets the lowest free number and close-on-exec, and closing it later leaves
      // the caller's descriptor open; failure becomes an OSError from errno.
      FFd = ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
      if (FFd < 0) {
        PyErr_SetFromErrno(PyExc_OSError);
        throw py::error_already_set();
      }
    }
    // Once there is a duplicate, Path is ignored and Name only labels the input.
    const bool Opened = FFd >= 0 ? FReader->OpenDescriptor(FFd, Name) : FReader->Open(Path);
    if (!Opened) {
      // The message is taken before CloseInput, because CloseInput destroys the reader that knows
      // the error.
      const std::string Problem = Name + ": " + FReader->InputError();
      CloseInput();
      PyErr_SetString(PyExc_OSError, Problem.c_str());
      throw py::error_already_set();
    }
  }
  ~RecordIterator() { CloseInput(); }
  RecordIterator(const RecordIterator&) = delete;
  RecordIterator& operator=(const RecordIterator&) = delete;

  // Any number of threads may share the iterator: each record goes to exactly one of them.
  Molecule Next() {
    // The mutex, not the GIL, keeps two threads out of the reader, since the GIL is dropped around
    // each read.
    CallLock Lock(FMutex);
    for (;;) {
      // After Close or the end of input FDone is set and the reader is gone, so every later call
      // stops here.
      if (FDone || !FReader) throw py::stop_iteration();
      Molecule Mol;
      TRecordInfo R;
      bool Got = false;
      {
        // Other Python threads run while the record is read; only the local Mol and R are written
        // meanwhile.
        py::gil_scoped_release Unlocked;
        Got = FReader->Next(*Mol.Tab, R);
      }
      // No record means either a clean end (empty InputError, plain StopIteration) or a failed
      // input (ReadError without a position). The input is closed in both cases.
      if (!Got) {
        FDone = true;
        const std::string Problem = FReader->InputError();
        CloseInput();
        if (!Problem.empty()) RaiseReadError(FName, 0, 0, Problem);
        throw py::stop_iteration();
      }
      if (!R.Ok) {
        // In skip mode a record that could not be read is only counted.
        if (FSkip) {
          ++FSkipped;
          // Checking signals lets Ctrl-C end a long run of bad records, which would otherwise
          // never return to Python.
          if (PyErr_CheckSignals() != 0) throw py::error_already_set();
          continue;
        }
        // The input stays open, so a later call asks the reader for the record after this one.
        RaiseReadError(FName, R.Number, R.ErrorLine, R.Error);
      }
      Mol.Record = R.Number;
      Mol.Line = R.FirstLine;
      Mol.Items = std::move(R.Items);
      Mol.Warnings = std::move(R.Warnings);
      return Mol;
    }
  }

  // Stops reading and lets go of the input (a pipe's writer sees it closed); further Next
  // calls stop at once. A next() running in another thread finishes its record first.
  void Close() {
    CallLock Lock(FMutex);
    CloseInput();
  }

  int Skipped() const { return FSkipped; }
  const std::string& Name() const { return FName; }

 private:
  // Can run more than once: resetting a null reader does nothing and FFd is -1 after the first
  // close. The reader goes before its descriptor is closed.
  void CloseInput() {
    FDone = true;
    FReader.reset();
    if (FFd >= 0) {
      ::close(FFd);
      FFd = -1;
    }
  }

  std::mutex FMutex;
  // Null once CloseInput has run.
  std::unique_ptr<TRecordReader> FReader = std::make_unique<TRecordReader>();
  std::string FName;
  // -1 when reading from a path; otherwise the duplicate this iterator owns.
  int FFd = -1;
  bool FSkip;
  bool FDone = false;
  int FSkipped = 0;
};

}  // namespace

void BindReading(py::module_& M) {
  // ValueError as the base lets "except ValueError" catch read errors; reinterpret_steal takes
  // over the new reference.
  M.attr("ReadError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "orvchem.ReadError",
      "A record or a file that could not be read; file, record and line (None where they do "
      "not apply) and reason say which and why.",
      PyExc_ValueError, nullptr));

  py::class_<RecordIterator>(M, "RecordIterator",
                             "Iterator over the Molecules of a structure file (see read()).")
      .def(py::init<const std::string&, int, const std::string&, bool,
                    const std::optional<std::string>&>(),
           py::arg("path"), py::arg("fd"), py::arg("name"), py::arg("skip"), py::arg("format"))
      .def("__iter__", [](RecordIterator& It) -> RecordIterator& { return It; })
      .def("__next__", &RecordIterator::Next)
      .def("close", &RecordIterator::Close)
      .def_property_readonly("skipped", &RecordIterator::Skipped,
                             "records skipped so far because they could not be read")
      .def_property_readonly("name", &RecordIterator::Name);

  // Fetches the Molecule class already bound on the module, so Molecule must be bound before
  // BindReading runs.
  py::class_<Molecule> Cls = M.attr("Molecule");
  Cls.def_static(
      "from_molblock",
      [](const std::string& Text) {
        Molecule Mol;
        TextFile In = TextFile::FromString(Text);
        if (!Mol.Tab->ReadFromMDLMolFile(In))
          throw py::value_error("not a molfile the reader takes");
        int Failed = 0;
        // On failure Failed holds the atom that has no Kekule form, and it is named in the error.
        if (!ApplyKekuleHydrogens(*Mol.Tab, Failed))
          throw py::value_error("aromatic bonds without a Kekule form (atom " +
                                std::to_string(Failed) + ")");
        Mol.Warnings = UnknownSymbolWarnings(*Mol.Tab, 1);
        return Mol;
      },
      py::arg("text"), "The structure of a molfile given as text.");
}

}  // namespace orvchem::python
