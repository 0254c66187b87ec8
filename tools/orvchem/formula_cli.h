#pragma once
// What the formula subcommands share: the entries of a formula record as text and JSON, and
// weights printed the way the element table states them.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cform/formularec.h"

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
inline std::string EntrySymbol(const TFormulaRec& F, int i) {
  return FormulaEntryText(F.AtNum[i], F.AtWgt[i], 1, 0);
}

// The entries that hold atoms, without masses and without the trailing blank ("C6 H12 O6").
inline std::string CompactFormula(const TFormulaRec& F) {
  std::string Text;
  for (int i = 1; i <= F.FLeng; ++i) {
    const std::string Piece = FormulaEntryText(F.AtNum[i], F.AtWgt[i], F.AtCnt[i], 0);
    if (Piece.empty()) continue;
    if (!Text.empty()) Text += ' ';
    Text += Piece;
  }
  return Text;
}

inline nlohmann::json EntriesJson(const TFormulaRec& F) {
  nlohmann::json Entries = nlohmann::json::array();
  for (int i = 1; i <= F.FLeng; ++i)
    Entries.push_back({{"atomic_number", F.AtNum[i]},
                       {"symbol", EntrySymbol(F, i)},
                       {"mass", F.AtWgt[i]},
                       {"count", F.AtCnt[i]}});
  return Entries;
}

}  // namespace orvchem::cli
