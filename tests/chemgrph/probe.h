/*
 * TChemGraphProbe re-exports protected TChemGraph drawing members, so a test can call DrawMolRaw
 * or DrawConnections on its own logging canvas, or turn on the component's paint log. Lines,
 * Entries and TextsOf filter a canvas log by operation and keep its order. Segment makes line ends
 * comparable and printable, so a failed EXPECT_EQ shows the coordinates.
 */
#pragma once
// What the structure display tests share: the component with its drawing steps opened up,
// and the canvas log cut down to what a test compares.

#include <ostream>
#include <string>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "cstruct/builder.h"

namespace orvchem::test {

class TChemGraphProbe : public TChemGraph {
 public:
  using TChemGraph::ConstructElemSymb;
  using TChemGraph::DispElemSymb;
  using TChemGraph::DrawConnections;
  using TChemGraph::DrawMolRaw;
  using TChemGraph::Paint;
  using TChemGraph::PaintLog;
  using TChemGraph::SetKeepPaintLog;
  using TChemGraph::TChemGraph;
};

// Equality is defaulted over From and To in order, so a line drawn in the other direction does not
// match.
struct Segment {
  TPoint From;
  TPoint To;
  friend bool operator==(const Segment&, const Segment&) = default;
  friend std::ostream& operator<<(std::ostream& Out, const Segment& S) {
    return Out << S.From.X << "," << S.From.Y << "->" << S.To.X << "," << S.To.Y;
  }
};

inline std::vector<Segment> Lines(const std::vector<TCanvasLogEntry>& Log) {
  std::vector<Segment> Result;
  for (const TCanvasLogEntry& E : Log)
    if (E.Op == TCanvasOp::coLine) Result.push_back({E.From, E.To});
  return Result;
}

// Keeps whole entries, with pen, brush and font, for tests that check more than coordinates.
inline std::vector<TCanvasLogEntry> Entries(const std::vector<TCanvasLogEntry>& Log, TCanvasOp Op) {
  std::vector<TCanvasLogEntry> Result;
  for (const TCanvasLogEntry& E : Log)
    if (E.Op == Op) Result.push_back(E);
  return Result;
}

inline std::vector<std::string> TextsOf(const std::vector<TCanvasLogEntry>& Log) {
  std::vector<std::string> Result;
  for (const TCanvasLogEntry& E : Entries(Log, TCanvasOp::coText)) Result.push_back(E.Text);
  return Result;
}

}  // namespace orvchem::test
