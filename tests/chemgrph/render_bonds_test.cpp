// Bond lines: offsets of double and triple bonds, the dashed aromatic bond, and ends
// pulled back out of the labels.

#include <gtest/gtest.h>

#include <climits>

#include "chemgrph/probe.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using test::Lines;
using test::Segment;
using test::TChemGraphProbe;

// Two line ends, the label box size at each end (w, h; zero for no label) and the expected ends
// after pulling back.
struct ShortenCase {
  const char* Name;
  int x1, y1, x2, y2, w1, h1, w2, h2;
  int ex1, ey1, ex2, ey2;
};

// Horizontal example: 0,0 to 40,0 with w1 6 and w2 12 moves the start right by 6 and the end left
// by 12, to 28. With overlapping boxes nothing is clamped: 0 + 12 = 12 and 10 - 12 = -2.
TEST(ShortenLineAtLabels, PullsEachEndBackToItsBox) {
  const ShortenCase Cases[] = {
      {"horizontal", 0, 0, 40, 0, 6, 6, 12, 6, 6, 0, 28, 0},
      {"horizontal, right to left", 40, 0, 0, 0, 6, 6, 6, 6, 34, 0, 6, 0},
      {"vertical: by the half-height whatever the width", 0, 0, 0, 40, 18, 6, 6, 6, 0, 6, 0, 34},
      {"diagonal, through the sides", 0, 0, 30, 30, 6, 6, 6, 6, 6, 6, 24, 24},
      {"steep, through top and bottom, halves to even", 0, 0, 10, 40, 6, 6, 6, 6, 2, 6, 9, 34},
      {"one end labelled", 0, 0, 30, 30, 0, 0, 6, 6, 0, 0, 24, 24},
      {"no labels", 3, 4, 30, 17, 0, 0, 0, 0, 3, 4, 30, 17},
      {"overlapping boxes: the ends pass each other", 0, 0, 10, 0, 12, 6, 12, 6, 12, 0, -2, 0},
  };
  for (const ShortenCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The function writes the new ends back through its arguments, so it needs int32 variables,
    // not the case's fields.
    std::int32_t x1 = C.x1, y1 = C.y1, x2 = C.x2, y2 = C.y2;
    ShortenLineAtLabels(x1, y1, x2, y2, C.w1, C.h1, C.w2, C.h2);
    EXPECT_EQ(Segment({x1, y1}, {x2, y2}), Segment({C.ex1, C.ey1}, {C.ex2, C.ey2}));
  }
}

// The first call has no expectation and only has to finish without signed overflow, which C++
// leaves undefined. The second call is a near-vertical line at the top of the range, pulled back 5
// in y.
TEST(ShortenLineAtLabels, ExtremeCoordinatesStayInRange) {
  std::int32_t x1 = INT32_MIN, y1 = INT32_MIN, x2 = INT32_MAX, y2 = INT32_MIN + 1;
  ShortenLineAtLabels(x1, y1, x2, y2, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  x1 = INT32_MAX, y1 = 0, x2 = INT32_MAX - 1, y2 = INT32_MAX;
  ShortenLineAtLabels(x1, y1, x2, y2, 5, 5, 5, 5);
  EXPECT_EQ(y2, INT32_MAX - 5);
}

// Bonds of a two-atom molecule drawn by the drawing pass at scale 1, offset (100, 100).
std::vector<TCanvasLogEntry> DrawPair(const char* Atoms, const char* Bond, float x2, float y2,
                                      TCGDispMode Mode = dmSkeleton, int FontSize = 10) {
  // The component's own painting stays off. The bonds go to a separate logging canvas at scale 1
  // with offset 100, so atom 1 is at (100, 100) and atom 2 at (100 + x2, 100 + y2).
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  EXPECT_TRUE(BuildCTab(*G.Structure, Atoms, Bond, {{0, 0, 0}, {x2, y2, 0}}));
  TCanvas C;
  // The canvas font size sets the label box unit that the bond ends are pulled back by.
  C.Font()->SetSize(FontSize);
  C.SetLogging(true);
  G.DrawMolRaw(Mode, 1.0, 100.0, 100.0, false, &C);
  return C.Log();
}

// The two lines are offset 2 pixels on either side of the axis. On diagonals the offset becomes 1
// pixel in each of x and y.
TEST(DrawConnections, DoubleBondIsTwoLinesBesideTheAxis) {
  EXPECT_EQ(Lines(DrawPair("C C", "1=2", 30, 0)),
            (std::vector<Segment>{{{100, 98}, {130, 98}}, {{100, 102}, {130, 102}}}));
  EXPECT_EQ(Lines(DrawPair("C C", "1=2", 20, 20)),
            (std::vector<Segment>{{{101, 99}, {121, 119}}, {{99, 101}, {119, 121}}}));
  EXPECT_EQ(Lines(DrawPair("C C", "1=2", 20, -20)),
            (std::vector<Segment>{{{101, 101}, {121, 81}}, {{99, 99}, {119, 79}}}));
  EXPECT_EQ(Lines(DrawPair("C C", "1=2", 0, 30)),
            (std::vector<Segment>{{{102, 100}, {102, 130}}, {{98, 100}, {98, 130}}}));
}

TEST(DrawConnections, TripleBondIsTheAxisAndTwoLinesThreePixelsAway) {
  EXPECT_EQ(Lines(DrawPair("C C", "1#2", 30, 0)),
            (std::vector<Segment>{
                {{100, 100}, {130, 100}}, {{100, 97}, {130, 97}}, {{100, 103}, {130, 103}}}));
}

TEST(DrawConnections, AromaticBondIsOneDashedLine) {
  const auto Log = DrawPair("C C", "1:2", 30, 0);
  ASSERT_EQ(Lines(Log), (std::vector<Segment>{{{100, 100}, {130, 100}}}));
  const TCanvasLogEntry E = test::Entries(Log, TCanvasOp::coLine).at(0);
  EXPECT_EQ(E.PenStyle, psDash);
  EXPECT_EQ(E.PenWidth, 1);
  EXPECT_EQ(E.PenColor, 0x00000080);  // bonds in the structure colour
}

// The type is set on the first connection of both atoms, so neither end still holds a bond type it
// knows.
TEST(DrawConnections, UnknownBondTypesDrawNothing) {
  for (std::uint8_t Type : {0, 5, 255}) {
    SCOPED_TRACE(int(Type));
    TChemGraphProbe G(nullptr);
    G.SetSuppressPaint(true);
    ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {30, 0, 0}}));
    G.Structure->SetTypConn(1, 1, Type);
    G.Structure->SetTypConn(2, 1, Type);
    TCanvas C;
    C.SetLogging(true);
    G.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, false, &C);
    EXPECT_TRUE(Lines(C.Log()).empty());
  }
}

// Worked example: "C" is one unit, so the start moves to 106. "OH" is two units, so the end moves
// from 140 to 128. For the double bond the label is "O", so the end stops at 134.
TEST(DrawConnections, EndsArePulledBackOutOfLabels) {
  // Font 10: a label box unit of 6 pixels per character and 6 pixels high.
  EXPECT_EQ(Lines(DrawPair("C O", "1=2", 40, 0, dmAllAtoms)),  // "C" and "O"
            (std::vector<Segment>{{{106, 98}, {134, 98}}, {{106, 102}, {134, 102}}}));
  EXPECT_EQ(Lines(DrawPair("C O", "1-2", 40, 0, dmAllAtoms)),  // "C" and "OH"
            (std::vector<Segment>{{{106, 100}, {128, 100}}}));
  EXPECT_EQ(Lines(DrawPair("N O", "1-2", 0, 40, dmAllAtoms)),  // "NH2" and "OH", vertical
            (std::vector<Segment>{{{100, 106}, {100, 134}}}));
  // The unit follows the canvas font: 14 points give 8 pixels.
  EXPECT_EQ(Lines(DrawPair("C O", "1-2", 40, 0, dmAllAtoms, 14)),
            (std::vector<Segment>{{{108, 100}, {124, 100}}}));
  // In the skeleton only charged atoms are labelled, so only their ends are pulled back.
  EXPECT_EQ(Lines(DrawPair("C O", "1-2", 40, 0)), (std::vector<Segment>{{{100, 100}, {140, 100}}}));
  // The charged oxygen is labelled "O-", two units wide, so its end stops at 140 - 12 = 128.
  EXPECT_EQ(Lines(DrawPair("C O-", "1-2", 40, 0)),  // "O-"
            (std::vector<Segment>{{{100, 100}, {128, 100}}}));
  EXPECT_EQ(Lines(DrawPair("C O", "1-2", 40, 0, dmHeteroOnly)),
            (std::vector<Segment>{{{100, 100}, {128, 100}}}));
}

// Atom n sits at x = 40(n - 1). For bond 9-10, "9" is one digit, giving 320 + 6 = 326, and "10" is
// two digits, giving 360 - 12 = 348. Bond 11-12 gives 412 and 428 the same way.
TEST(DrawConnections, NumbersModePullsBackByTheDigitsOfTheIndex) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  std::vector<std::array<float, 3>> Coords;
  for (int I = 0; I < 12; ++I) Coords.push_back({float(40 * I), 0, 0});
  ASSERT_TRUE(BuildCTab(*G.Structure, test::RepeatAtom("C", 12), "9-10 11-12", Coords));
  TCanvas C;
  C.Font()->SetSize(10);
  C.SetLogging(true);
  G.DrawMolRaw(dmNumbers, 1.0, 0.0, 0.0, false, &C);
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{326, 0}, {348, 0}}, {{412, 0}, {428, 0}}}));
}

// With the once flag set, only neighbours with a higher index are drawn, so 2-1 is skipped.
// Without it, both bonds are drawn starting from atom 2.
TEST(DrawConnections, OnceOnlyDrawsEachBondFromItsLowerAtom) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C C", "2-1 2-3", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
  TCanvas C;
  C.SetLogging(true);
  G.DrawConnections(2, true, dmSkeleton, 1.0, 0.0, 0.0, false, &C);
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{10, 0}, {20, 0}}}));
  C.ClearLog();
  G.DrawConnections(2, false, dmSkeleton, 1.0, 0.0, 0.0, false, &C);
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{10, 0}, {0, 0}}, {{10, 0}, {20, 0}}}));
}

// Each coordinate is clamped on its own: x 2 becomes 4 and x 900 becomes 796, while y 50 is
// already inside.
TEST(DrawConnections, ClippedPassClampsEachEndIntoTheClipRectangle) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{2, 2, 0}, {900, 50, 0}}));
  TCanvas C;
  C.SetLogging(true);
  G.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, true, &C);
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{4, 4}, {796, 50}}}));
  // Crossed boundaries: the lower bounds win. Extreme values do not overflow.
  G.SetClipBoundary(diLeft, 100);
  G.SetClipBoundary(diRight, 50);
  G.SetClipBoundary(diTop, INT32_MIN);
  G.SetClipBoundary(diBottom, INT32_MAX);
  C.ClearLog();
  G.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, true, &C);
  // Both ends land at x 104. The y values 2 and 50 are unchanged because top and bottom span the
  // whole int32 range.
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{104, 2}, {104, 50}}}));
}

// After the atom count drops to 2, bond 1-3 stays in atom 1's list but points past the table, so
// only 1-2 is drawn.
TEST(DrawConnections, BondToAnAtomBeyondTheTableIsNotDrawn) {
  TChemGraphProbe G(nullptr);
  G.SetSuppressPaint(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C C", "1-2 1-3", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  G.Structure->SetNAtoms(2);
  TCanvas C;
  C.SetLogging(true);
  G.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, false, &C);
  EXPECT_EQ(Lines(C.Log()), (std::vector<Segment>{{{0, 0}, {10, 0}}}));
}

}  // namespace
}  // namespace orvchem
