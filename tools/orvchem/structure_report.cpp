// Per-structure report of `orvchem info`.

#include "structure_report.h"

#include <algorithm>
#include <iomanip>
#include <string_view>

#include "cdata/elements.h"
#include "cform/formularec.h"
#include "cstruct/aromaticity.h"
#include "formula_cli.h"
#include "group_codes.h"
#include "visible_text.h"

namespace orvchem::cli {

namespace {

// Every valid atom copied whole, so the analysis can write AtFlag and Attrib freely.
void CopyAtoms(const TCTab& From, TCTab& To) {
  // The size is set first so that every index from 1 to NAtoms exists before its entries are
  // copied; atom indices here are 1-based.
  To.SetNAtoms(From.NAtoms());
  for (int I = 1; I <= From.NAtoms(); ++I) To.SetAtomEntries(I, From.GetAtomEntries(I));
}

// Form 0 without the closing blank.
std::string FormulaText(const TFormulaRec& F) {
  std::string Text = FormulaRecAsString(F, 0);
  // Only one trailing blank is removed, and an empty text is left as it is.
  if (!Text.empty() && Text.back() == ' ') Text.pop_back();
  return Text;
}

// One Attrib bit, the word it prints as, and the AttributeSummary counter it adds to, reached
// through a pointer to member.
struct AttribBit {
  std::uint8_t Bit;
  const char* Name;
  int AttributeSummary::*Count;
};

// The row order, not the bit order, fixes the word order of AttribText. For example, Attrib 81 (1
// + 64 + 16) gives "chain terminal branch".
constexpr std::array<AttribBit, 8> kAttribBits = {{
    {1, "chain", &AttributeSummary::Chain},
    {64, "terminal", &AttributeSummary::Terminal},
    {32, "ring", &AttributeSummary::Ring},
    {4, "ring5", &AttributeSummary::Ring5},
    {8, "ring6", &AttributeSummary::Ring6},
    {2, "ring-other", &AttributeSummary::OtherRing},
    {128, "fused", &AttributeSummary::Fused},
    {16, "branch", &AttributeSummary::Branch},
}};

// Called on the analysed copy, so Attrib is the value CalcAttributes wrote, not the one the
// caller's table holds.
AtomReport ReportAtom(const TCTab& Tab, int AtIx) {
  AtomReport A;
  A.Index = AtIx;
  // An atom of atomic number 0 shows the symbol it was read with ("" for "*").
  A.Element = Tab.GetAtNum(AtIx) != 0 ? CElemSymb(Tab.GetAtNum(AtIx))
                                      : ReadSymbolOf(Tab.GetAtomEntries(AtIx));
  A.Attrib = Tab.GetAttrib(AtIx);
  A.Hydrogens = Tab.NrHAtoms(AtIx);
  int NOuterBonds = 0;
  // FragmentCode also fills NOuterBonds, but the report does not use it.
  A.Code = Tab.FragmentCode(AtIx, NOuterBonds);
  A.Fragment = FragmentStr(A.Code);
  return A;
}

// Selector ordinals in the byte order of a text of each, the order the keys of a JSON object
// are listed in.
template <typename TText>
std::array<int, FrgTypeCount> SelectorsOrderedBy(TText Text) {
  std::array<int, FrgTypeCount> Order{};
  for (int G = 0; G < FrgTypeCount; ++G) Order[static_cast<std::size_t>(G)] = G;
  // The ordinals start in identity order and are sorted by comparing their texts as string_view,
  // which compares bytes, so upper-case letters sort before lower-case ones.
  std::sort(Order.begin(), Order.end(),
            [&](int A, int B) { return std::string_view(Text(A)) < std::string_view(Text(B)); });
  return Order;
}

const std::array<int, FrgTypeCount>& GroupsByName() {
  // A function-local static, so the order is built once, on the first call.
  static const std::array<int, FrgTypeCount> Order =
      SelectorsOrderedBy([](int G) { return FrgTypeName(static_cast<FrgType>(G)); });
  return Order;
}

const std::array<int, FrgTypeCount>& GroupsByDescription() {
  static const std::array<int, FrgTypeCount> Order =
      SelectorsOrderedBy([](int G) { return GroupCodes[static_cast<std::size_t>(G)].Description; });
  return Order;
}

}  // namespace

std::string AttribText(std::uint8_t Attrib) {
  std::string Text;
  for (const AttribBit& B : kAttribBits) {
    if ((Attrib & B.Bit) == 0) continue;
    // A space goes only between names, so an Attrib of 0 gives an empty string.
    if (!Text.empty()) Text += ' ';
    Text += B.Name;
  }
  return Text;
}

StructureReport AnalyseStructure(const TCTab& Tab, bool WithAtoms) {
  TCTab Copy(nullptr);
  CopyAtoms(Tab, Copy);
  StructureReport R;
  // The Attrib counting and ReportAtom below must run after CalcAttributes has rewritten Attrib on
  // the copy, which is why they come later in this function.
  R.Rings = Copy.CalcAttributes();
  R.AromaticRings = PerceiveAromaticity(Copy).AromaticRings;
  const TCTab::TComposition C = Copy.CalcComposition();
  R.FormulaFits = C.FormulaFits;
  // When the formula does not fit, Formula stays empty, and the callers show a placeholder or null
  // instead.
  if (R.FormulaFits) R.Formula = FormulaText(C.Formula);
  R.Weight = C.LabelledWeight;
  R.Hydrogens = C.MissingH;
  for (int I = 1; I <= Copy.NAtoms(); ++I) {
    const std::uint8_t Attrib = Copy.GetAttrib(I);
    for (const AttribBit& B : kAttribBits) {
      // Each set bit adds one to its counter, so one atom can count in several fields. For
      // example, an atom with 32 + 8 + 128 adds one to Ring, Ring6 and Fused.
      if (Attrib & B.Bit) ++(R.Attributes.*B.Count);
    }
  }
  R.Groups = FragmentCounts(Copy);
  if (WithAtoms) {
    R.Atoms.reserve(Copy.NAtoms());
    for (int I = 1; I <= Copy.NAtoms(); ++I) R.Atoms.push_back(ReportAtom(Copy, I));
  }
  return R;
}

void PrintStructureReport(std::ostream& Out, const TCTab& Tab, bool WithAtoms) {
  const StructureReport R = AnalyseStructure(Tab, WithAtoms);
  const AttributeSummary& S = R.Attributes;
  // The atom count is taken from Tab; the copy was sized to the same NAtoms. The text report
  // leaves out AromaticRings, which only the JSON has.
  Out << "formula    " << (R.FormulaFits ? R.Formula : "(more than 20 entries)") << '\n'
      << "weight     " << FormatWeight(R.Weight) << '\n'
      << "hydrogens  " << R.Hydrogens << '\n'
      << "rings      " << R.Rings << '\n'
      << "atoms      " << Tab.NAtoms() << ": chain " << S.Chain << " (terminal " << S.Terminal
      << "), ring " << S.Ring << " (5: " << S.Ring5 << ", 6: " << S.Ring6
      << ", other: " << S.OtherRing << ", fused " << S.Fused << "), branch " << S.Branch << '\n'
      << "groups    ";
  bool AnyGroup = false;
  for (int G = 0; G < FrgTypeCount; ++G) {
    // Groups are printed in ordinal order, and only those with a non-zero count. The label
    // "groups" followed by four spaces, plus the space before each entry, lines the values up with
    // the other labels.
    if (R.Groups[G] == 0) continue;
    Out << ' ' << FrgTypeName(static_cast<FrgType>(G)) << ' ' << R.Groups[G];
    AnyGroup = true;
  }
  // If no group has a count, " none" keeps the line from being empty.
  Out << (AnyGroup ? "" : " none") << '\n';
  if (!WithAtoms) return;
  Out << "   # el  attrib  H       code  fragment   attributes\n";
  for (const AtomReport& A : R.Atoms) {
    // The column widths match the heading above. std::left is switched back to std::right after
    // each left-aligned field, because the adjustment flag stays set on the stream. An empty
    // element is shown as "?".
    Out << std::setw(4) << A.Index << ' ' << std::left << std::setw(3)
        << (A.Element.empty() ? "?" : VisibleText(A.Element)) << std::right << std::setw(7)
        << int{A.Attrib} << std::setw(3) << A.Hydrogens << std::setw(11) << A.Code << "  "
        << std::left << std::setw(10) << A.Fragment << ' ' << AttribText(A.Attrib) << std::right
        << '\n';
  }
}

void WriteStructureReportFields(JsonWriter& W, const StructureReport& R, bool WithAtoms) {
  // The keys are written by hand in byte order, so any new key has to go in at its sorted place.
  W.Key("aromatic_rings").Int(R.AromaticRings);
  if (WithAtoms) {
    W.Key("atom_table").BeginArray();
    for (const AtomReport& A : R.Atoms) {
      W.BeginObject()
          .Key("attribute_text")
          .String(AttribText(A.Attrib))
          .Key("attributes")
          .Int(A.Attrib)
          .Key("code")
          .Int(A.Code)
          .Key("element")
          .String(A.Element)
          .Key("fragment")
          .String(A.Fragment)
          .Key("hydrogens")
          .Int(A.Hydrogens)
          .Key("index")
          .Int(A.Index)
          .EndObject();
    }
    W.EndArray();
  }
  W.Key("formula");
  if (R.FormulaFits) {
    W.String(R.Formula);
  } else {
    W.Null();
  }
  W.Key("groups").BeginObject();
  // The groups are taken in name order, not in the ordinal order that the text report uses.
  for (const int G : GroupsByName()) {
    if (R.Groups[G] != 0) W.Key(FrgTypeName(static_cast<FrgType>(G))).Int(R.Groups[G]);
  }
  // The same counts keyed by what they count, beside the codes (orvchem groups lists both).
  W.EndObject().Key("groups_described").BeginObject();
  for (const int G : GroupsByDescription()) {
    if (R.Groups[G] != 0)
      W.Key(GroupCodes[static_cast<std::size_t>(G)].Description).Int(R.Groups[G]);
  }
  W.EndObject()
      .Key("hydrogens")
      .Int(R.Hydrogens)
      .Key("rings")
      .Int(R.Rings)
      .Key("weight")
      .Double(R.Weight);
}

nlohmann::json StructureReportJson(const TCTab& Tab, bool WithAtoms) {
  std::string Text;
  JsonWriter W(Text);
  W.BeginObject();
  WriteStructureReportFields(W, AnalyseStructure(Tab, WithAtoms), WithAtoms);
  W.EndObject();
  // The fields are built as text and then parsed, so the object holds exactly what
  // WriteStructureReportFields writes.
  return nlohmann::json::parse(Text);
}

}  // namespace orvchem::cli
