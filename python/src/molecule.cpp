// Molecule: atoms, bonds and record data as Python values and NumPy arrays; formula,
// weights, hydrogens, rings, attributes and groups; writing; substructure search.

#include "molecule.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdata/cas.h"
#include "cdata/elements.h"
#include "cstruct/aromatic_search.h"
#include "cstruct/aromaticity.h"
#include "cstruct/fragments.h"
#include "cstruct/record_writer.h"
#include "cstruct/structfile.h"
#include "formula.h"

namespace orvchem::python {

// Only the atom records are copied, into a new table without an owner; name, CAS number and data
// items stay behind. Analyses run on the copy, so the molecule's own table is left as it was.
std::unique_ptr<TCTab> AnalysisCopy(const TCTab& Tab) {
  auto Copy = std::make_unique<TCTab>(nullptr);
  Copy->SetNAtoms(Tab.NAtoms());
  for (int I = 1; I <= Tab.NAtoms(); ++I) Copy->SetAtomEntries(I, Tab.GetAtomEntries(I));
  return Copy;
}

namespace {

// A snapshot taken when the atoms property is read; later changes to the table do not reach it.
struct Atom {
  std::string Symbol;
  int Index;  // 0-based
  int AtNum;
  int Mass;
  int Charge;
  int Hydrogens;
  double X, Y, Z;
  int Isotope;  // mass number the file gave; 0 none
  int Radical;  // 0 none, 1 singlet, 2 doublet, 3 triplet
};

struct Bond {
  int Begin, End;  // 0-based, Begin < End
  int Type;        // 1 single, 2 double, 3 triple, 4 aromatic
  int Stereo;      // TBondStereo; negative when the line starts at End
};

std::vector<Atom> Atoms(const Molecule& M) {
  // Table atoms are 1-based and Index is 0-based. An atom of atomic number 0 gets the symbol its
  // record kept from reading, not an element symbol.
  const TCTab& T = *M.Tab;
  std::vector<Atom> List;
  for (int I = 1; I <= T.NAtoms(); ++I)
    List.push_back(
        {T.GetAtNum(I) != 0 ? CElemSymb(T.GetAtNum(I)) : ReadSymbolOf(T.GetAtomEntries(I)), I - 1,
         T.GetAtNum(I), T.GetAtWeight(I), T.GetCharge(I), T.NrHAtoms(I), T.GetCoords(I, 1),
         T.GetCoords(I, 2), T.GetCoords(I, 3), T.GetMassNumber(I), T.GetRadical(I)});
  return List;
}

// Each bond once, from the atom with the smaller index, in the order of the atoms' slots.
std::vector<Bond> Bonds(const Molecule& M) {
  const TCTab& T = *M.Tab;
  std::vector<Bond> List;
  for (int I = 1; I <= T.NAtoms(); ++I)
    for (int C = 1; C <= MaxConns; ++C) {
      const int J = T.GetConnTo(I, C);
      if (J <= I || J > T.NAtoms()) continue;
      bool StartsHere = false;
      const int Stereo = T.GetBondStereo(I, C, &StartsHere);
      // StartsHere tells whether the wedge or hash starts at atom I. When it starts at J, the code
      // is negated; a stereo of 0 stays 0.
      List.push_back(
          {I - 1, J - 1, T.GetTypConn(I, C), StartsHere || Stereo == 0 ? Stereo : -Stereo});
    }
  return List;
}

py::array_t<double> Coordinates(const Molecule& M) {
  const TCTab& T = *M.Tab;
  // Shape (atoms, 3); each row fills table dimensions 1 to 3 into columns 0 to 2.
  py::array_t<double> A({T.NAtoms(), 3});
  // Unchecked access skips bounds checks; the loops stay within the shape the array was made with.
  auto R = A.mutable_unchecked<2>();
  for (int I = 1; I <= T.NAtoms(); ++I)
    for (int D = 1; D <= 3; ++D) R(I - 1, D - 1) = T.GetCoords(I, D);
  return A;
}

py::array_t<std::int32_t> AtomicNumbers(const Molecule& M) {
  const TCTab& T = *M.Tab;
  py::array_t<std::int32_t> A(T.NAtoms());
  auto R = A.mutable_unchecked<1>();
  for (int I = 1; I <= T.NAtoms(); ++I) R(I - 1) = T.GetAtNum(I);
  return A;
}

py::array_t<std::int32_t> BondArray(const Molecule& M) {
  // Built from Bonds, so the rows follow the same order as the bonds property and aromatic_bonds.
  const std::vector<Bond> List = Bonds(M);
  py::array_t<std::int32_t> A({static_cast<py::ssize_t>(List.size()), py::ssize_t{3}});
  auto R = A.mutable_unchecked<2>();
  for (std::size_t K = 0; K < List.size(); ++K) {
    R(K, 0) = List[K].Begin;
    R(K, 1) = List[K].End;
    R(K, 2) = List[K].Type;
  }
  return A;
}

std::optional<Formula> FormulaOf(const Molecule& M) {
  Formula F;
  // When CalcMolecularFormula fails, which the formula property documents as needing more than 20
  // entries, the result is None rather than a partial record.
  if (!M.Tab->CalcMolecularFormula(F.Rec)) return std::nullopt;
  return F;
}

std::vector<std::vector<int>> Rings(const Molecule& M) {
  auto Copy = AnalysisCopy(*M.Tab);
  // The ring list starts zeroed, and FindSSSR fills it on the copy.
  RingListType List{};
  Copy->FindSSSR(List);
  std::vector<std::vector<int>> Rings;
  for (int R = 1; R <= List.NrOfRings; ++R) {
    std::vector<int>& Ring = Rings.emplace_back();
    // The ring list and its atom lists are 1-based, and the atoms are converted to 0-based
    // indices.
    for (int I = 1; I <= List.RList[R].RingSize; ++I) Ring.push_back(List.RList[R].AtList[I] - 1);
  }
  return Rings;
}

std::vector<int> Attributes(const Molecule& M) {
  auto Copy = AnalysisCopy(*M.Tab);
  // Attributes are computed on the copy only, so reading this property leaves the molecule's table
  // without them.
  Copy->CalcAttributes();
  std::vector<int> List;
  for (int I = 1; I <= Copy->NAtoms(); ++I) List.push_back(Copy->GetAttrib(I));
  return List;
}

py::dict Groups(const Molecule& M) {
  py::dict Counts;
  // Each fragment code from 0 to FrgTypeCount - 1 appears as a key, with its count, even when that
  // count is 0.
  for (int G = 0; G < FrgTypeCount; ++G)
    Counts[FrgTypeName(static_cast<FrgType>(G))] = M.Tab->FragmentCount(static_cast<FrgType>(G));
  return Counts;
}

py::dict Data(const Molecule& M) {
  py::dict D;
  // TextOf decodes the stored bytes; the stored items are not changed.
  for (const auto& [Key, Value] : M.Items) D[TextOf(Key)] = TextOf(Value);
  return D;
}

bool HasControl(const std::string& Text, std::string_view Allowed) {
  return std::any_of(Text.begin(), Text.end(), [&](char C) {
    const auto U = static_cast<unsigned char>(C);
    // Only bytes below 0x20 and the byte 0x7f count, so UTF-8 bytes of 0x80 and above pass. For
    // example, with Allowed "\t\n" a tab passes and "\r" is caught.
    return (U < 0x20 || U == 0x7f) && Allowed.find(C) == std::string_view::npos;
  });
}

// An SD file could not read an item back if its name held '>' or a control character
// (a line end, a NUL), or its value a control character other than a tab or a line end
// (a reader takes a record full of them for binary data), a blank line (it ends the item),
// a line starting with '>' (it starts another) or a "$$$$" line (it ends the record): such
// items are refused where they enter.
void CheckItem(const std::string& Name, const std::string& Text) {
  if (Name.empty() || Name.find('>') != std::string::npos || HasControl(Name, ""))
    throw py::value_error(
        "a data item name must be non-empty, without '>' or control characters: " + Name);
  // Framing the value with line ends lets one search find a '>' on the very first line and a
  // "$$$$" first or last line. "$$$$" becomes "\n$$$$\n" and is refused, and "a\n" becomes
  // "\na\n\n" and is refused as an empty line.
  const std::string Lines = "\n" + Text + "\n";
  // An empty value framed this way would read as "\n\n", so the emptiness test lets an empty value
  // through.
  if (HasControl(Text, "\t\n") || (!Text.empty() && Lines.find("\n\n") != std::string::npos) ||
      Lines.find("\n>") != std::string::npos || Lines.find("\n$$$$\n") != std::string::npos)
    throw py::value_error("the value of data item " + Name +
                          " holds an empty line, a line starting with '>', a $$$$ line or a "
                          "control character other than a tab or a line end");
}

// New data items, in the mapping's order.
void SetData(Molecule& M, const py::dict& Items) {
  std::vector<std::pair<std::string, std::string>> List;
  // Every item is converted with str() and checked before M.Items is replaced, so one bad item
  // leaves the old items untouched. A value of 5 is stored as "5".
  for (const auto& [Key, Value] : Items) {
    const std::string Name = py::str(Key);
    const std::string Text = py::str(Value);
    CheckItem(Name, Text);
    List.emplace_back(Name, Text);
  }
  M.Items = std::move(List);
}

std::vector<bool> AromaticAtoms(const Molecule& M) {
  const TAromaticity A = PerceiveAromaticity(*M.Tab);
  std::vector<bool> List;
  // Aromaticity is perceived on each call; atoms are read 1-based and listed 0-based.
  for (int I = 1; I <= M.Tab->NAtoms(); ++I) List.push_back(A.AtomIsAromatic(I));
  return List;
}

// In the order of the bonds property.
std::vector<bool> AromaticBonds(const Molecule& M) {
  const TAromaticity A = PerceiveAromaticity(*M.Tab);
  std::vector<bool> List;
  // Each bond of the bonds property is converted back to 1-based atoms to ask the perception about
  // it.
  for (const Bond& B : Bonds(M)) List.push_back(A.BondIsAromatic(B.Begin + 1, B.End + 1));
  return List;
}

// The substructure search on copies, without the trace file and without the GIL. None
// when the query is not found, else the structure's atoms: of the match found by default,
// of the last anchor pair tried by the classic search (kekule, or bonds false).
std::optional<std::vector<int>> Match(const Molecule& M, const Molecule& Query, bool Bonds,
                                      bool Attributes, bool Kekule) {
  auto Tab = AnalysisCopy(*M.Tab);
  auto QueryTab = AnalysisCopy(*Query.Tab);
  // Marks starts zeroed, and the search marks the structure's matched atoms with nonzero values.
  AtFlagType Marks{};
  bool Found = false;
  {
    // Only the copies and Marks are used while the GIL is released, so other Python threads may
    // run during a long search.
    py::gil_scoped_release Unlocked;
    if (Attributes) {
      Tab->CalcAttributes();
      QueryTab->CalcAttributes();
    }
    // Aromatic matching is used only when bonds are compared and kekule is off. Every other
    // combination goes to the classic search, with Bonds deciding whether bond types must agree.
    if (Bonds && !Kekule) {
      Found = SearchSubStrucAromatic(*Tab, *QueryTab, PerceiveAromaticity(*QueryTab), Marks);
    } else {
      Found = Tab->SearchSubStruc(QueryTab.get(), Marks, Bonds, nullptr);
    }
  }
  if (!Found) return std::nullopt;
  std::vector<int> Atoms;
  for (int I = 1; I <= Tab->NAtoms(); ++I)
    if (Marks[I] != 0) Atoms.push_back(I - 1);
  return Atoms;
}

// The table in a layout, as text; a layout that could not carry a value exactly warns.
std::string Write(const Molecule& M, const std::string& Format) {
  // The format names map to the writer's layouts, and the same names appear in the error message.
  const std::pair<const char*, TWriteLayout> Layouts[] = {{"mol", TWriteLayout::Mol},
                                                          {"sdf", TWriteLayout::SDF},
                                                          {"ctab", TWriteLayout::MDLCTab},
                                                          {"contab", TWriteLayout::Contab},
                                                          {"mcx", TWriteLayout::MolConnX}};
  const auto L = std::find_if(std::begin(Layouts), std::end(Layouts),
                              [&](const auto& P) { return Format == P.first; });
  if (L == std::end(Layouts))
    throw py::value_error("format must be 'mol', 'sdf', 'ctab', 'contab' or 'mcx', not '" + Format +
                          "'");
  bool Exact = true;
  // A Record of 0 is passed to the writer as 1. Exact reports whether the layout could carry every
  // value.
  std::string Text = RecordText(L->second, *M.Tab, M.Items, M.Record > 0 ? M.Record : 1, Exact);
  // A loss of precision only warns, so the text is still returned.
  if (!Exact)
    PyErr_WarnEx(PyExc_UserWarning,
                 ("the " + Format + " layout could not carry every value exactly").c_str(), 1);
  return Text;
}

py::object WriteTo(const Molecule& M, const py::object& Target, const std::string& Format) {
  const std::string Text = Write(M, Format);
  // Without a target, the text is returned as str.
  if (Target.is_none()) return TextOf(Text);
  if (py::hasattr(Target, "write")) {
    try {
      // Text is tried first. A binary file refuses str with TypeError, and only that error leads
      // to writing bytes; any other error propagates.
      Target.attr("write")(TextOf(Text));
    } catch (const py::error_already_set& E) {
      if (!E.matches(PyExc_TypeError)) throw;
      Target.attr("write")(py::bytes(Text));  // a binary file
    }
    return py::none();
  }
  // Any other target is taken as a path. write_bytes stores the text as produced, with no encoding
  // or newline translation.
  py::module_::import("pathlib").attr("Path")(Target).attr("write_bytes")(py::bytes(Text));
  return py::none();
}

// Pickled as the table's raw atom records, which keeps every field exactly; texts as bytes.
py::tuple State(const Molecule& M) {
  const TCTab& T = *M.Tab;
  std::string Atoms(static_cast<std::size_t>(T.NAtoms()) * sizeof(CTElem), '\0');
  for (int I = 1; I <= T.NAtoms(); ++I) {
    const CTElem E = T.GetAtomEntries(I);
    std::memcpy(Atoms.data() + (I - 1) * sizeof(CTElem), &E, sizeof(CTElem));
  }
  py::list Items;
  for (const auto& [Key, Value] : M.Items)
    Items.append(py::make_tuple(py::bytes(Key), py::bytes(Value)));
  py::list Warnings;
  for (const auto& [Line, Message] : M.Warnings)
    Warnings.append(py::make_tuple(Line, py::bytes(Message)));
  const std::array<double, 3> Offset{T.OrigOffset(1), T.OrigOffset(2), T.OrigOffset(3)};
  // The order of these ten parts is what FromState reads: atoms, name, CAS, units, record, line,
  // items, scale, offset, warnings.
  return py::make_tuple(py::bytes(Atoms), py::bytes(T.StrucName()), T.BinCASNr(),
                        static_cast<int>(T.CoordUnits()), M.Record, M.Line, Items, T.OrigScale(),
                        Offset, Warnings);
}

// Every refused state raises ValueError with the same prefix.
[[noreturn]] void BadState(const std::string& Why) {
  throw py::value_error("not a pickled Molecule: " + Why);
}

// Takes a float so the table's float coordinates are checked as stored.
bool Finite(float V) {
  return std::isfinite(V);
}

// An atom record as a file could give it: an element or 0, a charge the property lines
// take, a known radical and valence, finite coordinates, and bonds to other atoms of the
// table of a type 1 to 4 that the partner holds back.
CTElem CheckedAtom(const std::string& Atoms, int I, int N) {
  const char* Raw = Atoms.data() + static_cast<std::size_t>(I - 1) * sizeof(CTElem);
  // The record's flags are one-bit fields, so no byte of the state gives a bool another
  // value than 0 or 1.
  CTElem E;
  // The bytes are copied into an aligned local record rather than read in place from the string
  // buffer.
  std::memcpy(&E, Raw, sizeof(CTElem));
  const std::string Atom = "atom " + std::to_string(I);
  if (E.AtNum > kMaxAtomicNumber) BadState(Atom + " has atomic number " + std::to_string(E.AtNum));
  // INT8_MIN is the one int8 value refused.
  if (E.Charge == INT8_MIN) BadState(Atom + " has charge " + std::to_string(E.Charge));
  // Each symbol byte must be printable ASCII other than a blank, or NUL.
  for (const char C : E.ReadSymbol)
    if (C != '\0' && (C <= ' ' || C > '~')) BadState(Atom + " has a broken symbol");
  if (E.Radical > 3) BadState(Atom + " has radical code " + std::to_string(E.Radical));
  if (E.Valence > 15) BadState(Atom + " has valence code " + std::to_string(E.Valence));
  if (E.KekuleH > 1) BadState(Atom + " has " + std::to_string(E.KekuleH) + " Kekule hydrogens");
  // Coords is indexed from 1 and OrigCoords from 0, so both loops cover the same three dimensions.
  for (int D = 1; D <= 3; ++D)
    if (!Finite(E.Coords[D]) || !std::isfinite(E.OrigCoords[static_cast<std::size_t>(D - 1)]))
      BadState(Atom + " has a coordinate that is not a number");
  for (int C = 1; C <= MaxConns; ++C) {
    const int J = E.ConnTo[C];
    if (J == 0) continue;
    // A slot holding 0 is empty. Any other partner must be another atom of this table, with N
    // known from the state's size, and the bond type must be 1 to 4.
    if (J > N || J == I || E.TypConn[C] < 1 || E.TypConn[C] > 4)
      BadState(Atom + " has a broken bond");
  }
  return E;
}

// Each bond held at both ends with the same type.
void CheckBondsPaired(const TCTab& T) {
  // This runs only after every atom is set, because a bond may name a partner that comes later in
  // the state.
  for (int I = 1; I <= T.NAtoms(); ++I)
    for (int C = 1; C <= MaxConns; ++C) {
      const int J = T.GetConnTo(I, C);
      if (J == 0) continue;
      bool Back = false;
      // The partner's slots are searched for one pointing back with the same type. If atom 1 holds
      // atom 3 as double, atom 3 must hold atom 1 as double.
      for (int K = 1; K <= MaxConns; ++K)
        Back |= T.GetConnTo(J, K) == I && T.GetTypConn(J, K) == T.GetTypConn(I, C);
      if (!Back)
        BadState("the bond of atoms " + std::to_string(I) + " and " + std::to_string(J) +
                 " is held at one end only");
    }
}

Molecule FromState(const py::tuple& S) {
  // Nine parts are accepted as a state without warnings, which then stay empty.
  if (S.size() != 9 && S.size() != 10) BadState("a state of 10 parts was expected");
  Molecule M;
  const std::string Atoms = S[0].cast<std::string>();
  // The byte count must split into whole records, and no more than MaxAtoms of them.
  if (Atoms.size() % sizeof(CTElem) != 0 || Atoms.size() / sizeof(CTElem) > MaxAtoms)
    BadState("the atom records do not fit a table");
  const int N = static_cast<int>(Atoms.size() / sizeof(CTElem));
  // The count is set before the entries, so each SetAtomEntries call falls within the table.
  M.Tab->SetNAtoms(N);
  for (int I = 1; I <= N; ++I) M.Tab->SetAtomEntries(I, CheckedAtom(Atoms, I, N));
  CheckBondsPaired(*M.Tab);
  const std::string Name = S[1].cast<std::string>();
  // The explicit length 3 keeps the NUL in the set of refused characters; a plain "\r\n\0" literal
  // would end at the NUL.
  if (Name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    BadState("the name holds a line end or a NUL");
  M.Tab->SetStrucName(Name);
  const std::int32_t Cas = S[2].cast<std::int32_t>();
  // 0 means no CAS number; any other value must be positive and pass CheckCASNr.
  if (Cas != 0 && (Cas < 0 || !CheckCASNr(Cas))) BadState("the CAS number is not one");
  M.Tab->SetBinCASNr(Cas);
  const int Units = S[3].cast<int>();
  // The units must lie within the CoordUnitType range from cuUnknown to cuAngstrom before the
  // cast.
  if (Units < cuUnknown || Units > cuAngstrom) BadState("unknown coordinate units");
  M.Tab->SetCoordUnits(static_cast<CoordUnitType>(Units));
  M.Record = S[4].cast<int>();
  M.Line = S[5].cast<int>();
  if (M.Record < 0 || M.Line < 0) BadState("a negative record or line number");
  M.Items = S[6].cast<std::vector<std::pair<std::string, std::string>>>();
  // Items go through the same checks as the data setter, so a restored molecule can always be
  // written as SD.
  for (const auto& [Key, Value] : M.Items) CheckItem(Key, Value);
  const double Scale = S[7].cast<double>();
  const auto Offset = S[8].cast<std::array<double, 3>>();
  if (!std::isfinite(Scale) || !std::isfinite(Offset[0]) || !std::isfinite(Offset[1]) ||
      !std::isfinite(Offset[2]))
    BadState("the scaling is not a number");
  M.Tab->SetOrigScaling(Scale, Offset);
  // Warnings are read only from a ten-part state.
  if (S.size() == 10) M.Warnings = S[9].cast<std::vector<std::pair<int, std::string>>>();
  return M;
}

void BindAtomsAndBonds(py::module_& M) {
  py::class_<Atom>(M, "Atom", "One atom of a Molecule, as it was when asked for.")
      .def_readonly("index", &Atom::Index, "0-based")
      .def_readonly("atomic_number", &Atom::AtNum)
      .def_property_readonly(
          "symbol", [](const Atom& A) { return TextOf(A.Symbol); },
          "the element's symbol; for atomic number 0 the symbol as read ('Xx', 'Q'), or '' for '*'")
      .def_readonly("mass", &Atom::Mass, "nominal mass: the element's or the isotope's")
      .def_readonly("charge", &Atom::Charge)
      .def_readonly("hydrogens", &Atom::Hydrogens, "hydrogen neighbours, explicit and implicit")
      .def_property_readonly("position",
                             [](const Atom& A) { return py::make_tuple(A.X, A.Y, A.Z); })
      .def("__repr__", [](const Atom& A) {
        // The repr shows only the index and symbol; the symbol is quoted by Python's repr.
        return "Atom(" + std::to_string(A.Index) + ", " +
               py::repr(TextOf(A.Symbol)).cast<std::string>() + ")";
      });
  py::class_<Bond>(M, "Bond", "One bond of a Molecule: 0-based atom indices and its type.")
      .def_readonly("begin", &Bond::Begin)
      .def_readonly("end", &Bond::End)
      .def_readonly("type", &Bond::Type, "1 single, 2 double, 3 triple, 4 aromatic")
      .def_readonly("stereo", &Bond::Stereo,
                    "0 none, 1 wedge, 4 either, 6 hash, 3 either double; negative when the "
                    "wedge or hash starts at end rather than begin")
      .def("__iter__",
           [](const Bond& B) { return py::iter(py::make_tuple(B.Begin, B.End, B.Type)); })
      .def("__repr__", [](const Bond& B) {
        return "Bond(" + std::to_string(B.Begin) + ", " + std::to_string(B.End) + ", " +
               std::to_string(B.Type) + ")";
      });
}

}  // namespace

void BindMolecules(py::module_& M) {
  BindAtomsAndBonds(M);
  py::class_<Molecule>(M, "Molecule",
                       "One structure of at most 63 atoms, as read by orvchem.read(); atom "
                       "indices are 0-based.")
      .def_property_readonly(
          "name", [](const Molecule& Mol) { return TextOf(Mol.Tab->StrucName()); },
          "the record's name line; bytes that are not UTF-8 read as U+FFFD")
      .def_property_readonly(
          "cas",
          [](const Molecule& Mol) -> py::object {
            // A stored CAS number of 0 means none and gives None.
            const std::int32_t Number = Mol.Tab->BinCASNr();
            return Number != 0 ? py::object(py::str(FormatCASNr(Number))) : py::none();
          },
          "the CAS registry number ('7732-18-5'), or None")
      .def_property("data", &Data, &SetData,
                    "the data items of an SD record, name to value (lines joined by "
                    "newlines), in file order; a copy: assign a mapping to change them "
                    "(values are written as str), as write(format='sdf') writes them")
      .def_property_readonly(
          "warnings",
          [](const Molecule& Mol) {
            py::list List;
            for (const auto& [Line, Message] : Mol.Warnings)
              List.append(py::make_tuple(Line, TextOf(Message)));
            return List;
          },
          "(line, message) of what the reader read but did not understand: an unknown element "
          "symbol, whose atom has atomic number 0 and is left out of formula and weights")
      .def_readonly("record", &Molecule::Record, "number of the record in its file, from 1")
      .def_readonly("line", &Molecule::Line, "line of the file where the record starts")
      .def_property_readonly("num_atoms", [](const Molecule& Mol) { return Mol.Tab->NAtoms(); })
      .def_property_readonly("num_bonds", [](const Molecule& Mol) { return BondCount(*Mol.Tab); })
      .def("__len__", [](const Molecule& Mol) { return Mol.Tab->NAtoms(); })
      .def_property_readonly("atoms", &Atoms)
      .def_property_readonly("bonds", &Bonds, "each bond once, from its smaller atom index")
      .def_property_readonly("coordinates", &Coordinates, "NumPy array (atoms, 3) of x, y, z")
      .def_property_readonly("atomic_numbers", &AtomicNumbers, "NumPy array (atoms,)")
      .def_property_readonly("bond_array", &BondArray, "NumPy array (bonds, 3) of begin, end, type")
      .def_property_readonly("formula", &FormulaOf,
                             "the Formula with implicit hydrogens; None when it needs more "
                             "than 20 entries; atoms of atomic number 0 are left out (see "
                             "warnings)")
      .def_property_readonly(
          "weight", [](const Molecule& Mol) { return Mol.Tab->CalcChemMolWeight(); },
          "molecular weight from the standard atomic weights, implicit hydrogens included; "
          "atoms of atomic number 0 are left out (see warnings)")
      .def_property_readonly(
          "exact_weight",
          [](const Molecule& Mol) -> py::object {
            // The formula is computed on each read, so both weights are None whenever the formula
            // property is None.
            const auto F = FormulaOf(Mol);
            return F ? py::object(py::float_(FormulaExactWeight(F->Rec))) : py::none();
          },
          "monoisotopic weight of the formula; None when there is no formula")
      .def_property_readonly(
          "nominal_weight",
          [](const Molecule& Mol) -> py::object {
            const auto F = FormulaOf(Mol);
            return F ? py::object(py::int_(FormulaNominalWeight(F->Rec))) : py::none();
          },
          "integer weight of the formula, isotope labels included; None without a formula")
      .def_property_readonly(
          "hydrogens", [](const Molecule& Mol) { return Mol.Tab->CalcMissingH(); },
          "hydrogens the valences add to the atoms drawn")
      .def_property_readonly("rings", &Rings,
                             "the smallest set of smallest rings, each a list of atom indices")
      .def_property_readonly(
          "attributes", &Attributes,
          "per atom, the ring and chain bits (see orvchem.Attribute) from the ring set")
      .def_property_readonly("groups", &Groups, "bond and functional-group counts by code")
      .def_property_readonly("aromatic_atoms", &AromaticAtoms,
                             "per atom, whether aromaticity perception finds it aromatic")
      .def_property_readonly("aromatic_bonds", &AromaticBonds,
                             "per bond (in the order of bonds), whether it is aromatic")
      .def_property_readonly(
          "aromatic_rings",
          [](const Molecule& Mol) { return PerceiveAromaticity(*Mol.Tab).AromaticRings; },
          "the rings of the ring set whose bonds are all aromatic")
      .def("match", &Match, py::arg("query"), py::arg("bonds") = true,
           py::arg("attributes") = false, py::arg("kekule") = false,
           "The atoms (0-based) where the substructure search found the query, or None. "
           "By default bonds match by aromaticity: a bond in a ring perceived aromatic, or "
           "stored as aromatic, matches any such bond whatever its Kekule order; other bonds "
           "match by order (counts can differ from SMARTS, as the query's atoms may carry any "
           "substituents). kekule: the classic search, bond types as stored; bonds=False: the "
           "classic search with any bond matching; attributes: ring/chain and chain-end "
           "attributes must agree.")
      .def(
          "contains",
          [](const Molecule& Mol, const Molecule& Query, bool Bonds, bool Attributes, bool Kekule) {
            // Runs the same search as match and keeps only whether it found the query.
            return Match(Mol, Query, Bonds, Attributes, Kekule).has_value();
          },
          py::arg("query"), py::arg("bonds") = true, py::arg("attributes") = false,
          py::arg("kekule") = false,
          "True when the substructure search finds the query in this molecule (bonds as "
          "match() compares them).")
      .def("write", &WriteTo, py::arg("target") = py::none(), py::arg("format") = "mol",
           "Writes the structure as 'mol' (molfile), 'sdf' (an SD record with the data "
           "items, ending in '$$$$'), 'ctab' (MDL connection table), 'contab' (clear text) "
           "or 'mcx' (MolConnX listing): to a path or an open file, or, without a target, "
           "returns the text.")
      .def("__repr__",
           [](const Molecule& Mol) {
             // The name is quoted by Python's repr, so line breaks or quotes in it show escaped.
             return "<Molecule " + py::repr(TextOf(Mol.Tab->StrucName())).cast<std::string>() +
                    ", " + std::to_string(Mol.Tab->NAtoms()) + " atoms>";
           })
      .def(py::pickle(&State, &FromState));
  // Molecule gets the same protocol handling as Formula, so every protocol goes through State and
  // FromState.
  PickleAtEveryProtocol(M.attr("Molecule"));
}

}  // namespace orvchem::python
