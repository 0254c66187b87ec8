// Bonds as one, two or three parallel lines or a dashed line, pulled back out of the
// labels at their ends.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chemgrph/chemgraph.h"
#include "chemgrph/pixels.h"

namespace orvchem {

using namespace chemgraph_detail;

namespace {

// Pixel arithmetic in 64 bits and floating point: ShortenLineAtLabels takes any
// coordinates and box sizes, and neither their differences nor their products may overflow.
std::int32_t Saturate(double Value) {
  if (std::isnan(Value)) return 0;
  return static_cast<std::int32_t>(
      std::clamp(RoundHalfEven(Value), double(INT32_MIN), double(INT32_MAX)));
}

// Pulls end a, on the segment to end b, back to the border of its label box.
void ShortenEnd(std::int32_t& xa, std::int32_t& ya, std::int32_t xb, std::int32_t yb, long long w,
                long long h) {
  const double Dx = static_cast<double>(xb) - xa;
  const double Dy = static_cast<double>(yb) - ya;
  if (std::abs(Dx * h) >= std::abs(Dy * w)) {  // out through a vertical side of the box
    if (Dx == 0) return;
    const double m = Dy / Dx;
    const double c = ya - xa * m;
    ya = Saturate((xa - w) * m + c);
    xa = Saturate(static_cast<double>(xa) - w);
  } else {  // out through the top or bottom
    if (Dy == 0) return;
    const double m = Dx / Dy;
    const double c = xa - ya * m;
    xa = Saturate((ya - h) * m + c);
    ya = Saturate(static_cast<double>(ya) - h);
  }
}

struct TBondContext {
  TCanvas* Target;
  std::int32_t U;  // label box unit
  bool Clip;
  const std::array<std::int32_t, 4>* Bounds;
};

// Held to at most Hi first, then to at least Lo, which wins when the two cross.
void ClampInto(std::int32_t& v, double Lo, double Hi) {
  v = Saturate(std::max(std::min(static_cast<double>(v), Hi), Lo));
}

void Line(TCanvas* C, TPoint A, TPoint B, TPoint O, int Sign) {
  C->MoveTo(Saturate(double(A.X) + Sign * O.X), Saturate(double(A.Y) + Sign * O.Y));
  C->LineTo(Saturate(double(B.X) + Sign * O.X), Saturate(double(B.Y) + Sign * O.Y));
}

// The offset of the side lines of a double or triple bond: the bond direction turned by a
// right angle, Width pixels long.
TPoint SideOffset(TPoint P1, TPoint P2, double Width) {
  double dx = static_cast<double>(P2.X) - P1.X;
  double dy = static_cast<double>(P2.Y) - P1.Y;
  if (dx * dy >= 0)
    dx = -dx;
  else
    dy = -dy;
  const float Len = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  if (Len == 0) return {0, 0};
  return {RoundPixel(dy * Width / Len), RoundPixel(dx * Width / Len)};
}

void DrawBondLines(const TBondContext& Ctx, TPoint P1, TPoint P2, std::uint8_t Type,
                   std::int32_t L1, std::int32_t L2) {
  const std::int32_t U = Ctx.U;
  if (P1 != P2)
    ShortenLineAtLabels(P1.X, P1.Y, P2.X, P2.Y, U * L1, L1 != 0 ? U : 0, U * L2, L2 != 0 ? U : 0);
  if (Ctx.Clip) {
    const auto& B = *Ctx.Bounds;
    const double Right = static_cast<double>(B[diRight]) - 4;
    const double Bottom = static_cast<double>(B[diBottom]) - 4;
    const double Left = static_cast<double>(B[diLeft]) + 4;
    const double Top = static_cast<double>(B[diTop]) + 4;
    ClampInto(P1.X, Left, Right);
    ClampInto(P2.X, Left, Right);
    ClampInto(P1.Y, Top, Bottom);
    ClampInto(P2.Y, Top, Bottom);
  }
  TCanvas* C = Ctx.Target;
  switch (Type) {
    case 1:
      Line(C, P1, P2, {0, 0}, 0);
      break;
    case 2: {
      const TPoint O = SideOffset(P1, P2, 1.65);
      Line(C, P1, P2, O, 1);
      Line(C, P1, P2, O, -1);
      break;
    }
    case 3: {
      const TPoint O = SideOffset(P1, P2, 3.0);
      Line(C, P1, P2, O, 0);
      Line(C, P1, P2, O, 1);
      Line(C, P1, P2, O, -1);
      break;
    }
    case 4:
      C->Pen()->SetWidth(1);
      C->Pen()->SetStyle(psDash);
      Line(C, P1, P2, {0, 0}, 0);
      C->Pen()->SetStyle(psSolid);
      C->Pen()->SetWidth(1);
      break;
    default:
      break;
  }
}

}  // namespace

void ShortenLineAtLabels(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2,
                         std::int32_t w1, std::int32_t h1, std::int32_t w2, std::int32_t h2) {
  // Signed so that subtracting moves an end towards the other end.
  long long W1 = w1, H1 = h1, W2 = w2, H2 = h2;
  if (x2 > x1)
    W1 = -W1;
  else
    W2 = -W2;
  if (y2 > y1)
    H1 = -H1;
  else
    H2 = -H2;
  if (x1 == x2) {
    y1 = Saturate(static_cast<double>(y1) - H1);
    y2 = Saturate(static_cast<double>(y2) - H2);
    return;
  }
  if (y1 == y2) {
    x1 = Saturate(static_cast<double>(x1) - W1);
    x2 = Saturate(static_cast<double>(x2) - W2);
    return;
  }
  if (W1 == 0 && H1 == 0 && W2 == 0 && H2 == 0) return;
  ShortenEnd(x1, y1, x2, y2, W1, H1);
  ShortenEnd(x2, y2, x1, y1, W2, H2);
}

std::int32_t TChemGraph::LabelLength(std::int32_t AtIx, TCGDispMode Mode) const {
  std::string Label;
  switch (Mode) {
    case dmSkeleton:
      return Structure->GetCharge(AtIx) != 0 ? ConstructElemSymb(AtIx, Label) : 0;
    case dmHeteroOnly:
      return Structure->GetAtNum(AtIx) != 6 || Structure->GetCharge(AtIx) != 0
                 ? ConstructElemSymb(AtIx, Label)
                 : 0;
    case dmAllAtoms:
      return ConstructElemSymb(AtIx, Label);
    case dmNumbers:
      return AtIx <= 9 ? 1 : 2;
  }
  return 0;
}

void TChemGraph::DrawConnections(std::int32_t AtIx, bool OnceOnly, TCGDispMode Mode, double Scale,
                                 double OffX, double OffY, bool Clip, TCanvas* Target) {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return;
  const TBondContext Ctx{Target, LabelUnit(Target->Font()->Size()), Clip, &FClipBounds};
  const CTElem AE = Structure->GetAtomEntries(AtIx);
  std::int32_t L1 = -1;  // computed at the first bond drawn
  for (int K = 1; K <= MaxConns; ++K) {
    const int J = AE.ConnTo[K];
    // A partner beyond the valid atoms has no place to draw the bond to.
    if (J == 0 || J > Structure->NAtoms()) continue;
    if (OnceOnly && AtIx >= J) continue;
    if (L1 < 0) L1 = LabelLength(AtIx, Mode);
    DrawBondLines(Ctx, AtomPixel(*Structure, AtIx, Scale, OffX, OffY),
                  AtomPixel(*Structure, J, Scale, OffX, OffY), AE.TypConn[K], L1,
                  LabelLength(J, Mode));
  }
}

}  // namespace orvchem
