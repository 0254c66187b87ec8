// The repaint of the control, fitting the structure into the control or into a box of any
// canvas, and the drawing pass that hands each bond and label to the renderers.

#include <algorithm>
#include <cmath>

#include "chemgrph/chemgraph.h"
#include "chemgrph/pixels.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace {

const std::string NoStructureText = "no structure loaded";

// A transform that can be drawn and inverted: finite, with a scale other than 0.
bool UsableTransForm(double Scale, double OffX, double OffY) {
  return std::isfinite(Scale) && Scale != 0 && std::isfinite(OffX) && std::isfinite(OffY);
}

}  // namespace

void TChemGraph::DrawFrame(TCanvas* C, int W, int H) {
  const int Style = FFrameStyle;
  TPen* Pen = C->Pen();
  Pen->SetColor(Style == fsNone ? FColorBakG : Style == fsEmbossed ? FColWhiteLine : FColGrayLine);
  C->Brush()->SetColor(FColorBakG);
  auto Upper = [&](TColor Color) {
    Pen->SetColor(Color);
    C->MoveTo(1, H - 3);
    C->LineTo(1, 1);
    C->LineTo(W - 2, 1);
  };
  auto Lower = [&](TColor Color) {
    Pen->SetColor(Color);
    C->MoveTo(1, H - 1);
    C->LineTo(W - 1, H - 1);
    C->LineTo(W - 1, 0);
  };
  switch (Style) {
    case fsNone:
    case fsSimple:
      C->Rectangle(0, 0, W, H);
      break;
    case fsLowered:
      C->Rectangle(0, 0, W - 1, H - 1);
      Upper(FColBlackLine);
      Lower(FColWhiteLine);
      break;
    case fsRaised:
      C->Rectangle(0, 0, W - 1, H - 1);
      Upper(FColWhiteLine);
      Lower(FColBlackLine);
      break;
    case fsEmbossed:
      C->Rectangle(0, 0, W - 1, H - 1);
      Upper(FColGrayLine);
      Lower(FColGrayLine);
      break;
    case fsEngraved:
      C->Rectangle(0, 0, W - 1, H - 1);
      Upper(FColWhiteLine);
      Lower(FColWhiteLine);
      break;
    default:
      C->Rectangle(0, 0, W - 1, H - 1);
      break;
  }
}

void TChemGraph::Paint() {
  if (FSuppressPaint) return;
  if (!Visible() && !Designing()) return;
  TGraphicControl::Paint();
  Canvas()->Font()->Assign(Font());
  const int W = Width(), H = Height();
  TBitmap Buffer(W, H);
  TCanvas* C = Buffer.Canvas();
  if (FPaintLog) C->SetLogging(true);
  C->Font()->Assign(Font());

  C->Brush()->SetColor(FColorBakG);
  C->Pen()->SetColor(FColorBakG);
  C->Rectangle(0, 0, W, H);
  C->Brush()->SetColor(FColorBakG);
  C->Font()->SetColor(FMolColor);
  DrawFrame(C, W, H);

  if (Structure->NAtoms() == 0) {
    const TSize Extent = C->TextExtent(NoStructureText);
    C->TextOut((W - Extent.cx) / 2 + 2, (H - Extent.cy) / 2, NoStructureText);
  } else if (FDrawAsIs) {
    DrawMolRaw(FDispMode, 1.0, 0.0, 0.0, false, C);
  } else if (W > 16 && H > 16) {
    // A client area without room inside the margins shows no structure: its scale would
    // be 0 or turn the drawing over. The picture style keeps 4 pixels clear round the
    // drawing and its labels, the component's own look a margin of 8 round the atoms
    // (more where a label would come within 2 pixels of the edge: glyphs may reach a
    // pixel past their cell).
    const TCGTransForm T = FPictureStyle
                               ? Fit(C, FDispMode, W - 8, H - 8, W / 2, H / 2, FMaxBondLeng, 0)
                               : Fit(C, FDispMode, W - 16, H - 16, W / 2, H / 2, FMaxBondLeng, 6);
    DrawMolRaw(FDispMode, T.Scale, T.OffX, T.OffY, false, C);
  }
  Canvas()->Draw(0, 0, &Buffer);
  if (FPaintLog) *FPaintLog = C->Log();
}

void TChemGraph::ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, std::int32_t llx,
                                    std::int32_t lly, std::int32_t urx, std::int32_t ury,
                                    std::int32_t MaxBondLeng) {
  // The component's own look takes the box literally.
  ShowMoleculeInABox(Canvas, DispMode, llx, lly, urx, ury, MaxBondLeng, -1);
}

void TChemGraph::ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, std::int32_t llx,
                                    std::int32_t lly, std::int32_t urx, std::int32_t ury,
                                    std::int32_t MaxBondLeng, std::int32_t LabelRoom) {
  if (Canvas == nullptr) return;
  // In 64 bits: the box may be given by any 32-bit values.
  const long long CenterX = (static_cast<long long>(llx) + urx) / 2;
  const long long CenterY = (static_cast<long long>(ury) + lly) / 2;
  if (!FPictureStyle) Canvas->Font()->SetName("Courier New");
  const TCGTransForm T =
      Fit(Canvas, DispMode, static_cast<double>(urx) - llx, static_cast<double>(ury) - lly,
          static_cast<double>(CenterX), static_cast<double>(CenterY), MaxBondLeng, LabelRoom);
  DrawMolRaw(DispMode, T.Scale, T.OffX, T.OffY, false, Canvas);
}

void TChemGraph::DrawMolRaw(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                            TCanvas* Target) {
  // A zero or non-finite transform would pile every atom onto one point (or none) and
  // leave the mouse mapping nothing to invert; such a pass draws nothing and keeps the
  // transform of the last drawing.
  if (Target == nullptr || !UsableTransForm(Scale, OffX, OffY)) return;
  FTransForm = {Scale, OffX, OffY};
  const TBrushStyle OldBrushStyle = Target->Brush()->Style();
  const TColor OldPenColor = Target->Pen()->Color();
  const TColor OldBrushColor = Target->Brush()->Color();
  const TColor OldFontColor = Target->Font()->Color();
  const TPenMode OldPenMode = Target->Pen()->Mode();
  Target->Pen()->SetColor(FMolColor);
  Target->Pen()->SetMode(pmCopy);
  Target->Brush()->SetStyle(bsClear);
  Target->Font()->SetColor(FMolColor);
  if (FPictureStyle) {
    DrawPicture(Mode, Scale, OffX, OffY, Target);
  } else {
    const bool Smooth = Target->AntiAlias();
    Target->SetAntiAlias(Smooth || FAntiAlias);
    DrawClassic(Mode, Scale, OffX, OffY, Clip, Target);
    Target->SetAntiAlias(Smooth);
  }
  Target->Brush()->SetStyle(OldBrushStyle);
  Target->Pen()->SetColor(OldPenColor);
  Target->Brush()->SetColor(OldBrushColor);
  Target->Font()->SetColor(OldFontColor);
  Target->Pen()->SetMode(OldPenMode);
}

void TChemGraph::DrawClassic(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                             TCanvas* Target) {
  const int N = Structure->NAtoms();
  auto Isolated = [this](int I) {
    return Structure->GetNBonds(I) == 0 || Structure->GetCharge(I) != 0;
  };
  for (int I = 1; I <= N; ++I) {
    TCGDispMode M = Mode;
    if (Mode == dmSkeleton && Isolated(I)) M = dmHeteroOnly;
    DrawConnections(I, true, M, Scale, OffX, OffY, Clip, Target);
  }
  for (int I = 1; I <= N; ++I) {
    switch (Mode) {
      case dmSkeleton:
        if (Isolated(I)) DispElemSymb(I, dmAllAtoms, Scale, OffX, OffY, Clip, Target);
        break;
      case dmHeteroOnly:
        if (Structure->GetAtNum(I) != 6 || Isolated(I))
          DispElemSymb(I, dmAllAtoms, Scale, OffX, OffY, Clip, Target);
        break;
      default:
        DispElemSymb(I, Mode, Scale, OffX, OffY, Clip, Target);
        break;
    }
  }
}

void TChemGraph::SetKeepPaintLog(bool Value) {
  if (!Value)
    FPaintLog.reset();
  else if (!FPaintLog)
    FPaintLog = std::make_unique<std::vector<TCanvasLogEntry>>();
}

const std::vector<TCanvasLogEntry>& TChemGraph::PaintLog() const {
  static const std::vector<TCanvasLogEntry> Empty;
  return FPaintLog ? *FPaintLog : Empty;
}

}  // namespace orvchem
