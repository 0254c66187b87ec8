// Substructure search: a depth-first pairing of query atoms with structure atoms. It starts
// at one anchor pair and grows along the bonds; at each pair the query neighbours still to
// be placed are tried on the structure neighbours in every arrangement, one after the
// other. Element and ring counts are compared first, as they reject most structures.

#include "cstruct/substruct.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "cstruct/ctab.h"
#include "support/strings.h"
#include "support/textio.h"

namespace orvchem {

namespace {

// Pending trace text is written once it reaches this size.
constexpr std::size_t TraceChunkSize = std::size_t{1} << 16;

// Number of ordered selections of K out of N (K <= N <= 10, so at most 10! = 3628800).
int ArrangementCount(int N, int K) {
  int Count = 1;
  for (int I = N - K + 1; I <= N; ++I) Count *= I;
  return Count;
}

}  // namespace

// ---------------------------------------------------------------- file trace

TSSSFileTrace::TSSSFileTrace(std::string FileName) : FFileName(std::move(FileName)) {}

TSSSFileTrace::~TSSSFileTrace() {
  try {
    WritePending();
  } catch (...) {  // a destructor must not throw; EndSearch reports write errors
  }
}

void TSSSFileTrace::AddLine(std::string_view Line) {
  if (!FInSearch) {
    FInSearch = true;
    AppendToTextFile(FFileName, std::string(Line));
    return;
  }
  if (!FPending.empty()) FPending += '\n';
  FPending.append(Line);
  if (FPending.size() >= TraceChunkSize) WritePending();
}

void TSSSFileTrace::EndSearch() {
  FInSearch = false;
  WritePending();
}

// AppendToTextFile ends the text with a line end, so the pending lines, joined by line
// ends, leave the same bytes as appending each of them.
void TSSSFileTrace::WritePending() {
  if (FPending.empty()) return;
  std::string Text;
  Text.swap(FPending);
  AppendToTextFile(FFileName, Text);
}

// ---------------------------------------------------------------- arrangements

namespace {

bool TakenBefore(const SSSArrangement& Arrangement, int Place, int Value) {
  for (int I = 1; I < Place; ++I) {
    if (Arrangement[I] == Value) return true;
  }
  return false;
}

}  // namespace

void NextArrangement(SSSArrangement& Arrangement, int Places, int Count) {
  if (Places < 1 || Places > static_cast<int>(SSSArrangement::size())) return;
  int& Last = Arrangement[Places];
  do {
    ++Last;
  } while (TakenBefore(Arrangement, Places, Last));
  if (Last <= Count) return;
  Last = 1;
  NextArrangement(Arrangement, Places - 1, Count);
  while (TakenBefore(Arrangement, Places, Last)) ++Last;
}

// ---------------------------------------------------------------- the search

// The state of one SearchSubStruc call, shared by all its recursive steps.
//
// Beyond the query atoms, the path also marks its structure atoms, and a structure atom on
// the path is not paired again deeper down. Without that test the walk may run round a
// small structure ring and report a larger query ring in it (cyclohexane in a
// cyclobutane with two side chains). It also bounds the path by the structure's atom
// count, whatever the query's bonds. A query atom on the path never pairs again either
// (only a bond of an atom to itself could lead there).
//
// The path is kept as two atom masks (atoms 1..63, one bit each) and, for each query atom
// on it, its structure atom; each query atom stands on the path at most once, so this is
// the pair that a look-up by depth would find.
class TSubStrucSearch {
  using AtomMask = std::uint64_t;
  static AtomMask Bit(int A) { return AtomMask{1} << A; }

 public:
  TSubStrucSearch(const TCTab& Structure, const TCTab& Query, AtFlagType& MatchedAtoms,
                  bool CompareBonds, TSSSTrace* Trace)
      : S(Structure),
        Q(Query),
        MatchedAtoms(MatchedAtoms),
        CompareBonds(CompareBonds),
        Trace(Trace) {
    if (Trace != nullptr) {
      TrueText = BoolToStr(true, 1);
      FalseText = BoolToStr(false, 1);
    }
    for (int I = 1; I <= Q.FNumValidAtoms; ++I) {
      for (std::uint8_t M : Q.FAtomEntries[I].ConnTo)
        if (Q.IsAtom(M)) QueryPartners[I] |= Bit(M);
    }
  }

  // Tries the anchor pairs in turn; true at the first that matches the whole query.
  //
  // Without a trace, an anchor pair that cannot match is passed over unless it is the last
  // one: every anchor pair resets the marks, so only the last pair tried decides them. When
  // every match closes a ring onto the anchor, a structure atom on no cycle cannot match it.
  bool Run() {
    int Anchor = 0;
    for (int I = 1; I <= Q.FNumValidAtoms && Anchor == 0; ++I) {
      if (Q.FAtomEntries[I].AtNum != 6) Anchor = I;
    }
    const int QueryAnchor = Anchor == 0 ? 1 : Anchor;
    int Last = 0;  // the last anchor pair
    for (int J = 1; J <= S.FNumValidAtoms; ++J)
      if (Anchor == 0 || S.FAtomEntries[J].AtNum == Q.FAtomEntries[Anchor].AtNum) Last = J;
    AtomMask OnNoCycle = 0;
    if (Trace == nullptr && Q.IsAtom(QueryAnchor) && MatchesCloseOnto(QueryAnchor))
      OnNoCycle = ~CycleCore();
    bool Found = false;
    for (int J = 1; J <= S.FNumValidAtoms && !Found; ++J) {
      if (J != Last && (OnNoCycle & Bit(J)) != 0) continue;
      if (Anchor == 0) {
        Found = MatchAtomPair(0, 0, J, 1);
      } else if (S.FAtomEntries[J].AtNum == Q.FAtomEntries[Anchor].AtNum) {
        Found = MatchAtomPair(0, 0, J, Anchor);
      }
    }
    return Found;
  }

  // Whether every match from the query anchor Root closes a ring onto it. The query atoms a
  // match pairs follow from the query alone: from each pair on, its query neighbours other
  // than the one it came from, unless one of them is on the path already, when the pair
  // closes a ring and ends there. A match pairs all of them, so one pair closing onto Root
  // is enough: its structure atom is listed by the pair's one and the path between them
  // runs over distinct, bonded atoms, a cycle through the anchor's structure atom.
  bool MatchesCloseOnto(int Root) const {
    int Budget = 256;  // pairs looked at; a query with more is not judged
    return ClosesOnto(Root, Root, 0, 0, Budget);
  }

  bool ClosesOnto(int Root, int QueryAtom, int From, AtomMask Path, int& Budget) const {
    if (--Budget < 0) return false;
    const AtomMask Closing = QueryPartners[QueryAtom] & Path & ~Bit(From);
    if (Closing != 0) return (Closing & Bit(Root)) != 0;
    for (std::uint8_t M : Q.FAtomEntries[QueryAtom].ConnTo) {
      if (M == 0 || M == From) continue;
      // A partner the query does not hold, or one on the path, never pairs: no match.
      if (!Q.IsAtom(M) || (Path & Bit(M)) != 0 || M == QueryAtom) return false;
      if (ClosesOnto(Root, M, QueryAtom, Path | Bit(QueryAtom), Budget)) return true;
    }
    return false;
  }

  // The structure atoms that may lie on a cycle of its bonds (each listed partner taken as a
  // bond both ways): what is left when atoms with at most one partner are taken away, again
  // and again.
  AtomMask CycleCore() const {
    std::array<AtomMask, MaxAtoms + 1> Adj;
    const int N = S.FNumValidAtoms;
    std::fill_n(Adj.begin(), N + 1, 0);
    for (int C = 1; C <= N; ++C) {
      for (std::uint8_t B : S.FAtomEntries[C].ConnTo) {
        if (!S.IsAtom(B) || B == C) continue;
        Adj[C] |= Bit(B);
        Adj[B] |= Bit(C);
      }
    }
    AtomMask Left = (N >= 63 ? ~AtomMask{0} : (Bit(N + 1) - 1)) & ~AtomMask{1};
    std::array<std::uint8_t, 2 * MaxAtoms> Stack;  // every atom, and one more per atom taken
    int Top = 0;
    for (int C = 1; C <= N; ++C) Stack[Top++] = static_cast<std::uint8_t>(C);
    while (Top > 0) {
      const int C = Stack[--Top];
      const AtomMask Partners = Adj[C] & Left;
      if ((Left & Bit(C)) == 0 || (Partners & (Partners - 1)) != 0) continue;
      Left &= ~Bit(C);
      if (Partners != 0) Stack[Top++] = static_cast<std::uint8_t>(std::countr_zero(Partners));
    }
    return Left;
  }

 private:
  // A step's neighbour list, from place 1: every connection place of an atom can be listed.
  using NeighbourList = std::array<std::uint8_t, MaxConns + 1>;

  bool MatchAtomPair(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom) {
    if (Trace != nullptr) TraceEntry(PrevAtom, PrevQueryAtom, Atom, QueryAtom);
    if (PrevAtom == 0) Reset();
    bool ClosesRing = false;
    bool Ok = AtomPairFits(PrevAtom, PrevQueryAtom, Atom, QueryAtom, ClosesRing);
    if (Trace != nullptr) TraceFit(Ok, ClosesRing);
    if (Ok) {
      Push(Atom, QueryAtom);
      MatchedAtoms[Atom] = 1;
      Written |= Bit(Atom);
      // A pair that closes a ring is accepted as it stands and not extended.
      if (!ClosesRing) Ok = MatchNeighbours(PrevAtom, PrevQueryAtom, Atom, QueryAtom);
      Pop(Atom, QueryAtom);
      if (!Ok) MatchedAtoms[Atom] = 0;
    }
    if (Trace != nullptr) TraceExit(Ok);
    return Ok;
  }

  bool AtomPairFits(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom,
                    bool& ClosesRing) const {
    ClosesRing = false;
    // A bond to an atom the table does not hold never pairs; nor does an atom on the path.
    if (!Q.IsAtom(QueryAtom) || !S.IsAtom(Atom)) return false;
    if ((QueryOnPath & Bit(QueryAtom)) != 0 || (AtomOnPath & Bit(Atom)) != 0) return false;
    const CTElem& QA = Q.FAtomEntries[QueryAtom];
    const CTElem& SA = S.FAtomEntries[Atom];
    if (QA.AtNum != SA.AtNum) return false;
    if ((QA.Attrib & SA.Attrib) != QA.Attrib) return false;
    if (OccupiedPlaces(QA) > OccupiedPlaces(SA)) return false;
    if (CompareBonds && PrevQueryAtom != 0 &&
        Q.CheckConnect(PrevQueryAtom, QueryAtom) != S.CheckConnect(PrevAtom, Atom)) {
      return false;
    }
    // Ring closure: every query neighbour already on the path must be the image of a
    // structure neighbour. The closing bond's type is not compared.
    for (AtomMask N = QueryPartners[QueryAtom] & QueryOnPath & ~Bit(PrevQueryAtom); N != 0;
         N &= N - 1) {
      ClosesRing = true;
      if (!IsNeighbour(SA, ImageOf[std::countr_zero(N)])) return false;
    }
    return true;
  }

  // Places the query neighbours of the pair, other than the one it was reached from, on
  // the structure neighbours: every arrangement in turn until one matches them all.
  bool MatchNeighbours(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom) {
    NeighbourList QList, SList;
    const int K = ListNeighbours(Q.FAtomEntries[QueryAtom], PrevQueryAtom, QList);
    if (K == 0) return true;
    const int N = ListNeighbours(S.FAtomEntries[Atom], PrevAtom, SList);
    // Each query neighbour needs a structure neighbour of its own. The bond counts already
    // ensure this unless a table lists a bond on one side only.
    if (K > N) return false;
    if (K == 1) {
      // The arrangements of one place: 2, 3, ..., N, then 1.
      for (int Try = 1; Try <= N; ++Try) {
        if (MatchAtomPair(Atom, QueryAtom, SList[Try % N + 1], QList[1])) return true;
      }
      return false;
    }
    // With more than two structure neighbours, arrangements repeat pairs: the outcome of
    // each pair is kept (without a trace) and replayed when it comes again.
    const bool Remember = Trace == nullptr && N > 2;
    std::array<std::uint16_t, MaxConns + 1> Tried{};  // per place, a bit per neighbour
    std::array<std::array<PairOutcome, MaxConns + 1>, MaxConns + 1> Outcomes;
    SSSArrangement Arrangement;
    for (int I = 1; I <= static_cast<int>(Arrangement.size()); ++I) Arrangement[I] = I;
    for (int Try = ArrangementCount(N, K); Try > 0; --Try) {
      NextArrangement(Arrangement, K, N);
      bool All = true;
      for (int I = 1; I <= K && All; ++I) {
        const int Slot = Arrangement[I];
        if (!Remember) {
          All = MatchAtomPair(Atom, QueryAtom, SList[Slot], QList[I]);
          continue;
        }
        PairOutcome& Outcome = Outcomes[I][Slot];
        if ((Tried[I] & (1U << Slot)) != 0) {
          Replay(Outcome);
        } else {
          Outcome = Record(Atom, QueryAtom, SList[Slot], QList[I]);
          Tried[I] = static_cast<std::uint16_t>(Tried[I] | (1U << Slot));
        }
        All = Outcome.Ok;
      }
      if (All) return true;
    }
    return false;
  }

  // What one pair of a step answered and the marks it left: the atoms whose marks it wrote
  // and, among them, those it left at 1.
  struct PairOutcome {
    bool Ok;
    AtomMask Written, Ones;
  };

  // All pairs of one step run on the same path, and a pair reads nothing that the pairs
  // before it change (the marks are only written), so a pair tried again answers the same
  // and writes the same marks.
  PairOutcome Record(int Atom, int QueryAtom, int Next, int QueryNext) {
    const AtomMask WrittenBefore = Written;
    Written = 0;
    PairOutcome Outcome{MatchAtomPair(Atom, QueryAtom, Next, QueryNext), Written, 0};
    for (AtomMask N = Written; N != 0; N &= N - 1) {
      const int A = std::countr_zero(N);
      if (MatchedAtoms[A] != 0) Outcome.Ones |= Bit(A);
    }
    Written |= WrittenBefore;
    return Outcome;
  }

  void Replay(const PairOutcome& Outcome) {
    for (AtomMask N = Outcome.Written; N != 0; N &= N - 1) {
      const int A = std::countr_zero(N);
      MatchedAtoms[A] = static_cast<std::uint8_t>((Outcome.Ones >> A) & 1);
    }
    Written |= Outcome.Written;
  }

  // The partners of AE in connection-list order, leaving out Leave.
  static int ListNeighbours(const CTElem& AE, int Leave, NeighbourList& List) {
    int N = 0;
    for (std::uint8_t Partner : AE.ConnTo) {
      if (Partner != 0 && Partner != Leave) List[++N] = Partner;
    }
    return N;
  }

  // True when Atom stands among the first (bond count) places of AE's connection list.
  static bool IsNeighbour(const CTElem& AE, int Atom) {
    const int NBonds = OccupiedPlaces(AE);
    for (int C = 1; C <= NBonds; ++C) {
      if (AE.ConnTo[C] == Atom) return true;
    }
    return false;
  }

  // Every pair leaves the path as its call returns, so between anchor pairs the path and
  // its flags are already empty; only the marks carry over from the previous anchor.
  void Reset() {
    Depth = 0;
    MatchedAtoms = {};
  }

  void Push(int Atom, int QueryAtom) {
    QueryOnPath |= Bit(QueryAtom);
    AtomOnPath |= Bit(Atom);
    ImageOf[QueryAtom] = static_cast<std::uint8_t>(Atom);
    ++Depth;
  }

  void Pop(int Atom, int QueryAtom) {
    QueryOnPath &= ~Bit(QueryAtom);
    AtomOnPath &= ~Bit(Atom);
    --Depth;
  }

  // ---- trace lines
  void TraceEntry(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom) {
    char Line[64] = "level=";
    char* P = Line + 6;
    char* const End = Line + sizeof Line;
    P = std::to_chars(P, End, Depth).ptr;
    *P++ = ' ';
    for (int Value : {PrevAtom, PrevQueryAtom, Atom, QueryAtom}) {
      *P++ = ' ';
      P = std::to_chars(P, End, Value).ptr;
    }
    Trace->AddLine(std::string_view(Line, static_cast<std::size_t>(P - Line)));
  }

  void TraceFit(bool Ok, bool ClosesRing) {
    Trace->AddLine(BoolText(Ok) + ' ' + BoolText(ClosesRing));
  }

  void TraceExit(bool Ok) {
    Trace->AddLine("final: " + BoolText(Ok));
    Trace->AddLine("--------------");
  }

  const std::string& BoolText(bool B) const { return B ? TrueText : FalseText; }

  const TCTab& S;  // the structure searched
  const TCTab& Q;  // the query
  AtFlagType& MatchedAtoms;
  const bool CompareBonds;
  TSSSTrace* const Trace;
  std::string TrueText, FalseText;

  // The query partners of each query atom that the query holds, from any place.
  std::array<AtomMask, MaxAtoms + 1> QueryPartners{};

  int Depth = 0;
  AtomMask QueryOnPath = 0;
  AtomMask AtomOnPath = 0;
  AtomMask Written = 0;  // atoms whose marks were written since a pair's outcome was recorded
  // The structure atom paired with each query atom on the path; written by Push.
  std::array<std::uint8_t, MaxAtoms + 1> ImageOf;
};

bool TCTab::SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms,
                           bool CompareBonds) const {
  TSSSFileTrace Trace;
  return SearchSubStruc(CTabSmall, MatchedAtoms, CompareBonds, &Trace);
}

bool TCTab::SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                           TSSSTrace* Trace) const {
  if (!SumForContained(CTabSmall)) return false;
  if (RingsInMolecule() < CTabSmall->RingsInMolecule()) return false;
  TSubStrucSearch Search(*this, *CTabSmall, MatchedAtoms, CompareBonds, Trace);
  if (Trace == nullptr) return Search.Run();
  bool Found = false;
  try {
    Found = Search.Run();
  } catch (...) {
    try {
      Trace->EndSearch();
    } catch (...) {  // the first error is the one to report
    }
    throw;
  }
  Trace->EndSearch();
  return Found;
}

}  // namespace orvchem
