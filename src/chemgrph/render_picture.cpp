// The picture style: halos behind, then bonds (with wedges, hashes and wavy lines where
// the table has stereo, double bonds drawn towards their ring), then labels with their
// hydrogen counts, charges and isotope masses as sub- and superscripts, and radicals' dots.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "chemgrph/picture.h"
#include "chemgrph/pixels.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace {

struct TVec {
  double X, Y;
};

TVec operator+(TVec A, TVec B) {
  return {A.X + B.X, A.Y + B.Y};
}
TVec operator-(TVec A, TVec B) {
  return {A.X - B.X, A.Y - B.Y};
}
TVec operator*(TVec A, double K) {
  return {A.X * K, A.Y * K};
}

TPoint Pixel(TVec V) {
  return {RoundPixel(V.X), RoundPixel(V.Y)};
}

// A colour Amount of the way from Paper to Ink.
TColor Mix(TColor Ink, TColor Paper, double Amount) {
  const std::uint32_t A = ColorToRGB(Ink), B = ColorToRGB(Paper);
  auto Channel = [&](int Shift) {
    const double I = (A >> Shift) & 0xFF, P = (B >> Shift) & 0xFF;
    return static_cast<std::uint32_t>(std::lround(P + (I - P) * Amount)) << Shift;
  };
  const std::uint32_t C = Channel(16) | Channel(8) | Channel(0);
  return RGBColor(int(C >> 16), int(C >> 8) & 0xFF, int(C) & 0xFF);
}

// How far along the ray from the atom, as a fraction of Dir, the ray leaves the label box
// grown by Gap pixels; 0 without a label.
double ExitFraction(const TAtomLabel& L, TVec Dir, double Gap) {
  if (L.Count == 0) return 0;
  const double Lx = L.Box.Left - Gap, Rx = L.Box.Right + Gap;
  const double Ty = L.Box.Top - Gap, By = L.Box.Bottom + Gap;
  double T = HUGE_VAL;
  if (Dir.X > 0) T = std::min(T, Rx / Dir.X);
  if (Dir.X < 0) T = std::min(T, Lx / Dir.X);
  if (Dir.Y > 0) T = std::min(T, By / Dir.Y);
  if (Dir.Y < 0) T = std::min(T, Ty / Dir.Y);
  return std::isfinite(T) ? std::max(0.0, T) : 0;
}

class TPictureDrawer {
 public:
  TPictureDrawer(const TCTab& Tab, TCanvas* C, double Scale, double OffX, double OffY)
      : FTab(Tab), FC(C), FN(Tab.NAtoms()) {
    for (int I = 1; I <= FN; ++I)
      FAt[I] = {Tab.GetCoords(I, 1) * Scale + OffX, Tab.GetCoords(I, 2) * Scale + OffY};
    double MinX, MinY, MaxX, MaxY, CX, CY;
    const double B = Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CX, CY) * std::abs(Scale);
    FBondPx = B > 0 && std::isfinite(B) ? B : 30;
    FWidth = PictureLineWidth(FBondPx);
    FGap = std::max(3.0, FBondPx * 0.16);
  }

  void Layout(TCGDispMode Mode, int FontSize) {
    for (int I = 1; I <= FN; ++I) FLabel[I] = LayoutPictureLabel(FTab, I, Mode, FontSize, FC);
  }

  void Halos(TColor Paper) {
    auto Marked = [&](int I) { return (FTab.GetAtomEntries(I).AtDispAtb & DispInverse) != 0; };
    auto Tint = [&](int I) {
      return Mix(FTab.GetAtomEntries(I).AtDispAtb & DispColorMask, Paper, 0.35);
    };
    FC->Pen()->SetStyle(psSolid);
    for (int I = 1; I <= FN; ++I) {
      if (!Marked(I)) continue;
      const CTElem AE = FTab.GetAtomEntries(I);
      for (int K = 1; K <= MaxConns; ++K) {
        const int J = AE.ConnTo[K];
        if (J <= I || J > FN || !Marked(J)) continue;
        FC->Pen()->SetColor(Tint(I));
        FC->Pen()->SetWidth(static_cast<int>(std::lround(FBondPx * 0.4)));
        Line(FAt[I], FAt[J]);
      }
    }
    FC->Pen()->SetWidth(1);
    FC->Pen()->SetStyle(psClear);
    FC->Brush()->SetStyle(bsSolid);
    const double R = FBondPx * 0.3;
    for (int I = 1; I <= FN; ++I) {
      if (!Marked(I)) continue;
      FC->Brush()->SetColor(Tint(I));
      const TPoint A = Pixel(FAt[I] - TVec{R, R}), B = Pixel(FAt[I] + TVec{R, R});
      FC->Ellipse(A.X, A.Y, B.X + 1, B.Y + 1);
    }
    FC->Pen()->SetStyle(psSolid);
    FC->Brush()->SetStyle(bsClear);
  }

  // The colour of an atom's label, and of the half of each bond at a labelled atom.
  void Colors(TColor Ink, TColor Paper, const TColor* Own) {
    for (int I = 1; I <= FN; ++I) {
      const std::int32_t Disp = FTab.GetAtomEntries(I).AtDispAtb;
      // A halo already shows the atom's own colour; its label stays readable on it.
      const bool Halo = (Disp & DispInverse) != 0;
      TColor Color = (Disp & DispMolColor) != 0 || Halo ? Ink : Own[I];
      if (Color == Paper) Color = Ink;
      FInk[I] = Color;
    }
  }

  void Bonds(TColor Ink) {
    FC->Brush()->SetColor(Ink);
    for (int I = 1; I <= FN; ++I) {
      const CTElem AE = FTab.GetAtomEntries(I);
      for (int K = 1; K <= MaxConns; ++K) {
        const int J = AE.ConnTo[K];
        if (J <= I || J > FN) continue;
        FC->Pen()->SetColor(Ink);
        // Each half of a bond to a labelled atom takes the label's colour.
        FHalf[0] = FLabel[I].Count > 0 ? FInk[I] : Ink;
        FHalf[1] = FLabel[J].Count > 0 ? FInk[J] : Ink;
        bool StartsHere = false;
        const TBondStereo Stereo = FTab.GetBondStereo(I, K, &StartsHere);
        Bond(I, J, AE.TypConn[K], Stereo, StartsHere);
      }
    }
    FC->Pen()->SetColor(Ink);
  }

  void Labels() {
    FC->Brush()->SetStyle(bsClear);
    for (int I = 1; I <= FN; ++I) {
      const TAtomLabel& L = FLabel[I];
      if (L.Count == 0) continue;
      const std::int32_t Disp = FTab.GetAtomEntries(I).AtDispAtb;
      TFont* F = FC->Font();
      F->SetColor(FInk[I]);
      F->SetStyle({(Disp & DispBold) != 0, (Disp & DispItalic) != 0, false});
      const TPoint P = Pixel(FAt[I]);
      for (int K = 0; K < L.Count; ++K) {
        F->SetSize(L.Pieces[K].FontSize);
        FC->TextOut(P.X + L.Pieces[K].X, P.Y + L.Pieces[K].Y, L.Pieces[K].Text);
      }
    }
  }

  // The electrons of radicals, as dots in the label's colour.
  void RadicalDots() {
    FC->Pen()->SetStyle(psClear);
    FC->Brush()->SetStyle(bsSolid);
    for (int I = 1; I <= FN; ++I) {
      const TAtomLabel& L = FLabel[I];
      const TPoint P = Pixel(FAt[I]);
      FC->Brush()->SetColor(FInk[I]);
      for (int K = 0; K < L.DotCount; ++K) {
        const int X = P.X + L.Dots[K].X - L.DotSize / 2, Y = P.Y + L.Dots[K].Y - L.DotSize / 2;
        FC->Ellipse(X, Y, X + L.DotSize, Y + L.DotSize);
      }
    }
    FC->Brush()->SetStyle(bsClear);
    FC->Pen()->SetStyle(psSolid);
  }

 private:
  void Line(TVec A, TVec B) {
    const TPoint P = Pixel(A), Q = Pixel(B);
    FC->MoveTo(P.X, P.Y);
    FC->LineTo(Q.X, Q.Y);
  }

  // A line of a bond from the end of its first atom to that of its second, in two halves
  // where the atoms' colours differ.
  void BondLine(TVec A, TVec B) {
    if (FHalf[0] == FHalf[1]) {
      FC->Pen()->SetColor(FHalf[0]);
      return Line(A, B);
    }
    const TVec M = (A + B) * 0.5;
    FC->Pen()->SetColor(FHalf[0]);
    Line(A, M);
    FC->Pen()->SetColor(FHalf[1]);
    Line(M, B);
  }

  // The side (+1 or -1 along the normal N) on which the atoms' other neighbours lie, or
  // 0 when they balance or one end has none (a terminal double bond is centred).
  int RingSide(int I, int J, TVec N) const {
    double Sum = 0;
    int Others[2] = {0, 0};
    for (int E = 0; E < 2; ++E) {
      const int A = E == 0 ? I : J, Skip = E == 0 ? J : I;
      const CTElem AE = FTab.GetAtomEntries(A);
      for (int K = 1; K <= MaxConns; ++K) {
        const int M = AE.ConnTo[K];
        if (M < 1 || M > FN || M == Skip) continue;
        ++Others[E];
        const TVec D = FAt[M] - FAt[A];
        const double Len = std::hypot(D.X, D.Y);
        if (Len > 0) Sum += (D.X * N.X + D.Y * N.Y) / Len;
      }
    }
    if (Others[0] == 0 || Others[1] == 0) return 0;
    return Sum > 0.2 ? 1 : Sum < -0.2 ? -1 : 0;
  }

  void Bond(int I, int J, int Type, TBondStereo Stereo, bool StartsHere) {
    TVec A = FAt[I], B = FAt[J];
    const TVec D = B - A;
    const double Len = std::hypot(D.X, D.Y);
    if (Len < 1) return;
    // Ends pulled back out of the labels.
    const double T0 = ExitFraction(FLabel[I], D, 1.5);
    const double T1 = ExitFraction(FLabel[J], D * -1, 1.5);
    if (T0 + T1 >= 1) return;
    A = FAt[I] + D * T0;
    B = FAt[J] - D * T1;
    const TVec N{-D.Y / Len, D.X / Len};
    FC->Pen()->SetWidth(FWidth);
    FC->Pen()->SetStyle(psSolid);
    if (Type == 1 && (Stereo == bsWedge || Stereo == bsHash || Stereo == bsEither)) {
      if (!StartsHere) std::swap(A, B);
      if (Stereo == bsWedge) return Wedge(A, B, N);
      if (Stereo == bsHash) return Hash(A, B, N);
      return Wavy(A, B, N);
    }
    switch (Type) {
      case 1:
        BondLine(A, B);
        break;
      case 2:
      case 4: {
        const int Side = Stereo == bsEitherDouble ? 0 : RingSide(I, J, N);
        if (Stereo == bsEitherDouble) {  // either configuration: crossed lines
          const TVec O = N * (FGap / 2);
          BondLine(A + O, B - O);
          BondLine(A - O, B + O);
          break;
        }
        if (Side == 0) {
          const TVec O = N * (FGap / 2);
          BondLine(A + O, B + O);
          if (Type == 4) FC->Pen()->SetStyle(psDash);
          BondLine(A - O, B - O);
        } else {
          BondLine(A, B);
          // The inner line of a ring bond, shortened so that it stays inside the ring and,
          // between two labels, still reads as the second line of a bond.
          const TVec Along = (B - A) * 0.14;
          const TVec O = N * (FGap * Side);
          if (Type == 4) FC->Pen()->SetStyle(psDash);
          BondLine(A + O + Along, B + O - Along);
        }
        FC->Pen()->SetStyle(psSolid);
        break;
      }
      case 3: {
        const TVec O = N * FGap;
        BondLine(A, B);
        BondLine(A + O, B + O);
        BondLine(A - O, B - O);
        break;
      }
      default:
        break;
    }
  }

  // The pen of hash strokes and wavy lines: a little lighter than a bond.
  int ThinWidth() const { return std::max(1, static_cast<int>(std::lround(FWidth * 0.7))); }

  // A filled triangle from a point at A to a wide end at B.
  void Wedge(TVec A, TVec B, TVec N) {
    const TVec W = N * std::max(2.0, FBondPx * 0.11);
    const TPoint Points[3] = {Pixel(A), Pixel(B + W), Pixel(B - W)};
    FC->Pen()->SetWidth(1);
    FC->Brush()->SetStyle(bsSolid);
    FC->Polygon(Points, 3);
    FC->Brush()->SetStyle(bsClear);
  }

  // Strokes across the bond, growing from A to B.
  void Hash(TVec A, TVec B, TVec N) {
    const TVec D = B - A;
    const double Len = std::hypot(D.X, D.Y);
    // Strokes about an eighth of a bond apart: dense enough to read as one bond, open
    // enough not to run together.
    const int Count = std::max(3, static_cast<int>(Len / std::max(3.5, FBondPx * 0.12)));
    const double Wide = std::max(2.0, FBondPx * 0.11);
    FC->Pen()->SetWidth(ThinWidth());
    for (int K = 0; K <= Count; ++K) {
      const double T = double(K) / Count;
      const TVec P = A + D * T, W = N * (Wide * std::max(0.15, T));
      Line(P - W, P + W);
    }
  }

  // A wavy line from A to B.
  void Wavy(TVec A, TVec B, TVec N) {
    const TVec D = B - A;
    const double Len = std::hypot(D.X, D.Y);
    const int Steps = std::max(8, static_cast<int>(Len / 1.5));
    // About five waves along a bond of the drawing's mean length.
    const double Amp = std::max(1.5, FBondPx * 0.07);
    const double Waves = std::max(2.0, std::round(Len / std::max(6.0, FBondPx * 0.2)));
    FC->Pen()->SetWidth(ThinWidth());
    TPoint Last = Pixel(A);
    FC->MoveTo(Last.X, Last.Y);
    for (int K = 1; K <= Steps; ++K) {
      const double T = double(K) / Steps;
      const TPoint P = Pixel(A + D * T + N * (Amp * std::sin(T * Waves * 2 * M_PI)));
      FC->LineTo(P.X, P.Y);
    }
  }

  const TCTab& FTab;
  TCanvas* FC;
  int FN;
  double FBondPx;
  int FWidth;
  double FGap;
  std::array<TVec, MaxAtoms + 1> FAt{};
  std::array<TAtomLabel, MaxAtoms + 1> FLabel{};
  std::array<TColor, MaxAtoms + 1> FInk{};
  TColor FHalf[2] = {clBlack, clBlack};  // of the bond being drawn, at its first and second atom
};

}  // namespace

void TChemGraph::DrawPicture(TCGDispMode Mode, double Scale, double OffX, double OffY,
                             TCanvas* Target) {
  const int N = Structure->NAtoms();
  std::array<TColor, MaxAtoms + 1> Own{};
  for (int I = 1; I <= N; ++I) Own[I] = Structure->GetAtomEntries(I).AtDispAtb & DispColorMask;
  const bool Smooth = Target->AntiAlias();
  const int PenWidth = Target->Pen()->Width();
  const TPenStyle PenStyle = Target->Pen()->Style();
  Target->SetAntiAlias(Smooth || FAntiAlias);
  Target->Font()->SetName(PictureFont);
  const int FontSize = Target->Font()->Size();
  TPictureDrawer D(*Structure, Target, Scale, OffX, OffY);
  D.Layout(Mode, FontSize);
  D.Colors(FMolColor, FColorBakG, Own.data());
  D.Halos(FColorBakG);
  D.Bonds(FMolColor);
  D.Labels();
  D.RadicalDots();
  Target->Font()->SetSize(FontSize);
  Target->Font()->SetStyle({});
  Target->Pen()->SetWidth(PenWidth);
  Target->Pen()->SetStyle(PenStyle);
  Target->SetAntiAlias(Smooth);
}

}  // namespace orvchem
