/*
 * Searches one table for another by a plain depth-first walk, to check the library's substructure
 * search against it. The constructor copies the atoms of both tables. Run rejects early by element
 * sums and ring counts. It then picks as anchor the first query atom that is not carbon, or query
 * atom 1 when all are, and tries structure atoms as its image until one fits. MatchAtomPair places
 * one query atom on one structure atom through AtomPairFits, then tries arrangements of the
 * remaining structure neighbours for the query neighbours, recursing. Depth, the two path arrays
 * and the on-path flags are shared across the recursion; every top-level call resets them,
 * together with the caller's marks.
 */
#pragma once
// The substructure search as documented, step by step and without shortcuts, for checking the
// library's search against it: same answer, same marks, same trace lines. The neighbour lists
// of a step are the connection lists as they stand (every place, without the atom the step
// came from), also where a list names a partner twice or one-sided.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cstruct/ctab.h"
#include "support/strings.h"

namespace orvchem::test {

class ReferenceSubStruc {
 public:
  // Searches Structure for Query; the trace lines go to Trace when it is given.
  ReferenceSubStruc(const TCTab& Structure, const TCTab& Query, AtFlagType& MatchedAtoms,
                    bool CompareBonds, std::vector<std::string>* Trace = nullptr)
      : S(Structure),
        Q(Query),
        Marks(MatchedAtoms),
        CompareBonds(CompareBonds),
        Trace(Trace),
        NS(Structure.NAtoms()),
        NQ(Query.NAtoms()) {
    for (int I = 1; I <= NS; ++I) SAtoms[I] = Structure.GetAtomEntries(I);
    for (int I = 1; I <= NQ; ++I) QAtoms[I] = Query.GetAtomEntries(I);
  }

  bool Run() {
    if (!S.SumForContained(&Q)) return false;
    // Bonds over two, minus atoms, plus one, counts the independent rings of a connected graph:
    // benzene gives 6-6+1 = 1.
    if (RingCount(SAtoms, NS) < RingCount(QAtoms, NQ)) return false;
    int Anchor = 0;
    for (int I = 1; I <= NQ && Anchor == 0; ++I)
      if (QAtoms[I].AtNum != 6) Anchor = I;
    bool Found = false;
    for (int J = 1; J <= NS && !Found; ++J) {
      if (Anchor == 0) {
        Found = MatchAtomPair(0, 0, J, 1);
      } else if (SAtoms[J].AtNum == QAtoms[Anchor].AtNum) {
        Found = MatchAtomPair(0, 0, J, Anchor);
      }
    }
    return Found;
  }

 private:
  static int Bonds(const CTElem& AE) {
    int N = 0;
    for (int K = 1; K <= MaxConns; ++K) N += AE.ConnTo[K] != 0;
    return N;
  }

  static int RingCount(const std::array<CTElem, MaxAtoms + 1>& Atoms, int N) {
    int Sum = 0;
    for (int I = 1; I <= N; ++I) Sum += Bonds(Atoms[I]);
    return Sum / 2 - N + 1;
  }

  void Line(const std::string& Text) {
    if (Trace != nullptr) Trace->push_back(Text);
  }

  bool MatchAtomPair(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom) {
    Line("level=" + std::to_string(Depth) + "  " + std::to_string(PrevAtom) + " " +
         std::to_string(PrevQueryAtom) + " " + std::to_string(Atom) + " " +
         std::to_string(QueryAtom));
    // A previous atom of 0 marks a top-level call, so the marks left behind are those of the last
    // anchor tried.
    if (PrevAtom == 0) {
      Depth = 0;
      PathQ = {};
      PathS = {};
      QOnPath = {};
      SOnPath = {};
      Marks = {};
    }
    bool ClosesRing = false;
    bool Ok = AtomPairFits(PrevAtom, PrevQueryAtom, Atom, QueryAtom, ClosesRing);
    Line(BoolToStr(Ok, 1) + " " + BoolToStr(ClosesRing, 1));
    if (Ok) {
      QOnPath[QueryAtom] = true;
      SOnPath[Atom] = true;
      ++Depth;
      PathQ[Depth] = QueryAtom;
      PathS[Depth] = Atom;
      Marks[Atom] = 1;
      int QList[MaxConns + 1], SList[MaxConns + 1];
      int K = 0, N = 0;
      for (int C = 1; C <= MaxConns; ++C) {
        const int M = QAtoms[QueryAtom].ConnTo[C];
        if (M != 0 && M != PrevQueryAtom) QList[++K] = M;
        const int B = SAtoms[Atom].ConnTo[C];
        if (B != 0 && B != PrevAtom) SList[++N] = B;
      }
      // An atom that closes a ring ends its branch: its other query neighbours are not searched
      // from here.
      if (K > 0 && !ClosesRing) {
        SSSArrangement Arrangement;
        for (int I = 1; I <= MaxConns; ++I) Arrangement[I] = I;
        // Tries is N!/(N-K)!, the number of ordered picks of K from N neighbours: K 2 of N 3 gives
        // 6. With K above N the product meets 0, so no arrangement is tried.
        long Tries = 1;
        for (int I = N - K + 1; I <= N; ++I) Tries *= I;
        bool Any = false;
        for (; Tries > 0 && !Any; --Tries) {
          NextArrangement(Arrangement, K, N);
          bool All = true;
          for (int I = 1; I <= K && All; ++I)
            All = MatchAtomPair(Atom, QueryAtom, SList[Arrangement[I]], QList[I]);
          Any = All;
        }
        Ok = Any;
      }
      QOnPath[QueryAtom] = false;
      SOnPath[Atom] = false;
      // A matched atom keeps its mark after leaving the path; only a failed one is cleared.
      if (!Ok) Marks[Atom] = 0;
      PathQ[Depth] = 0;
      PathS[Depth] = 0;
      --Depth;
    }
    Line("final: " + BoolToStr(Ok, 1));
    Line("--------------");
    return Ok;
  }

  bool AtomPairFits(int PrevAtom, int PrevQueryAtom, int Atom, int QueryAtom,
                    bool& ClosesRing) const {
    ClosesRing = false;
    if (QueryAtom < 1 || QueryAtom > NQ || Atom < 1 || Atom > NS) return false;
    if (QOnPath[QueryAtom] || SOnPath[Atom]) return false;
    const CTElem& QA = QAtoms[QueryAtom];
    const CTElem& SA = SAtoms[Atom];
    if (QA.AtNum != SA.AtNum) return false;
    // Every attribute bit of the query atom must be set on the structure atom: 01 fits 11, but 11
    // does not fit 01.
    if ((QA.Attrib & SA.Attrib) != QA.Attrib) return false;
    if (Bonds(QA) > Bonds(SA)) return false;
    if (CompareBonds && PrevQueryAtom != 0 &&
        Q.CheckConnect(PrevQueryAtom, QueryAtom) != S.CheckConnect(PrevAtom, Atom))
      return false;
    // Each query neighbour already on the path, other than the one just come from, closes a ring.
    // Its structure image, found by scanning the path, must be a neighbour of this structure atom.
    for (int C = 1; C <= MaxConns; ++C) {
      const int M = QA.ConnTo[C];
      if (M == 0 || M == PrevQueryAtom || M > NQ || !QOnPath[M]) continue;
      ClosesRing = true;
      int Image = 0;
      for (int D = 1; D <= Depth; ++D)
        if (PathQ[D] == M) Image = PathS[D];
      bool Neighbour = false;
      for (int K = 1; K <= Bonds(SA); ++K) Neighbour = Neighbour || SA.ConnTo[K] == Image;
      if (!Neighbour) return false;
    }
    return true;
  }

  const TCTab& S;
  const TCTab& Q;
  AtFlagType& Marks;
  const bool CompareBonds;
  std::vector<std::string>* Trace;
  const int NS, NQ;
  std::array<CTElem, MaxAtoms + 1> SAtoms{}, QAtoms{};
  int Depth = 0;
  std::array<int, MaxAtoms + 1> PathQ{}, PathS{};
  std::array<bool, MaxAtoms + 1> QOnPath{}, SOnPath{};
};

}  // namespace orvchem::test
