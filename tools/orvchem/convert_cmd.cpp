// orvchem convert: structure files from one layout into another, record by record.

#include <memory>
#include <optional>
#include <string>

#include "command.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "ordered_pipeline.h"
#include "output_file.h"
#include "record_reader.h"
#include "structure_output.h"

namespace orvchem::cli {
namespace {

struct ConvertOptions {
  std::string In, Out, From, To;
  int Jobs = DefaultJobs();
};

// A record in flight between the reading and the writing, and its text in the new layout.
// A record in flight: its text split off the input by the reading thread, read into the
// table by a worker.
struct ConvertItem {
  TRecordText Text;
  TCTab Tab{nullptr};
  Record R;
};

struct ConvertResult {
  std::string Text;
  bool Faithful = true;
};

// The output could not be written; the message is out already.
struct OutputFailed {};

int RunConvert(const ConvertOptions& Options) {
  std::optional<StructFormat> Forced;
  if (!ParseFormatOption(Options.From, Forced)) {
    return ReportBadArgument("--from must be mol, sdf, contab or ctabg, not " + Options.From);
  }
  const std::optional<OutLayout> Layout =
      Options.To.empty() ? LayoutFromPath(Options.Out) : LayoutFromName(Options.To);
  if (!Layout) {
    return ReportBadArgument("cannot tell the output layout of " + Options.Out +
                             ": use .mol, .sdf, .ctab/.contab or .mcx, or --to");
  }
  // The input first: a file that cannot be read leaves the output untouched.
  std::optional<RecordReader> Reader;
  try {
    Reader.emplace(Options.In, Forced);
  } catch (const EInOutError& E) {
    return FailIO(Options.In, E.ErrorCode);
  }
  OutputFile Output;
  if (!Output.Open(Options.Out)) return kExitFailed;
  bool AllOk = true;
  int Written = 0;
  try {
    RunOrdered<ConvertItem, ConvertResult>(
        Options.Jobs, [&](ConvertItem& I) { return Reader->NextText(I.Text); },
        [&](ConvertItem& I, ConvertResult& Result) {
          TRecordReader::ParseRecord(I.Text, I.Tab, I.R);
          if (I.R.Loaded)
            Result.Text = RecordText(*Layout, I.Tab, I.R.Items, I.R.Number, Result.Faithful);
        },
        [&](const ConvertItem& I, ConvertResult& Result) {
          const Record& R = I.R;
          if (!R.Ok) {
            Diagnose({Options.In, R.Number, R.ErrorLine},
                     R.Loaded ? R.Error : R.Error + " (record not written)");
            AllOk = false;
          }
          if (!R.Loaded) return;
          // Molfiles after the first make an SD file.
          if (*Layout == OutLayout::Mol && Written > 0) Result.Text.insert(0, "$$$$\n");
          if (!Output.Write(Result.Text)) throw OutputFailed{};
          if (!Result.Faithful) {
            Diagnose({Options.In, R.Number, R.FirstLine}, NotFaithfulMessage);
            AllOk = false;
          }
          ++Written;
        },
        RecordBatch);
    AllOk = Reader->ReportInputError() && AllOk;
    if (*Layout == OutLayout::Mol && Written > 1 && !Output.Write("$$$$\n")) return kExitFailed;
  } catch (const EInOutError& E) {
    return FailIO(Options.In, E.ErrorCode);
  } catch (const OutputFailed&) {
    return kExitFailed;
  }
  // Nothing read is nothing to write: the target stays as it was (or is not created).
  if (Written == 0) return Fail({Options.Out}, "no record converted: not written");
  if (!Output.Commit()) return kExitFailed;
  return AllOk ? kExitOk : kExitFailed;
}

}  // namespace

std::function<int()> AddConvertCommand(CLI::App& App) {
  auto Options = std::make_shared<ConvertOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "convert",
      "Convert structure files record by record: molfile/SD file (.mol, .sdf), the CONTAB "
      "layout (.ctab, .contab) and the MolConnX listing (.mcx, written only). Records that "
      "fail are reported by file, record and line and skipped; exit status 1 when any failed");
  Cmd->add_option("input", Options->In, "structure file to read")->required();
  Cmd->add_option("output", Options->Out,
                  "file to write; \"-\" writes an SD file to standard output. A link is "
                  "followed, a FIFO or device written directly, a file replaced whole")
      ->required();
  Cmd->add_option("--from", Options->From, FormatOptionHelp);
  Cmd->add_option("--to", Options->To, "write as mol, sdf, contab or mcx whatever the extension");
  Cmd->add_option("--jobs", Options->Jobs, JobsOptionHelp)->check(CLI::PositiveNumber);
  return [Options] { return RunConvert(*Options); };
}

}  // namespace orvchem::cli
