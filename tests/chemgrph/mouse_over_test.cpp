// The mouse-over event and the ring and chain hit tests of the structure display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "chemgrph/chemgraph.h"
#include "cstruct/builder.h"
#include "framework/bitmap.h"
#include "support/limits.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;
using Coords = std::vector<std::array<float, 3>>;

// The component with its drawing pass opened, so that a test can set the transform.
class TMouseProbe : public TChemGraph {
 public:
  using TChemGraph::DrawMolRaw;
  explicit TMouseProbe(TComponent* AOwner) : TChemGraph(AOwner) { SetSuppressPaint(true); }
  void DrawWith(double Scale, double OffX, double OffY) {
    TBitmap Bitmap(300, 200);
    DrawMolRaw(dmSkeleton, Scale, OffX, OffY, false, Bitmap.Canvas());
  }
};

struct MoveReport {
  std::int32_t ClosestAtom;
  double Dist;
  TShiftState Shift;
  double X;
  double Y;
};

// Records every OnMoveOverStruct and OnMouseMove, in the order they fire.
struct EventLog {
  std::vector<std::string> Order;
  std::vector<MoveReport> Moves;

  void Attach(TChemGraph& G) {
    G.OnMouseMove = [this](TObject*, TShiftState, int, int) { Order.push_back("OnMouseMove"); };
    G.SetOnMoveOverStruct([this, &G](TObject* Sender, std::int32_t Atom, double Dist,
                                     TShiftState Shift, double X, double Y) {
      EXPECT_EQ(Sender, &G);
      Order.push_back("OnMoveOverStruct");
      Moves.push_back({Atom, Dist, Shift, X, Y});
    });
  }
};

void MouseMove(TChemGraph& G, int X, int Y, std::int32_t Keys = 0) {
  TWMMouse Message{WM_MOUSEMOVE, Keys, static_cast<std::int16_t>(X), static_cast<std::int16_t>(Y),
                   0};
  G.Dispatch(Message);
}

TEST(MouseOver, MapsThePixelThroughTheLastDrawing) {
  TMouseProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {1, 0, 0}}));
  G.DrawWith(30.0, 135.0, 100.0);
  EventLog Log;
  Log.Attach(G);
  MouseMove(G, 165, 100, MK_SHIFT | MK_LBUTTON);
  // The control's own mouse handling runs first.
  EXPECT_THAT(Log.Order, ElementsAreArray({"OnMouseMove", "OnMoveOverStruct"}));
  ASSERT_EQ(Log.Moves.size(), 1u);
  EXPECT_EQ(Log.Moves[0].X, 1.0);
  EXPECT_EQ(Log.Moves[0].Y, 0.0);
  EXPECT_EQ(Log.Moves[0].ClosestAtom, 2);
  EXPECT_EQ(Log.Moves[0].Dist, 0.0);
  EXPECT_EQ(Log.Moves[0].Shift, (TShiftState{ssShift, ssLeft}));

  // Half way between the atoms, 0.2 below: the tie goes to the lower index.
  G.Perform(WM_MOUSEMOVE, 0, MakeLParam(150, 106));
  ASSERT_EQ(Log.Moves.size(), 2u);
  EXPECT_EQ(Log.Moves[1].ClosestAtom, 1);
  EXPECT_DOUBLE_EQ(Log.Moves[1].Dist, std::sqrt(0.5 * 0.5 + 0.2 * 0.2));
  EXPECT_TRUE(Log.Moves[1].Shift.Empty());
}

TEST(MouseOver, FollowsABoxDrawnOnAnotherCanvas) {
  TMouseProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {10, 0, 0}}));
  TBitmap Other(200, 100);
  // Scale min(100 / 10, 50) = 10, offsets (60 - 10 x 5, 35).
  G.ShowMoleculeInABox(Other.Canvas(), dmSkeleton, 10, 10, 110, 60, 0);
  EventLog Log;
  Log.Attach(G);
  MouseMove(G, 110, 35);
  ASSERT_EQ(Log.Moves.size(), 1u);
  EXPECT_EQ(Log.Moves[0].ClosestAtom, 2);
  EXPECT_EQ(Log.Moves[0].X, 10.0);
  EXPECT_EQ(Log.Moves[0].Y, 0.0);
}

TEST(MouseOver, EmptyTableStillReports) {
  TMouseProbe G(nullptr);
  EventLog Log;
  Log.Attach(G);
  MouseMove(G, 10, 20);
  MouseMove(G, 11, 20);
  ASSERT_EQ(Log.Moves.size(), 2u);
  EXPECT_EQ(Log.Moves[1].ClosestAtom, 0);
  EXPECT_EQ(Log.Moves[1].Dist, uc_MaxDouble);
}

// A control 16 pixels wide leaves no room after the margins: the fit has scale 0, which
// could not be inverted. That repaint keeps the transform of the drawing before it.
TEST(MouseOver, ZeroScaleKeepsThePreviousMapping) {
  TMouseProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C", "1-2", {{0, 0, 0}, {1, 0, 0}}));
  G.DrawWith(30.0, 135.0, 100.0);
  G.SetWidth(16);
  G.SetSuppressPaint(false);  // repaints
  ASSERT_EQ(G.PaintCount(), 1);
  EventLog Log;
  Log.Attach(G);
  MouseMove(G, 165, 100);
  ASSERT_EQ(Log.Moves.size(), 1u);
  EXPECT_EQ(Log.Moves[0].ClosestAtom, 2);
  EXPECT_EQ(Log.Moves[0].X, 1.0);
  EXPECT_EQ(Log.Moves[0].Y, 0.0);
}

TEST(MouseOver, NoHandlerNoEvent) {
  TMouseProbe G(nullptr);
  int MouseMoves = 0;
  G.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++MouseMoves; };
  MouseMove(G, 1, 1);
  EXPECT_EQ(MouseMoves, 1);
}

// Naphthalene with unit bonds, the fusion bond 5-6 upright on the y axis: ring A
// (1 2 3 4 5 6) to the left, ring B (5 7 8 9 10 6) to the right.
const Coords NaphthaleneXY = {
    {-0.866f, 1, 0}, {-1.732f, 0.5f, 0}, {-1.732f, -0.5f, 0}, {-0.866f, -1, 0},  {0, -0.5f, 0},
    {0, 0.5f, 0},    {0.866f, -1, 0},    {1.732f, -0.5f, 0},  {1.732f, 0.5f, 0}, {0.866f, 1, 0}};
const std::vector<int> RingA = {1, 2, 3, 4, 5, 6};
const std::vector<int> RingB = {5, 6, 7, 8, 9, 10};

// Toluene: the ring as ring A above, the methyl group (7) to the left of atom 1.
const Coords TolueneXY = {{-1.732f, 0.5f, 0}, {-0.866f, 1, 0},     {0, 0.5f, 0}, {0, -0.5f, 0},
                          {-0.866f, -1, 0},   {-1.732f, -0.5f, 0}, {-2.6f, 1, 0}};

struct RingCase {
  const char* Name;
  test::Molecule Mol;
  const Coords* XY;
  float X, Y;
  std::vector<int> Expected;  // ring atoms in any order; empty for no ring
};

std::vector<int> RingAtoms(const RingType& Ring) {
  std::vector<int> Atoms;
  for (int I = 1; I <= Ring.RingSize; ++I) Atoms.push_back(Ring.AtList[I]);
  return Atoms;
}

TEST(FindRingNextToCursor, FindsTheRingAtThePoint) {
  const RingCase Cases[] = {
      {"point beside a ring atom", test::Naphthalene, &NaphthaleneXY, -1.9f, 0.5f, RingA},
      {"ring centre", test::Naphthalene, &NaphthaleneXY, 0.866f, 0.0f, RingB},
      {"fusion bond, ring A side", test::Naphthalene, &NaphthaleneXY, -0.2f, 0.0f, RingA},
      {"fusion bond, ring B side", test::Naphthalene, &NaphthaleneXY, 0.2f, 0.1f, RingB},
      {"on a fusion atom, leaning to B", test::Naphthalene, &NaphthaleneXY, 0.05f, 0.5f, RingB},
      {"next to a chain atom", test::Toluene, &TolueneXY, -2.5f, 0.9f, {}},
      {"ring atom of toluene", test::Toluene, &TolueneXY, -1.6f, 0.5f, RingA},
  };
  for (const RingCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMouseProbe G(nullptr);
    ASSERT_TRUE(BuildCTab(*G.Structure, C.Mol, *C.XY));
    RingType Ring;
    Ring.RingSize = 99;
    G.FindRingNextToCursor(C.X, C.Y, Ring);
    EXPECT_THAT(RingAtoms(Ring), UnorderedElementsAreArray(C.Expected));
  }
}

// Between a fused four- and six-membered ring the four-ring's atoms lie closer together,
// so its summed distance wins round the fusion bond, even a little inside the six-ring.
TEST(FindRingNextToCursor, SmallerRingWinsAtTheFusionBond) {
  TMouseProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 5-7 7-8 8-6",
                        {{-0.866f, 1, 0},
                         {-1.732f, 0.5f, 0},
                         {-1.732f, -0.5f, 0},
                         {-0.866f, -1, 0},
                         {0, -0.5f, 0},
                         {0, 0.5f, 0},
                         {1, -0.5f, 0},
                         {1, 0.5f, 0}}));
  RingType Ring;
  G.FindRingNextToCursor(-0.1f, 0.0f, Ring);
  EXPECT_THAT(RingAtoms(Ring), UnorderedElementsAreArray({5, 6, 7, 8}));
}

TEST(FindRingNextToCursor, EmptyTableAndIsolatedAtomGiveNoRing) {
  TMouseProbe G(nullptr);
  RingType Ring;
  Ring.RingSize = 7;
  G.FindRingNextToCursor(0, 0, Ring);
  EXPECT_EQ(Ring.RingSize, 0);
  ASSERT_TRUE(BuildCTab(*G.Structure, "O", ""));
  Ring.RingSize = 7;
  G.FindRingNextToCursor(0, 0, Ring);
  EXPECT_EQ(Ring.RingSize, 0);
}

// The search for the nearest atoms starts at 2.0e9 squared units: a point 44,721 units or
// more from every atom (rescaled coordinates reach 32767) finds no ring, a nearer one does.
TEST(FindRingNextToCursor, PointsBeyondTheSearchStartFindNoRing) {
  TMouseProbe G(nullptr);
  Coords XY;
  for (const auto& P : NaphthaleneXY) XY.push_back({32000 + 100 * P[0], 32000 + 100 * P[1], 0});
  ASSERT_TRUE(BuildCTab(*G.Structure, test::Naphthalene, XY));
  RingType Ring;
  Ring.RingSize = 9;
  G.FindRingNextToCursor(0, 0, Ring);
  EXPECT_EQ(Ring.RingSize, 0);
  G.FindRingNextToCursor(10000, 10000, Ring);
  EXPECT_THAT(RingAtoms(Ring), UnorderedElementsAreArray(RingA));
  for (int I = 1; I <= G.Structure->NAtoms(); ++I) EXPECT_EQ(G.Structure->GetAtFlag(I), 0);
}

struct ChainCase {
  const char* Name;
  std::string Atoms;
  std::string Bonds;
  Coords XY;
  float X, Y;
  std::vector<int> Expected;
};

// Atoms i = 1..N of a ring round the origin, x = cos, y = sin of i steps.
Coords RingXY(int N, int Extra = 0) {
  Coords XY;
  for (int I = 0; I < N; ++I) {
    const double A = 2 * 3.14159265358979 * I / N;
    XY.push_back({static_cast<float>(10 * std::cos(A)), static_cast<float>(10 * std::sin(A)), 0});
  }
  for (int I = 0; I < Extra; ++I) XY.push_back({20.0f + I, 0, 0});
  return XY;
}

std::string RingBonds(int N) {
  std::string Bonds;
  for (int I = 1; I <= N; ++I) Bonds += std::to_string(I) + "-" + std::to_string(I % N + 1) + " ";
  return Bonds;
}

std::vector<int> ChainOf(const AtListType& Chain, int Count) {
  return std::vector<int>(&Chain.AtList[1], &Chain.AtList[1] + Count);
}

TEST(FindChainNexttoCursor, WalksFromEndToEnd) {
  const ChainCase Cases[] = {
      {"chain left to right",
       "C C C C C",
       "1-2 2-3 3-4 4-5",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       2.1f,
       0.1f,
       {1, 2, 3, 4, 5}},
      {"chain right to left",
       "C C C C C",
       "1-2 2-3 3-4 4-5",
       {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}},
       2.1f,
       0.1f,
       {5, 4, 3, 2, 1}},
      {"propyl on a ring, from the branch atom",
       "C C C C C C C C C",
       "1-2 2-3 3-4 4-5 5-6 6-1 1-7 7-8 8-9",
       {{0, 0, 0},
        {-1, 1, 0},
        {-2, 1, 0},
        {-3, 0, 0},
        {-2, -1, 0},
        {-1, -1, 0},
        {1, 0, 0},
        {2, 0, 0},
        {3, 0, 0}},
       2.0f,
       0.1f,
       {1, 7, 8, 9}},
      {"branch atom is never the start",
       "C C C C",
       "1-2 1-3 1-4",
       {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       0.0f,
       0.0f,
       {2, 1}},
      {"isolated atom",
       "C C C O",
       "1-2 2-3",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}},
       9.0f,
       0.0f,
       {4}},
      // Atom 4 lists 5 first: the first walk goes 5, 6, 1 and the second 3, 2, 1.
      {"ring with one substituent",
       "C C C C C C C",
       "1-2 2-3 3-4 4-5 5-6 6-1 1-7",
       {{-1.732f, 0.5f, 0},
        {-0.866f, 1, 0},
        {0, 0.5f, 0},
        {0, -0.5f, 0},
        {-0.866f, -1, 0},
        {-1.732f, -0.5f, 0},
        {-2.6f, 1, 0}},
       0.1f,
       -0.5f,
       {1, 6, 5, 4, 3, 2, 1}},
      // Every atom has two bonds: once round, with the start atom and its second neighbour
      // as the ends, the one with the smaller x first.
      {"unsubstituted ring",
       test::Cyclohexane.Atoms,
       test::Cyclohexane.Bonds,
       RingXY(6),
       10.0f,
       0.0f,
       {6, 5, 4, 3, 2, 1}},
      {"unsubstituted ring, started at atom 2",
       test::Cyclohexane.Atoms,
       test::Cyclohexane.Bonds,
       RingXY(6),
       5.0f,
       8.6f,
       {2, 3, 4, 5, 6, 1}},
  };
  for (const ChainCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMouseProbe G(nullptr);
    ASSERT_TRUE(BuildCTab(*G.Structure, C.Atoms, C.Bonds, C.XY));
    AtListType Chain;
    const int Count = G.FindChainNexttoCursor(C.X, C.Y, Chain);
    EXPECT_EQ(Chain.NrAtoms, Count);
    EXPECT_THAT(ChainOf(Chain, Count), ElementsAreArray(C.Expected));
  }
}

TEST(FindChainNexttoCursor, EmptyTableGivesAtomZero) {
  TMouseProbe G(nullptr);
  AtListType Chain;
  EXPECT_EQ(G.FindChainNexttoCursor(0, 0, Chain), 1);
  EXPECT_EQ(Chain.AtList[1], 0);
}

// Rings as large as the table allows: a ring of 63 two-bonded atoms has no chain end,
// and a ring of 62 with one substituent is walked round in both directions.
TEST(FindChainNexttoCursor, LargestRingsStayInTheList) {
  {
    TMouseProbe G(nullptr);
    ASSERT_TRUE(BuildCTab(*G.Structure, test::RepeatAtom("C", 63), RingBonds(63), RingXY(63)));
    AtListType Chain;
    ASSERT_EQ(G.FindChainNexttoCursor(-10, 0, Chain), 63);
    const std::vector<int> Atoms = ChainOf(Chain, 63);
    EXPECT_EQ(std::set<int>(Atoms.begin(), Atoms.end()).size(), 63u);
    for (int I = 1; I < 63; ++I) EXPECT_NE(G.Structure->CheckConnect(Atoms[I - 1], Atoms[I]), 0);
  }
  {
    TMouseProbe G(nullptr);
    ASSERT_TRUE(
        BuildCTab(*G.Structure, test::RepeatAtom("C", 63), RingBonds(62) + "1-63", RingXY(62, 1)));
    AtListType Chain;
    ASSERT_EQ(G.FindChainNexttoCursor(-10, 0, Chain), 63);
    EXPECT_EQ(Chain.AtList[1], 1);
    EXPECT_EQ(Chain.AtList[63], 1);
  }
}

// Bonds listed on one side only can close a loop of two-bonded atoms that never leads
// back to the start atom; the walk stops when the list is full.
TEST(FindChainNexttoCursor, OneSidedBondsCannotRunOffTheList) {
  TMouseProbe G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C C C C", "",
                        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
  const std::array<std::array<int, 2>, 5> Partners = {{{2, 5}, {3, 4}, {4, 2}, {2, 3}, {1, 0}}};
  for (int A = 1; A <= 5; ++A) {
    for (int C = 1; C <= 2; ++C) {
      G.Structure->SetConnTo(A, C, static_cast<std::uint8_t>(Partners[A - 1][C - 1]));
      G.Structure->SetTypConn(A, C, Partners[A - 1][C - 1] ? 1 : 0);
    }
  }
  AtListType Chain;
  EXPECT_EQ(G.FindChainNexttoCursor(0, 0, Chain), MaxAtoms);
}

}  // namespace
}  // namespace orvchem
