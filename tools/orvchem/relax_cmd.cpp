// orvchem relax: tidies the 2-D layout of a structure with the display component's shape
// optimiser and writes it back.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "chemgrph/chemgraph.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"
#include "framework/errors.h"
#include "framework/random.h"
#include "output_file.h"
#include "record_reader.h"
#include "support/rounding.h"

namespace orvchem::cli {
namespace {

enum class RelaxLayout { Mol, SDF, Contab };

struct RelaxOptions {
  std::string In;
  std::string Out;
  int Record = 1;
  std::optional<std::int32_t> Ideal;
  std::uint32_t Seed = 1;
};

// Used when the structure has no bond to take a length from.
constexpr std::int32_t FallbackIdeal = 30;

std::optional<RelaxLayout> LayoutOf(const std::string& Path) {
  const std::size_t Dot = Path.rfind('.');
  if (Dot == std::string::npos || Path.find('/', Dot) != std::string::npos) return std::nullopt;
  std::string Ext = Path.substr(Dot + 1);
  for (char& C : Ext) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  if (Ext == "mol") return RelaxLayout::Mol;
  if (Ext == "sdf" || Ext == "sd") return RelaxLayout::SDF;
  if (Ext == "ctab" || Ext == "contab") return RelaxLayout::Contab;
  return std::nullopt;
}

// The structure's mean bond length in its own units, as the drawing measures it.
std::int32_t MeanBondLength(const TCTab& Tab) {
  double MinX, MinY, MaxX, MaxY, CentX, CentY;
  const double B = Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  const double Rounded = RoundHalfEven(B);
  return Rounded >= 1 && Rounded < INT32_MAX ? static_cast<std::int32_t>(Rounded) : FallbackIdeal;
}

// False when the layout could not carry one of the structure's values.
bool WriteStructure(TextFile& Out, RelaxLayout Layout, const TCTab& Tab, const Record& R) {
  switch (Layout) {
    case RelaxLayout::Mol:
      return Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
    case RelaxLayout::SDF: {
      const bool Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      for (const auto& [Key, Value] : R.Items) Out.Write("> <" + Key + ">\n" + Value + "\n\n");
      Out.Write("$$$$\n");
      return Faithful;
    }
    case RelaxLayout::Contab:
      return Tab.WriteToClearTextFile(Out);
  }
  return true;
}

// Writes into a temporary file beside Path and renames it into place, so that a failed
// run never leaves a half-written output. Raises EInOutError; Faithful as WriteStructure.
void WriteAtomically(const std::string& Path, RelaxLayout Layout, const TCTab& Tab, const Record& R,
                     bool& Faithful) {
  const std::string Temp = MakeTempBeside(Path);
  try {
    TextFile Out = TextFile::Create(Temp);
    Faithful = WriteStructure(Out, Layout, Tab, R);
    Out.Close();
    if (std::rename(Temp.c_str(), Path.c_str()) != 0)
      throw EInOutError(IOErrorCodeFromErrno(errno, true), Path);
  } catch (...) {
    std::remove(Temp.c_str());
    throw;
  }
}

int RunRelax(const RelaxOptions& O) {
  const std::optional<RelaxLayout> Layout = LayoutOf(O.Out);
  if (!Layout)
    return ReportBadArgument("-o must name a .mol, .sdf or .ctab/.contab file, not " + O.Out);
  if (O.Record < 1) return ReportBadArgument("--record must be 1 or more");
  if (O.Ideal && *O.Ideal < 0) return ReportBadArgument("--ideal must be 0 or more");
  try {
    TChemGraph Graph(nullptr);
    Graph.SetSuppressPaint(true);  // the optimiser writes coordinates thousands of times
    RecordReader Reader(O.In, std::nullopt);
    Record R;
    std::string Error;
    if (!Reader.ReadRecord(O.Record, *Graph.Structure, R, Error)) return Fail(Error);
    if (!R.Ok) return Fail({O.In, R.Number, R.ErrorLine}, R.Error);

    RandSeed(O.Seed);
    Graph.OptimizeMolShape(O.Ideal ? *O.Ideal : MeanBondLength(*Graph.Structure));
    bool Faithful = true;
    WriteAtomically(O.Out, *Layout, *Graph.Structure, R, Faithful);
    if (!Faithful)
      return Fail({O.In, R.Number, R.FirstLine},
                  "a charge, mass or element does not fit the output layout");
  } catch (const EInOutError& E) {
    return Fail(E.what());
  }
  return kExitOk;
}

}  // namespace

std::function<int()> AddRelaxCommand(CLI::App& App) {
  auto O = std::make_shared<RelaxOptions>();
  CLI::App* Cmd = App.add_subcommand(
      "relax",
      "Tidy the 2-D layout of a structure: atoms are moved at random and each move that does "
      "not worsen the layout score is kept (100 moves per atom). Writes a molfile (.mol), an "
      "SD record (.sdf, with its data items) or a CONTAB (.ctab, .contab), in the coordinate "
      "units the reader gives");
  Cmd->add_option("input", O->In, "molfile, SD file or clear-text structure file")->required();
  Cmd->add_option("-o,--output", O->Out, "file to write: .mol, .sdf, .ctab or .contab")->required();
  Cmd->add_option("--record", O->Record, "record of an SD file to relax")->default_val(1);
  Cmd->add_option("--ideal", O->Ideal,
                  "wanted bond length in coordinate units; default: the mean bond length");
  Cmd->add_option("--seed", O->Seed,
                  "seed of the random moves; the same seed gives the same result")
      ->default_val(1);
  return [O] { return RunRelax(*O); };
}

}  // namespace orvchem::cli
