/*
 * Tests the isotope table and the mass helpers that work on a formula record read from
 * conventional text: monoisotopic and average mass, ion m/z, and rings plus double bonds. Expected
 * masses are written out as sums of isotope masses, so a failure shows which term disagrees.
 */
#include "cform/formula_masses.h"

#include <gtest/gtest.h>

#include "cform/conventional_formula.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

// Keeps only the parsed record and drops whatever else reading returns, so a text that does not
// read cleanly still gives a record.
TFormulaRec Formula(const char* Text) {
  return ReadConventionalFormula(Text).Formula;
}

TEST(Isotopes, TableComesFromTheIsotopeData) {
  const TIsotope* C13 = FindIsotope(6, 13);
  ASSERT_NE(C13, nullptr);
  EXPECT_DOUBLE_EQ(C13->Mass, 13.00335484);
  EXPECT_NEAR(C13->Abundance, 0.0107, 1e-12);
  double Sum = 0.0;
  for (const TIsotope& I : IsotopesOf(8)) {
    EXPECT_EQ(I.AtNum, 8);
    Sum += I.Abundance;
  }
  EXPECT_NEAR(Sum, 1.0, 1e-9);
  EXPECT_TRUE(IsotopesOf(0).empty());
  // Atomic numbers 0 and 104 fall outside the table and give empty lists.
  EXPECT_TRUE(IsotopesOf(104).empty());
  EXPECT_EQ(FindIsotope(6, 99), nullptr);
}

TEST(FormulaMasses, MonoisotopicMassHonoursLabels) {
  struct Case {
    const char* Text;
    double Mono;
  };
  for (const Case& C :
       {Case{"H2O", 2 * 1.007825032 + 15.99491462}, Case{"D2O", 2 * 2.014101778 + 15.99491462},
        Case{"[13C]O2", 13.00335484 + 2 * 15.99491462},
        Case{"C9H8O4", 9 * 12.0 + 8 * 1.007825032 + 4 * 15.99491462}})
    EXPECT_NEAR(MonoisotopicMass(Formula(C.Text)), C.Mono, 1e-9) << C.Text;
}

TEST(FormulaMasses, AverageMassUsesStandardWeightsAndLabels) {
  EXPECT_NEAR(AverageMass(Formula("H2O")), 18.01534, 1e-3);
  EXPECT_NEAR(AverageMass(Formula("D2O")) - AverageMass(Formula("H2O")),
              2 * (2.014101778 - 1.00794), 1e-3);
}

TEST(FormulaMasses, IonMzRemovesOrAddsElectrons) {
  EXPECT_DOUBLE_EQ(IonMz(100.0, 0), 100.0);
  EXPECT_DOUBLE_EQ(IonMz(100.0, 1), 100.0 - ElectronMass);
  // A charge of -2 adds two electron masses and divides by 2: about (100 + 0.0011) / 2.
  EXPECT_DOUBLE_EQ(IonMz(100.0, -2), (100.0 + 2 * ElectronMass) / 2);
}

TEST(FormulaMasses, RingsPlusDoubleBonds) {
  struct Case {
    const char* Text;
    double Rdbe;
  };
  // Worked: C5H5N gives 5 - 5/2 + 1/2 + 1 = 4, with Cl counted like H and Si like C. CH3 gives 1 -
  // 1.5 + 1 = 0.5. The charge of C2H5OH+ leaves it at 0.
  for (const Case& C : {Case{"C6H6", 4}, Case{"C2H6O", 0}, Case{"C9H8O4", 6}, Case{"C5H5N", 4},
                        Case{"C6H5Cl", 4}, Case{"C2H5OH+", 0}, Case{"CH3", 0.5}, Case{"SiH4", 0}})
    EXPECT_DOUBLE_EQ(RingsPlusDoubleBonds(Formula(C.Text)), C.Rdbe) << C.Text;
}

}  // namespace
}  // namespace orvchem
