#pragma once
// Substructure search: the search mode enumeration, the places that receive the search's
// trace, and the arrangement step of the search (TCTab::SearchSubStruc in substruct.cpp).
//
// Every pair of atoms the search tries leaves four trace lines. By default they are
// appended to "substrct.txt" in the current directory; a host that screens many
// structures passes its own TSSSTrace, or none, to the four-argument SearchSubStruc.

#include <string>
#include <string_view>

#include "cstruct/ctab.h"
#include "support/onebased.h"

namespace orvchem {

// Kinds of comparison a host may offer its users. The search itself is steered by the
// Boolean CompareBonds alone.
enum SSSMode { smSkeleton, smAtoms, smBonds, smAtomAndBonds };

// The trace file of the three-argument SearchSubStruc, in the current directory.
inline constexpr const char* SubStrucTraceFile = "substrct.txt";

// Receives the trace of substructure searches, one line at a time, without line ends.
// EndSearch is called once at the end of every search that got past its pre-tests, also
// when the search ends by an exception (then errors of EndSearch are dropped).
class TSSSTrace {
 public:
  virtual ~TSSSTrace() = default;
  virtual void AddLine(std::string_view Line) = 0;
  virtual void EndSearch() {}
};

// Appends the trace lines to a text file with AppendToTextFile. A search's first line is
// written at once, so a file that cannot be written fails the search before it has done
// anything else; the later lines are gathered and written in large pieces, at the latest
// by EndSearch. When a search returns, the file holds exactly the lines that appending
// them one by one would have left. Input/output errors (EInOutError) pass through.
// One object may serve any number of searches.
class TSSSFileTrace : public TSSSTrace {
 public:
  explicit TSSSFileTrace(std::string FileName = SubStrucTraceFile);
  // Writes what is still pending; errors are dropped here.
  ~TSSSFileTrace() override;
  TSSSFileTrace(const TSSSFileTrace&) = delete;
  TSSSFileTrace& operator=(const TSSSFileTrace&) = delete;

  void AddLine(std::string_view Line) override;
  void EndSearch() override;
  const std::string& FileName() const { return FFileName; }

 private:
  void WritePending();

  std::string FFileName;
  std::string FPending;  // whole lines, each but the last ended by LF
  bool FInSearch = false;
};

// Places of one arrangement. A search step lists up to 10 neighbours (every connection
// place of an atom), so the arrangement has one place per connection place.
using SSSArrangement = OneBased<int, MaxConns>;

// Advances Arrangement to the next ordered selection of Places distinct values out of
// 1..Count, in lexicographic order; the last selection wraps round to (1, 2, ..., Places).
// Starting from (1, 2, 3, ...), Count!/(Count-Places)! calls visit every selection once,
// (1, 2, ..., Places) last. Places below 1 or above the arrangement's 10 places change
// nothing.
void NextArrangement(SSSArrangement& Arrangement, int Places, int Count);

}  // namespace orvchem
