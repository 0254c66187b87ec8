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
#include "structure_output.h"
#include "support/rounding.h"

namespace orvchem::cli {
namespace {

// In and Out are required, Record defaults to 1, and an unset Ideal means the mean bond length is
// used.
struct RelaxOptions {
  std::string In;
  std::string Out;
  int Record = 1;
  std::optional<std::int32_t> Ideal;
  std::uint32_t Seed = 1;
};

// Used when the structure has no bond to take a length from.
constexpr std::int32_t FallbackIdeal = 30;

// The structure's mean bond length in its own units, as the drawing measures it.
std::int32_t MeanBondLength(const TCTab& Tab) {
  double MinX, MinY, MaxX, MaxY, CentX, CentY;
  // Only the returned bond length is used; the extents and the centre are discarded.
  const double B = Tab.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  const double Rounded = RoundHalfEven(B);
  // Rounding is half to even, so 2.5 gives 2. A length below 1, as for a structure with no bonds,
  // or one too large for int32 falls back to 30.
  return Rounded >= 1 && Rounded < INT32_MAX ? static_cast<std::int32_t>(Rounded) : FallbackIdeal;
}

int RunRelax(const RelaxOptions& O) {
  const std::optional<OutLayout> Layout = LayoutFromPath(O.Out);
  // The output path is checked before any input is opened, so a bad argument reads no file; a
  // MolConnX layout is refused here.
  if (!Layout || *Layout == OutLayout::MolConnX)
    return ReportBadArgument("-o must name a .mol, .sdf or .ctab/.contab file, not " + O.Out);
  if (O.Record < 1) return ReportBadArgument("--record must be 1 or more");
  if (O.Ideal && *O.Ideal < 0) return ReportBadArgument("--ideal must be 0 or more");
  try {
    TChemGraph Graph(nullptr);
    Graph.SetSuppressPaint(true);  // the optimiser writes coordinates thousands of times
    RecordReader Reader(O.In, std::nullopt);
    Record R;
    std::string Error;
    // ReadRecord reads every record before the one wanted, and its message already names the file.
    if (!Reader.ReadRecord(O.Record, *Graph.Structure, R, Error)) return Fail(Error);
    if (!R.Ok) return Fail({O.In, R.Number, R.ErrorLine}, R.Error);

    // Seeding just before the optimiser runs gives the same layout for the same seed and input.
    RandSeed(O.Seed);
    Graph.OptimizeMolShape(O.Ideal ? *O.Ideal : MeanBondLength(*Graph.Structure));
    bool Faithful = true;
    // RecordText clears Faithful when the layout cannot hold the whole structure. The file is
    // still written, and the loss is reported afterwards as a failure.
    const std::string Text = RecordText(*Layout, *Graph.Structure, R.Items, R.Number, Faithful);
    if (WriteOutput(O.Out, Text) != kExitOk) return kExitFailed;
    if (!Faithful) return Fail({O.In, R.Number, R.FirstLine}, NotFaithfulMessage);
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
  Cmd->add_option(
         "-o,--output", O->Out,
         "file to write: .mol, .sdf, .ctab or .contab; \"-\": an SD record on standard output")
      ->required();
  Cmd->add_option("--record", O->Record, "record of an SD file to relax")->default_val(1);
  Cmd->add_option("--ideal", O->Ideal,
                  "wanted bond length in coordinate units; default: the mean bond length");
  Cmd->add_option("--seed", O->Seed,
                  "seed of the random moves; the same seed gives the same result")
      ->default_val(1);
  // The options sit in a shared object captured by the returned function, so the values parsed
  // into them are still alive when the command runs.
  return [O] { return RunRelax(*O); };
}

}  // namespace orvchem::cli
