/*
 * Implements TMolForm's entry accessors and clearing, and converts between the control and a plain
 * TFormulaRec. Each accessor checks the index against the current length. SetAtNum takes only 1 to
 * 103, and the other setters keep the value's low byte. Also places finder lower bounds by
 * upper-bound position.
 */
#include "cform/molform.h"

namespace orvchem {

namespace {

bool IsEntryIndex(int idx, int Count) {
  return idx >= 1 && idx <= Count;
}

}  // namespace

void TMolForm::Clear() {
  FFormulStr.clear();
  FBFLeng = 0;
  FAtNum = {};
  FAtWgt = {};
  FAtCnt = {};
  ShowIt();
}

void TMolForm::SetMolFormula(const std::string& Value) {
  FFormulStr = Value;
  FBFLeng = 0;
  ScanMolFormula(Value);
  ShowIt();
}

void TMolForm::SetNumAtoms(int Value) {
  // Lengths outside 1..20 leave the current length. Entries beyond the old length keep whatever
  // they held.
  if (Value >= 1 && Value <= MaxFormEntries) FBFLeng = Value;
}

int TMolForm::GetAtNum(int idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtNum[idx] : 0;
}

void TMolForm::SetAtNum(int idx, int value) {
  if (IsEntryIndex(idx, FBFLeng) && value >= 1 && value <= 103)
    FAtNum[idx] = static_cast<std::uint8_t>(value);
}

int TMolForm::GetAtWgt(int idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtWgt[idx] : 0;
}

void TMolForm::SetAtWgt(int idx, int value) {
  if (IsEntryIndex(idx, FBFLeng)) FAtWgt[idx] = static_cast<std::uint8_t>(value);
}

int TMolForm::GetAtCnt(int idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtCnt[idx] : 0;
}

void TMolForm::SetAtCnt(int idx, int value) {
  if (IsEntryIndex(idx, FBFLeng)) FAtCnt[idx] = static_cast<std::uint8_t>(value);
}

TFormulaRec RecordOf(const TMolForm& Form) {
  TFormulaRec R;
  R.FLeng = Form.GetNumAtoms();
  for (int i = 1; i <= R.FLeng; ++i) {
    R.AtNum[i] = static_cast<std::uint8_t>(Form.GetAtNum(i));
    R.AtWgt[i] = static_cast<std::uint8_t>(Form.GetAtWgt(i));
    R.AtCnt[i] = static_cast<std::uint8_t>(Form.GetAtCnt(i));
  }
  return R;
}

void LoadRecord(TMolForm& Form, const TFormulaRec& R) {
  if (R.FLeng < 1) {
    Form.Clear();
    return;
  }
  // The length is set first because each setter ignores indices beyond the current length.
  Form.SetNumAtoms(R.FLeng);
  for (int i = 1; i <= R.FLeng; ++i) {
    Form.SetAtNum(i, R.AtNum[i]);
    Form.SetAtWgt(i, R.AtWgt[i]);
    Form.SetAtCnt(i, R.AtCnt[i]);
  }
}

TLowerBounds PlaceLowerBounds(const TFormulaRec& High, const TFormulaRec& Given) {
  TLowerBounds B;
  B.Low.FLeng = High.FLeng;
  OneBased<bool, MaxFormEntries> Taken{};
  for (int j = 1; j <= Given.FLeng; ++j) {
    int Pos = 1;
    // Taken stops two Given entries with the same element and mass from landing on one position;
    // the second goes to the next matching position.
    while (Pos <= High.FLeng &&
           (Taken[Pos] || High.AtNum[Pos] != Given.AtNum[j] || High.AtWgt[Pos] != Given.AtWgt[j]))
      ++Pos;
    // High C10 with Given C12 fails with AboveUpper and Entry 1. Low then returns with all counts
    // 0 but High's length.
    if (Pos > High.FLeng || Given.AtCnt[j] > High.AtCnt[Pos]) {
      B.Error = Pos > High.FLeng ? TLowerBoundError::NotInUpper : TLowerBoundError::AboveUpper;
      B.Entry = j;
      B.Low = TFormulaRec{};
      B.Low.FLeng = High.FLeng;
      return B;
    }
    Taken[Pos] = true;
    // Positions no Given entry reaches keep the default count 0.
    B.Low.AtCnt[Pos] = Given.AtCnt[j];
  }
  return B;
}

}  // namespace orvchem
