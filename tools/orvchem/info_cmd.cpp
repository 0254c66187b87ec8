// orvchem info: what the structure files hold, record by record.

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "ordered_pipeline.h"
#include "record_reader.h"
#include "structure_report.h"

namespace orvchem::cli {
namespace {

// Keys stay in the order they are added, so that every record reads alike.
using Json = nlohmann::ordered_json;

// Everything info reports about one record. Analyses of the structure itself (formula,
// weight, rings, groups) join the report here, in this one place, so that both the text
// and the JSON output carry them.
Json RecordReport(const std::string& File, const Record& R, TCTab& Tab, bool WithAtoms) {
  Json Report{{"file", File},          {"record", R.Number},
              {"line", R.FirstLine},   {"name", Tab.StrucName()},
              {"atoms", Tab.NAtoms()}, {"bonds", BondCount(Tab)}};
  Report["cas"] = Tab.BinCASNr() != 0 ? Json(Tab.GetCASNr()) : Json();
  Json Items = Json::object();
  for (const auto& [Key, Value] : R.Items) Items[Key] = Value;
  Report["items"] = Items;
  Report["ok"] = R.Ok;
  if (!R.Ok) {
    Report["error"] = R.Error;
    Report["error_line"] = R.ErrorLine;
    return Report;  // the table may not hold this record's structure
  }
  // items() refers into the analysis, which must outlive the loop.
  const nlohmann::json Analysis = StructureReportJson(Tab, WithAtoms);
  for (const auto& [Key, Value] : Analysis.items()) Report[Key] = Value;
  return Report;
}

// Fields printed on the record's own line; every other field gets a line of its own.
const char* const MainFields[] = {"file", "record", "line", "name",  "atoms",     "bonds",
                                  "cas",  "items",  "ok",   "error", "error_line"};

// The structure analysis has a text form of its own.
const char* const AnalysisFields[] = {"formula", "weight",           "hydrogens", "rings",
                                      "groups",  "groups_described", "atom_table"};

std::string Plain(const Json& Value) {
  return Value.is_string() ? Value.get<std::string>()
                           : Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintText(std::ostream& Out, const Json& Report, const TCTab& Tab, bool WithAtoms) {
  Out << Plain(Report["file"]) << " record " << Plain(Report["record"]) << " (line "
      << Plain(Report["line"]) << "): \"" << Plain(Report["name"]) << "\", "
      << Plain(Report["atoms"]) << " atoms, " << Plain(Report["bonds"]) << " bonds";
  if (!Report["cas"].is_null()) Out << ", CAS " << Plain(Report["cas"]);
  if (Report["ok"].get<bool>()) {
    Out << ", ok\n";
  } else {
    Out << ", failed at line " << Plain(Report["error_line"]) << ": " << Plain(Report["error"])
        << '\n';
  }
  for (const auto& [Key, Value] : Report["items"].items()) {
    Out << "  > " << Key << ": " << Plain(Value) << '\n';
  }
  for (const auto& [Key, Value] : Report.items()) {
    bool Known = false;
    for (const char* F : MainFields) Known = Known || Key == F;
    for (const char* F : AnalysisFields) Known = Known || Key == F;
    if (!Known) Out << "  " << Key << ": " << Plain(Value) << '\n';
  }
  if (Report["ok"].get<bool>()) PrintStructureReport(Out, Tab, WithAtoms);
}

struct InfoOptions {
  std::vector<std::string> Files;
  std::string Format;
  bool Json = false;
  bool Atoms = false;
  int Jobs = DefaultJobs();
};

// A record in flight between the reading and the writing.
struct InfoRecord {
  TCTab Tab{nullptr};
  Record R;
};

std::string RecordText(const std::string& File, InfoRecord& I, const InfoOptions& Options) {
  const Json Report = RecordReport(File, I.R, I.Tab, Options.Atoms);
  if (Options.Json)
    return Report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  std::ostringstream Out;
  PrintText(Out, Report, I.Tab, Options.Atoms);
  return Out.str();
}

int RunInfo(const InfoOptions& Options) {
  std::optional<StructFormat> Forced;
  if (!ParseFormatOption(Options.Format, Forced)) {
    return ReportBadArgument("--format must be mol, sdf, contab or ctabg, not " + Options.Format);
  }
  bool AllOk = true;
  for (const std::string& File : Options.Files) {
    try {
      RecordReader Reader(File, Forced);
      RunOrdered<InfoRecord, std::string>(
          Options.Jobs, [&](InfoRecord& I) { return Reader.Next(I.Tab, I.R); },
          [&](InfoRecord& I, std::string& Text) { Text = RecordText(File, I, Options); },
          [&](const InfoRecord& I, const std::string& Text) {
            AllOk = AllOk && I.R.Ok;
            std::cout << Text;
          });
      AllOk = Reader.ReportInputError() && AllOk;
    } catch (const EInOutError& E) {
      FailIO(File, E.ErrorCode);
      AllOk = false;
    }
  }
  return AllOk ? kExitOk : kExitFailed;
}

}  // namespace

std::function<int()> AddInfoCommand(CLI::App& App) {
  auto Options = std::make_shared<InfoOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "info",
      "Show each record of molfiles, SD files and clear-text (CONTAB/CTABG) files: name, atom "
      "and bond counts, CAS number, data items and whether it was read, then formula, weight, "
      "hydrogens, rings, atom attributes and functional groups; exit status 1 when any record "
      "failed");
  Cmd->add_option("files", Options->Files, "structure files")->required();
  Cmd->add_option("--format", Options->Format, FormatOptionHelp);
  Cmd->add_flag("--json", Options->Json, "one JSON object per record and line");
  Cmd->add_flag("--atoms", Options->Atoms,
                "add a table of the atoms: element, attributes, hydrogens, fragment code");
  Cmd->add_option("--jobs", Options->Jobs, JobsOptionHelp)->check(CLI::PositiveNumber);
  return [Options] { return RunInfo(*Options); };
}

}  // namespace orvchem::cli
