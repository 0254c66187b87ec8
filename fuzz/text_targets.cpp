// Text inputs: formula text, CAS numbers, compressed names and the text file's tokens.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "cdata/cas.h"
#include "cdata/namecompress.h"
#include "cform/molform.h"
#include "framework/errors.h"
#include "framework/textfile.h"
#include "targets.h"

namespace orvchem::fuzz {

namespace {

using TEntry = std::tuple<int, int, int>;  // atomic number, mass, count

// The entries that a text can say: those with at least one atom.
std::vector<TEntry> Written(const TMolForm& F) {
  std::vector<TEntry> E;
  for (int i = 1; i <= F.GetNumAtoms(); ++i)
    if (F.GetAtCnt(i) > 0) E.emplace_back(F.GetAtNum(i), F.GetAtWgt(i), F.GetAtCnt(i));
  return E;
}

// Without masses only deuterium keeps its mass.
std::vector<TEntry> WithoutMasses(std::vector<TEntry> E) {
  for (auto& [Z, Mass, Count] : E) Mass = (Z == 1 && Mass == 2) ? 2 : 0;
  return E;
}

// A control that never paints, so that the formula work alone is measured.
struct THiddenForm : TMolForm {
  THiddenForm() : TMolForm(nullptr) { SetVisible(false); }
};

}  // namespace

// Text read as a formula and written again reads back as the same entries, and its text
// with masses is a fixed point.
std::string FuzzFormulaText(std::string_view Data) {
  const std::string Text(Data);
  THiddenForm F;
  F.SetMolFormula(Text);
  const std::vector<TEntry> Entries = Written(F);
  const std::string WithMasses = F.AsString(1);
  THiddenForm Back, Plain, Again;
  Back.SetMolFormula(WithMasses);
  if (Written(Back) != Entries)
    return "'" + Text + "' written as '" + WithMasses + "' reads back as other entries";
  // Entries without atoms leave only their blank, so the first rewrite may be shorter;
  // from then on the text stays as it is.
  THiddenForm Third;
  Third.SetMolFormula(Back.AsString(1));
  if (Third.AsString(1) != Back.AsString(1))
    return "'" + Back.AsString(1) + "' is written again differently";
  Again.ReadFromString(WithMasses);
  if (Written(Again) != Entries)
    return "'" + WithMasses + "' reads back as other entries without groups";
  Plain.SetMolFormula(F.AsString(0));
  if (WithoutMasses(Written(Plain)) != WithoutMasses(Entries))
    return "'" + Text + "' written without masses as '" + F.AsString(0) +
           "' reads back as other entries";
  if (!Entries.empty() && F.CompareTo(&Back) != 0)
    return "'" + Text + "' compares unequal with its copy";
  // One part read from wherever the first byte points.
  int Index = Data.empty() ? 1 : static_cast<signed char>(Data[0]);
  int AtNr = 0, AtWt = 0, AtNum = 0;
  if (F.ScanNextFormPart(Text, Index, AtNr, AtWt, AtNum) && (AtNr < 1 || AtNr > 103 || AtNum < 1))
    return "a part of '" + Text + "' read as an impossible element or count";
  return {};
}

// A CAS text that reads as valid is written back as text that reads as the same number;
// every number that is written reads back as itself.
std::string FuzzCASText(std::string_view Data) {
  std::int32_t N = -1;
  if (ConvertStrToCASNr(std::string(Data), N)) {
    if (N < 0 || !CheckCASNr(N))
      return "'" + std::string(Data) + "' read as valid number " + std::to_string(N);
    std::int32_t Back = -1;
    if (!ConvertStrToCASNr(FormatCASNr(N), Back) || Back != N)
      return std::to_string(N) + " written as " + FormatCASNr(N) + " does not read back";
  }
  if (Data.size() >= 4) {
    std::int32_t Raw = 0;
    std::memcpy(&Raw, Data.data(), 4);
    if (Raw >= 0) {
      std::int32_t Back = -1;
      const bool Valid = ConvertStrToCASNr(FormatCASNr(Raw), Back);
      if (Back != Raw || Valid != CheckCASNr(Raw))
        return std::to_string(Raw) + " written as " + FormatCASNr(Raw) + " does not read back";
    }
  }
  return {};
}

// Any bytes expand to a bounded text; plain ASCII compressed and expanded gives the name
// folded to lower case.
std::string FuzzNameDecompression(std::string_view Data) {
  const std::string Bytes(Data);
  std::size_t Longest = 0;
  for (std::string_view F : kNameFragments) Longest = std::max(Longest, F.size());
  if (DeCompressChemName(Bytes).size() > Bytes.size() * Longest)
    return "expansion beyond its bound";
  if (std::all_of(Bytes.begin(), Bytes.end(),
                  [](char C) { return static_cast<unsigned char>(C) < 128; })) {
    std::string Lower = Bytes;
    for (char& C : Lower)
      if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    if (DeCompressChemName(CompressChemName(Bytes)) != Lower)
      return "'" + Bytes + "' compressed and expanded is '" +
             DeCompressChemName(CompressChemName(Bytes)) + "'";
  }
  return {};
}

// Reads a text with the operations the readers use, chosen by the text's own bytes; line
// numbers never go back, and reading lines reaches the end of the text.
std::string FuzzTextFileTokens(std::string_view Data) {
  TextFile F = TextFile::FromString(std::string(Data));
  int Line = F.LineNo();
  for (std::size_t Step = 0; Step < std::min<std::size_t>(Data.size(), 256); ++Step) {
    try {
      switch (static_cast<unsigned char>(Data[Step]) % 8) {
        case 0:
          F.ReadChar();
          break;
        case 1:
          F.ReadLine();
          break;
        case 2:
          F.ReadInteger();
          break;
        case 3:
          F.ReadReal();
          break;
        case 4:
          F.ReadString(static_cast<unsigned char>(Data[Step]) / 8 - 4);
          break;
        case 5:
          F.Eoln();
          break;
        case 6:
          F.SkipLine();
          break;
        default:
          F.ReadLineView();
          break;
      }
    } catch (const EInOutError&) {
      // Malformed numbers raise the runtime's error; reading goes on behind them.
    }
    if (F.LineNo() < Line) return "the line number went back";
    Line = F.LineNo();
  }
  for (std::size_t Lines = 0; !F.Eof(); ++Lines) {
    if (Lines > Data.size() + 1) return "reading lines does not reach the end";
    F.SkipLine();
  }
  return {};
}

}  // namespace orvchem::fuzz
