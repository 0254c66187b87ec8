// Weights of the current formula, summed in entry order.

#include "cdata/elements.h"
#include "cform/molform.h"

namespace orvchem {

// Chemical and exact weights follow the element alone: an isotope's stored mass only
// enters the nominal weight.
double FormulaChemWeight(const TFormulaRec& Formula) {
  double Sum = 0.0;
  for (int i = 1; i <= Formula.FLeng; ++i) Sum += ChemAtWeight(Formula.AtNum[i]) * Formula.AtCnt[i];
  return Sum;
}

double FormulaExactWeight(const TFormulaRec& Formula) {
  double Sum = 0.0;
  for (int i = 1; i <= Formula.FLeng; ++i)
    Sum += ExactAtWeight(Formula.AtNum[i]) * Formula.AtCnt[i];
  return Sum;
}

std::int32_t FormulaNominalWeight(const TFormulaRec& Formula) {
  std::int32_t Sum = 0;
  for (int i = 1; i <= Formula.FLeng; ++i) Sum += Formula.AtWgt[i] * Formula.AtCnt[i];
  return Sum;
}

double TMolForm::ChemMolWgt() const {
  return FormulaChemWeight(RecordOf(*this));
}

double TMolForm::ExactMolWgt() const {
  return FormulaExactWeight(RecordOf(*this));
}

int TMolForm::NominalMolWgt() const {
  return FormulaNominalWeight(RecordOf(*this));
}

}  // namespace orvchem
