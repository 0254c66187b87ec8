// Geometry of the atom coordinates: centre, extents and mean bond length, atoms at or near
// a point, and rotation into the principal axes.

#include <cmath>

#include "cstruct/ctab.h"
#include "support/limits.h"
#include "support/matrix.h"
#include "support/rounding.h"

namespace orvchem {

void TCTab::CalcMolCenter(double& spx, double& spy, double& spz) const {
  spx = spy = spz = 0.0;
  // With no atoms the centre stays at the origin, and the early return keeps the divisions below
  // from dividing by zero.
  if (FNumValidAtoms == 0) return;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    spx += FAtomEntries[I].Coords[1];
    spy += FAtomEntries[I].Coords[2];
    spz += FAtomEntries[I].Coords[3];
  }
  spx /= FNumValidAtoms;
  spy /= FNumValidAtoms;
  spz /= FNumValidAtoms;
}

// Bounds are inclusive on every axis. The scan keeps going, so the highest-numbered atom in the
// box wins; -1 means none.
int TCTab::FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                         double ZRange) const {
  int Found = -1;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const auto& C = FAtomEntries[I].Coords;
    if (std::abs(C[1] - x) <= XRange && std::abs(C[2] - y) <= YRange &&
        std::abs(C[3] - z) <= ZRange) {
      Found = I;
    }
  }
  return Found;
}

// Distance is full 3D Euclidean. Strict < keeps the lowest index on ties; with no atoms the
// outputs stay 0 and uc_MaxDouble.
void TCTab::FindClosestAtom(double x, double y, double z, int& ClosestAtom, double& Dist) const {
  ClosestAtom = 0;
  Dist = uc_MaxDouble;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const auto& C = FAtomEntries[I].Coords;
    const double D =
        std::sqrt((C[1] - x) * (C[1] - x) + (C[2] - y) * (C[2] - y) + (C[3] - z) * (C[3] - z));
    if (D < Dist) {
      Dist = D;
      ClosestAtom = I;
    }
  }
}

double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                             double& CentY) const {
  // Zero or one atom gets the fixed default drawing area with its centre (5000, 3500) and a mean
  // bond length of 0.
  if (FNumValidAtoms <= 1) {
    MinX = 1;
    MaxX = 10000;
    MinY = 1;
    MAxY = 7000;
    CentX = 5000;
    CentY = 3500;
    return 0.0;
  }
  // The box starts as the default drawing area, so it never shrinks inside it.
  MinX = 10000;
  MaxX = 0;
  MinY = 7000;
  MAxY = 0;
  float SumX = 0.0f;
  float SumY = 0.0f;
  double BondSum = 0.0;
  int NBonds = 0;
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    const CTElem& AE = FAtomEntries[I];
    const double X = AE.Coords[1];
    const double Y = AE.Coords[2];
    SumX += AE.Coords[1];
    SumY += AE.Coords[2];
    if (X < MinX) MinX = X;
    if (Y < MinY) MinY = Y;
    if (X > MaxX) MaxX = X;
    if (Y > MAxY) MAxY = Y;
    const int NConn = GetNBonds(I);
    // Each bond is met from both ends, so it adds twice to both sum and count; the mean is
    // unchanged. Atoms (0,0) and (3,4) give sum 10, count 2, mean 5.
    for (int K = 1; K <= NConn; ++K) {
      const int Partner = AE.ConnTo[K];
      if (!IsAtom(Partner)) continue;
      const auto& P = FAtomEntries[Partner].Coords;
      BondSum += std::hypot(X - P[1], Y - P[2]);
      ++NBonds;
    }
  }
  CentX = static_cast<double>(SumX) / FNumValidAtoms;
  CentY = static_cast<double>(SumY) / FNumValidAtoms;
  return NBonds > 0 ? BondSum / NBonds : 0.0;
}

void TCTab::RotateWithPCA() {
  if (FNumValidAtoms == 0) return;
  TMatrix Matrix(nullptr);
  Matrix.Resize(3, FNumValidAtoms);
  // The analysis sees the projection onto the drawing plane: the third variable is 0.
  for (int I = 1; I <= FNumValidAtoms; ++I) {
    Matrix.SetVal(1, I, FAtomEntries[I].Coords[1]);
    Matrix.SetVal(2, I, FAtomEntries[I].Coords[2]);
    Matrix.SetVal(3, I, 0.0);
  }
  // If the analysis fails, the coordinates stay untouched.
  if (!CalcPrincComp(&Matrix, 1, 3, 1, FNumValidAtoms, 1)) return;
  // Axis K becomes the weighted sum of the three variables with GetEigenResult(K, J) weights,
  // rounded half-even to a whole number. The old z never enters the result.
  for (int K = 1; K <= 3; ++K) {
    for (int I = 1; I <= FNumValidAtoms; ++I) {
      double Value = 0.0;
      for (int J = 1; J <= 3; ++J) Value += Matrix.GetVal(J, I) * GetEigenResult(K, J);
      FAtomEntries[I].Coords[K] = static_cast<float>(RoundHalfEven(Value));
    }
  }
}

}  // namespace orvchem
