// orvchem search: the records of structure files that contain a query structure.

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_util.h"
#include "command.h"
#include "cstruct/aromatic_search.h"
#include "cstruct/substruct.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "ordered_pipeline.h"
#include "record_reader.h"
#include "visible_text.h"

namespace orvchem::cli {
namespace {

struct SearchOptions {
  std::string QueryFile;
  std::vector<std::string> Files;
  bool Bonds = false;  // kept for scripts: bonds are compared by default
  bool AnyBond = false;
  bool Kekule = false;  // the documented search: bond types as stored
  bool Attributes = false;
  bool Count = false;
  bool Trace = false;
  bool Json = false;
  int Jobs = DefaultJobs();
};

struct Match {
  std::string File;
  int Record = 0;
  int Line = 0;
  std::string Name;
  std::vector<int> MatchedAtoms;
};

// The query is the first record of its file. False, with the message printed, when it
// cannot be used.
bool LoadQuery(const std::string& File, TCTab& Query) {
  RecordReader Reader(File, std::nullopt);
  Record R;
  if (!Reader.Next(Query, R)) {
    if (Reader.ReportInputError()) Diagnose({File}, "no structure in the query file");
    return false;
  }
  if (!R.Ok) {
    Diagnose({File, R.Number, R.ErrorLine}, R.Error);
    return false;
  }
  if (Query.NAtoms() == 0) {
    Diagnose({File}, "the query has no atoms");
    return false;
  }
  return true;
}

// The default comparison: aromatic bonds as one class (cstruct/aromatic_search.h).
bool Aromatic(const SearchOptions& Options) {
  return !Options.Kekule && !Options.AnyBond;
}

std::vector<int> MarkedAtoms(const AtFlagType& Marks, int NAtoms) {
  std::vector<int> Atoms;
  for (int I = 1; I <= NAtoms; ++I) {
    if (Marks[I] != 0) Atoms.push_back(I);
  }
  return Atoms;
}

// An input/output error of the trace file: it ends the whole run.
struct TraceError {
  int Code;
};

nlohmann::json MatchJson(const Match& M) {
  return {{"file", M.File},
          {"record", M.Record},
          {"line", M.Line},
          {"name", M.Name},
          {"matched_atoms", M.MatchedAtoms}};
}

// A record in flight between the reading and the writing, and what the search found in it.
// A record in flight: its text split off the input by the reading thread, read into the
// table by a worker.
struct SearchItem {
  TRecordText Text;
  TCTab Tab{nullptr};
  Record R;
};

struct SearchResult {
  bool Found = false;
  std::vector<int> MatchedAtoms;
};

class Screen {
 public:
  // The query is only read by the searches, so every worker may search with it at once.
  Screen(const SearchOptions& Options, const TCTab& Query)
      : FOptions(Options),
        FQuery(Query),
        FQueryAromaticity(PerceiveAromaticity(Query)),
        FTrace(SubStrucTraceFile) {}

  // Searches every record of one file; false when a record or the file could not be read.
  // The trace file is one shared writer, so a traced search runs on one job.
  bool SearchFile(const std::string& File) {
    bool AllOk = true;
    RecordReader Reader(File, std::nullopt);
    RunOrdered<SearchItem, SearchResult>(
        FOptions.Trace ? 1 : FOptions.Jobs, [&](SearchItem& I) { return Reader.NextText(I.Text); },
        [&](SearchItem& I, SearchResult& Result) {
          TRecordReader::ParseRecord(I.Text, I.Tab, I.R);
          Search(I, Result);
        },
        [&](const SearchItem& I, const SearchResult& Result) {
          if (!I.R.Ok) {
            Diagnose({File, I.R.Number, I.R.ErrorLine}, I.R.Error);
            AllOk = false;
          } else {
            Tally(File, I, Result);
          }
        },
        RecordBatch);
    return Reader.ReportInputError() && AllOk;
  }

  void PrintSummary() const {
    if (FOptions.Json) {
      nlohmann::json Report{{"query", FOptions.QueryFile},
                            {"compare_bonds", !FOptions.AnyBond},
                            {"bonds", FOptions.AnyBond  ? "any"
                                      : FOptions.Kekule ? "kekule"
                                                        : "aromatic"},
                            {"attributes", FOptions.Attributes},
                            {"searched", FSearched},
                            {"count", FFound}};
      if (!FOptions.Count) Report["matches"] = FMatches;
      PrintJson(Report);
    } else if (FOptions.Count) {
      std::cout << FFound << '\n';
    }
  }

 private:
  // On any worker: touches the item, its result and (one job only) the trace.
  void Search(SearchItem& I, SearchResult& Result) {
    if (!I.R.Ok) return;
    if (FOptions.Attributes) I.Tab.CalcAttributes();
    AtFlagType Marks{};
    if (Aromatic(FOptions)) {
      Result.Found = SearchSubStrucAromatic(I.Tab, FQuery, FQueryAromaticity, Marks);
    } else {
      try {
        Result.Found = I.Tab.SearchSubStruc(&FQuery, Marks, !FOptions.AnyBond,
                                            FOptions.Trace ? &FTrace : nullptr);
      } catch (const EInOutError& E) {
        throw TraceError{E.ErrorCode};
      }
    }
    if (Result.Found && !FOptions.Count) Result.MatchedAtoms = MarkedAtoms(Marks, I.Tab.NAtoms());
  }

  // On the calling thread, in input order.
  void Tally(const std::string& File, const SearchItem& I, const SearchResult& Result) {
    ++FSearched;
    if (!Result.Found) return;
    ++FFound;
    if (FOptions.Count) return;
    Match M{File, I.R.Number, I.R.FirstLine, I.Tab.StrucName(), Result.MatchedAtoms};
    if (FOptions.Json) {
      FMatches.push_back(MatchJson(M));
    } else {
      std::cout << VisibleText(M.File) << " record " << M.Record << ": " << VisibleText(M.Name)
                << '\n';
    }
  }

  const SearchOptions& FOptions;
  const TCTab& FQuery;
  const TAromaticity FQueryAromaticity;
  TSSSFileTrace FTrace;
  int FSearched = 0;
  int FFound = 0;
  nlohmann::json FMatches = nlohmann::json::array();
};

int RunSearch(const SearchOptions& Options) {
  if (Options.Trace && Aromatic(Options)) {
    Diagnose({}, "--trace traces the classic search: add --kekule or --any-bond");
    return kExitBadArgument;
  }
  TCTab Query(nullptr);
  try {
    if (!LoadQuery(Options.QueryFile, Query)) return kExitFailed;
  } catch (const EInOutError& E) {
    return FailIO(Options.QueryFile, E.ErrorCode);
  }
  if (Options.Attributes) Query.CalcAttributes();
  Screen S(Options, Query);
  bool AllOk = true;
  for (const std::string& File : Options.Files) {
    try {
      AllOk = S.SearchFile(File) && AllOk;
    } catch (const EInOutError& E) {
      FailIO(File, E.ErrorCode);
      AllOk = false;
    } catch (const TraceError& E) {
      return FailIO(SubStrucTraceFile, E.Code);
    }
  }
  S.PrintSummary();
  return AllOk ? kExitOk : kExitFailed;
}

}  // namespace

std::function<int()> AddSearchCommand(CLI::App& App) {
  auto Options = std::make_shared<SearchOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "search",
      "List the records of molfiles, SD files and clear-text files that contain the query "
      "structure (the first record of the query file), with record number and name; records "
      "that cannot be read are reported and skipped (exit status 1). Atoms match by element "
      "(and by charge where the query atom has one); by default bonds match by aromaticity: a "
      "bond in a ring perceived aromatic, or stored as aromatic, matches any such bond whatever "
      "its Kekule order, other bonds match by order. Counts can still differ from a SMARTS "
      "search, as a query from a molfile matches hydrogens implicitly (its atoms may carry "
      "any substituents)");
  Cmd->add_option("query", Options->QueryFile, "the query structure file")->required();
  Cmd->add_option("files", Options->Files, "structure files to search")->required();
  CLI::Option* AnyBond = Cmd->add_flag(
      "--any-bond", Options->AnyBond,
      "the classic search, letting any bond of the structure match a query bond (so a "
      "cyclohexane query also finds every benzene ring)");
  CLI::Option* Kekule = Cmd->add_flag(
      "--kekule", Options->Kekule,
      "the classic search, bond types compared as the files store them: single, double, "
      "triple and aromatic are four types, so a ring is found only in the same Kekule form "
      "(or both stored aromatic)");
  Kekule->excludes(AnyBond);
  Cmd->add_flag("--bonds", Options->Bonds,
                "bonds are compared (the default; kept for older scripts)")
      ->excludes(AnyBond);
  Cmd->add_flag("--attributes", Options->Attributes,
                "compute ring/chain attributes of query and structures first; then each query "
                "atom matches only atoms with the same ring/chain attribute and the same "
                "chain-end attribute: ring atoms only ring atoms, chain atoms only chain atoms, "
                "and a terminal chain atom of the query only a terminal chain atom (so an ether "
                "query C-O-C finds no diethyl ether, whose carbons next to O are not chain ends)");
  Cmd->add_flag("--count", Options->Count, "print only the number of records found");
  Cmd->add_flag("--trace", Options->Trace,
                std::string("append the classic search's trace to ") + SubStrucTraceFile +
                    " in the current directory (with --kekule or --any-bond; the search then "
                    "runs on one job)");
  Cmd->add_flag("--json", Options->Json,
                "one JSON report: the matches with the atoms the search marked");
  Cmd->add_option("--jobs", Options->Jobs, JobsOptionHelp)->check(CLI::PositiveNumber);
  return [Options] { return RunSearch(*Options); };
}

}  // namespace orvchem::cli
