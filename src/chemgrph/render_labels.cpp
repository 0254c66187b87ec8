// Atom labels: the element symbol with implicit hydrogens and charge, or the atom index,
// centred on the atom in the atom's own colour and style.

#include <string>

#include "cdata/elements.h"
#include "chemgrph/chemgraph.h"
#include "chemgrph/pixels.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace {

// The hydrogens and charge a label shows, from V = 10 x charge + the sum of the bond
// type codes; nullptr where nothing is shown.
const char* NitrogenGroupSuffix(int V) {
  switch (V) {
    case 0:
      return "H3";
    case 1:
      return "H2";
    case 2:
      return "H";
    case 10:
      return "H4+";
    case 11:
      return "H3+";
    case 12:
      return "H2+";
    case 13:
      return "H+";
    case 14:
      return "+";
    case -9:
      return "H-";
    case -8:
    case -7:
      return "-";
    default:
      return nullptr;
  }
}

const char* OxygenGroupSuffix(int V) {
  switch (V) {
    case 1:
      return "H";
    case 11:
      return "H2+";
    case 12:
      return "H+";
    case -9:
    case -8:
      return "-";
    default:
      return nullptr;
  }
}

const char* ChargeSuffix(int Charge) {
  if (Charge == -1) return "-";
  if (Charge == 1) return "+";
  return nullptr;
}

}  // namespace

std::int32_t TChemGraph::ConstructElemSymb(std::int32_t AtIx, std::string& Label) const {
  return ClassicElemSymb(*Structure, AtIx, Label);
}

namespace chemgraph_detail {

std::int32_t ClassicElemSymb(const TCTab& Tab, std::int32_t AtIx, std::string& Label) {
  const CTElem AE = Tab.GetAtomEntries(AtIx);
  int V = 10 * AE.Charge;
  const int NBonds = Tab.GetNBonds(AtIx);
  for (int K = 1; K <= NBonds; ++K) V += AE.TypConn[K];
  const char* Suffix = nullptr;
  switch (AE.AtNum) {
    case 7:
    case 15:
      Suffix = NitrogenGroupSuffix(V);
      break;
    case 8:
    case 16:
      Suffix = OxygenGroupSuffix(V);
      break;
    default:
      Suffix = ChargeSuffix(AE.Charge);
      break;
  }
  Label = CElemSymb(AE.AtNum);
  if (Suffix != nullptr) Label += Suffix;
  return static_cast<std::int32_t>(Label.size());
}

}  // namespace chemgraph_detail

void TChemGraph::DispElemSymb(std::int32_t AtIx, TCGDispMode Mode, double Scale, double OffX,
                              double OffY, bool Clip, TCanvas* Target) {
  const TPoint P = AtomPixel(*Structure, AtIx, Scale, OffX, OffY);
  if (Clip) {
    // In 64 bits: the boundaries may be any 32-bit values.
    const auto& B = FClipBounds;
    const bool Inside = static_cast<long long>(B[diLeft]) + 40 < P.X &&
                        P.X < static_cast<long long>(B[diRight]) - 40 &&
                        static_cast<long long>(B[diTop]) + 40 < P.Y &&
                        P.Y < static_cast<long long>(B[diBottom]) - 40;
    if (!Inside) return;
  }
  std::string Text;
  if (Mode == dmNumbers)
    Text = std::to_string(AtIx);
  else
    ConstructElemSymb(AtIx, Text);
  // Measured in the font as the previous label left it.
  const TSize Extent = Target->TextExtent(Text);
  const int hw = Extent.cx / 2, hh = Extent.cy / 2;

  const std::int32_t Disp = Structure->GetAtomEntries(AtIx).AtDispAtb;
  TFont* Font = Target->Font();
  Font->SetColor((Disp & DispMolColor) != 0 ? FMolColor : (Disp & DispColorMask));
  TFontStyles Style;
  Style.fsBold = (Disp & DispBold) != 0;
  Style.fsItalic = (Disp & DispItalic) != 0;
  Font->SetStyle(Style);
  if ((Disp & DispInverse) != 0) {
    Target->Brush()->SetColor(Font->Color());
    Font->SetColor(FColorBakG);
    Target->Brush()->SetStyle(bsSolid);
  } else {
    Target->Brush()->SetStyle(bsClear);
  }
  const bool Shown = Mode == dmAllAtoms || Mode == dmNumbers ||
                     (Mode == dmHeteroOnly && Structure->GetAtNum(AtIx) != 6);
  if (Shown) Target->TextOut(P.X - hw, P.Y - hh, Text);
}

}  // namespace orvchem
