#pragma once
// A formula finder for accurate mass, beside the component's finder (whose order and results
// stay as they are): every formula within a tolerance of a neutral mass or an ion's m/z,
// between lower and upper element counts, found by decomposing the mass over the alphabet of
// element masses, then filtered by the rules mass spectrometrists use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cform/formularec.h"

namespace orvchem {

// How the measured m/z relates to the neutral molecule M.
enum class TIonMode : std::uint8_t {
  Neutral,       // the mass of M itself
  ProtonAdduct,  // [M+H]+
  SodiumAdduct,  // [M+Na]+
  Deprotonated,  // [M-H]-
  RadicalCation  // [M]+ (one electron removed)
};

// "[M+H]+" and the others as written in spectra; nullopt for anything else. "M" is neutral.
std::optional<TIonMode> IonModeFromText(const std::string& Text);
std::string IonModeText(TIonMode Mode);
// m/z of the ion of a neutral mass, and back (electron masses included).
double IonMzOf(double NeutralMass, TIonMode Mode);
double NeutralMassOf(double Mz, TIonMode Mode);

struct TAccurateFilters {
  std::optional<double> RdbeMin;  // ring-plus-double-bond range of M
  std::optional<double> RdbeMax;
  bool EvenElectron = false;  // M has a whole, non-negative RDBE (no radicals)
  bool NitrogenRule = false;  // odd nominal mass of M exactly when N is odd
  bool GoldenRules = false;   // valence (LEWIS, SENIOR), H/C and heteroatom/C ratios,
                              // and the heteroatom combinations seen in known compounds
};

struct TFormulaCandidate {
  TFormulaRec Formula;  // one entry per bound position, in the bounds' order, counts may be 0
  double Mass;          // monoisotopic mass of M
  double Mz;            // of the ion (the mass of M when neutral)
  double Error;         // Mz minus the measured value, in u
  double Ppm;           // Error relative to the measured value, in parts per million
  double Rdbe;
};

// The most candidates the tools ask for (Find's Limit): a tolerance that lets more through
// is too wide for the bounds to be of use, and would hold memory without end.
inline constexpr std::size_t kMaxAccurateCandidates = 100000;

// Bounds given as two records with the same positions, as the component's finder takes them:
// High names the elements (atomic number, mass) with their highest counts, Low.AtCnt the
// lowest. Built once, the decomposer answers any number of masses.
class TMassDecomposer {
 public:
  TMassDecomposer(const TFormulaRec& Low, const TFormulaRec& High);

  // Every formula whose ion m/z lies within Tolerance (u) of Mz, passing Filters, sorted by
  // absolute error (ties in the order found). Progress, when given, hears the share done.
  // A Limit above 0 bounds the work: the search stops at the Limit + 1st candidate, and a
  // result longer than Limit is a cut-short part of the answer (a tolerance too wide for
  // the bounds), not the best candidates.
  std::vector<TFormulaCandidate> Find(double Mz, double Tolerance, TIonMode Mode,
                                      const TAccurateFilters& Filters,
                                      const std::function<void(double)>& Progress = {},
                                      std::size_t Limit = 0) const;

 private:
  struct Element {
    int Position;  // 1-based position in the bounds
    std::int32_t AtNum;
    std::int32_t MassNumber;
    double Mass;
    std::int32_t Low;
    std::int32_t High;
  };
  // Combinations of a few elements with their masses, sorted by mass; without elements,
  // one empty combination.
  struct Entry {
    double Mass;
    std::uint32_t Code;  // counts in mixed radix over the elements
  };
  struct Table {
    std::vector<Element> Elements;
    std::vector<Entry> Entries;
    double Min = 0.0, Max = 0.0;
    void Build();
    void Decode(std::uint32_t Code, std::int32_t* Counts) const;
  };

  template <typename TEmit>
  bool Descend(std::size_t Index, double Lo, double Hi, std::int32_t* Counts, TEmit& Emit,
               const std::function<void(double)>& Progress) const;
  template <typename TEmit>
  bool Merge(double Lo, double Hi, std::int32_t* Counts, TEmit& Emit) const;

  TFormulaRec Bounds;                    // the elements in the bounds' order
  std::vector<double> EntryMass;         // exact mass of each bound position, from 1
  std::vector<Element> Heavy;            // enumerated, heaviest first
  Table Middle, Tail;                    // the lightest elements, looked up
  std::vector<double> RestMin, RestMax;  // over Heavy[i..] and both tables
};

// Whether a neutral formula passes the filters (the ones that are off always pass).
bool PassesFilters(const TFormulaRec& F, const TAccurateFilters& Filters);

}  // namespace orvchem
