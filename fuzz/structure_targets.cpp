// Structure file readers: every table a reader accepts has its bonds on both atoms with a
// real bond type, and written and read back it is the same table.

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "cstruct/fragments.h"
#include "cstruct/record_reader.h"
#include "cstruct/structfile.h"
#include "framework/errors.h"
#include "targets.h"

namespace orvchem::fuzz {

namespace {

// Element, mass and charge of every atom, then every bond as "a-b:type" from both ends,
// sorted; two tables with the same description hold the same molecule.
std::string Describe(const TCTab& T) {
  std::ostringstream S;
  std::vector<std::string> Bonds;
  for (int A = 1; A <= T.NAtoms(); ++A) {
    S << int(T.GetAtNum(A)) << '/' << int(T.GetAtWeight(A)) << '/' << int(T.GetCharge(A)) << ' ';
    for (int C = 1; C <= MaxConns; ++C)
      if (T.GetConnTo(A, C) != 0)
        Bonds.push_back(std::to_string(A) + '-' + std::to_string(T.GetConnTo(A, C)) + ':' +
                        std::to_string(T.GetTypConn(A, C)));
  }
  std::sort(Bonds.begin(), Bonds.end());
  for (const std::string& B : Bonds) S << B << ' ';
  return S.str();
}

// Every listed neighbour is an atom of the table, listed once, with a type 1 to 4, and
// lists this atom back with the same type.
std::string CheckBonds(const TCTab& T) {
  for (int A = 1; A <= T.NAtoms(); ++A) {
    std::set<int> Seen;
    for (int C = 1; C <= MaxConns; ++C) {
      const int B = T.GetConnTo(A, C);
      if (B == 0) continue;
      const int Type = T.GetTypConn(A, C);
      const std::string Bond = "bond " + std::to_string(A) + "-" + std::to_string(B);
      if (B > T.NAtoms() || B == A) return Bond + " names no other atom of the table";
      if (Type < 1 || Type > 4) return Bond + " has type " + std::to_string(Type);
      if (!Seen.insert(B).second) return Bond + " is listed twice";
      if (T.CheckConnect(B, A) != Type) return Bond + " is not on both atoms with one type";
    }
  }
  return {};
}

// Reads Text with Reader into a fresh table; false when the reader refused it or the
// file raised an input/output error.
template <typename TReader>
bool ReadInto(TCTab& T, std::string Text, TReader Reader) {
  TextFile F = TextFile::FromString(std::move(Text));
  try {
    return Reader(T, F);
  } catch (const EInOutError&) {
    return false;
  }
}

bool ReadMolfile(TCTab& T, TextFile& F) {
  return T.ReadFromMDLMolFile(F);
}
// A molfile as the writers write it: the atom and bond blocks, then the property lines
// that carry what the atom block cannot (charges beyond -3..+3, isotopes, radicals).
bool ReadMolfileWithProperties(TCTab& T, TextFile& F) {
  return T.ReadFromMDLMolFile(F) && T.ReadFromMDLPropertyBlock(F);
}
bool ReadCTabFile(TCTab& T, TextFile& F) {
  return T.ReadFromMDLCTabFile(F);
}
bool ReadContab(TCTab& T, TextFile& F) {
  return T.ReadFromClearTextFile(F);
}
bool ReadCtabg(TCTab& T, TextFile& F) {
  return T.ReadFromClearTextFileCTABG(F);
}

// The routines that walk the connection lists run on any table a reader accepted.
void Exercise(const TCTab& T) {
  TCTab Copy(nullptr);
  Copy.CopyFrom(const_cast<TCTab*>(&T));  // CopyFrom only reads its source
  Copy.CalcAttributes();
  Copy.CalcMissingH();
  TFormulaRec F;
  Copy.CalcMolecularFormula(F);
  for (int G = 0; G < FrgTypeCount; ++G) Copy.FragmentCount(static_cast<FrgType>(G));
}

// Text written by Writer reads back through Reader as the same table (unless the writer
// says its layout could not carry the table).
template <typename TWriter, typename TReader>
std::string CheckWrittenReadsBack(const TCTab& T, const std::string& What, const char* Layout,
                                  TWriter Writer, TReader Reader) {
  TextFile Out = TextFile::InMemory();
  if (!Writer(T, Out)) return {};
  TCTab Back(nullptr);
  if (!ReadInto(Back, Out.Text(), Reader))
    return What + ": the " + Layout + " written does not read back\n" + Out.Text();
  if (Describe(Back) != Describe(T))
    return What + ": the " + Layout + " written reads back as another table\n" + Out.Text();
  return {};
}

bool WriteMolfile(const TCTab& T, TextFile& Out) {
  return T.WriteToMDLMolFile(Out, "fz", "orvfuzz", 0, "");
}
bool WriteContab(const TCTab& T, TextFile& Out) {
  return T.WriteToClearTextFile(Out);
}

// A table an MDL reader accepted: sound bonds, and the molfile and CONTAB writers' texts
// read back as the same table.
std::string CheckAccepted(const TCTab& T, const std::string& What) {
  if (std::string P = CheckBonds(T); !P.empty()) return What + ": " + P;
  Exercise(T);
  if (std::string P =
          CheckWrittenReadsBack(T, What, "molfile", WriteMolfile, ReadMolfileWithProperties);
      !P.empty())
    return P;
  return CheckWrittenReadsBack(T, What, "CONTAB table", WriteContab, ReadContab);
}

// A table of a clear-text layout holds the file's connection lists and bond types as the
// table keeps them in memory (any type of a byte), so only its own layout must carry it
// whole; the molfile must where the bonds are sound.
std::string CheckClearText(const TCTab& T, const std::string& What) {
  Exercise(T);
  if (std::string P = CheckWrittenReadsBack(T, What, "CONTAB table", WriteContab, ReadContab);
      !P.empty())
    return P;
  if (!CheckBonds(T).empty() || T.NAtoms() == 0) return {};
  return CheckWrittenReadsBack(T, What, "molfile", WriteMolfile, ReadMolfileWithProperties);
}

// Lines of the text, the last one counted also without its line end.
int LineCount(std::string_view Data) {
  // A line ends at LF, CR or CR LF, as text files read them.
  int Ends = 0;
  for (std::size_t I = 0; I < Data.size(); ++I)
    if (Data[I] == '\n' || (Data[I] == '\r' && (I + 1 == Data.size() || Data[I + 1] != '\n')))
      ++Ends;
  const bool Ended = !Data.empty() && (Data.back() == '\n' || Data.back() == '\r');
  return Ends + (Data.empty() || Ended ? 0 : 1);
}

// HeaderLines: the lines before the atom block; a text with fewer atom lines than its
// table has atoms was cut short and must not be accepted.
template <typename TReader, typename TCheck>
std::string ReadAndCheck(std::string_view Data, TReader Reader, TCheck Check,
                         const std::string& What, int HeaderLines = -1) {
  TCTab T(nullptr);
  if (!ReadInto(T, std::string(Data), Reader)) return {};
  if (HeaderLines >= 0 && LineCount(Data) < HeaderLines + T.NAtoms())
    return What + ": a text cut inside its atom block was accepted";
  return Check(T, What);
}

// The gzip member holding Data.
std::string Gzip(std::string_view Data) {
  z_stream Z{};
  deflateInit2(&Z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string Out(deflateBound(&Z, static_cast<uLong>(Data.size())) + 32, '\0');
  Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  Z.avail_in = static_cast<uInt>(Data.size());
  Z.next_out = reinterpret_cast<Bytef*>(Out.data());
  Z.avail_out = static_cast<uInt>(Out.size());
  deflate(&Z, Z_FINISH);
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  return Out;
}

// Every record the reader yields from Bytes (through a descriptor of its own), read from a
// text of Lines lines, one line each: number, first line, result, error and its line,
// the table when loaded, the data items; then the input's error. Accepted tables are
// checked on the way; a problem ends the reading and is set in Problem.
std::string ReadRecords(std::string_view Bytes, int Lines, std::string& Problem) {
  const int Fd = memfd_create("orvfuzz", MFD_CLOEXEC);
  if (Fd < 0) return {};
  for (std::size_t Done = 0; Done < Bytes.size();) {
    const ssize_t W = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (W <= 0) break;
    Done += static_cast<std::size_t>(W);
  }
  lseek(Fd, 0, SEEK_SET);
  std::ostringstream S;
  TRecordReader Reader;
  if (Reader.OpenDescriptor(Fd, "fuzz")) {
    TCTab T(nullptr);
    TRecordInfo R;
    int Expected = 1;
    while (Reader.Next(T, R)) {
      S << R.Number << ' ' << R.FirstLine << ' ' << R.Ok << R.Loaded << ' ' << R.Error << '@'
        << R.ErrorLine << ' ';
      if (R.Number != Expected++) {
        Problem = "record numbers do not follow each other";
        break;
      }
      if (R.Ok && R.Loaded) {
        // A record cut inside its atom block is never accepted; no record holds more atom
        // lines than the whole input has lines.
        if (Lines < T.NAtoms()) {
          Problem =
              "record " + std::to_string(R.Number) + " has more atoms than the input has lines";
          break;
        }
        const bool ClearText = Reader.Layout() == rlContab || Reader.Layout() == rlCtabg;
        const std::string What = "record " + std::to_string(R.Number);
        Problem = ClearText ? CheckClearText(T, What) : CheckAccepted(T, What);
        if (!Problem.empty()) break;
        S << Describe(T);
      }
      for (const auto& [Key, Value] : R.Items) S << '<' << Key << '=' << Value << '>';
      S << '\n';
    }
    S << "input: " << Reader.InputError();
  }
  close(Fd);
  return S.str();
}

}  // namespace

std::string FuzzMolfile(std::string_view Data) {
  if (std::string P = ReadAndCheck(Data, ReadMolfile, CheckAccepted, "molfile", 4); !P.empty())
    return P;
  return ReadAndCheck(Data, ReadCTabFile, CheckAccepted, "MDL connection table", 1);
}

std::string FuzzSDFile(std::string_view Data) {
  TextFile F = TextFile::FromString(std::string(Data));
  TCTab T(nullptr);
  TProps Props{};
  try {
    // Each call reads one record; a bound on the calls keeps a reader that stops
    // advancing from running for ever.
    for (int Record = 1; Record <= 1000 && !F.Eof(); ++Record) {
      if (!T.ReadFromMDLSDFile(F, Props)) continue;
      if (std::string P = CheckAccepted(T, "SD record " + std::to_string(Record)); !P.empty())
        return P;
    }
  } catch (const EInOutError&) {
  }
  return {};
}

std::string FuzzContab(std::string_view Data) {
  return ReadAndCheck(Data, ReadContab, CheckClearText, "CONTAB table");
}

std::string FuzzCtabg(std::string_view Data) {
  return ReadAndCheck(Data, ReadCtabg, CheckClearText, "CTABG table");
}

// Whatever a CONTAB text leaves in the table, accepted or not, the MolConnX listing of it
// is consistent: the neighbours of the ATOM lines are exactly the BOND lines, and the
// header counts them.
std::string FuzzMolConnX(std::string_view Data) {
  TCTab T(nullptr);
  ReadInto(T, std::string(Data), ReadContab);
  TextFile Out = TextFile::InMemory();
  try {
    T.WriteToMolConnXFile(1, Out);
  } catch (const EInOutError&) {
    return {};
  }
  std::istringstream Lines(Out.Text());
  std::string Line;
  int HeaderAtoms = -1, HeaderBonds = -1, Atoms = 0;
  std::set<std::pair<int, int>> FromAtoms, FromBonds;
  int BondLines = 0;
  while (std::getline(Lines, Line)) {
    std::istringstream L(Line);
    std::string Kind;
    L >> Kind;
    if (Kind == "MOLCONNX") {
      int Id = 0;
      L >> Id >> HeaderAtoms >> HeaderBonds;
    } else if (Kind == "ATOM") {
      int Index = 0, Mass = 0, Charge = 0, Nb = 0;
      std::string Symbol;
      L >> Index >> Symbol >> Mass >> Charge;
      ++Atoms;
      while (L >> Nb) FromAtoms.insert({std::min(Index, Nb), std::max(Index, Nb)});
    } else if (Kind == "BOND") {
      int A = 0, B = 0, Type = 0;
      L >> A >> B >> Type;
      ++BondLines;
      // The table's types as they stand (a clear-text file may give any type of a byte).
      if (Type < 1 || Type > 255) return "MolConnX BOND line with type " + std::to_string(Type);
      FromBonds.insert({std::min(A, B), std::max(A, B)});
    }
  }
  if (HeaderAtoms != Atoms) return "MolConnX header counts another number of atoms\n" + Out.Text();
  if (HeaderBonds != BondLines || BondLines != static_cast<int>(FromBonds.size()))
    return "MolConnX header counts another number of bonds\n" + Out.Text();
  if (FromAtoms != FromBonds)
    return "MolConnX ATOM lines name neighbours that the BOND lines do not\n" + Out.Text();
  return {};
}

// The record reader over any bytes: accepted tables are sound and read back, and the same
// bytes compressed with gzip give the same records (unless they are gzip already).
std::string FuzzRecordReader(std::string_view Data) {
  const bool IsGzip = Data.size() >= 2 && static_cast<unsigned char>(Data[0]) == 0x1f &&
                      static_cast<unsigned char>(Data[1]) == 0x8b;
  // The lines of gzip input are not known without unpacking it: no bound then.
  const int Lines = IsGzip ? std::numeric_limits<int>::max() : LineCount(Data);
  std::string Problem;
  const std::string Plain = ReadRecords(Data, Lines, Problem);
  if (!Problem.empty()) return Problem;
  if (!IsGzip && ReadRecords(Gzip(Data), Lines, Problem) != Plain)
    return "the gzip-compressed input gives other records than the plain one";
  return {};
}

}  // namespace orvchem::fuzz
