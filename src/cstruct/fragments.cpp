// Fragment codes and functional-group counts. Only elements, bond types and connection
// counts are looked at: hydrogens are normally implicit, so a terminal atom stands for a
// group such as OH, NH2 or CH3. The connections of an atom are its first GetNBonds places
// (as many places as are occupied, wherever they are).

#include <array>
#include <span>

#include "cstruct/ctab.h"
#include "support/sorting.h"

namespace orvchem {

namespace {

constexpr std::uint8_t kC = 6, kN = 7, kO = 8, kS = 16, kCl = 17, kBr = 35, kI = 53;
constexpr std::uint8_t kSingle = 1, kDouble = 2, kTriple = 3, kAromatic = 4;

// Element table of the codes; index 0 is the empty text of a zero field, index 15 the
// placeholder atom (atomic number 0).
constexpr std::array<std::uint8_t, 16> kFrgAtNum = {0,  1,  5,  6,  7,  8,  9,  14,
                                                    15, 16, 17, 33, 35, 50, 53, 0};
constexpr std::array<const char*, 16> kFrgSymbol = {"",  "H", "B",  "C",  "N",  "O",  "F", "Si",
                                                    "P", "S", "Cl", "As", "Br", "Sn", "I", "RR"};
constexpr std::array<const char*, 4> kBondChar = {"4", "1", "2", "3"};

constexpr std::array<const char*, FrgTypeCount> kFrgTypeNames = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};

// Index 1..15 in the fragment element table, 0 when the element is not there.
int FragmentIndex(std::uint8_t AtNum) {
  for (int F = 1; F < static_cast<int>(kFrgAtNum.size()); ++F) {
    if (kFrgAtNum[F] == AtNum) return F;
  }
  return 0;
}

// What the counts read of a table, copied once: element, charge and the ten connection
// places of every valid atom. Slot 0 stands for every index that names no atom (0, or past
// NAtoms: the one-sided bond of a damaged table), so it reads as the table's getters do:
// no element, no bonds.
class Snapshot {
 public:
  struct Atom {
    std::uint8_t AtNum = 0;
    std::int8_t Charge = 0;
    std::uint8_t NBonds = 0;  // occupied places, wherever they are
    std::array<std::uint8_t, MaxConns + 1> ConnTo{};
    std::array<std::uint8_t, MaxConns + 1> TypConn{};
  };

  explicit Snapshot(const TCTab& Tab) : N(Tab.NAtoms()) {
    for (int I = 1; I <= N; ++I) {
      const CTElem E = Tab.GetAtomEntries(I);
      Atom& A = Atoms[static_cast<std::size_t>(I)];
      A.AtNum = E.AtNum;
      A.Charge = E.Charge;
      for (int K = 1; K <= MaxConns; ++K) {
        A.ConnTo[static_cast<std::size_t>(K)] = E.ConnTo[K];
        A.TypConn[static_cast<std::size_t>(K)] = E.TypConn[K];
        A.NBonds += E.ConnTo[K] != 0;
      }
    }
  }

  int NAtoms() const { return N; }
  const Atom& operator[](int AtIx) const {
    return Atoms[AtIx >= 1 && AtIx <= N ? static_cast<std::size_t>(AtIx) : 0];
  }

 private:
  int N;
  std::array<Atom, MaxAtoms + 1> Atoms{};
};

// One atom's connections. Its connections are its first NBonds places, as everywhere in
// this file.
class AtomView {
 public:
  AtomView(const Snapshot& Tab, int AtIx) : Tab(Tab), A(Tab[AtIx]), N(A.NBonds) {}

  std::uint8_t AtNum() const { return A.AtNum; }
  std::int8_t Charge() const { return A.Charge; }
  int NConns() const { return N; }
  int Partner(int K) const { return A.ConnTo[static_cast<std::size_t>(K)]; }
  std::uint8_t PartnerAtNum(int K) const { return Tab[Partner(K)].AtNum; }
  std::uint8_t Type(int K) const { return A.TypConn[static_cast<std::size_t>(K)]; }

  // Places 1..Last whose partner has the element and whose bond has the type.
  int CountBonds(std::uint8_t Element, std::uint8_t Typ, int Last) const {
    int Count = 0;
    for (int K = 1; K <= Last; ++K) Count += PartnerAtNum(K) == Element && Type(K) == Typ;
    return Count;
  }
  bool HasDoubleO(int Last) const { return CountBonds(kO, kDouble, Last) > 0; }
  bool HasDoubleO() const { return HasDoubleO(N); }
  bool HasPartner(std::uint8_t Element) const {
    for (int K = 1; K <= N; ++K) {
      if (PartnerAtNum(K) == Element) return true;
    }
    return false;
  }

 private:
  const Snapshot& Tab;
  const Snapshot::Atom& A;
  const int N;
};

bool IsCarbonylCarbon(const Snapshot& Tab, int AtIx) {
  const AtomView A(Tab, AtIx);
  return A.AtNum() == kC && A.HasDoubleO();
}

// Any of the ten places of the atom holds an aromatic bond; with StopAtEmpty the scan ends
// at the first empty place.
bool HasAromaticBond(const Snapshot& Tab, int AtIx, bool StopAtEmpty) {
  const Snapshot::Atom& A = Tab[AtIx];
  for (std::size_t K = 1; K <= MaxConns; ++K) {
    if (StopAtEmpty && A.ConnTo[K] == 0) return false;
    if (A.TypConn[K] == kAromatic) return true;
  }
  return false;
}

// Bonds of one type over all atoms (or over carbon pairs only); each is seen from both ends.
int CountBondType(const Snapshot& Tab, std::uint8_t Typ, bool CarbonOnly) {
  int Total = 0;
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    const AtomView A(Tab, I);
    if (CarbonOnly) {
      if (A.AtNum() == kC) Total += A.CountBonds(kC, Typ, A.NConns());
    } else {
      for (int K = 1; K <= A.NConns(); ++K) Total += A.Type(K) == Typ;
    }
  }
  return Total / 2;
}

// Halogen on an atom that carries an aromatic bond in any of its places.
bool IsAromaticHalogen(const Snapshot& Tab, const AtomView& A, std::uint8_t Halogen) {
  const int Partner = A.Partner(1);
  return A.AtNum() == Halogen && Partner != 0 && HasAromaticBond(Tab, Partner, false);
}

// Carboxyl-type carbon: three connections, C=O, and a singly bonded oxygen whose own
// connection count decides acid (exactly one) or ester (two or more).
bool IsCarboxylCarbon(const Snapshot& Tab, const AtomView& A, bool Ester) {
  if (A.AtNum() != kC || A.NConns() != 3 || !A.HasDoubleO(3)) return false;
  for (int K = 1; K <= 3; ++K) {
    if (A.PartnerAtNum(K) != kO || A.Type(K) != kSingle) continue;
    const int OConns = Tab[A.Partner(K)].NBonds;
    if (Ester ? OConns >= 2 : OConns == 1) return true;
  }
  return false;
}

bool IsNitroNitrogen(const AtomView& A) {
  if (A.AtNum() != kN || A.NConns() != 3) return false;
  const int Double = A.CountBonds(kO, kDouble, 3);
  const int Single = A.CountBonds(kO, kSingle, 3);
  return Double >= 2 || (Double == 1 && Single >= 1 && A.Charge() == 1);
}

// Amino nitrogen with NConns single bonds, none to nitrogen or to a carbonyl carbon.
bool IsAmineNitrogen(const Snapshot& Tab, const AtomView& A, int NConns) {
  if (A.AtNum() != kN || A.NConns() != NConns) return false;
  for (int K = 1; K <= NConns; ++K) {
    if (A.Type(K) != kSingle || A.PartnerAtNum(K) == kN) return false;
    if (IsCarbonylCarbon(Tab, A.Partner(K))) return false;
  }
  return true;
}

bool IsPhenolOxygen(const Snapshot& Tab, const AtomView& A) {
  return A.AtNum() == kO && A.NConns() == 1 && A.Type(1) == kSingle && A.PartnerAtNum(1) == kC &&
         HasAromaticBond(Tab, A.Partner(1), true);
}

bool IsAmideLikeCarbon(const AtomView& A, int Nitrogens) {
  return A.AtNum() == kC && A.NConns() == 3 && A.CountBonds(kO, kDouble, 3) == 1 &&
         A.CountBonds(kN, kSingle, 3) == Nitrogens;
}

bool IsAldehydeCarbon(const AtomView& A) {
  return A.AtNum() == kC && A.NConns() <= 2 && !(A.Type(1) == kDouble && A.Type(2) == kDouble) &&
         A.HasDoubleO();
}

bool IsAcylHalideCarbon(const AtomView& A) {
  return A.AtNum() == kC && A.NConns() <= 3 && A.HasDoubleO() &&
         (A.HasPartner(kCl) || A.HasPartner(kBr) || A.HasPartner(kI));
}

bool IsMethoxyOxygen(const Snapshot& Tab, const AtomView& A) {
  if (A.AtNum() != kO || A.NConns() != 2) return false;
  for (int K = 1; K <= 2; ++K) {
    if (A.PartnerAtNum(K) == kC && Tab[A.Partner(K)].NBonds == 1) return true;
  }
  return false;
}

// A terminal nitrogen on a bond below triple.
bool IsNH2End(const Snapshot& Tab, int AtIx) {
  const Snapshot::Atom& A = Tab[AtIx];
  return A.AtNum == kN && A.NBonds == 1 && A.TypConn[1] < kTriple;
}

// Each side counts on its own: a single bond in one place and an NH2 end in the other.
int CountNH2Ends(const Snapshot& Tab, const AtomView& A) {
  if (A.AtNum() != kN || A.NConns() != 2) return 0;
  return (A.Type(1) == kSingle && IsNH2End(Tab, A.Partner(2))) +
         (A.Type(2) == kSingle && IsNH2End(Tab, A.Partner(1)));
}

// Contribution of one atom to a functional-group count.
int CountAtGroup(const Snapshot& Tab, const AtomView& A, FrgType FrgCode) {
  const std::uint8_t El = A.AtNum();
  switch (FrgCode) {
    case NBranch:
      return A.NConns() > 2;
    case XCnt:
      return El == kCl || El == kBr;
    case COOH:
      return IsCarboxylCarbon(Tab, A, false);
    case COO:
      return IsCarboxylCarbon(Tab, A, true);
    case NO2:
      return IsNitroNitrogen(A);
    case AnyCO:
      return El == kC && A.NConns() <= 3 && A.HasDoubleO();
    case AroCl:
      return IsAromaticHalogen(Tab, A, kCl);
    case AroBr:
      return IsAromaticHalogen(Tab, A, kBr);
    case AnyOH:
      return El == kO && A.NConns() == 1 && A.Type(1) == kSingle;
    case PhOH:
      return IsPhenolOxygen(Tab, A);
    case NH2:
      return IsAmineNitrogen(Tab, A, 1);
    case NHR:
      return IsAmineNitrogen(Tab, A, 2);
    case NR2:
      return IsAmineNitrogen(Tab, A, 3);
    case NCON:
      return IsAmideLikeCarbon(A, 2);
    case CN:
      return El == kC && A.NConns() == 2 && A.CountBonds(kN, kTriple, 2) > 0;
    case CONR2:
      return IsAmideLikeCarbon(A, 1);
    case CHO:
      return IsAldehydeCarbon(A);
    case COX:
      return IsAcylHalideCarbon(A);
    case AnySO:
      return El == kS && A.NConns() <= 3 && A.HasDoubleO();
    case OCH3:
      return IsMethoxyOxygen(Tab, A);
    case NO:
      return El == kN && A.NConns() == 2 && A.HasDoubleO();
    case NNH2:
      return CountNH2Ends(Tab, A);
    default:
      return 0;
  }
}

// The selectors an atom of the element can add to; every other one is 0 for it.
std::span<const FrgType> GroupsOfElement(std::uint8_t El) {
  static constexpr FrgType Any[] = {NBranch};
  static constexpr FrgType Carbon[] = {NBranch, COOH, COO, AnyCO, NCON, CN, CONR2, CHO, COX};
  static constexpr FrgType Nitrogen[] = {NBranch, NO2, NH2, NHR, NR2, NO, NNH2};
  static constexpr FrgType Oxygen[] = {NBranch, AnyOH, PhOH, OCH3};
  static constexpr FrgType Sulfur[] = {NBranch, AnySO};
  static constexpr FrgType Chlorine[] = {NBranch, XCnt, AroCl};
  static constexpr FrgType Bromine[] = {NBranch, XCnt, AroBr};
  switch (El) {
    case kC:
      return Carbon;
    case kN:
      return Nitrogen;
    case kO:
      return Oxygen;
    case kS:
      return Sulfur;
    case kCl:
      return Chlorine;
    case kBr:
      return Bromine;
    default:
      return Any;
  }
}

}  // namespace

std::array<int, FrgTypeCount> FragmentCounts(const TCTab& Tab) {
  const Snapshot Snap(Tab);
  std::array<int, FrgTypeCount> Counts{};
  // Bonds by type, each seen from both ends.
  std::array<int, kAromatic + 1> Bonds{}, CCBonds{};
  for (int I = 1; I <= Snap.NAtoms(); ++I) {
    const AtomView A(Snap, I);
    const bool Carbon = A.AtNum() == kC;
    for (int K = 1; K <= A.NConns(); ++K) {
      const std::uint8_t Typ = A.Type(K);
      if (Typ < Bonds.size()) {
        ++Bonds[Typ];
        if (Carbon && A.PartnerAtNum(K) == kC) ++CCBonds[Typ];
      }
    }
    for (const FrgType G : GroupsOfElement(A.AtNum())) Counts[G] += CountAtGroup(Snap, A, G);
  }
  Counts[NSglBnd] = Bonds[kSingle] / 2;
  Counts[NCCSgl] = CCBonds[kSingle] / 2;
  Counts[NDblBnd] = Bonds[kDouble] / 2;
  Counts[NCCDbl] = CCBonds[kDouble] / 2;
  Counts[NTrplBnd] = Bonds[kTriple] / 2;
  Counts[NCCTrpl] = CCBonds[kTriple] / 2;
  Counts[NAroBnd] = Bonds[kAromatic] / 2;
  return Counts;
}

const char* FrgTypeName(FrgType FrgCode) {
  const int Ix = static_cast<int>(FrgCode);
  return Ix >= 0 && Ix < FrgTypeCount ? kFrgTypeNames[Ix] : "";
}

std::int32_t TCTab::FragmentCode(int AtIx, int& NOuterBonds) const {
  NOuterBonds = 0;
  // An index that names no atom reads as the safe accessors answer: no element, which the
  // table lists as "RR", and no bonds.
  const int Self = FragmentIndex(GetAtNum(AtIx));
  if (Self == 0) return -1;
  const int N = GetNBonds(AtIx);
  std::array<std::int32_t, 8> Values{};
  std::int32_t Error = 0;
  // Every connection adds to NOuterBonds, also past the eight values kept.
  for (int K = 1; K <= N; ++K) {
    const int Partner = GetConnTo(AtIx, K);
    NOuterBonds += GetNBonds(Partner) - 1;
    const int F = FragmentIndex(GetAtNum(Partner));
    if (F == 0) Error = -1;
    if (K <= static_cast<int>(Values.size())) Values[K - 1] = GetTypConn(AtIx, K) % 4 + 4 * F;
  }
  if (Error != 0) return Error;
  SortArray(std::span<std::int32_t>(Values), false);
  if (N > 4) return -2;
  std::int32_t Code = Self;
  for (int K = 1; K <= N; ++K) Code += Values[K - 1] << (6 * K - 2);
  return Code;
}

std::string FragmentStr(std::int32_t Code) {
  if (Code < 0) return "ERROR";
  std::string Text = kFrgSymbol[Code & 15];
  Code >>= 4;
  for (int Field = 1; Field <= 4; ++Field) {
    if (Code == 0) continue;
    const int Bond = Code & 3;
    Code >>= 2;
    const int Element = Code & 15;
    Code >>= 4;
    Text += kBondChar[Bond];
    Text += kFrgSymbol[Element];
  }
  return Text;
}

int TCTab::FragmentCount(FrgType FrgCode) const {
  if (FrgCode < 0 || FrgCode >= FrgTypeCount) return 0;
  const Snapshot Snap(*this);
  switch (FrgCode) {
    case NSglBnd:
      return CountBondType(Snap, kSingle, false);
    case NCCSgl:
      return CountBondType(Snap, kSingle, true);
    case NDblBnd:
      return CountBondType(Snap, kDouble, false);
    case NCCDbl:
      return CountBondType(Snap, kDouble, true);
    case NTrplBnd:
      return CountBondType(Snap, kTriple, false);
    case NCCTrpl:
      return CountBondType(Snap, kTriple, true);
    case NAroBnd:
      return CountBondType(Snap, kAromatic, false);
    default:
      break;
  }
  int Count = 0;
  for (int I = 1; I <= Snap.NAtoms(); ++I) Count += CountAtGroup(Snap, AtomView(Snap, I), FrgCode);
  return Count;
}

}  // namespace orvchem
