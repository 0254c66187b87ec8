// The picture style's label layout, and the fitting of a structure into a box so that
// its labels stay inside it.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "cdata/elements.h"
#include "chemgrph/chemgraph.h"
#include "chemgrph/picture.h"
#include "chemgrph/pixels.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace chemgraph_detail {

namespace {

// Hydrogens of a classic label ("NH2+" has 2), which follow the symbol.
int HydrogensOf(const std::string& Label, std::size_t SymbolLength) {
  if (Label.size() <= SymbolLength || Label[SymbolLength] != 'H') return 0;
  int Count = 0;
  for (std::size_t I = SymbolLength + 1; I < Label.size() && std::isdigit((unsigned char)Label[I]);
       ++I)
    Count = Count * 10 + (Label[I] - '0');
  return Count == 0 ? 1 : Count;
}

// "+", "2+", "−" (a minus sign, not a hyphen), "3−".
std::string ChargeText(int Charge) {
  if (Charge == 0) return {};
  std::string Text = std::abs(Charge) > 1 ? std::to_string(std::abs(Charge)) : "";
  return Text + (Charge > 0 ? "+" : "\xE2\x88\x92");
}

struct TBondVector {
  double Dx, Dy;
};

// The vectors from the atom to its bonded neighbours, leaving out those of no length.
std::vector<TBondVector> BondVectors(const TCTab& Tab, int AtIx) {
  std::vector<TBondVector> Vectors;
  const CTElem AE = Tab.GetAtomEntries(AtIx);
  for (int K = 1; K <= MaxConns; ++K) {
    const int J = AE.ConnTo[K];
    if (J < 1 || J > Tab.NAtoms()) continue;
    const double Dx = double(Tab.GetCoords(J, 1)) - Tab.GetCoords(AtIx, 1);
    const double Dy = double(Tab.GetCoords(J, 2)) - Tab.GetCoords(AtIx, 2);
    if (Dx != 0 || Dy != 0) Vectors.push_back({Dx, Dy});
  }
  return Vectors;
}

// Whether the atom's bonds lean to the right, so that its hydrogens go to the left.
bool BondsLeanRight(const TCTab& Tab, int AtIx) {
  double Sum = 0;
  for (const TBondVector& V : BondVectors(Tab, AtIx)) Sum += V.Dx / std::hypot(V.Dx, V.Dy);
  return Sum > 0.3;
}

// What labels an atom in every mode: no element, a mass, a charge, no bonds.
bool LabelledInEveryMode(const TCTab& Tab, int AtIx) {
  return Tab.GetNBonds(AtIx) == 0 || Tab.GetCharge(AtIx) != 0 || Tab.GetAtNum(AtIx) == 0 ||
         Tab.GetMassNumber(AtIx) != 0;
}

// The hydrogens of a carbon: four less its bonds (aromatic ones as one and a half) and
// its charge either way.
int CarbonHydrogens(const TCTab& Tab, int AtIx) {
  const CTElem AE = Tab.GetAtomEntries(AtIx);
  double Bonds = 0;
  for (int K = 1; K <= MaxConns; ++K) {
    const int J = AE.ConnTo[K];
    if (J < 1 || J > Tab.NAtoms()) continue;
    const int Type = AE.TypConn[K];
    Bonds += Type == 2 ? 2 : Type == 3 ? 3 : Type == 4 ? 1.5 : 1;
  }
  const double Free = 4 - Bonds - std::abs(static_cast<int>(AE.Charge));
  return Free > 0 ? static_cast<int>(Free) : 0;
}

// The directions (screen angles) of the atom's bonds.
std::vector<double> BondAngles(const TCTab& Tab, int AtIx) {
  std::vector<double> Angles;
  for (const TBondVector& V : BondVectors(Tab, AtIx)) Angles.push_back(std::atan2(V.Dy, V.Dx));
  return Angles;
}

// The angle between a direction (screen angle, y downwards) and the nearest bond, pi for
// an atom without bonds.
double FreeAngle(const std::vector<double>& Bonds, double Angle) {
  double Gap = M_PI;
  for (double B : Bonds) Gap = std::min(Gap, std::abs(std::remainder(Angle - B, 2 * M_PI)));
  return Gap;
}

// Of eight directions round the circle from the right, counter-clockwise on the screen, the
// first one farthest from every bond, as a screen angle.
double FreestDirection(const std::vector<double>& Bonds) {
  double Best = 0, BestGap = -1;
  for (int K = 0; K < 8; ++K) {
    const double Angle = -M_PI / 4 * K;
    const double Gap = FreeAngle(Bonds, Angle);
    if (Gap > BestGap + 1e-6) {
      Best = Angle;
      BestGap = Gap;
    }
  }
  return Best;
}

// Places the radical's dots of an atom whose text cell is TextHeight pixels high: beside
// its label, or for an unlabelled atom a little way out from it, away from its bonds.
void PlaceRadicalDots(const TCTab& Tab, int AtIx, int TextHeight, TAtomLabel& L) {
  L.DotCount = std::min(2, RadicalElectrons(Tab.GetRadical(AtIx)));
  if (L.DotCount == 0) return;
  const int D = std::max(2, static_cast<int>(std::lround(TextHeight * 0.2)));
  L.DotSize = D;
  const int Gap = std::max(1, D / 2);
  const int Apart = (D + Gap + 1) / 2;  // half the distance between two dots' centres
  const std::vector<double> Bonds = BondAngles(Tab, AtIx);
  double Cx, Cy, Ux, Uy;  // the centre between the dots, and the unit from it to a dot
  if (L.Count > 0) {
    // Labels read from left to right: the dots follow the text, or precede it where a bond
    // leaves near the right; failing both, they go above or below, whichever is freer.
    constexpr double Clear = 80 * M_PI / 180;
    if (FreeAngle(Bonds, 0) >= Clear) {
      Cx = L.Box.Right + Gap + D / 2.0, Cy = 0, Ux = 0, Uy = 1;
    } else if (FreeAngle(Bonds, M_PI) >= Clear) {
      Cx = L.Box.Left - Gap - D / 2.0, Cy = 0, Ux = 0, Uy = 1;
    } else if (FreeAngle(Bonds, -M_PI / 2) >= FreeAngle(Bonds, M_PI / 2)) {
      Cx = 0, Cy = L.Box.Top - Gap - D / 2.0, Ux = 1, Uy = 0;
    } else {
      Cx = 0, Cy = L.Box.Bottom + Gap + D / 2.0, Ux = 1, Uy = 0;
    }
  } else {
    const double Angle = FreestDirection(Bonds);
    const double Out = TextHeight * 0.4 + D / 2.0;
    Cx = Out * std::cos(Angle), Cy = Out * std::sin(Angle);
    Ux = -std::sin(Angle), Uy = std::cos(Angle);
  }
  if (L.DotCount == 1) {
    L.Dots[0] = {static_cast<int>(std::lround(Cx)), static_cast<int>(std::lround(Cy))};
    return;
  }
  for (int K = 0; K < 2; ++K) {
    const double Side = K == 0 ? -Apart : Apart;
    L.Dots[K] = {static_cast<int>(std::lround(Cx + Ux * Side)),
                 static_cast<int>(std::lround(Cy + Uy * Side))};
  }
}

}  // namespace

int PictureFontSize(double BondPixels) {
  if (!std::isfinite(BondPixels) || BondPixels <= 0) return 12;
  return static_cast<int>(std::clamp(std::lround(BondPixels * 0.34), 7L, 28L));
}

int PictureLineWidth(double BondPixels) {
  if (!std::isfinite(BondPixels) || BondPixels <= 0) return 1;
  const double Width = std::max(BondPixels / 22, std::min(2.0, BondPixels / 13));
  return std::max(1, static_cast<int>(std::lround(std::min(Width, 64.0))));
}

bool PictureLabelled(const TCTab& Tab, int AtIx, TCGDispMode Mode) {
  const bool Special = LabelledInEveryMode(Tab, AtIx);
  switch (Mode) {
    case dmSkeleton:
      return Special;
    case dmHeteroOnly:
      return Special || Tab.GetAtNum(AtIx) != 6;
    default:
      return true;
  }
}

TRect TAtomLabel::Extent() const {
  TRect R = Count > 0 ? Box : TRect{0, 0, 0, 0};
  for (int K = 0; K < DotCount; ++K) {
    const int Left = Dots[K].X - DotSize / 2, Top = Dots[K].Y - DotSize / 2;
    R = {std::min(R.Left, Left), std::min(R.Top, Top), std::max(R.Right, Left + DotSize),
         std::max(R.Bottom, Top + DotSize)};
  }
  return R;
}

TAtomLabel LayoutPictureLabel(const TCTab& Tab, int AtIx, TCGDispMode Mode, int FontSize,
                              TCanvas* Canvas) {
  TAtomLabel L;
  TFont* Font = Canvas->Font();
  const int Small = std::max(5, FontSize * 7 / 10);
  auto Measure = [&](const std::string& Text, int Size) {
    Font->SetSize(Size);
    return Canvas->TextExtent(Text);
  };
  if (!PictureLabelled(Tab, AtIx, Mode)) {
    if (Tab.GetRadical(AtIx) != 0) {
      PlaceRadicalDots(Tab, AtIx, Measure("C", FontSize).cy, L);
      Font->SetSize(FontSize);
    }
    return L;
  }

  std::string Symbol;
  int Hydrogens = 0;
  std::string Charge, Mass;
  if (Mode == dmNumbers) {
    Symbol = std::to_string(AtIx);
  } else {
    const CTElem AE = Tab.GetAtomEntries(AtIx);
    if (AE.AtNum == 0) {
      const int Group = Tab.GetRGroup(AtIx);
      Symbol = Group > 0 ? "R" + std::to_string(Group) : "R";
    } else {
      Symbol = CElemSymb(AE.AtNum);
      std::string Classic;
      ClassicElemSymb(Tab, AtIx, Classic);
      Hydrogens = HydrogensOf(Classic, Symbol.size());
      // A carbon labelled for its mass, charge or want of bonds shows its hydrogens
      // ("13CH3", "CH2+", "CH4"); the classic label never gives carbon any.
      if (AE.AtNum == 6 && LabelledInEveryMode(Tab, AtIx)) Hydrogens = CarbonHydrogens(Tab, AtIx);
      // The hydrogen a Kekule form of aromatic bonds places (an indole's NH), which neither
      // count can tell from the bonds.
      Hydrogens += AE.KekuleH;
      Hydrogens = std::max(0, Hydrogens - RadicalElectrons(AE.Radical));
    }
    Charge = ChargeText(AE.Charge);
    if (Tab.GetMassNumber(AtIx) != 0) Mass = std::to_string(Tab.GetMassNumber(AtIx));
  }

  // The symbol is centred on the atom; its capitals' middle lies about half an em below
  // the top of the text cell.
  // Atom numbers are a little smaller than symbols: two-digit numbers at both ends of a
  // bond would leave little of it.
  const int SymbolSize = Mode == dmNumbers ? std::max(5, FontSize * 4 / 5) : FontSize;
  const TSize S = Measure(Symbol, SymbolSize);
  const int Top = -static_cast<int>(std::lround(S.cy * 0.49));
  const int SubDrop = S.cy * 2 / 5;  // subscripts sit this far below the cell's top
  const int SupRise = -(S.cy / 5);   // superscripts this far above it
  const int Left = -S.cx / 2;
  int MinX = Left, MaxX = Left + S.cx;
  L.Pieces[L.Count++] = {Symbol, SymbolSize, Left, Top};

  int Upper = Top;
  // The mass stands right before the symbol, hydrogens on the left before both ("H3 13C").
  if (!Mass.empty()) {
    const TSize M = Measure(Mass, Small);
    L.Pieces[L.Count++] = {Mass, Small, MinX - M.cx, Top + SupRise};
    MinX -= M.cx;
    Upper = std::min(Upper, Top + SupRise);
  }
  if (Hydrogens > 0) {
    const TSize H = Measure("H", FontSize);
    const std::string Count = Hydrogens > 1 ? std::to_string(Hydrogens) : "";
    const TSize N = Count.empty() ? TSize{0, 0} : Measure(Count, Small);
    const int GroupWidth = H.cx + N.cx;
    const int X = BondsLeanRight(Tab, AtIx) ? MinX - GroupWidth : MaxX;
    L.Pieces[L.Count++] = {"H", FontSize, X, Top};
    if (!Count.empty()) L.Pieces[L.Count++] = {Count, Small, X + H.cx, Top + SubDrop};
    MinX = std::min(MinX, X);
    MaxX = std::max(MaxX, X + GroupWidth);
  }
  int Bottom = Top + S.cy;
  if (!Charge.empty()) {
    const TSize C = Measure(Charge, Small);
    L.Pieces[L.Count++] = {Charge, Small, MaxX, Top + SupRise};
    MaxX += C.cx;
    Upper = std::min(Upper, Top + SupRise);
  }
  if (Hydrogens > 1) Bottom = std::max(Bottom, Top + SubDrop + Measure("2", Small).cy);
  Font->SetSize(FontSize);
  L.Box = {MinX, Upper, MaxX, Bottom};
  PlaceRadicalDots(Tab, AtIx, S.cy, L);
  return L;
}

}  // namespace chemgraph_detail

namespace {

struct TExtents {
  double MinX, MinY, MaxX, MaxY, Bond;
};

// The box a label covers round its atom in the component's own look: the text centred on
// the atom, as DispElemSymb draws it.
TRect ClassicLabelBox(TCanvas* C, const std::string& Text) {
  const TSize E = C->TextExtent(Text);
  return {-(E.cx / 2), -(E.cy / 2), E.cx - E.cx / 2, E.cy - E.cy / 2};
}

// Whether the classic pass labels the atom (DrawMolRaw's label rules).
bool ClassicLabelled(const TCTab& Tab, int I, TCGDispMode Mode) {
  const bool Isolated = Tab.GetNBonds(I) == 0 || Tab.GetCharge(I) != 0;
  switch (Mode) {
    case dmSkeleton:
      return Isolated;
    case dmHeteroOnly:
      return Tab.GetAtNum(I) != 6 || Isolated;
    default:
      return true;
  }
}

// The classic font size for a scale: a fifth of the drawn bond plus 4 points, 8 to 20.
int ClassicFontSize(double Bond, double Scale) {
  const double Size = RoundHalfEven(Bond / 5 * Scale) + 4;
  return Size >= 8 ? (Size <= 20 ? static_cast<int>(Size) : 20) : 8;
}

// The largest scale in (0, Hi] for which Fits holds, when it fails at Hi; Fits must hold
// for every scale below one where it holds.
template <typename F>
double LargestFitting(double Hi, F Fits) {
  double Lo = 0;
  for (int I = 0; I < 40 && Hi - Lo > Hi * 1e-4; ++I) {
    const double Mid = (Lo + Hi) / 2;
    (Fits(Mid) ? Lo : Hi) = Mid;
  }
  return Lo;
}

}  // namespace

TCGTransForm TChemGraph::Fit(TCanvas* C, TCGDispMode Mode, double BoxW, double BoxH, double CenterX,
                             double CenterY, std::int32_t MaxBondLeng, double LabelRoom) {
  TCTab& Tab = *Structure;
  double MinX, MinY, MaxX, MaxY, CentX, CentY;
  const double B = Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  if (FPictureStyle && Tab.NAtoms() == 1) {
    // One atom has no extent: it goes in the middle.
    MinX = MaxX = Tab.GetCoords(1, 1);
    MinY = MaxY = Tab.GetCoords(1, 2);
  }
  // The centre of the extents, not the centroid, is put in the middle.
  CentX = (MinX + MaxX) / 2;
  CentY = (MinY + MaxY) / 2;
  const double Sx = MaxX == MinX ? BoxW : BoxW / (MaxX - MinX);
  const double Sy = MaxY == MinY ? BoxH : BoxH / (MaxY - MinY);
  double Scale = std::min(Sx, Sy);
  if (MaxBondLeng > 0) {
    const double L = B > 0 ? MaxBondLeng / B : MaxBondLeng;
    if (L < Scale) Scale = L;
  }
  const int N = Tab.NAtoms();
  if (!FPictureStyle) {
    C->Font()->SetSize(ClassicFontSize(B, Scale));
    if (LabelRoom < 0 || !std::isfinite(Scale) || Scale <= 0)
      return {Scale, CenterX - Scale * CentX, CenterY - Scale * CentY};
    // A mend of the fixed margin: a label that would cross the edge of the image shrinks
    // the drawing until it fits; where none would, the drawing is as it always was.
    const TFontStyles Style = C->Font()->Style();
    auto Fits = [&](double S) {
      C->Font()->SetSize(ClassicFontSize(B, S));
      for (int I = 1; I <= N; ++I) {
        if (!ClassicLabelled(Tab, I, Mode)) continue;
        std::string Text;
        if (Mode == dmNumbers)
          Text = std::to_string(I);
        else
          ConstructElemSymb(I, Text);
        const std::int32_t Disp = Tab.GetAtomEntries(I).AtDispAtb;
        C->Font()->SetStyle({(Disp & DispBold) != 0, (Disp & DispItalic) != 0, false});
        const TRect R = ClassicLabelBox(C, Text);
        const double X = RoundHalfEven(CenterX + S * (Tab.GetCoords(I, 1) - CentX));
        const double Y = RoundHalfEven(CenterY + S * (Tab.GetCoords(I, 2) - CentY));
        if (X + R.Left < CenterX - BoxW / 2 - LabelRoom ||
            X + R.Right > CenterX + BoxW / 2 + LabelRoom ||
            Y + R.Top < CenterY - BoxH / 2 - LabelRoom ||
            Y + R.Bottom > CenterY + BoxH / 2 + LabelRoom)
          return false;
      }
      return true;
    };
    if (!Fits(Scale)) Scale = LargestFitting(Scale, Fits);
    C->Font()->SetStyle(Style);
    C->Font()->SetSize(ClassicFontSize(B, Scale));
    return {Scale, CenterX - Scale * CentX, CenterY - Scale * CentY};
  }

  // The picture style: the drawing, labels and halos included, fills the box.
  C->Font()->SetName(PictureFont);
  C->Font()->SetStyle({});
  const double Bond = B > 0 ? B : 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // of the last layout measured
  auto Measure = [&](double S) {
    const double BondPx = Bond > 0 ? Bond * S : 30;
    const int Font = PictureFontSize(BondPx);
    // The side lines of double and triple bonds, half a pen and a pixel of anti-aliasing.
    const double Pad = std::max(3.0, BondPx * 0.16) + PictureLineWidth(BondPx) / 2.0 + 1.5;
    Left = Top = HUGE_VAL;
    Right = Bottom = -HUGE_VAL;
    for (int I = 1; I <= N; ++I) {
      const double X = S * Tab.GetCoords(I, 1), Y = S * Tab.GetCoords(I, 2);
      const TAtomLabel L = LayoutPictureLabel(Tab, I, Mode, Font, C);
      const double Halo = (Tab.GetAtomEntries(I).AtDispAtb & DispInverse) ? BondPx * 0.32 : 0;
      const TRect R = L.Extent();
      Left = std::min({Left, X + R.Left - 1, X - Pad - Halo});
      Right = std::max({Right, X + R.Right + 1, X + Pad + Halo});
      Top = std::min({Top, Y + R.Top - 1, Y - Pad - Halo});
      Bottom = std::max({Bottom, Y + R.Bottom + 1, Y + Pad + Halo});
    }
  };
  auto Fits = [&](double S) {
    Measure(S);
    return Right - Left <= BoxW && Bottom - Top <= BoxH;
  };
  if (N == 1) Scale = 1;
  if (!std::isfinite(Scale) || Scale <= 0) return {Scale, 0, 0};
  if (!Fits(Scale)) Scale = LargestFitting(Scale, Fits);
  Measure(Scale);
  C->Font()->SetSize(PictureFontSize(Bond > 0 ? Bond * Scale : 30));
  // The drawing's own box, labels included, is centred.
  return {Scale, CenterX - (Left + Right) / 2, CenterY - (Top + Bottom) / 2};
}

}  // namespace orvchem
