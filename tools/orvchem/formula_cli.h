#pragma once
// What the formula subcommands share: the entries of a formula as text and JSON, and
// weights printed the way the element table states them.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cform/molform.h"

namespace orvchem::cli {

// Up to six decimals, trailing zeros dropped (18.01534, 18.010565, 18).
inline std::string FormatWeight(double Value) {
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.6f", Value);
  std::string Text = Buffer;
  if (Text.find('.') == std::string::npos) return Text;
  while (Text.back() == '0') Text.pop_back();
  if (Text.back() == '.') Text.pop_back();
  return Text;
}

// The symbol of entry i as the formula writes it ("D" for deuterium).
inline std::string EntrySymbol(const TMolForm& Form, int i) {
  return Form.ChemElem(Form.GetAtNum(i), Form.GetAtWgt(i), 1, 0);
}

// The entries that hold atoms, without masses and without the trailing blank ("C6 H12 O6").
inline std::string CompactFormula(const TMolForm& Form) {
  std::string Text;
  for (int i = 1; i <= Form.GetNumAtoms(); ++i) {
    const std::string Piece =
        Form.ChemElem(Form.GetAtNum(i), Form.GetAtWgt(i), Form.GetAtCnt(i), 0);
    if (Piece.empty()) continue;
    if (!Text.empty()) Text += ' ';
    Text += Piece;
  }
  return Text;
}

inline nlohmann::json EntriesJson(const TMolForm& Form) {
  nlohmann::json Entries = nlohmann::json::array();
  for (int i = 1; i <= Form.GetNumAtoms(); ++i)
    Entries.push_back({{"atomic_number", Form.GetAtNum(i)},
                       {"symbol", EntrySymbol(Form, i)},
                       {"mass", Form.GetAtWgt(i)},
                       {"count", Form.GetAtCnt(i)}});
  return Entries;
}

}  // namespace orvchem::cli
