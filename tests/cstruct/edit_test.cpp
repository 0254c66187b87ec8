// Adding and deleting atoms, entering and removing bonds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"

namespace orvchem {
namespace {

using ::testing::ElementsAre;

// Occupied places of an atom as (partner, type) pairs, in place order.
std::vector<std::pair<int, int>> Conns(const TCTab& Tab, int AtIx) {
  // Empty places are skipped rather than ending the scan, so the result lists every occupied place
  // in place order, and ElementsAre then checks both partners and their order.
  std::vector<std::pair<int, int>> Out;
  for (int K = 1; K <= MaxConns; ++K) {
    if (Tab.GetConnTo(AtIx, K) != 0)
      Out.emplace_back(Tab.GetConnTo(AtIx, K), Tab.GetTypConn(AtIx, K));
  }
  return Out;
}

CTElem Carbon() {
  // The record is cleared first so the display word and bond lists start in the cleared state
  // before carbon's number and weight are set.
  CTElem AE;
  ClearCTElem(AE);
  AE.AtNum = 6;
  AE.AtWeight = 12;
  return AE;
}

using P = std::pair<int, int>;

// AddAtom copies element, weight, flag, attribute, charge and coordinates, but resets the display
// word. It enters the record's bonds only on the new atom's side, so atom 2 gets no entry back.
TEST(AddAtom, CopiesTheRecordButNotTheDisplayWordAndEntersOneSide) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  CTElem AE{};
  AE.AtNum = 8;
  AE.AtWeight = 18;
  AE.AtFlag = 3;
  AE.Attrib = 40;
  AE.Charge = -1;
  AE.Coords = {{1, 2, 3}};
  AE.AtDispAtb = 0x55;
  AE.ConnTo[3] = 2;  // a gap in the record's list is closed up
  AE.TypConn[3] = 2;
  ASSERT_TRUE(Tab.AddAtom(AE));
  const CTElem Got = Tab.GetAtomEntries(3);
  EXPECT_EQ(Got.AtNum, 8);
  EXPECT_EQ(Got.AtWeight, 18);
  EXPECT_EQ(Got.AtFlag, 3);
  EXPECT_EQ(Got.Attrib, 40);
  EXPECT_EQ(Got.Charge, -1);
  EXPECT_EQ(Got.Coords[3], 3.0f);
  EXPECT_EQ(Got.AtDispAtb, ClearedDispAtb);
  // The bond given at place 3 now sits at place 1.
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{2, 2}));
  EXPECT_TRUE(Conns(Tab, 2).empty());
}

TEST(AddAtom, SixtyFourthAtomIsRefused) {
  TCTab Tab(nullptr);
  // 63 atoms fill every slot. The 64th AddAtom returns false and leaves the count unchanged.
  for (int I = 1; I <= 63; ++I) ASSERT_TRUE(Tab.AddAtom(Carbon())) << I;
  EXPECT_FALSE(Tab.AddAtom(Carbon()));
  EXPECT_EQ(Tab.NAtoms(), 63);
}

TEST(EnterConn, RetypesAnExistingEntry) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  // Entering a partner that is already listed overwrites its type instead of adding a second
  // entry.
  Tab.EnterConn(1, 2, 1);
  Tab.EnterConn(1, 2, 2);
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 2}));
  // 258 keeps only its low 8 bits, which are 2, so the listed type does not change.
  Tab.EnterConn(1, 2, 258);  // the type keeps its low 8 bits
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 2}));
}

TEST(EnterConn, DropsTheEleventhPartner) {
  TCTab Tab(nullptr);
  for (int I = 1; I <= 12; ++I) Tab.AddAtom(Carbon());
  // Partners 2 to 11 fill the ten places, and partner 12 is dropped without any error.
  for (int I = 2; I <= 12; ++I) Tab.EnterConn(1, I, 1);
  EXPECT_EQ(Tab.GetNBonds(1), 10);
  EXPECT_EQ(Tab.GetConnTo(1, 10), 11);
  Tab.EnterConn(1, 11, 3);  // a listed partner can still be retyped
  EXPECT_EQ(Tab.GetTypConn(1, 10), 3);
}

TEST(EnterConn, IgnoresIndicesThatNameNoSlot) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  TCTab Copy(nullptr);
  // CopyFrom takes a snapshot, and CompareWith returning 0 below proves the bad calls changed
  // nothing.
  Copy.CopyFrom(&Tab);
  for (auto [At, To] :
       std::vector<P>{{0, 1}, {1, 0}, {-1, 2}, {1, -2}, {64, 1}, {1, 64}, {1, 300}, {1000, 1}}) {
    Tab.EnterConn(At, To, 1);
  }
  EXPECT_EQ(Tab.CompareWith(&Copy), 0);
  Tab.EnterConn(1, 5, 1);  // no check against NAtoms: a later atom may be named
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{5, 1}));
}

TEST(MakeConnection, EntersBothSidesOrRemovesAndPacks) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C", "1-2 1-3 1-4"));
  // MakeConnection checks both indices against NAtoms. Removing with type 0 returns false when no
  // bond exists.
  EXPECT_FALSE(Tab.MakeConnection(1, 5, 1));
  EXPECT_FALSE(Tab.MakeConnection(0, 2, 1));
  EXPECT_FALSE(Tab.MakeConnection(2, 3, 0));  // not bonded
  // A nonzero type enters the bond on both sides.
  EXPECT_TRUE(Tab.MakeConnection(2, 3, 2));
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{1, 1}, P{3, 2}));
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{1, 1}, P{2, 2}));
  // Removing the bond packs both lists: partner 4 moves from place 3 to place 2, and place 3 is
  // emptied, type included.
  EXPECT_TRUE(Tab.MakeConnection(1, 3, 0));
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 1}, P{4, 1}));
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{2, 2}));
  EXPECT_EQ(Tab.GetConnTo(1, 3), 0);
  EXPECT_EQ(Tab.GetTypConn(1, 3), 0);
}

TEST(MakeConnection, RemovingFromAFullListEmptiesPlaceTen) {
  TCTab Tab(nullptr);
  for (int I = 1; I <= 11; ++I) Tab.AddAtom(Carbon());
  for (int I = 2; I <= 11; ++I) Tab.MakeConnection(1, I, 1);
  // Partner 5 sits at place 4, so partners 6 to 11 shift down one place: 6 lands at place 4 and
  // place 10 becomes empty.
  EXPECT_TRUE(Tab.MakeConnection(1, 5, 0));
  EXPECT_EQ(Tab.GetNBonds(1), 9);
  EXPECT_EQ(Tab.GetConnTo(1, 4), 6);
  EXPECT_EQ(Tab.GetConnTo(1, 10), 0);
}

TEST(CheckConnect, ReadsOnlyTheFirstAtomsList) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Benzene));
  // CheckConnect gives the type listed on the first atom's side, here 4 for the sample's ring
  // bonds, or 0 if the second atom is not listed.
  EXPECT_EQ(Tab.CheckConnect(1, 2), 4);
  EXPECT_EQ(Tab.CheckConnect(1, 4), 0);
  Tab.EnterConn(3, 5, 2);  // one-sided
  EXPECT_EQ(Tab.CheckConnect(3, 5), 2);
  EXPECT_EQ(Tab.CheckConnect(5, 3), 0);
  EXPECT_EQ(Tab.CheckConnect(0, 1), 0);
}

TEST(MaxNBonds, LowestIndexWinsAndNoBondsLeavesArgument) {
  TCTab Tab(nullptr);
  // Atoms 3, 4, 5 and 6 each have two bonds and atoms 1 and 2 have one. The first atom reaching
  // the largest count is reported, which is 3.
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C C C", "1-2 3-4 3-5 6-4 6-5"));
  int AtIx = -7;
  EXPECT_EQ(Tab.MaxNBonds(AtIx), 2);
  EXPECT_EQ(AtIx, 3);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  AtIx = -7;
  // With no bonds at all the result is 0 and the index argument is left untouched.
  EXPECT_EQ(Tab.MaxNBonds(AtIx), 0);
  EXPECT_EQ(AtIx, -7);
}

TEST(DeleteAtom, MiddleOfAChainJoinsTheEnds) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C N O", "1-2 2=3"));
  // Atoms 1 and 3 are both neighbours of 2, so deleting 2 joins them, and atom 3 then takes index
  // 2.
  Tab.DeleteAtom(2);
  ASSERT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.GetAtNum(2), 8);  // the last atom took the freed index
  // Each end gets the type that the other end had towards the deleted atom.
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 2}));
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{1, 1}));
}

TEST(DeleteAtom, RingAtomLeavesASmallerRing) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Cyclohexane));
  // Ring neighbours 2 and 4 are joined, closing a five-membered ring.
  Tab.DeleteAtom(3);
  ASSERT_EQ(Tab.NAtoms(), 5);
  for (int I = 1; I <= 5; ++I) EXPECT_EQ(Tab.GetNBonds(I), 2) << I;
  // The bridge takes the freed place; former atom 6 now stands at index 3.
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{4, 1}, P{1, 1}));
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{1, 1}, P{5, 1}));
  RingListType Rings;
  // FindSSSR reports one ring, and ring lists are indexed from 1.
  EXPECT_EQ(Tab.FindSSSR(Rings), 1);
  EXPECT_EQ(Rings.RList[1].RingSize, 5);
}

TEST(DeleteAtom, LastAtomMovesWithCoordinatesAndIsRenumbered) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C N O", "1-2 2-3", {{1, 1, 1}, {2, 2, 2}, {3, 4, 5}}));
  Tab.SetAtomEntries(1, [&] {
    CTElem AE = Tab.GetAtomEntries(1);
    AE.AtDispAtb = 0x77;
    return AE;
  }());
  // Atom 3, the last one, moves into slot 1 with its element and coordinates, and every reference
  // to 3 is renumbered to 1.
  Tab.DeleteAtom(1);
  ASSERT_EQ(Tab.NAtoms(), 2);
  const CTElem Moved = Tab.GetAtomEntries(1);
  EXPECT_EQ(Moved.AtNum, 8);
  EXPECT_EQ(Moved.Coords, (OneBased<float, 3>{{3, 4, 5}}));
  EXPECT_EQ(Moved.AtDispAtb, 0x77);  // the display word stays with the slot
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 1}));
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{1, 1}));
  Tab.SetNAtoms(3);  // the freed slot was cleared
  EXPECT_EQ(Tab.GetAtomEntries(3).AtNum, 0);
  EXPECT_TRUE(Conns(Tab, 3).empty());
}

TEST(DeleteAtom, TriangleKeepsOneBondBetweenTheOthers) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", "1-2 2-3 3-1"));
  // Atoms 1 and 2 are already bonded, so the bridge does not add a second entry.
  Tab.DeleteAtom(3);
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 1}));
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{1, 1}));
}

TEST(DeleteAtom, OutOfRangeAndTerminalAtoms) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  // Indices outside 1..NAtoms are ignored.
  for (int Bad : {0, 4, -1, 64}) Tab.DeleteAtom(Bad);
  EXPECT_EQ(Tab.NAtoms(), 3);
  Tab.DeleteAtom(3);  // a terminal atom bridges nothing
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{2, 1}));
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{1, 1}));
}

TEST(DeleteAtom, FullNeighbourDropsBridgesThatDoNotFit) {
  TCTab Tab(nullptr);
  for (int I = 1; I <= 13; ++I) Tab.AddAtom(Carbon());
  // Atom 1 holds ten partners, so deleting 2 frees one place. That place takes the bridge to 12,
  // with type 2, while the bridge to 13 has no room and is dropped.
  for (int I = 2; I <= 11; ++I) Tab.MakeConnection(1, I, 1);  // atom 1 is full
  Tab.MakeConnection(2, 12, 2);
  Tab.MakeConnection(2, 13, 3);
  Tab.DeleteAtom(2);  // atom 13 moves to index 2
  EXPECT_EQ(Tab.GetNBonds(1), 10);
  EXPECT_EQ(Tab.CheckConnect(1, 12), 2);
  EXPECT_EQ(Tab.CheckConnect(1, 2), 0);
}

TEST(DeleteAtom, SurvivesBondsToNoAtomAndToItself) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", "1-2 2-3"));
  // Partner 255 names no atom, and the self-bond at place 4 points atom 2 back to itself.
  Tab.SetConnTo(2, 3, 255);
  Tab.SetTypConn(2, 3, 1);
  Tab.SetConnTo(2, 4, 2);  // a bond of atom 2 to itself
  Tab.SetTypConn(2, 4, 1);
  Tab.DeleteAtom(2);
  ASSERT_EQ(Tab.NAtoms(), 2);
  // Only the bridge between the former atoms 1 and 3 remains, with type 1 on both sides and no
  // self-bonds.
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);
  EXPECT_EQ(Tab.CheckConnect(1, 1), 0);
  EXPECT_EQ(Tab.CheckConnect(2, 2), 0);
}

}  // namespace
}  // namespace orvchem
