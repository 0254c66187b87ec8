#pragma once
// Pieces shared by the structure file readers and writers of cstruct (not for callers):
// field and token conversion, the MDL atom conventions, coordinate scaling, bond
// enumeration and the table access the readers need.

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cstruct/ctab.h"
#include "cstruct/structfile.h"
#include "framework/textfile.h"

namespace orvchem {

// The readers fill atom slots directly: the MDL readers fire no change notification
// after their Clear, which the public setters would do.
class TCTabFileAccess {
 public:
  // Clear (which fires Changed), then N valid atoms in cleared slots.
  static void Begin(TCTab& Tab, int N) {
    Tab.Clear();
    Tab.FNumValidAtoms = N;
  }
  static CTElem& Atom(TCTab& Tab, int AtIx) { return Tab.FAtomEntries[AtIx]; }
  static const CTElem& Atom(const TCTab& Tab, int AtIx) { return Tab.FAtomEntries[AtIx]; }
  static std::string& Name(TCTab& Tab) { return Tab.FStrucName; }
};

namespace structfile {

// ---- fields cut out by columns

// Columns First..Last (1-based, inclusive) of Line, as far as the line goes.
std::string_view Columns(std::string_view Line, int First, int Last);
// The decimal integer at the start of Field (leading blanks and a sign allowed); 0 for an
// empty, blank or non-numeric field. What follows the number is ignored.
int IntField(std::string_view Field);
// As IntField for a real (fraction and exponent allowed); 0 also when out of range.
double RealField(std::string_view Field);

// std::from_chars for a double, with a quick path for the plain decimals that fill
// structure files ("-1.2345"): up to 15 digits and a point give mantissa / 10^places, one
// correctly rounded division, so the value is the one from_chars gives.
std::from_chars_result ReadDouble(const char* First, const char* Last, double& Value);

// ---- tokens, as the text file's ReadInteger and ReadReal take them

// Reads number tokens from the lines of a text file: blanks and line ends before a token
// are skipped, the token ends at the next blank or line end. A line is fetched whole, so
// once a token has been taken from it the file stands behind that line; EndLine drops the
// rest of it, which amounts to skipping the rest of the line. A token that is no number
// raises EInOutError(ioInvalidNumericFormat), leaving the file behind the token's line.
class TokenCursor {
 public:
  explicit TokenCursor(TextFile& File) : FFile(File) {}
  std::int32_t Integer();  // 0 at the end of the file
  double Real();           // 0.0 at the end of the file
  // The integer behind the last token within its line; 0 when the line has no more, or
  // when that token is no integer.
  std::int32_t IntegerInLine();
  // Up to Count characters behind the last token, as they stand, within its line.
  std::string_view Chars(std::size_t Count);
  void EndLine() { FRest = {}; }
  // The whole line the last token came from (valid until the file reads again).
  std::string_view Line() const { return FLine; }

 private:
  std::string_view Token();
  [[noreturn]] void BadNumber() const;

  TextFile& FFile;
  std::string_view FRest;
  std::string_view FLine;
};

// ---- the MDL atom and bond conventions

std::int8_t ChargeFromCode(int Code);
// The code of a charge of -3..+3; 0 for any other charge (which the layout cannot carry).
int CodeFromCharge(int Charge);

// Raw coordinates of one read, 64-bit, index 0..62 for atoms 1..63.
using RawCoords = std::array<std::array<double, 3>, MaxAtoms>;

// Applies one atom line's element (from the symbol field, blanks around it removed), mass
// (the element's integer weight plus MassDiff, kept to 8 bits) and charge code to AE.
void ApplyAtom(CTElem& AE, std::string_view SymbolField, int MassDiff, int Code);

// The valence field of an atom line as the table keeps it: 1..15, else 0 (none given).
std::uint8_t ValenceFromField(int Field);

// A bond line's type: outside 1..4 (the empty-slot 0, negatives, above 4) becomes a single
// bond and clears Result.
int MapBondType(int Typ, bool& Result);
// Keeps a bond line's stereo code (wedge 1, either 4, hash 6 on a single bond; either 3 on
// a double bond) at First's place for Second, First being the narrow end; the other end
// learns it in CompleteBondStereo, once the bonds are symmetric.
void NoteBondStereo(TCTab& Tab, int First, int Second, int Typ, int Code);
void CompleteBondStereo(TCTab& Tab);
// The file's stereo code of the bond in place K of atom AtIx (0 when none).
int FileStereoCode(const TCTab& Tab, int AtIx, int K, bool& StartsHere);

// What the property lines of one record have done so far: the first "M  CHG" and
// "M  RAD" line clear the values the atom block gave.
struct PropertyState {
  bool ChargesReset = false;
  bool RadicalsReset = false;
};
// Applies one "M  CHG", "M  ISO", "M  RAD" or "M  RGP" line to atoms 1..NAtoms; other
// lines are left alone. False for a line of those kinds whose entries do not read.
bool ApplyPropertyLine(TCTab& Tab, std::string_view Line, PropertyState& State);
// Lines behind which one more line belongs to the entry ("A  " alias, "G  " group).
bool PropertyTakesNextLine(std::string_view Line);
// Messages of the readers' reports.
std::string BondTypeMessage(int FileTyp);
std::string CountsMessage(std::string_view CountsLine, int Atoms);
std::string CutMessage(const char* Block, int Read, int Expected);
// Only bonds between two different atoms of the record (1..N) enter the table: others
// would name slots that hold no atom, or lie beyond the table.
bool BondFits(int First, int Second, int N);

// Moves and scales the raw coordinates of atoms 1..N onto whole numbers within 0..32767
// (the smallest x, y and z at 0) and stores them in the table, with the raw ones as each
// atom's original and the scaling as the table's.
void ScaleCoordinates(TCTab& Tab, const RawCoords& Raw, int N);
// One coordinate as ScaleCoordinates maps it.
float ScaledCoordinate(double Raw, double Offset, double Scale);

// A real as a 32-bit float, held within the float range.
float ToFloat(double Value);

// What a reader found wrong first, for a caller that names the line, and the data items
// the SD reader passed on its way (key, value lines joined by '\n'), in file order.
struct ReadReport {
  std::string Error;
  int Line = 0;          // line of the text read, from 1
  bool Complete = true;  // every atom and bond the counts promise came
  bool WantItems = false;
  std::vector<std::pair<std::string, std::string>> Items;
  void Note(int AtLine, std::string Text) {
    if (!Error.empty()) return;
    Error = std::move(Text);
    Line = AtLine;
  }
  // A problem that leaves the record without its whole structure.
  void NoteCut(int AtLine, std::string Text) {
    Complete = false;
    Note(AtLine, std::move(Text));
  }
};

// The readers behind TCTab's SD file and molfile readers, with a report (or nullptr).
bool ReadSDRecord(TCTab& Tab, TextFile& InFile, TProps& Props, ReadReport* Report);
bool ReadMolRecord(TCTab& Tab, TextFile& InFile, ReadReport* Report);

// Calls F(First, Second, Type) once for every bond of the table's valid atoms: each
// pair once (also a bond listed on one side only), First < Second.
template <typename Fn>
void ForEachBond(const TCTab& Tab, Fn&& F) {
  const int N = Tab.NAtoms();
  for (int I = 1; I <= N; ++I) {
    const CTElem& AE = TCTabFileAccess::Atom(Tab, I);
    for (int K = 1; K <= MaxConns; ++K) {
      const int J = AE.ConnTo[K];
      if (J < 1 || J > N || J == I) continue;
      if (J > I) {
        F(I, J, static_cast<int>(AE.TypConn[K]));
      } else if (Tab.CheckConnect(J, I) == 0) {
        F(J, I, static_cast<int>(AE.TypConn[K]));
      }
    }
  }
}

}  // namespace structfile
}  // namespace orvchem
