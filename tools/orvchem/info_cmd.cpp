// orvchem info: what the structure files hold, record by record.

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "json_writer.h"
#include "ordered_pipeline.h"
#include "record_reader.h"
#include "structure_report.h"
#include "visible_text.h"

namespace orvchem::cli {
namespace {

// The data items as one JSON object holds them: a repeated key keeps the place of its first
// item and takes the value of its last.
template <typename TVisit>
void ForEachItem(const Record& R, TVisit&& Visit) {
  const auto& Items = R.Items;
  if (Items.empty()) return;
  std::unordered_map<std::string_view, std::size_t> Last;
  for (std::size_t I = 0; I < Items.size(); ++I) Last[Items[I].first] = I;
  for (std::size_t I = 0; I < Items.size(); ++I) {
    const auto Found = Last.find(Items[I].first);
    if (Found == Last.end()) continue;  // an earlier item had this key
    Visit(Items[I].first, Items[Found->second].second);
    Last.erase(Found);
  }
}

// Everything info reports about one record, as one line of JSON. Analyses of the structure
// itself (formula, weight, rings, groups) join the report in WriteStructureReportFields, in
// that one place, so that both the text and the JSON output carry them.
void WriteRecordJson(std::string& Out, const std::string& File, const Record& R, const TCTab& Tab,
                     bool WithAtoms) {
  JsonWriter W(Out);
  W.BeginObject()
      .Key("file")
      .String(File)
      .Key("record")
      .Int(R.Number)
      .Key("line")
      .Int(R.FirstLine)
      .Key("name")
      .String(Tab.StrucName())
      .Key("atoms")
      .Int(Tab.NAtoms())
      .Key("bonds")
      .Int(BondCount(Tab))
      .Key("cas");
  if (Tab.BinCASNr() != 0) {
    W.String(Tab.GetCASNr());
  } else {
    W.Null();
  }
  W.Key("items").BeginObject();
  ForEachItem(R,
              [&](const std::string& Key, const std::string& Value) { W.Key(Key).String(Value); });
  W.EndObject();
  if (!R.Warnings.empty()) {
    W.Key("warnings").BeginArray();
    for (const auto& [Line, Message] : R.Warnings)
      W.BeginObject().Key("line").Int(Line).Key("message").String(Message).EndObject();
    W.EndArray();
  }
  W.Key("ok").Bool(R.Ok);
  if (!R.Ok) {
    // The table may not hold this record's structure.
    W.Key("error").String(R.Error).Key("error_line").Int(R.ErrorLine);
  } else {
    WriteStructureReportFields(W, AnalyseStructure(Tab, WithAtoms), WithAtoms);
  }
  W.EndObject();
  Out += '\n';
}

void PrintText(std::ostream& Out, const std::string& File, const Record& R, const TCTab& Tab,
               bool WithAtoms) {
  Out << VisibleText(File) << " record " << R.Number << " (line " << R.FirstLine << "): \""
      << VisibleText(Tab.StrucName()) << "\", " << Tab.NAtoms() << " atoms, " << BondCount(Tab)
      << " bonds";
  if (Tab.BinCASNr() != 0) Out << ", CAS " << Tab.GetCASNr();
  if (R.Ok) {
    Out << ", ok\n";
  } else {
    Out << ", failed at line " << R.ErrorLine << ": " << VisibleText(R.Error) << '\n';
  }
  for (const auto& [Line, Message] : R.Warnings)
    Out << "  warning at line " << Line << ": " << VisibleText(Message) << '\n';
  ForEachItem(R, [&](const std::string& Key, const std::string& Value) {
    Out << "  > " << VisibleText(Key) << ": " << VisibleText(Value, true) << '\n';
  });
  if (R.Ok) PrintStructureReport(Out, Tab, WithAtoms);
}

struct InfoOptions {
  std::vector<std::string> Files;
  std::string Format;
  bool Json = false;
  bool Atoms = false;
  int Jobs = DefaultJobs();
};

// A record in flight between the reading and the writing: its text is split off the input
// by the reading thread and read into the table by a worker.
struct InfoRecord {
  TRecordText Text;
  TCTab Tab{nullptr};
  Record R;
};

void RecordText(std::string& Text, const std::string& File, const InfoRecord& I,
                const InfoOptions& Options) {
  if (Options.Json) {
    WriteRecordJson(Text, File, I.R, I.Tab, Options.Atoms);
    return;
  }
  std::ostringstream Out;
  PrintText(Out, File, I.R, I.Tab, Options.Atoms);
  Text = Out.str();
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
          Options.Jobs, [&](InfoRecord& I) { return Reader.NextText(I.Text); },
          [&](InfoRecord& I, std::string& Text) {
            TRecordReader::ParseRecord(I.Text, I.Tab, I.R);
            RecordText(Text, File, I, Options);
          },
          [&](const InfoRecord& I, const std::string& Text) {
            AllOk = AllOk && I.R.Ok;
            std::cout << Text;
          },
          RecordBatch);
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
