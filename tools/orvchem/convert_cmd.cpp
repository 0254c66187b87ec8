// orvchem convert: structure files from one layout into another, record by record.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "output_file.h"
#include "record_reader.h"

namespace orvchem::cli {
namespace {

// Output layouts. "mol" writes a molfile, and with more than one record an SD file;
// "sdf" ends every record with "$$$$" and keeps its data items; "contab" writes one
// "/CONTAB" body per record; "mcx" the MolConnX listing, numbered by record.
enum class OutLayout { Mol, SDF, Contab, MolConnX };

struct LayoutName {
  const char* Name;
  OutLayout Layout;
};
constexpr LayoutName LayoutNames[] = {
    {"mol", OutLayout::Mol},          {"sdf", OutLayout::SDF},     {"sd", OutLayout::SDF},
    {"contab", OutLayout::Contab},    {"ctab", OutLayout::Contab}, {"mcx", OutLayout::MolConnX},
    {"molconnx", OutLayout::MolConnX}};

std::optional<OutLayout> LayoutFromName(std::string_view Name) {
  for (const LayoutName& L : LayoutNames) {
    if (Name == L.Name) return L.Layout;
  }
  return std::nullopt;
}

std::optional<OutLayout> LayoutFromExtension(const std::string& Path) {
  const std::size_t Dot = Path.find_last_of('.');
  const std::size_t Slash = Path.find_last_of('/');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return std::nullopt;
  std::string Ext = Path.substr(Dot + 1);
  for (char& C : Ext) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return LayoutFromName(Ext);
}

// The output goes to a temporary file beside it, renamed into place when complete.
class TempOutput {
 public:
  explicit TempOutput(const std::string& Path) : FPath(Path), FTemp(MakeTempBeside(Path)) {
    File = TextFile::Create(FTemp);
  }
  ~TempOutput() {
    if (!FDone) {
      File.Close();
      std::remove(FTemp.c_str());
    }
  }
  TempOutput(const TempOutput&) = delete;
  TempOutput& operator=(const TempOutput&) = delete;

  void Commit() {
    File.Close();
    if (std::rename(FTemp.c_str(), FPath.c_str()) != 0) throw EInOutError(ioAccessDenied, FPath);
    FDone = true;
  }

  TextFile File;

 private:
  std::string FPath;
  std::string FTemp;
  bool FDone = false;
};

void WriteItems(TextFile& Out, const Record& R) {
  for (const auto& [Key, Value] : R.Items) {
    Out.Write("> <" + Key + ">\n" + Value + "\n\n");
  }
}

// Writes one record; false when the layout could not carry one of its values.
bool WriteRecord(TextFile& Out, OutLayout Layout, const TCTab& Tab, const Record& R, int Written) {
  switch (Layout) {
    case OutLayout::Mol:
      if (Written > 0) Out.Write("$$$$\n");
      return Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
    case OutLayout::SDF: {
      const bool Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      WriteItems(Out, R);
      Out.Write("$$$$\n");
      return Faithful;
    }
    case OutLayout::Contab:
      return Tab.WriteToClearTextFile(Out);
    case OutLayout::MolConnX:
      return Tab.WriteToMolConnXFile(R.Number, Out);
  }
  return true;
}

struct ConvertOptions {
  std::string In, Out, From, To;
};

int RunConvert(const ConvertOptions& Options) {
  std::optional<StructFormat> Forced;
  if (!ParseFormatOption(Options.From, Forced)) {
    return ReportBadArgument("--from must be mol, sdf, contab or ctabg, not " + Options.From);
  }
  const std::optional<OutLayout> Layout =
      Options.To.empty() ? LayoutFromExtension(Options.Out) : LayoutFromName(Options.To);
  if (!Layout) {
    return ReportBadArgument("cannot tell the output layout of " + Options.Out +
                             ": use .mol, .sdf, .ctab/.contab or .mcx, or --to");
  }
  bool AllOk = true;
  try {
    RecordReader Reader(Options.In, Forced);
    TempOutput Output(Options.Out);
    TCTab Tab(nullptr);
    Record R;
    int Written = 0;
    while (Reader.Next(Tab, R)) {
      if (!R.Ok) {
        Diagnose({Options.In, R.Number, R.ErrorLine},
                 R.Loaded ? R.Error : R.Error + " (record not written)");
        AllOk = false;
      }
      if (!R.Loaded) continue;
      if (!WriteRecord(Output.File, *Layout, Tab, R, Written)) {
        Diagnose({Options.In, R.Number, R.FirstLine},
                 "a charge, mass or element does not fit the output layout");
        AllOk = false;
      }
      ++Written;
    }
    if (*Layout == OutLayout::Mol && Written > 1) Output.File.Write("$$$$\n");
    Output.Commit();
  } catch (const EInOutError& E) {
    return Fail(E.what());
  }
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
  Cmd->add_option("output", Options->Out, "file to write")->required();
  Cmd->add_option("--from", Options->From, FormatOptionHelp);
  Cmd->add_option("--to", Options->To, "write as mol, sdf, contab or mcx whatever the extension");
  return [Options] { return RunConvert(*Options); };
}

}  // namespace orvchem::cli
