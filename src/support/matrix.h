#pragma once
// A dense matrix addressed by 1-based column and row, and principal component analysis.

#include <vector>

#include "framework/component.h"

namespace orvchem {

class TMatrix : public TComponent {
 public:
  explicit TMatrix(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  // Sets the size; every value becomes 0. Negative sizes count as 0.
  void Resize(int NCols, int NRows);
  int NrOfColumns() const { return FNCols; }
  int NrOfRows() const { return FNRows; }
  // Out of range: GetVal returns 0, SetVal does nothing.
  double GetVal(int Col, int Row) const;
  void SetVal(int Col, int Row, double Value);

 private:
  bool InRange(int Col, int Row) const {
    return Col >= 1 && Col <= FNCols && Row >= 1 && Row <= FNRows;
  }
  int FNCols = 0;
  int FNRows = 0;
  std::vector<double> FData;  // row by row
};

// Principal components of the block FirstCol..LastCol x FirstRow..LastRow of Matrix,
// rows being objects and columns variables. Mode 1: the columns are centred on their
// means and the covariance matrix is decomposed. Mode 2: the columns are also scaled
// to unit variance (correlation matrix; a column without spread is left unscaled).
// Components come in order of decreasing variance; each loading vector has unit length
// and its entry of largest magnitude positive, so the result does not depend on the
// solver's sign. Returns false, keeping the previous results, for another mode, a
// missing matrix, a block outside the matrix or with fewer than two rows, and
// non-finite values.
bool CalcPrincComp(TMatrix* Matrix, int FirstCol, int LastCol, int FirstRow, int LastRow, int Mode);

// The loading of Variable (1-based, within the block's columns) on component Component
// (1-based) from the last successful CalcPrincComp of this thread; 0 out of range.
double GetEigenResult(int Component, int Variable);
// The variance of component Component from the last successful CalcPrincComp; 0 out
// of range.
double GetEigenValue(int Component);

}  // namespace orvchem
