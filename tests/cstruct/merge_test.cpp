// Comparing, copying, fusing and linking tables; symmetric bonds; chains and chain ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"

namespace orvchem {
namespace {

using ::testing::ElementsAre;
using P = std::pair<int, int>;

// Lists (partner, type) pairs in slot order, from slot 1 up to GetNBonds.
std::vector<P> Conns(const TCTab& Tab, int AtIx) {
  std::vector<P> Out;
  for (int K = 1; K <= Tab.GetNBonds(AtIx); ++K)
    Out.emplace_back(Tab.GetConnTo(AtIx, K), Tab.GetTypConn(AtIx, K));
  return Out;
}

// Every entry names an atom of the table and is matched by one on the partner.
void ExpectSoundBonds(const TCTab& Tab) {
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Tab.GetConnTo(I, K);
      if (B == 0) continue;
      EXPECT_LE(B, Tab.NAtoms()) << I;
      // CheckConnect from the partner's side must return the same bond type, so every entry is
      // answered by a mirror entry.
      EXPECT_EQ(Tab.CheckConnect(B, I), Tab.GetTypConn(I, K)) << I << "-" << B;
    }
  }
}

// CompareWith returns a bit mask with one bit per kind of difference, and 0 when the tables agree.
// The bits are 1 atom count, 2 name, 4 units, 8 CAS number, 16 to 256 the atom fields, 512 to 2048
// x, y and z, 4096 bond partners and 8192 bond types.
TEST(CompareWith, ReportsEachKindOfDifference) {
  TCTab A(nullptr);
  ASSERT_TRUE(test::BuildCTab(A, test::Ethanol, {{1, 2, 3}}));
  A.SetStrucName("Ethanol");
  TCTab B(nullptr);
  B.CopyFrom(&A);
  // The lambda is called at once; it edits a copy of atom entry 1 and stores it back.
  B.SetAtomEntries(1, [&] {
    CTElem AE = B.GetAtomEntries(1);
    AE.AtDispAtb = 42;  // not compared
    return AE;
  }());
  B.SetStrucName("ETHANOL");
  EXPECT_EQ(A.CompareWith(&A), 0);
  // B differs only in the display attribute and in the letter case of the name, and still compares
  // equal.
  EXPECT_EQ(A.CompareWith(&B), 0);

  struct Case {
    const char* Name;
    std::function<void(TCTab&)> Change;
    std::uint16_t Bits;
  };
  // Changing the type of the existing 2-3 bond sets only 8192; a new 1-3 bond sets both bond bits.
  const Case Cases[] = {
      {"name", [](TCTab& T) { T.SetStrucName("Ethanal"); }, 2},
      {"units", [](TCTab& T) { T.SetCoordUnits(cuAngstrom); }, 4},
      {"CAS", [](TCTab& T) { T.SetBinCASNr(64175); }, 8},
      {"AtNum", [](TCTab& T) { T.SetAtNum(3, 16); }, 16},
      {"AtWeight", [](TCTab& T) { T.SetAtWeight(3, 18); }, 32},
      {"AtFlag", [](TCTab& T) { T.SetAtFlag(3, 1); }, 64},
      {"Attrib", [](TCTab& T) { T.SetAttrib(3, 1); }, 128},
      {"Charge", [](TCTab& T) { T.SetCharge(3, 1); }, 256},
      {"x", [](TCTab& T) { T.SetCoords(1, 1, 1.5f); }, 512},
      {"y", [](TCTab& T) { T.SetCoords(1, 2, 0); }, 1024},
      {"z", [](TCTab& T) { T.SetCoords(1, 3, 0); }, 2048},
      {"bond type", [](TCTab& T) { T.MakeConnection(2, 3, 2); }, 8192},
      {"bond", [](TCTab& T) { T.MakeConnection(1, 3, 1); }, 4096 | 8192},
      {"one atom more",
       [](TCTab& T) {
         // The appended atom differs from A's empty slot in atom count and element, giving 1|16;
         // its zero weight matches that slot.
         CTElem AE{};
         AE.AtNum = 6;
         T.AddAtom(AE);
       },
       1 | 16},
  };
  for (const Case& C : Cases) {
    TCTab Changed(nullptr);
    Changed.CopyFrom(&A);
    C.Change(Changed);
    EXPECT_EQ(A.CompareWith(&Changed), C.Bits) << C.Name;
  }
}

TEST(CopyFrom, CopiesAllButDisplayWordsAndHandlerAndFires) {
  TCTab Source(nullptr);
  ASSERT_TRUE(test::BuildCTab(Source, test::Ethanol, {{1, 2, 3}}));
  Source.SetStrucName("ethanol");
  Source.SetBinCASNr(64175);
  Source.SetCoordUnits(cuAngstrom);
  TCTab Target(nullptr);
  ASSERT_TRUE(test::BuildCTab(Target, test::Cubane));
  CTElem Slot = Target.GetAtomEntries(1);
  Slot.AtDispAtb = 99;
  Target.SetAtomEntries(1, Slot);
  int Fired = 0;
  // CopyFrom must fire exactly one notification.
  Target.SetOnChange([&](TObject*) { ++Fired; });
  Target.CopyFrom(&Source);
  EXPECT_EQ(Fired, 1);
  EXPECT_EQ(Target.CompareWith(&Source), 0);
  EXPECT_EQ(Target.StrucName(), "ethanol");
  EXPECT_EQ(Target.GetAtomEntries(1).AtDispAtb, 99);
  Target.SetNAtoms(8);  // the slots above were copied too
  // Raising the count shows that slot 5, left over from the cubane, was emptied: the source's
  // empty slots above its three atoms were copied as well.
  EXPECT_EQ(Target.GetAtNum(5), 0);
  EXPECT_EQ(Target.GetNBonds(5), 0);
}

TEST(JoinFragment, FusesLabelledAtomAndAppendsTheRest) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C C C", "1-2 2-3 3-4 4-5 5-6", {{0, 0, 0}}));
  // Labels are AtFlag values. Fragment atom 2 carries label 1, as table atom 5 does, so the two
  // fuse. Label 0 atoms do not fuse: the O is appended.
  Tab.SetAtFlag(5, 1);
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "O Cl", "1=2", {{7, 7, 7}, {8, 8, 8}}));
  Fragment.SetAtFlag(2, 1);
  TCTab Before(nullptr);
  Before.CopyFrom(&Fragment);
  int Fired = 0;
  Tab.SetOnChange([&](TObject*) { ++Fired; });
  Tab.JoinFragment(&Fragment);
  // JoinFragment fires no change notification and leaves the fragment as it was.
  EXPECT_EQ(Fired, 0);
  EXPECT_EQ(Fragment.CompareWith(&Before), 0);
  ASSERT_EQ(Tab.NAtoms(), 7);
  EXPECT_EQ(Tab.GetAtNum(5), 17);  // X fused onto atom 5: takes its element
  EXPECT_EQ(Tab.GetAtFlag(5), 1);  // but keeps its own label and coordinates
  EXPECT_EQ(Tab.GetCoords(5, 1), 0.0f);
  EXPECT_EQ(Tab.GetAtNum(7), 8);
  EXPECT_EQ(Tab.GetCoords(7, 1), 7.0f);
  // Atom 5 keeps its two chain bonds in place and gains the fragment's double bond at the end of
  // its list, renumbered to the appended O at 7.
  EXPECT_THAT(Conns(Tab, 5), ElementsAre(P{6, 1}, P{4, 1}, P{7, 2}));
  EXPECT_THAT(Conns(Tab, 7), ElementsAre(P{5, 2}));
  ExpectSoundBonds(Tab);
}

TEST(JoinFragment, AtomWithALabelTheTableLacksIsAppended) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", "1-2"));
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "O N", "1-2"));
  // Label 9 is on no table atom, so both fragment atoms are appended, as 3 and 4, with their bond.
  Fragment.SetAtFlag(2, 9);
  Tab.JoinFragment(&Fragment);
  ASSERT_EQ(Tab.NAtoms(), 4);
  EXPECT_EQ(Tab.GetAtNum(4), 7);
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{4, 1}));
  ExpectSoundBonds(Tab);
}

TEST(JoinFragment, AtomsThatNoLongerFitAreDroppedWithTheirBonds) {
  TCTab Tab(nullptr);
  // 61 atoms leave room for two more: Cl fuses onto atom 1, N and O become 62 and 63, and S and P
  // are dropped along with every bond naming them.
  ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", 61), ""));
  Tab.SetAtFlag(1, 1);
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "Cl N O S P", "1-2 1-3 1-4 1-5 2-3 3-4 4-5"));
  Fragment.SetAtFlag(1, 1);
  Tab.JoinFragment(&Fragment);
  ASSERT_EQ(Tab.NAtoms(), 63);
  EXPECT_EQ(Tab.GetAtNum(1), 17);
  EXPECT_THAT(Conns(Tab, 1), ElementsAre(P{62, 1}, P{63, 1}));
  ExpectSoundBonds(Tab);
}

TEST(JoinFragment, ItselfAndNothing) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  Tab.SetAtFlag(1, 1);
  Tab.JoinFragment(&Tab);  // atom 1 fuses with itself, the others are appended
  EXPECT_EQ(Tab.NAtoms(), 5);
  ExpectSoundBonds(Tab);
  // A null fragment changes nothing.
  Tab.JoinFragment(nullptr);
  EXPECT_EQ(Tab.NAtoms(), 5);
}

TEST(LinkFragment, AppendsAndBondsEqualLabels) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  // Equal nonzero labels get a single bond: table atom 3 and appended atom 4, the O, both carry 2.
  // Unlabelled atoms stay unlinked.
  Tab.SetAtFlag(3, 2);
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "O C", "1-2"));
  Fragment.SetAtFlag(1, 2);
  CTElem Painted = Fragment.GetAtomEntries(2);
  Painted.AtDispAtb = 5;
  Fragment.SetAtomEntries(2, Painted);
  Tab.LinkFragment(&Fragment);
  ASSERT_EQ(Tab.NAtoms(), 5);
  EXPECT_EQ(Tab.GetAtomEntries(5).AtDispAtb, 5);  // copied whole
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{2, 1}, P{4, 1}));
  // Atom 4's own bond, renumbered from 2 to 5, stays first; the new link is appended after it.
  EXPECT_THAT(Conns(Tab, 4), ElementsAre(P{5, 1}, P{3, 1}));
  ExpectSoundBonds(Tab);
}

TEST(LinkFragment, TooManyAtomsChangesNothing) {
  TCTab Tab(nullptr);
  // 40 plus 30 atoms exceed what the table holds, so the whole link is refused.
  ASSERT_TRUE(test::BuildCTab(Tab, test::RepeatAtom("C", 40), ""));
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, test::RepeatAtom("O", 30), ""));
  TCTab Before(nullptr);
  Before.CopyFrom(&Tab);
  Tab.LinkFragment(&Fragment);
  EXPECT_EQ(Tab.CompareWith(&Before), 0);
}

TEST(LinkFragment, EntriesNamingNoFragmentAtomAreDropped) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "O C", "1-2"));
  // The O's only entry now names atom 60, so after linking it has no entries, while atom 5 keeps
  // its bond to 4.
  Fragment.SetConnTo(1, 1, 60);  // names no atom of the fragment
  Fragment.SetTypConn(1, 1, 1);
  Tab.LinkFragment(&Fragment);
  EXPECT_TRUE(Conns(Tab, 4).empty());
  EXPECT_THAT(Conns(Tab, 5), ElementsAre(P{4, 1}));
}

TEST(LinkFragment, CopiesConnectionListsWithTheirHoles) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  TCTab Fragment(nullptr);
  ASSERT_TRUE(test::BuildCTab(Fragment, "O C N", "1-2 1-3"));
  // Slot 1 becomes a hole; the entry to atom 3 stays in slot 2 and is renumbered to 6, after the
  // three propane atoms.
  Fragment.SetConnTo(1, 1, 0);  // a hole before the bond to atom 3
  Fragment.SetTypConn(1, 1, 0);
  Tab.LinkFragment(&Fragment);
  EXPECT_EQ(Tab.GetConnTo(4, 1), 0);
  EXPECT_EQ(Tab.GetTypConn(4, 1), 0);
  EXPECT_EQ(Tab.GetConnTo(4, 2), 6);
  EXPECT_EQ(Tab.GetTypConn(4, 2), 1);
}

TEST(MakeSymmetricConnections, CompletesOneSidedBondsLowerIndexWins) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", ""));
  // Three one-sided or clashing entries: 1 to 2 with type 2, 3 to 2 with type 1, and 2 to 3 with
  // type 3.
  Tab.EnterConn(1, 2, 2);
  Tab.EnterConn(3, 2, 1);
  Tab.EnterConn(2, 3, 3);
  Tab.MakeSymmetricConnections();
  // Atom 2 gains the missing entry for atom 1 at its end. The clash over bond 2-3 is settled by
  // atom 2's type 3, which overwrites atom 3's type 1.
  EXPECT_THAT(Conns(Tab, 2), ElementsAre(P{3, 3}, P{1, 2}));
  EXPECT_THAT(Conns(Tab, 3), ElementsAre(P{2, 3}));
}

TEST(MakeSymmetricConnections, WritesNoEntryIntoAFreeSlot) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", ""));
  Tab.EnterConn(1, 2, 1);
  Tab.EnterConn(1, 30, 1);  // a bond to an atom the table does not hold
  Tab.MakeSymmetricConnections();
  // Raising the count to 30 shows that no mirror entry was written into the free slot of atom 30.
  Tab.SetNAtoms(30);
  EXPECT_EQ(Tab.GetNBonds(30), 0);
}

TEST(StripfromChains, KeepsRingSystems) {
  struct Case {
    const char* Name;
    test::Molecule Mol;
    int Left;
  };
  // StripfromChains returns the number of atoms left. In the two-ring case pendant atom 9 goes and
  // the ring atoms stay; a single lone atom is stripped, while two lone atoms remain.
  const Case Cases[] = {
      {"toluene", test::Toluene, 6},
      {"propane", test::Propane, 0},
      {"rings joined by two atoms",
       {"C C C C C C C C C", "1-2 2-3 3-1 4-5 5-6 6-4 3-7 7-8 8-4 7-9"},
       8},
      {"lone atom", {"C", ""}, 0},
      {"two lone atoms", {"C C", ""}, 2},
  };
  for (const Case& C : Cases) {
    TCTab Tab(nullptr);
    ASSERT_TRUE(test::BuildCTab(Tab, C.Mol));
    EXPECT_EQ(Tab.StripfromChains(), C.Left) << C.Name;
    EXPECT_EQ(Tab.NAtoms(), C.Left) << C.Name;
    ExpectSoundBonds(Tab);
  }
}

// Only the count drops the lone atom left at the end; its slot keeps what it held.
TEST(StripfromChains, DroppedLoneAtomLeavesItsSlotAsItIs) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "N C", "1-2"));
  Tab.EnterConn(1, 50, 1);  // entries naming no atom keep it from being an end atom
  Tab.EnterConn(1, 51, 1);
  EXPECT_EQ(Tab.StripfromChains(), 0);
  EXPECT_EQ(Tab.NAtoms(), 0);
  Tab.SetNAtoms(1);
  EXPECT_EQ(Tab.GetAtNum(1), 7);
  EXPECT_EQ(Tab.GetConnTo(1, 1), 50);
  EXPECT_EQ(Tab.GetConnTo(1, 2), 51);
}

TEST(FindNextEndAtom, FirstAtomWithOneBondFromTheIndex) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Cyclohexane));
  // FindNextEndAtom returns the first atom from the index on that has exactly one bond, or 0 when
  // there is none. An index below 1 starts at atom 1, and one past the count gives 0. Atom 2 has
  // three bonds, so starting from 2 gives 3.
  EXPECT_EQ(Tab.FindNextEndAtom(1), 0);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C", "1-2 2-3 2-4"));
  EXPECT_EQ(Tab.FindNextEndAtom(1), 1);
  EXPECT_EQ(Tab.FindNextEndAtom(2), 3);
  EXPECT_EQ(Tab.FindNextEndAtom(-5), 1);
  EXPECT_EQ(Tab.FindNextEndAtom(5), 0);
}

TEST(SumForContained, NecessaryElementCounts) {
  TCTab Ethanol(nullptr), Methanol(nullptr), Ethane(nullptr), Peroxide(nullptr);
  ASSERT_TRUE(test::BuildCTab(Ethanol, test::Ethanol));
  ASSERT_TRUE(test::BuildCTab(Methanol, "C O", "1-2"));
  ASSERT_TRUE(test::BuildCTab(Ethane, "C C", "1-2"));
  ASSERT_TRUE(test::BuildCTab(Peroxide, "O O", "1-2"));
  // SumForContained holds when each element count of the argument fits within the table's.
  // Ethanol's C2 O covers methanol's C O, but not the reverse; a null argument gives false.
  EXPECT_TRUE(Ethanol.SumForContained(&Methanol));
  EXPECT_FALSE(Methanol.SumForContained(&Ethanol));
  EXPECT_FALSE(Ethane.SumForContained(&Peroxide));
  EXPECT_FALSE(Ethane.SumForContained(nullptr));
}

TEST(ContainsUnconnectedAtom, AnyAtomWithoutBonds) {
  TCTab Tab(nullptr);
  EXPECT_FALSE(Tab.ContainsUnconnectedAtom());
  ASSERT_TRUE(test::BuildCTab(Tab, "C", ""));
  EXPECT_TRUE(Tab.ContainsUnconnectedAtom());
  ASSERT_TRUE(test::BuildCTab(Tab, test::Propane));
  EXPECT_FALSE(Tab.ContainsUnconnectedAtom());
}

}  // namespace
}  // namespace orvchem
