// Formula text: reading parts and groups, writing entries, comparing two formulas.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "cdata/elements.h"
#include "cform/molform.h"
#include "support/strings.h"

namespace orvchem {

namespace {

enum class TCharClass { ccLetter, ccDigit, ccSeparator, ccTerminator, ccOther };

char UpperAscii(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

// The character at the 1-based Index, upper-cased; the null character outside the text.
char CharAt(const std::string& S, int Index) {
  if (Index < 1 || Index > static_cast<int>(S.size())) return '\0';
  return UpperAscii(S[static_cast<std::size_t>(Index - 1)]);
}

TCharClass ClassOf(char C) {
  if (C >= '0' && C <= '9') return TCharClass::ccDigit;
  if (C >= 'A' && C <= 'Z') return TCharClass::ccLetter;
  if (C == ' ' || C == ',' || C == '.') return TCharClass::ccSeparator;
  if (C == '\0' || C == '(' || C == ')') return TCharClass::ccTerminator;
  return TCharClass::ccOther;
}

// Digits accumulate up to the largest 32-bit integer and stay there: a long run of digits
// must not overflow, nor wrap round to a small value that looks like a real one.
void AddDigit(std::uint32_t& Value, char Digit) {
  constexpr std::uint32_t Largest = 0x7FFFFFFF;
  const std::uint32_t D = static_cast<std::uint32_t>(Digit - '0');
  Value = (Value > (Largest - D) / 10u) ? Largest : Value * 10u + D;
}

// A mass or count must fit the byte it is stored in; a part whose value does not is not
// read, so that 256C2 is not taken for a carbon of mass 0.
bool FitsByte(std::int64_t Value) {
  return Value >= 0 && Value <= 0xFF;
}

// Element symbols upper-cased once, for the case-blind lookup of formula text.
const std::array<std::string, kMaxAtomicNumber + 1>& UpperSymbols() {
  static const auto Table = [] {
    std::array<std::string, kMaxAtomicNumber + 1> T;
    for (int Z = 1; Z <= kMaxAtomicNumber; ++Z) {
      T[Z] = CElemSymb(Z);
      for (char& C : T[Z]) C = UpperAscii(C);
    }
    return T;
  }();
  return Table;
}

int ElementOfSymbol(const std::string& UpperSymbol) {
  if (UpperSymbol == "D") return 1;
  const auto& Symbols = UpperSymbols();
  for (int Z = 1; Z <= kMaxAtomicNumber; ++Z)
    if (Symbols[Z] == UpperSymbol) return Z;
  return 0;
}

std::uint8_t LowByte(std::int64_t Value) {
  return static_cast<std::uint8_t>(Value & 0xFF);
}

}  // namespace

std::string FormulaRecAsString(const TFormulaRec& Formula, int fmt) {
  std::string Result;
  if (Formula.FLeng < 1 || Formula.FLeng > MaxFormEntries) return Result;
  const bool WithMass = static_cast<std::uint8_t>(fmt) == 1;  // the form is a byte
  const auto Written = [&](int i) {
    return Formula.AtNum[i] >= 1 && Formula.AtNum[i] <= kMaxAtomicNumber && Formula.AtCnt[i] >= 1;
  };
  int LastWritten = 0;
  for (int i = 1; i <= Formula.FLeng; ++i)
    if (Written(i)) LastWritten = i;
  for (int i = 1; i <= Formula.FLeng; ++i) {
    if (Written(i)) {
      const int AtNo = Formula.AtNum[i];
      const int Count = Formula.AtCnt[i];
      const int Mass = Formula.AtWgt[i];
      if (WithMass) Result += std::to_string(Mass);
      if (AtNo == 1 && Mass == 2)
        Result += 'D';
      else
        Result += CElemSymb(AtNo);
      if (Count > 1) Result += std::to_string(Count);
      // With masses, an entry of one atom that another entry follows gets its count 1
      // written: the next mass would otherwise read as its count (13C 16O2 as 16 carbons).
      if (WithMass && Count == 1 && i < LastWritten) Result += '1';
    }
    Result += ' ';
  }
  return Result;
}

namespace {

// One part: optional mass, symbol, optional count (TMolForm::ScanNextFormPart).
bool ScanFormulaPart(const std::string& Instring, int& index, int& AtNr, int& AtWt, int& AtNum) {
  // States: 0 start, 1 in mass, 2 after mass and separator, 3 in symbol,
  // 4 after symbol and separator, 5 in count.
  std::string Symbol;
  std::uint32_t Mass = 0;
  std::uint32_t Count = 0;
  int State = 0;
  bool Done = false;
  // Any index a caller passes is brought within reach of the text first, so that stepping
  // back and forth can neither overflow nor read outside it.
  const int PastEnd = static_cast<int>(Instring.size()) + 1;
  index = std::clamp(index, 0, PastEnd) - 1;
  while (!Done) {
    ++index;
    const char C = CharAt(Instring, index);
    switch (ClassOf(C)) {
      case TCharClass::ccLetter:
        if (State == 4 || State == 5) {
          Done = true;
        } else {
          Symbol += C;
          State = 3;
        }
        break;
      case TCharClass::ccDigit:
        if (State == 0 || State == 1) {
          AddDigit(Mass, C);
          State = 1;
        } else if (State == 2) {
          Done = true;
        } else {
          AddDigit(Count, C);
          State = 5;
        }
        break;
      case TCharClass::ccSeparator:
        if (State == 1)
          State = 2;
        else if (State == 3)
          State = 4;
        else if (State == 5)
          Done = true;
        break;
      case TCharClass::ccTerminator:
        Done = true;
        break;
      case TCharClass::ccOther:
        break;
    }
  }

  AtNr = 0;
  if (Symbol.empty()) return false;
  AtNr = ElementOfSymbol(Symbol);
  if (AtNr == 0) return false;
  if (Mass != 0)
    AtWt = static_cast<int>(Mass);
  else
    AtWt = (Symbol == "D") ? 2 : IntAtWeight(AtNr);
  AtNum = (Count != 0) ? static_cast<int>(Count) : 1;
  return true;
}

// A given mass and a count must fit the entry's byte. The elements from fermium on weigh
// more than a byte holds: their own weight is kept to 8 bits, as it always was.
bool ValuesFit(int AtNr, int AtWt, std::int64_t Count) {
  return FitsByte(Count) && (FitsByte(AtWt) || AtWt == IntAtWeight(AtNr));
}

// Where reading stopped: at the part that starts at Pos of Text.
void NoteUnread(const std::string& Text, int Pos, bool TooLarge, std::int32_t& UnreadFrom,
                bool& UnreadTooLarge) {
  // The part's first character that is not a separator, when there is one.
  while (Pos <= static_cast<int>(Text.size()) &&
         ClassOf(CharAt(Text, Pos)) == TCharClass::ccSeparator)
    ++Pos;
  // Nothing but separators left: the text was read to its end.
  UnreadFrom = Pos > static_cast<int>(Text.size()) ? 0 : Pos;
  UnreadTooLarge = UnreadFrom != 0 && TooLarge;
}

}  // namespace

bool TMolForm::ScanNextFormPart(const std::string& Instring, int& index, int& AtNr, int& AtWt,
                                int& AtNum) const {
  return ScanFormulaPart(Instring, index, AtNr, AtWt, AtNum);
}

TFormulaScan ScanFormulaText(const std::string& mform) {
  TFormulaScan Scan;
  TFormulaRec& F = Scan.Formula;
  const int Len = static_cast<int>(mform.size());
  std::int64_t Multiplier = 1;
  int Pos = 1;
  // The first ')' at or after the last '(' (or the text's end): every '(' before it closes
  // there, so a run of openings looks for it once, not once each.
  int Close = 0;
  bool PartRead = true;
  while (PartRead && Pos <= Len) {
    const char C = mform[static_cast<std::size_t>(Pos - 1)];
    if (C == '(') {
      if (Close < Pos) {
        Close = Pos;
        while (Close < Len && mform[static_cast<std::size_t>(Close - 1)] != ')') ++Close;
      }
      if (mform[static_cast<std::size_t>(Close - 1)] == ')') {
        int Behind = Close + 1;
        Multiplier = ScanDecimal(mform, Behind);
      }
      ++Pos;
    } else if (C == ')') {
      Multiplier = 1;
      ++Pos;
      ScanDecimal(mform, Pos);
    } else {
      const int PartStart = Pos;
      int AtNr = 0, AtWt = 0, AtNum = 0;
      PartRead = ScanFormulaPart(mform, Pos, AtNr, AtWt, AtNum);
      const std::int64_t Count = static_cast<std::int64_t>(AtNum) * Multiplier;
      // A part beyond the list's capacity, or one whose mass or count does not fit its
      // byte, ends reading, as an unreadable part does.
      const bool TooLarge = PartRead && !ValuesFit(AtNr, AtWt, Count);
      if (PartRead && (F.FLeng == MaxFormEntries || TooLarge)) PartRead = false;
      if (!PartRead) NoteUnread(mform, PartStart, TooLarge, Scan.UnreadFrom, Scan.UnreadTooLarge);
      if (PartRead) {
        ++F.FLeng;
        F.AtNum[F.FLeng] = LowByte(AtNr);
        F.AtWgt[F.FLeng] = LowByte(AtWt);
        F.AtCnt[F.FLeng] = LowByte(Count);
      }
    }
  }
  return Scan;
}

void TMolForm::ScanMolFormula(const std::string& mform) {
  const TFormulaScan Scan = ScanFormulaText(mform);
  // Entries past the new length keep what they held, as they always have.
  FBFLeng = Scan.Formula.FLeng;
  for (int i = 1; i <= FBFLeng; ++i) {
    FAtNum[i] = Scan.Formula.AtNum[i];
    FAtWgt[i] = Scan.Formula.AtWgt[i];
    FAtCnt[i] = Scan.Formula.AtCnt[i];
  }
  FUnreadFrom = Scan.UnreadFrom;
  FUnreadTooLarge = Scan.UnreadTooLarge;
  ShowIt();
}

void TMolForm::ReadFromString(const std::string& Instring) {
  int Index = 1;
  int AtNr = 0, AtWt = 0, AtNum = 0;
  FBFLeng = 0;
  FUnreadFrom = 0;
  FUnreadTooLarge = false;
  for (;;) {
    const int PartStart = Index;
    if (FBFLeng == MaxFormEntries || !ScanFormulaPart(Instring, Index, AtNr, AtWt, AtNum)) {
      // Running off the end of the text is reading it all.
      if (PartStart <= static_cast<int>(Instring.size()))
        NoteUnread(Instring, PartStart, false, FUnreadFrom, FUnreadTooLarge);
      break;
    }
    if (!ValuesFit(AtNr, AtWt, AtNum)) {
      NoteUnread(Instring, PartStart, true, FUnreadFrom, FUnreadTooLarge);
      break;
    }
    if (AtNum > 0) {
      ++FBFLeng;
      FAtNum[FBFLeng] = LowByte(AtNr);
      FAtWgt[FBFLeng] = LowByte(AtWt);
      FAtCnt[FBFLeng] = LowByte(AtNum);
    }
  }
  ShowIt();
}

std::string FormulaEntryText(int AtNo, int Mass, int Count, std::uint8_t Form) {
  if (AtNo < 1 || AtNo > kMaxAtomicNumber || Count < 1) return {};
  const std::string Symbol = (AtNo == 1 && Mass == 2) ? std::string("D") : CElemSymb(AtNo);
  const std::string CountText = Count > 1 ? std::to_string(Count) : std::string();
  if (Form == 1) return std::to_string(Mass) + Symbol + CountText;
  return Symbol + CountText;
}

std::string TMolForm::ChemElem(int AtNo, int Mass, int Count, std::uint8_t Form) const {
  return FormulaEntryText(AtNo, Mass, Count, Form);
}

std::string TMolForm::AsString(int fmt) const {
  TFormulaRec Rec;
  Rec.FLeng = FBFLeng;
  if (FBFLeng >= 1 && FBFLeng <= MaxFormEntries)
    for (int i = 1; i <= FBFLeng; ++i) {
      Rec.AtNum[i] = FAtNum[i];
      Rec.AtWgt[i] = FAtWgt[i];
      Rec.AtCnt[i] = FAtCnt[i];
    }
  return FormulaRecAsString(Rec, fmt);
}

int CompareFormulaRecs(const TFormulaRec& A, const TFormulaRec& B) {
  if (A.FLeng == 0 || B.FLeng == 0) return -2;

  // Room for every entry of both formulas, so that two formulas without a pair in common
  // still compare correctly.
  struct TPairRow {
    std::uint8_t AtNum;
    std::uint8_t AtWgt;
    std::int32_t Count;
  };
  std::array<TPairRow, 2 * MaxFormEntries> Rows{};
  int NumRows = 0;
  auto AddToRow = [&](std::uint8_t AtNum, std::uint8_t AtWgt, std::int32_t Count) {
    for (int r = 0; r < NumRows; ++r) {
      if (Rows[r].AtNum == AtNum && Rows[r].AtWgt == AtWgt) {
        Rows[r].Count += Count;
        return;
      }
    }
    Rows[NumRows++] = {AtNum, AtWgt, Count};
  };
  for (int i = 1; i <= A.FLeng; ++i) AddToRow(A.AtNum[i], A.AtWgt[i], A.AtCnt[i]);
  for (int i = 1; i <= B.FLeng; ++i) AddToRow(B.AtNum[i], B.AtWgt[i], -B.AtCnt[i]);

  bool AnyPositive = false;
  bool AnyNegative = false;
  for (int r = 0; r < NumRows; ++r) {
    AnyPositive = AnyPositive || Rows[r].Count > 0;
    AnyNegative = AnyNegative || Rows[r].Count < 0;
  }
  if (!AnyPositive && !AnyNegative) return 0;
  if (!AnyNegative) return 1;
  if (!AnyPositive) return 2;
  return -1;
}

int TMolForm::CompareTo(const TMolForm* OtherFormula) const {
  if (OtherFormula == nullptr) return -2;
  return CompareFormulaRecs(RecordOf(*this), RecordOf(*OtherFormula));
}

}  // namespace orvchem
