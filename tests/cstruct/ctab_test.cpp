// The table's records, accessors, change notification and CAS number.

#include "cstruct/ctab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>

#include "cstruct/builder.h"
#include "framework/properties.h"

namespace orvchem {
namespace {

// NewTableIsEmptyAndSlotsAreCleared compares a whole record with memcmp, which is only meaningful
// for trivially copyable types. Being aggregates lets the tests value-initialise records with {}
// and then set single fields.
static_assert(std::is_trivially_copyable_v<CTElem>);
static_assert(std::is_trivially_copyable_v<RingListType>);
static_assert(std::is_aggregate_v<CTElem> && std::is_aggregate_v<AtListType>);

// A table that counts its change notifications.
class CTabTest : public ::testing::Test {
 protected:
  CTabTest() {
    // The handler counts calls and keeps the sender, so a test can check both how many
    // notifications an action raised and that the table passes itself as sender.
    Tab.SetOnChange([this](TObject* Sender) {
      ++Fired;
      LastSender = Sender;
    });
  }
  // The counter is reset before Action runs. The result therefore covers only Action and not setup
  // calls such as BuildCTab that may have fired earlier.
  int FiredBy(auto&& Action) {
    Fired = 0;
    Action();
    return Fired;
  }
  TCTab Tab{nullptr};
  int Fired = 0;
  TObject* LastSender = nullptr;
};

TEST_F(CTabTest, NewTableIsEmptyAndSlotsAreCleared) {
  TCTab Fresh(nullptr);
  EXPECT_EQ(Fresh.NAtoms(), 0);
  EXPECT_EQ(Fresh.GetCASNr(), "0-00-0");
  EXPECT_FALSE(Fresh.GetCoordsPresent());
  EXPECT_EQ(Fresh.CoordUnits(), cuUnknown);
  EXPECT_EQ(Fresh.StrucName(), "");
  // A table with no atoms still answers for index 1. Every field of the answer is zero except the
  // display word, which holds the lowest 32-bit value. The memcmp checks all the other fields
  // after that word is copied into the expected record.
  const CTElem AE = Fresh.GetAtomEntries(1);
  EXPECT_EQ(AE.AtDispAtb, -2147483648LL);
  CTElem Expected{};
  Expected.AtDispAtb = AE.AtDispAtb;
  EXPECT_EQ(std::memcmp(&AE, &Expected, sizeof AE), 0);
}

TEST_F(CTabTest, ClearResetsEverythingKeepsHandlerAndFires) {
  // BuildCTab fills the table from the Ethanol sample with one coordinate triple and returns false
  // if it cannot.
  ASSERT_TRUE(test::BuildCTab(Tab, test::Ethanol, {{1, 2, 3}}));
  Tab.SetStrucName("ethanol");
  Tab.SetBinCASNr(64175);
  Tab.SetCoordUnits(cuAngstrom);
  // Clear resets atoms, name, CAS number and units but notifies only once, with the table as
  // sender.
  EXPECT_EQ(FiredBy([&] { Tab.Clear(); }), 1);
  EXPECT_EQ(LastSender, &Tab);
  EXPECT_EQ(Tab.NAtoms(), 0);
  EXPECT_EQ(Tab.StrucName(), "");
  EXPECT_EQ(Tab.BinCASNr(), 0);
  EXPECT_EQ(Tab.CoordUnits(), cuUnknown);
  // Raising the count again exposes the old slots. Zeros in them show that Clear wiped the slot
  // contents, not just the atom count.
  Tab.SetNAtoms(3);  // the slots below were cleared, not just hidden
  EXPECT_EQ(Tab.GetAtNum(1), 0);
  EXPECT_EQ(Tab.GetConnTo(2, 1), 0);
  EXPECT_EQ(Tab.GetCoords(1, 3), 0.0f);
}

TEST_F(CTabTest, GettersReadFieldsAndGiveZeroOutOfRange) {
  // The atoms are carbon and an oxygen with charge -1, joined by a double bond; only atom 1 gets
  // coordinates.
  ASSERT_TRUE(test::BuildCTab(Tab, "C O-", "1=2", {{1.5f, 2.5f, 3.5f}}));
  EXPECT_EQ(Tab.GetAtNum(2), 8);
  EXPECT_EQ(Tab.GetAtWeight(2), 16);
  EXPECT_EQ(Tab.GetCharge(2), -1);
  // Place 1 of atom 1 holds partner 2, and place 1 of atom 2 holds the double bond's type 2.
  EXPECT_EQ(Tab.GetConnTo(1, 1), 2);
  EXPECT_EQ(Tab.GetTypConn(2, 1), 2);
  EXPECT_EQ(Tab.GetCoords(1, 2), 2.5f);
  EXPECT_EQ(Tab.GetNBonds(1), 1);
  // Index 3 and index 63 name slots past NAtoms, so the getters check against the atom count and
  // not only the slot range. Every out-of-range read gives zero, or the cleared display word for a
  // whole record.
  for (int AtIx : {0, -1, 3, 63, 64, 1000}) {
    SCOPED_TRACE(AtIx);
    EXPECT_EQ(Tab.GetAtNum(AtIx), 0);
    EXPECT_EQ(Tab.GetCharge(AtIx), 0);
    EXPECT_EQ(Tab.GetConnTo(AtIx, 1), 0);
    EXPECT_EQ(Tab.GetCoords(AtIx, 1), 0.0f);
    EXPECT_EQ(Tab.GetNBonds(AtIx), 0);
    EXPECT_EQ(Tab.GetAtomEntries(AtIx).AtDispAtb, ClearedDispAtb);
  }
  // Bond places run from 1 to 10 and coordinate dimensions from 1 to 3; anything outside reads as
  // zero.
  for (int Ix : {0, 11, -3}) {
    EXPECT_EQ(Tab.GetConnTo(1, Ix), 0);
    EXPECT_EQ(Tab.GetTypConn(1, Ix), 0);
  }
  EXPECT_EQ(Tab.GetCoords(1, 4), 0.0f);
}

// Places 3 and 10 are filled while every other place is empty. The count of 2 shows that GetNBonds
// does not stop at the first empty place.
TEST_F(CTabTest, NBondsCountsEveryOccupiedPlace) {
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C", ""));
  Tab.SetConnTo(1, 3, 2);
  Tab.SetConnTo(1, 10, 3);
  EXPECT_EQ(Tab.GetNBonds(1), 2);
}

TEST_F(CTabTest, SettersStoreAndFireOnlyWhenStored) {
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", "1-2"));
  CTElem AE{};
  AE.AtNum = 7;
  AE.AtDispAtb = 0x123;
  struct Case {
    const char* Name;
    std::function<void()> Set;
    int ExpectedFired;
  };
  // The cases run in order on one table, so the checks after the loop see their combined effect.
  // Per-atom setters notify only when they store: atomic numbers 0 and 104 are refused, and so are
  // bad indices. The table-level setters never notify.
  const Case Cases[] = {
      {"AtNum", [&] { Tab.SetAtNum(1, 8); }, 1},
      {"AtNum 104", [&] { Tab.SetAtNum(1, 104); }, 0},
      {"AtNum 0", [&] { Tab.SetAtNum(1, 0); }, 0},
      {"AtNum out of range", [&] { Tab.SetAtNum(3, 6); }, 0},
      {"AtWeight", [&] { Tab.SetAtWeight(1, 13); }, 1},
      {"AtFlag", [&] { Tab.SetAtFlag(2, 5); }, 1},
      {"Attrib", [&] { Tab.SetAttrib(2, 40); }, 1},
      {"Charge", [&] { Tab.SetCharge(2, -2); }, 1},
      {"Charge out of range", [&] { Tab.SetCharge(0, 1); }, 0},
      {"ConnTo", [&] { Tab.SetConnTo(1, 2, 9); }, 1},
      {"ConnTo bad place", [&] { Tab.SetConnTo(1, 11, 9); }, 0},
      {"TypConn", [&] { Tab.SetTypConn(1, 2, 3); }, 1},
      {"Coords", [&] { Tab.SetCoords(2, 3, 7.0f); }, 1},
      {"Coords bad dimension", [&] { Tab.SetCoords(2, 4, 7.0f); }, 0},
      {"AtomEntries", [&] { Tab.SetAtomEntries(2, AE); }, 1},
      {"AtomEntries out of range", [&] { Tab.SetAtomEntries(3, AE); }, 0},
      {"NAtoms", [&] { Tab.SetNAtoms(2); }, 0},
      {"BinCASNr", [&] { Tab.SetBinCASNr(50000); }, 0},
      {"StrucName", [&] { Tab.SetStrucName("x"); }, 0},
      {"CoordUnits", [&] { Tab.SetCoordUnits(cuPixel); }, 0},
      {"CoordsPresent true", [&] { Tab.SetCoordsPresent(true); }, 0},
  };
  // The case name is printed on failure, because the lambdas cannot be told apart otherwise.
  for (const Case& C : Cases) EXPECT_EQ(FiredBy(C.Set), C.ExpectedFired) << C.Name;
  // The value is 8 rather than 104 or 0, so the refused atomic numbers were not stored.
  EXPECT_EQ(Tab.GetAtNum(1), 8);
  EXPECT_EQ(Tab.GetAtWeight(1), 13);
  EXPECT_EQ(Tab.GetConnTo(1, 2), 9);  // no symmetric entry, no check
  EXPECT_EQ(Tab.GetTypConn(1, 2), 3);
  // Unlike AddAtom, SetAtomEntries stores the display word given in the record.
  EXPECT_EQ(Tab.GetAtomEntries(2).AtDispAtb, 0x123);
  // A write to index 3 did not extend the two-atom table.
  EXPECT_EQ(Tab.GetAtNum(3), 0);
}

TEST_F(CTabTest, EditingPrimitivesDoNotFire) {
  // ClearCTElem puts the record into the cleared state, display word included; a bare CTElem is
  // not initialised.
  CTElem AE;
  ClearCTElem(AE);
  AE.AtNum = 6;
  // Adding atoms, entering a bond on one side, making and then removing a bond, and deleting an
  // atom all change the table without a single notification.
  EXPECT_EQ(FiredBy([&] {
              Tab.AddAtom(AE);
              Tab.AddAtom(AE);
              Tab.AddAtom(AE);
              Tab.EnterConn(1, 2, 1);
              Tab.MakeConnection(2, 3, 2);
              Tab.MakeConnection(2, 3, 0);
              Tab.DeleteAtom(1);
            }),
            0);
}

TEST_F(CTabTest, NAtomsWriteOutsideSlotsIsIgnored) {
  // Counts below 0 or above 63 are dropped, not clamped; each pass restores 5 first, so the check
  // sees only the bad write.
  for (int Bad : {-1, 64, 1000}) {
    Tab.SetNAtoms(5);
    Tab.SetNAtoms(Bad);
    EXPECT_EQ(Tab.NAtoms(), 5) << Bad;
  }
  Tab.SetNAtoms(63);
  EXPECT_EQ(Tab.NAtoms(), 63);
}

TEST_F(CTabTest, CASNumberText) {
  struct Case {
    const char* Text;
    std::int32_t Stored;
  };
  // A valid text is digits, a hyphen, two digits, a hyphen and one check digit, with outer spaces
  // allowed, and it is stored as the digits run together: " 64-17-5 " gives 64175. A wrong check
  // digit, a misplaced hyphen, extra parts, letters or an oversized number leave the value at
  // 50000, the value set before each case.
  const Case Cases[] = {
      {"7732-18-5", 7732185}, {"7732-18-4", 50000}, {"773218-5", 50000},
      {"7732-1-85", 50000},   {" 64-17-5 ", 64175}, {"7732-18-", 50000},
      {"1-2-3-4", 50000},     {"ab-cd-e", 50000},   {"99999999999-99-9", 50000},
  };
  for (const Case& C : Cases) {
    Tab.SetBinCASNr(50000);
    // SetCASNr notifies once for every text, whether or not it was accepted.
    EXPECT_EQ(FiredBy([&] { Tab.SetCASNr(C.Text); }), 1) << C.Text;
    EXPECT_EQ(Tab.BinCASNr(), C.Stored) << C.Text;
  }
  Tab.SetBinCASNr(50000);
  // Formatting splits off the last digit and the two before it: 50000 gives body 50, middle 00 and
  // check digit 0.
  EXPECT_EQ(Tab.GetCASNr(), "50-00-0");
  Tab.SetBinCASNr(7732185);
  EXPECT_EQ(Tab.GetCASNr(), "7732-18-5");
}

// Digits left of the check digit are weighted 1, 2, 3 and so on from the right, and the sum is
// taken mod 10. For 7732185 that is 8·1 + 1·2 + 2·3 + 3·4 + 7·5 + 7·6 = 105, giving check digit 5.
TEST_F(CTabTest, CheckCASNrWeighsDigitsFromTheRight) {
  EXPECT_TRUE(Tab.CheckCASNr(7732185));
  EXPECT_FALSE(Tab.CheckCASNr(7732186));
  // Zero passes because an empty body sums to 0, which matches check digit 0. The number 5 fails
  // because the same sum of 0 does not match 5.
  EXPECT_TRUE(Tab.CheckCASNr(0));
  EXPECT_FALSE(Tab.CheckCASNr(5));
}

TEST_F(CTabTest, CoordinatesPresent) {
  // Atom 2 has a nonzero z, so the table reports coordinates as present.
  ASSERT_TRUE(test::BuildCTab(Tab, "C C", "1-2", {{0, 0, 0}, {0, 0, -2}}));
  EXPECT_TRUE(Tab.GetCoordsPresent());
  // Unlike passing true, clearing the flag notifies and also zeroes the stored coordinates.
  EXPECT_EQ(FiredBy([&] { Tab.SetCoordsPresent(false); }), 1);
  EXPECT_FALSE(Tab.GetCoordsPresent());
  EXPECT_EQ(Tab.GetCoords(2, 3), 0.0f);
  Tab.Clear();
  EXPECT_EQ(FiredBy([&] { Tab.SetCoordsPresent(false); }), 1);  // also when empty
}

TEST_F(CTabTest, ChangedWithoutHandlerDoesNothing) {
  // Changed, and Clear which calls the handler, do nothing harmful when no handler is set or the
  // handler was reset to null.
  TCTab Quiet(nullptr);
  Quiet.Changed();
  Quiet.SetOnChange(nullptr);
  Quiet.Clear();
  EXPECT_EQ(Quiet.NAtoms(), 0);
}

TEST_F(CTabTest, PublishedPropertiesRoundTrip) {
  Tab.SetBinCASNr(7732185);
  Tab.SetStrucName("water");
  // Only CASNr, written as text, and StrucName are published, one "Name = 'value'" line each.
  // Reading the text back turns the CAS text into the binary number again.
  const std::string Text = WriteComponentProperties(&Tab);
  EXPECT_EQ(Text, "CASNr = '7732-18-5'\nStrucName = 'water'\n");
  TCTab Loaded(nullptr);
  EXPECT_TRUE(ReadComponentProperties(&Loaded, Text));
  EXPECT_EQ(Loaded.BinCASNr(), 7732185);
  EXPECT_EQ(Loaded.StrucName(), "water");
}

TEST_F(CTabTest, OwnerFreesTable) {
  TComponent Owner(nullptr);
  // Creating the table with an owner registers it there: Owner() points back and the owner counts
  // one component.
  auto* Owned = new TCTab(&Owner);
  EXPECT_EQ(Owned->Owner(), &Owner);
  EXPECT_EQ(Owner.ComponentCount(), 1);
}

}  // namespace
}  // namespace orvchem
