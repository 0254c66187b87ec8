// Conventional formula notation, read by recursive descent:
//   text     := part (separator multiplier? part)* charge?
//   part     := (blank | item)+
//   item     := mass? symbol count? | "(" part ")" count? | "[" part "]" count?
// A mass number may open a part or follow "(", "[" or a blank; after a separator the
// leading number multiplies the part (CuSO4·5H2O).

#include "cform/conventional_formula.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cdata/elements.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

constexpr std::int64_t MaxCount = 255;  // what one byte of the record holds
// Caps digit runs while they are read, so Value * 10 never overflows int64. Any number this large
// is already above MaxCount and is rejected as Overflow.
constexpr std::int64_t NumberCap = 1'000'000;

// Counts per entry slot of the formula being read.
using SlotCounts = std::array<std::int64_t, MaxFormEntries>;

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}
bool IsUpper(char C) {
  return C >= 'A' && C <= 'Z';
}
bool IsLower(char C) {
  return C >= 'a' && C <= 'z';
}
bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

// Number of UTF-8 continuation bytes never starts a character.
std::int32_t CharPosition(std::string_view Text, std::size_t Byte) {
  // Counts every byte before Byte that is not a UTF-8 continuation byte, from 1. In "Hé!" (bytes
  // H, C3, A9, !), byte 3 gives position 3.
  std::int32_t Pos = 1;
  for (std::size_t i = 0; i < Byte && i < Text.size(); ++i)
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) ++Pos;
  return Pos;
}

class FormulaReader {
 public:
  explicit FormulaReader(std::string_view Text) : Text(Text) {}

  // The charge is cut off the end first and only the rest is parsed. Body is a prefix of Text, so
  // ErrorAt indexes both alike. Any error resets formula and charge to empty.
  TConventionalFormula Read() {
    TConventionalFormula Result;
    std::size_t End = Text.size();
    if (ReadCharge(End, Result.Charge)) {
      Body = Text.substr(0, End);
      ReadParts(Result.Formula);
    }
    if (Error != TFormulaTextError::None) {
      Result = TConventionalFormula{};
      Result.Error = Error;
      Result.ErrorPos = CharPosition(Text, ErrorAt);
    }
    return Result;
  }

 private:
  // Only the first error is kept; later failures while unwinding the recursion leave it as it is.
  // Returning false lets callers write "ok || Fail(...)".
  bool Fail(TFormulaTextError E, std::size_t At) {
    if (Error == TFormulaTextError::None) {
      Error = E;
      ErrorAt = At;
    }
    return false;
  }

  bool AtEnd() const { return P >= Body.size(); }
  char Peek() const { return AtEnd() ? '\0' : Body[P]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Body[P])) ++P;
  }

  // Byte length of a part separator at P, 0 when there is none.
  std::size_t SeparatorLength() const {
    if (AtEnd()) return 0;
    if (Body[P] == '.' || Body[P] == '*') return 1;
    if (Body.substr(P, 2) == "\xC2\xB7") return 2;  // the middle dot in UTF-8
    return 0;
  }

  // Decimal digits at P; saturates far above anything a byte holds.
  std::int64_t ReadNumber() {
    std::int64_t Value = 0;
    while (!AtEnd() && IsDigit(Body[P])) {
      Value = std::min(NumberCap, Value * 10 + (Body[P] - '0'));
      ++P;
    }
    return Value;
  }

  // The optional count behind an item; Value 1 when there is none.
  bool ReadCount(std::int64_t& Value) {
    const std::size_t At = P;
    // A missing count means 1. A count above 255 fails and is blamed on its first digit.
    Value = IsDigit(Peek()) ? ReadNumber() : 1;
    return Value <= MaxCount || Fail(TFormulaTextError::Overflow, At);
  }

  // Trailing charge: "2-" behind a blank, "^" or "]", a run of one sign ("++"), or one sign
  // after anything else ("NH4+": the digits are the count). End becomes the body's end.
  bool ReadCharge(std::size_t& End, std::int32_t& Charge) {
    while (End > 0 && IsBlank(Text[End - 1])) --End;
    // Trailing blanks are dropped; without a final sign there is no charge and the whole text is
    // the body.
    if (End == 0 || (Text[End - 1] != '+' && Text[End - 1] != '-')) return true;
    const char Sign = Text[End - 1];
    std::size_t SignStart = End - 1;
    while (SignStart > 0 && Text[SignStart - 1] == Sign) --SignStart;
    std::int64_t Magnitude = static_cast<std::int64_t>(End - SignStart);
    std::size_t BodyEnd = SignStart;
    // Digits before a single sign are the charge only when a blank, "^", "]" or the text start
    // precedes them. "SO4 2-" gives -2 and body "SO4 ". "NH4+" gives +1 and keeps 4 as the count.
    // "Ca++" gives +2 from the run, with no digit check. "2-" alone gives -2 and an empty body,
    // which ReadParts reports as Empty.
    if (Magnitude == 1) {
      std::size_t DigitStart = SignStart;
      while (DigitStart > 0 && IsDigit(Text[DigitStart - 1])) --DigitStart;
      const bool Marked = DigitStart == 0 || IsBlank(Text[DigitStart - 1]) ||
                          Text[DigitStart - 1] == '^' || Text[DigitStart - 1] == ']';
      if (DigitStart < SignStart && Marked) {
        Magnitude = 0;
        for (std::size_t i = DigitStart; i < SignStart; ++i)
          Magnitude = std::min(NumberCap, Magnitude * 10 + (Text[i] - '0'));
        if (Magnitude > MaxCount) return Fail(TFormulaTextError::Overflow, DigitStart);
        BodyEnd = DigitStart;
      }
    }
    // Drops the marker of "SO4^2-" so it is not parsed as part of the body.
    if (BodyEnd > 0 && Text[BodyEnd - 1] == '^') --BodyEnd;
    End = BodyEnd;
    Charge = static_cast<std::int32_t>(Sign == '+' ? Magnitude : -Magnitude);
    return true;
  }

  void ReadParts(TFormulaRec& Formula) {
    // Only the first part may start with a mass number; after a separator, leading digits are
    // always a multiplier. So "CuSO4·5H2O" adds H10 O5.
    SkipBlanks();
    if (AtEnd()) {
      Fail(TFormulaTextError::Empty, 0);
      return;
    }
    SlotCounts Total{};
    bool First = true;
    for (;;) {
      SkipBlanks();
      const std::size_t MultiplierAt = P;
      std::int64_t Multiplier = 1;
      if (!First && IsDigit(Peek())) Multiplier = ReadNumber();
      // A multiplier of 0 is accepted: its part's elements still take slots, and they end with
      // count 0.
      if (Multiplier > MaxCount) {
        Fail(TFormulaTextError::Overflow, MultiplierAt);
        return;
      }
      SlotCounts Part{};
      if (!ReadPart(Part, '\0', First) || !AddScaled(Total, Part, Multiplier, MultiplierAt)) return;
      if (AtEnd()) break;
      // ReadPart returned at the end or at a separator, so this consumes exactly the separator. A
      // separator with nothing after it is Unexpected.
      P += SeparatorLength();  // ReadPart stops at the end or at a separator
      SkipBlanks();
      if (AtEnd()) {
        Fail(TFormulaTextError::Unexpected, P);
        return;
      }
      First = false;
    }
    // Each Total is at most MaxCount (AddScaled checks this), so it fits the record's byte. The
    // entries go to positions 1..Pairs in order of first appearance.
    Formula.FLeng = Pairs;
    for (int i = 0; i < Pairs; ++i) {
      Formula.AtNum[static_cast<std::size_t>(i) + 1] = PairAtNum[static_cast<std::size_t>(i)];
      Formula.AtWgt[static_cast<std::size_t>(i) + 1] = PairMass[static_cast<std::size_t>(i)];
      Formula.AtCnt[static_cast<std::size_t>(i) + 1] =
          static_cast<std::uint8_t>(Total[static_cast<std::size_t>(i)]);
    }
  }

  // Items up to Closing (not consumed), or at the top level up to the end or a separator.
  // Open is where the group began, to blame an unclosed bracket on.
  bool ReadPart(SlotCounts& Into, char Closing, bool MassAllowed, std::size_t Open = 0) {
    // MassAllowed holds at the start of a part or group and after a blank, and is cleared after
    // each item. So "C13" is carbon with count 13, while "13C" and "C 13C" are isotope labels.
    bool Empty = true;
    for (;;) {
      // An unclosed group is blamed on its opening bracket, not on the end of the text.
      if (AtEnd() && Closing != '\0') return Fail(TFormulaTextError::UnbalancedBracket, Open);
      if (AtEnd()) return !Empty || Fail(TFormulaTextError::Unexpected, P);
      const char C = Body[P];
      if (IsBlank(C)) {
        SkipBlanks();
        MassAllowed = true;
        continue;
      }
      // An empty group such as "()" fails at its closing bracket.
      if (C == Closing) return !Empty || Fail(TFormulaTextError::Unexpected, P);
      // Catches a stray closer, or "(" closed by "]".
      if (C == ')' || C == ']') return Fail(TFormulaTextError::UnbalancedBracket, P);
      if (SeparatorLength() > 0) {
        // Separators are only allowed at the top level, never inside brackets.
        if (Closing != '\0') return Fail(TFormulaTextError::Unexpected, P);
        return !Empty || Fail(TFormulaTextError::Unexpected, P);
      }
      if (C == '(' || C == '[') {
        if (!ReadGroup(Into)) return false;
      } else if (IsUpper(C) || (MassAllowed && IsDigit(C))) {
        if (!ReadAtom(Into)) return false;
      } else {
        return Fail(TFormulaTextError::Unexpected, P);
      }
      Empty = false;
      MassAllowed = false;
    }
  }

  bool ReadGroup(SlotCounts& Into) {
    const std::size_t Open = P;
    // The depth cap bounds the recursion of ReadGroup and ReadPart.
    if (Depth == kMaxFormulaGroupDepth) return Fail(TFormulaTextError::TooDeep, Open);
    const char Closing = Body[P] == '(' ? ')' : ']';
    ++P;
    SlotCounts Inner{};
    ++Depth;
    const bool Read = ReadPart(Inner, Closing, true, Open);
    --Depth;
    if (!Read) return false;
    // ReadPart stops at the closing bracket without consuming it.
    ++P;  // the closing bracket
    const std::size_t CountAt = P;
    std::int64_t Count = 1;
    return ReadCount(Count) && AddScaled(Into, Inner, Count, CountAt);
  }

  bool ReadAtom(SlotCounts& Into) {
    const std::size_t Start = P;
    const std::int64_t MassNumber = ReadNumber();
    const std::size_t SymbolAt = P;
    if (!IsUpper(Peek())) return Fail(TFormulaTextError::Unexpected, P);
    ++P;
    while (IsLower(Peek())) ++P;
    const std::string_view Symbol = Body.substr(SymbolAt, P - SymbolAt);
    std::int32_t AtNum = 0;
    std::int64_t Mass = 0;
    // D and T are hydrogen with mass 2 or 3. A matching number ("2D") is accepted; any other
    // number ("3D") fails.
    if (Symbol == "D" || Symbol == "T") {
      AtNum = 1;
      Mass = Symbol == "D" ? 2 : 3;
      if (MassNumber != 0 && MassNumber != Mass)
        return Fail(TFormulaTextError::UnknownIsotope, Start);
    } else {
      AtNum = AtomicNumber(Symbol);
      if (AtNum == 0) return Fail(TFormulaTextError::UnknownSymbol, SymbolAt);
      // Without a mass number the element gets its integer weight. With one, the number is checked
      // against MaxCount before the int32 cast, then must name a known isotope.
      Mass = IntAtWeight(AtNum);
      if (SymbolAt > Start) {
        if (MassNumber > MaxCount) return Fail(TFormulaTextError::Overflow, Start);
        if (FindIsotope(AtNum, static_cast<std::int32_t>(MassNumber)) == nullptr)
          return Fail(TFormulaTextError::UnknownIsotope, Start);
        Mass = MassNumber;
      }
    }
    // Slots are keyed by element and mass, so "CH3CH3" merges carbons while "C13CH4" gives carbon
    // two slots.
    int Slot = 0;
    while (Slot < Pairs && (PairAtNum[static_cast<std::size_t>(Slot)] != AtNum ||
                            PairMass[static_cast<std::size_t>(Slot)] != Mass))
      ++Slot;
    if (Slot == Pairs) {
      if (Pairs == MaxFormEntries) return Fail(TFormulaTextError::TooManyEntries, Start);
      PairAtNum[static_cast<std::size_t>(Slot)] = static_cast<std::uint8_t>(AtNum);
      PairMass[static_cast<std::size_t>(Slot)] = static_cast<std::uint8_t>(Mass);
      ++Pairs;
    }
    // An overflow from adding a count to earlier atoms is blamed on the count's digits, or on the
    // atom's start when it has none.
    const std::size_t CountAt = IsDigit(Peek()) ? P : Start;
    std::int64_t Count = 1;
    if (!ReadCount(Count)) return false;
    std::int64_t& Sum = Into[static_cast<std::size_t>(Slot)];
    Sum += Count;
    return Sum <= MaxCount || Fail(TFormulaTextError::Overflow, CountAt);
  }

  // Factor and each From entry are at most 255, so the products stay far inside int64. Each Into
  // entry is checked against MaxCount as it grows.
  bool AddScaled(SlotCounts& Into, const SlotCounts& From, std::int64_t Factor, std::size_t At) {
    for (std::size_t i = 0; i < Into.size(); ++i) {
      Into[i] += From[i] * Factor;
      if (Into[i] > MaxCount) return Fail(TFormulaTextError::Overflow, At);
    }
    return true;
  }

  std::string_view Text;
  std::string_view Body;  // the text without its charge
  std::size_t P = 0;
  int Depth = 0;  // groups open at P
  TFormulaTextError Error = TFormulaTextError::None;
  std::size_t ErrorAt = 0;
  int Pairs = 0;  // distinct element and mass pairs, in order of first appearance
  std::array<std::uint8_t, MaxFormEntries> PairAtNum{};
  std::array<std::uint8_t, MaxFormEntries> PairMass{};
};

}  // namespace

TConventionalFormula ReadConventionalFormula(std::string_view Text) {
  return FormulaReader(Text).Read();
}

std::string WriteConventionalFormula(const TFormulaRec& F, std::int32_t Charge) {
  std::string Text;
  // FLeng is capped at MaxFormEntries, and entries with no atoms or an atomic number out of range
  // are skipped.
  for (int i = 1; i <= std::min(F.FLeng, MaxFormEntries); ++i) {
    const std::int32_t AtNum = F.AtNum[i], Mass = F.AtWgt[i], Count = F.AtCnt[i];
    if (Count == 0 || AtNum < 1 || AtNum > kMaxAtomicNumber) continue;
    // Hydrogen of mass 2 or 3 becomes D or T. Any other non-default mass is written in brackets,
    // so it reads back as that isotope.
    if (AtNum == 1 && (Mass == 2 || Mass == 3))
      Text += Mass == 2 ? "D" : "T";
    else if (Mass != IntAtWeight(AtNum))
      Text += "[" + std::to_string(Mass) + CElemSymb(AtNum) + "]";
    else
      Text += CElemSymb(AtNum);
    if (Count > 1) Text += std::to_string(Count);
  }
  if (Charge != 0) {
    // A magnitude above 1 is written after a blank so ReadCharge reads it as charge. "SO42-" would
    // read back as 42 oxygens with charge -1.
    const std::int32_t Magnitude = Charge < 0 ? -Charge : Charge;
    Text += (Magnitude > 1 ? " " + std::to_string(Magnitude) : std::string()) +
            (Charge > 0 ? "+" : "-");
  }
  return Text;
}

std::string FormulaTextErrorText(TFormulaTextError Error) {
  switch (Error) {
    case TFormulaTextError::None:
      return "read";
    case TFormulaTextError::Empty:
      return "no formula";
    case TFormulaTextError::UnknownSymbol:
      return "unknown element symbol";
    case TFormulaTextError::UnknownIsotope:
      return "no such isotope";
    case TFormulaTextError::UnbalancedBracket:
      return "unbalanced bracket";
    case TFormulaTextError::Overflow:
      return "count too large (at most 255 atoms of an entry)";
    case TFormulaTextError::TooManyEntries:
      return "more than 20 different elements and isotopes";
    case TFormulaTextError::TooDeep:
      return "brackets nested more than " + std::to_string(kMaxFormulaGroupDepth) + " deep";
    case TFormulaTextError::Unexpected:
      break;
  }
  // Unexpected, and any value outside the listed ones, gives this phrase.
  return "unexpected character";
}

}  // namespace orvchem
