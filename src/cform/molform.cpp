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

}  // namespace orvchem
