// Life cycle, properties and per-atom display attributes of the structure display.

#include "chemgrph/chemgraph.h"

#include "chemgrph/pixels.h"
#include "framework/properties.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace {

// ControlAlignProperty joins the component's own properties, and the shared hint and font
// properties are appended after them.
std::vector<TPublishedProperty> ChemGraphProperties() {
  std::vector<TPublishedProperty> P = {
      Published<TChemGraph>("ColorBkg", &TChemGraph::ColorBkg, &TChemGraph::SetColorBakG),
      Published<TChemGraph>("ColorScheme", &TChemGraph::ColorScheme, &TChemGraph::SetColorScheme,
                            {"csFixed", "csSystem"}),
      Published<TChemGraph>("ColorStructure", &TChemGraph::ColorStructure,
                            &TChemGraph::SetMolColor),
      Published<TChemGraph>("DisplayMode", &TChemGraph::DisplayMode, &TChemGraph::SetDispMode,
                            {"dmSkeleton", "dmHeteroOnly", "dmAllAtoms", "dmNumbers"}),
      Published<TChemGraph>(
          "FrameStyle", &TChemGraph::FrameStyle, &TChemGraph::SetFrameStyle,
          {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved", "fsInset"}),
      Published<TChemGraph>("MaxBondLeng", &TChemGraph::MaxBondLeng, &TChemGraph::SetMaxbondleng),
      ControlAlignProperty(),
  };
  for (TPublishedProperty& Q : ControlHintAndFontProperties()) P.push_back(std::move(Q));
  return P;
}

const bool Registered =
    RegisterPublishedProperties<TChemGraph, TGraphicControl>(ChemGraphProperties());

// These are the line greys of the fixed scheme: the constructor sets them and SetColorScheme
// restores them.
constexpr TColor GrayLine = 0x00808080;
constexpr TColor WhiteLine = 0x00FFFFFF;

// Compares, stores and repaints: the common shape of the simple setters.
template <typename T, typename F>
void StoreAndPaint(T& Field, T Value, F Paint) {
  // An equal value returns before painting, so setting the same value again does not redraw.
  if (Field == Value) return;
  Field = Value;
  Paint();
}

}  // namespace

TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner) {
  FDrawAsIs = false;
  FSuppressPaint = true;  // nothing below paints
  SetWidth(300);
  SetHeight(200);
  FColorScheme = csFixed;
  FColBlackLine = 0x00000000;
  // Scale 1 with no offset, so a pixel equals a molecule coordinate.
  FTransForm = {1.0, 0.0, 0.0};
  FColGrayLine = GrayLine;
  FColWhiteLine = WhiteLine;
  FMolColor = 0x00000080;
  FColorBakG = clBtnFace;
  // Indexed by TDirection: left 0, top 0, right 800, bottom 600.
  FClipBounds = {0, 0, 800, 600};
  FFrameStyle = fsRaised;
  FMaxBondLeng = 30;
  // The table is created with no owner and deleted in the destructor; its change handler repaints
  // through StructureHasChanged.
  Structure = new TCTab(nullptr);
  Structure->SetOnChange([this](TObject* Sender) { StructureHasChanged(Sender); });
  // The field is set directly because SetSuppressPaint would repaint when switching off; this way
  // construction ends without a paint.
  FSuppressPaint = false;
}

TChemGraph::~TChemGraph() {
  delete Structure;
}

void TChemGraph::StructureHasChanged(TObject* /*Sender*/) {
  Paint();
}

void TChemGraph::SetColorBakG(TColor Value) {
  StoreAndPaint(FColorBakG, Value, [this] { Paint(); });
}

void TChemGraph::SetMolColor(TColor Value) {
  StoreAndPaint(FMolColor, Value, [this] { Paint(); });
}

void TChemGraph::SetPictureStyle(bool Value) {
  StoreAndPaint(FPictureStyle, Value, [this] { Paint(); });
}

void TChemGraph::SetAntiAlias(bool Value) {
  StoreAndPaint(FAntiAlias, Value, [this] { Paint(); });
}

void TChemGraph::SetDispMode(TCGDispMode Value) {
  StoreAndPaint(FDispMode, Value, [this] { Paint(); });
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
  StoreAndPaint(FFrameStyle, Value, [this] { Paint(); });
}

void TChemGraph::SetMaxbondleng(std::int32_t Value) {
  StoreAndPaint(FMaxBondLeng, Value, [this] { Paint(); });
}

void TChemGraph::SetDrawAsIs(bool Value) {
  StoreAndPaint(FDrawAsIs, Value, [this] { Paint(); });
}

// Turning suppression on draws nothing, and an unchanged value does nothing.
void TChemGraph::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  if (!Value) Paint();
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  // Only the fixed scheme has fixed greys; every other one follows the system's buttons.
  FColGrayLine = Value == csFixed ? GrayLine : clBtnShadow;
  FColWhiteLine = Value == csFixed ? WhiteLine : clBtnHighlight;
  Paint();
}

TColor TChemGraph::GetAtColor(std::int32_t AtIx) const {
  // Indices outside 1..NAtoms read 0. Otherwise only the colour bits of the display word are
  // returned, without the style bits.
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return 0;
  return Structure->GetAtomEntries(AtIx).AtDispAtb & DispColorMask;
}

void TChemGraph::SetAtColor(std::int32_t AtIx, TColor value) {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return;
  CTElem AE = Structure->GetAtomEntries(AtIx);
  // Keeps the style bits; clearing bit 31 makes the atom use its own colour.
  AE.AtDispAtb = (AE.AtDispAtb & DispStyleMask) + (value & DispColorMask);
  // The entry was changed on a copy, so it must be written back before the repaint can show it.
  Structure->SetAtomEntries(AtIx, AE);
  Paint();
}

std::uint8_t TChemGraph::GetVisAttrib(std::int32_t AtIx) const {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return 0;
  // Reads bits 28-30: a word with bits 28 and 30 set gives 5, bold and italic. The mask also drops
  // any sign bits that shifting a word with bit 31 set brings in.
  return static_cast<std::uint8_t>((Structure->GetAtomEntries(AtIx).AtDispAtb >> 28) & 7);
}

void TChemGraph::SetVisAttrib(std::int32_t AtIx, std::uint8_t value) {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return;
  CTElem AE = Structure->GetAtomEntries(AtIx);
  // Bits 0-2 of the value become the style bits, bit 3 sets bit 31; the rest falls off.
  const auto Word = (static_cast<std::uint32_t>(AE.AtDispAtb) & 0x8FFFFFFFu) |
                    (static_cast<std::uint32_t>(value) << 28);
  AE.AtDispAtb = static_cast<std::int32_t>(Word);
  Structure->SetAtomEntries(AtIx, AE);
  Paint();
}

std::int32_t TChemGraph::GetClipBoundary(TDirection ix) const {
  return ix <= diBottom ? FClipBounds[ix] : 0;
}

void TChemGraph::SetClipBoundary(TDirection ix, std::int32_t ClipVal) {
  // Indices past diBottom are ignored, which keeps the write inside the four entries.
  if (ix <= diBottom) FClipBounds[ix] = ClipVal;
}

}  // namespace orvchem
