// Substructure search: a depth-first pairing of query atoms with structure atoms. It starts
// at one anchor pair and grows along the bonds; at each pair the query neighbours still to
// be placed are tried on the structure neighbours in every arrangement, one after the
// other. Element and ring counts are compared first, as they reject most structures.

#include "cstruct/substruct.h"

#include <charconv>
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

int CountNeighbours(const CTElem& AE) {
  int N = 0;
  for (std::uint8_t Partner : AE.ConnTo) N += Partner != 0;
  return N;
}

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
class TSubStrucSearch {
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
  }

  // Tries the anchor pairs in turn; true at the first that matches the whole query.
  bool Run() {
    int Anchor = 0;
    for (int I = 1; I <= Q.FNumValidAtoms && Anchor == 0; ++I) {
      if (Q.FAtomEntries[I].AtNum != 6) Anchor = I;
    }
    bool Found = false;
    for (int J = 1; J <= S.FNumValidAtoms && !Found; ++J) {
      if (Anchor == 0) {
        Found = MatchAtomPair(0, 0, J, 1);
      } else if (S.FAtomEntries[J].AtNum == Q.FAtomEntries[Anchor].AtNum) {
        Found = MatchAtomPair(0, 0, J, Anchor);
      }
    }
    return Found;
  }

 private:
  // A step's neighbour list: every connection place of an atom can be listed.
  using NeighbourList = OneBased<int, MaxConns>;

  bool MatchAtomPair(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom) {
    if (Trace != nullptr) TraceEntry(PrevAtom, PrevQueryAtom, Atom, QueryAtom);
    if (PrevAtom == 0) Reset();
    bool ClosesRing = false;
    bool Ok = AtomPairFits(PrevAtom, PrevQueryAtom, Atom, QueryAtom, ClosesRing);
    if (Trace != nullptr) TraceFit(Ok, ClosesRing);
    if (Ok) {
      Push(Atom, QueryAtom);
      MatchedAtoms[Atom] = 1;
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
    if (QueryOnPath[QueryAtom] || AtomOnPath[Atom]) return false;
    const CTElem& QA = Q.FAtomEntries[QueryAtom];
    const CTElem& SA = S.FAtomEntries[Atom];
    if (QA.AtNum != SA.AtNum) return false;
    if ((QA.Attrib & SA.Attrib) != QA.Attrib) return false;
    if (CountNeighbours(QA) > CountNeighbours(SA)) return false;
    if (CompareBonds && PrevQueryAtom != 0 &&
        Q.CheckConnect(PrevQueryAtom, QueryAtom) != S.CheckConnect(PrevAtom, Atom)) {
      return false;
    }
    // Ring closure: every query neighbour already on the path must be the image of a
    // structure neighbour. The closing bond's type is not compared.
    for (std::uint8_t M : QA.ConnTo) {
      if (M == 0 || M == PrevQueryAtom || !Q.IsAtom(M) || !QueryOnPath[M]) continue;
      ClosesRing = true;
      if (!IsNeighbour(SA, ImageOf(M))) return false;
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
    SSSArrangement Arrangement;
    for (int I = 1; I <= static_cast<int>(Arrangement.size()); ++I) Arrangement[I] = I;
    for (int Try = ArrangementCount(N, K); Try > 0; --Try) {
      NextArrangement(Arrangement, K, N);
      bool All = true;
      for (int I = 1; I <= K && All; ++I) {
        All = MatchAtomPair(Atom, QueryAtom, SList[Arrangement[I]], QList[I]);
      }
      if (All) return true;
    }
    return false;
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
    const int NBonds = CountNeighbours(AE);
    for (int C = 1; C <= NBonds; ++C) {
      if (AE.ConnTo[C] == Atom) return true;
    }
    return false;
  }

  // The structure atom paired with a query atom on the path.
  int ImageOf(int QueryAtom) const {
    for (int D = 1; D <= Depth; ++D) {
      if (PathQueryAtom[D] == QueryAtom) return PathAtom[D];
    }
    return 0;
  }

  // Every pair leaves the path as its call returns, so between anchor pairs the path and
  // its flags are already empty; only the marks carry over from the previous anchor.
  void Reset() {
    Depth = 0;
    MatchedAtoms = {};
  }

  void Push(int Atom, int QueryAtom) {
    QueryOnPath[QueryAtom] = true;
    AtomOnPath[Atom] = true;
    ++Depth;
    PathQueryAtom[Depth] = QueryAtom;
    PathAtom[Depth] = Atom;
  }

  void Pop(int Atom, int QueryAtom) {
    QueryOnPath[QueryAtom] = false;
    AtomOnPath[Atom] = false;
    PathQueryAtom[Depth] = 0;
    PathAtom[Depth] = 0;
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

  int Depth = 0;
  OneBased<int, MaxAtoms> PathQueryAtom{};  // query atom paired at each depth
  OneBased<int, MaxAtoms> PathAtom{};       // structure atom paired at each depth
  OneBased<bool, MaxAtoms> QueryOnPath{};
  OneBased<bool, MaxAtoms> AtomOnPath{};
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
