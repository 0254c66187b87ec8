// Drawing structures: each of the readable molecules among the first 500 records of
// nci5k drawn by the display component into a 300 x 200 image in memory, as the draw
// command does: the component's own repaint encoded as PNG, and the fitted drawing on an
// SVG canvas, each in the component's own look (/0) and in the picture style with smooth
// lines and hetero atoms coloured by element (/1). The "per_molecule" counter is the time
// for one molecule, "bytes" the mean file size, "truecolour" the share of PNG files with
// more than 256 colours that could not be merged into a palette within the colour error
// the draw command allows the picture style (written as RGB). BM_PNGBefore writes the same
// drawings with the hand-written encoder the library used before libspng, so that both
// encoders' figures come from one run; encoding alone takes BM_PNG's or BM_PNGBefore's
// time less BM_Paint's.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "baseline/png_before.h"
#include "chemgrph/chemgraph.h"
#include "chemgrph/display_prep.h"
#include "cstruct/record_reader.h"
#include "framework/bitmap.h"

namespace orvchem {
namespace {

constexpr int NRecords = 500;

const std::vector<std::unique_ptr<TCTab>>& Molecules() {
  static const std::vector<std::unique_ptr<TCTab>> List = [] {
    std::vector<std::unique_ptr<TCTab>> L;
    TRecordReader Reader;
    Reader.Open(ORV_BENCH_DATA_DIR "/nci5k.sdf.gz");
    auto Tab = std::make_unique<TCTab>(nullptr);
    TRecordInfo R;
    while (Reader.Next(*Tab, R) && R.Number <= NRecords) {
      if (!R.Ok || Tab->NAtoms() == 0) continue;
      L.push_back(std::move(Tab));
      Tab = std::make_unique<TCTab>(nullptr);
    }
    return L;
  }();
  return List;
}

std::unique_ptr<TChemGraph> NewGraph(bool Picture) {
  auto G = std::make_unique<TChemGraph>(nullptr);
  G->SetPictureStyle(Picture);
  G->SetAntiAlias(Picture);
  if (Picture) G->SetMaxbondleng(50);
  // As the draw command writes the picture style: rare edge blends merged into a palette.
  if (Picture) G->Image()->SetPNGColorError(SmoothPictureColorError);
  G->SetSuppressPaint(true);
  G->SetColorBakG(clWhite);
  G->SetMolColor(clBlack);
  G->SetFrameStyle(fsNone);
  G->SetDispMode(dmHeteroOnly);
  return G;
}

// Time per molecule, and the mean size of the files made.
void SetPerMolecule(benchmark::State& State, std::size_t N, std::size_t Bytes) {
  State.counters["per_molecule"] =
      benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  State.counters["molecules"] = static_cast<double>(N);
  State.counters["bytes"] = static_cast<double>(Bytes) /
                            (static_cast<double>(N) * static_cast<double>(State.iterations()));
}

enum class TEncoder { None, Library, Before };

// The PNG file of the component's off-screen bitmap, by the hand-written encoder.
std::string EncodeBefore(TBitmap* Image) {
  cairo_surface_t* Surface = Image->Canvas()->PixelSurface();
  cairo_surface_flush(Surface);
  return bench::EncodePNGBefore(
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(Surface)), Image->Width(),
      Image->Height(), cairo_image_surface_get_stride(Surface) / 4);
}

// The repaint (background, bonds and labels on the off-screen bitmap, copied to the
// control), and with an encoder the PNG file in memory as well.
void PaintEach(benchmark::State& State, TEncoder Encoder) {
  const auto& Mols = Molecules();
  if (Mols.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  const bool Picture = State.range(0) != 0;
  auto G = NewGraph(Picture);
  std::size_t Bytes = 0, Truecolour = 0;
  for (auto _ : State) {
    for (const auto& Tab : Mols) {
      G->Structure->CopyFrom(Tab.get());
      if (Picture) ColorByElement(*G);
      G->SetSuppressPaint(false);
      G->SetSuppressPaint(true);
      if (Encoder == TEncoder::Library) {
        const std::string Png = G->Image()->SaveToPNG();
        Bytes += Png.size();
        Truecolour += Png[25] == 2;  // the header's colour type: 2 RGB, 3 palette
      }
      if (Encoder == TEncoder::Before) Bytes += EncodeBefore(G->Image()).size();
    }
  }
  benchmark::DoNotOptimize(Bytes);
  SetPerMolecule(State, Mols.size(), Bytes);
  if (Encoder == TEncoder::Library)
    State.counters["truecolour"] =
        static_cast<double>(Truecolour) / (static_cast<double>(Mols.size()) * State.iterations());
}

void BM_Paint(benchmark::State& State) {
  PaintEach(State, TEncoder::None);
}
BENCHMARK(BM_Paint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PNG(benchmark::State& State) {
  PaintEach(State, TEncoder::Library);
}
BENCHMARK(BM_PNG)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PNGBefore(benchmark::State& State) {
  PaintEach(State, TEncoder::Before);
}
BENCHMARK(BM_PNGBefore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The fitted drawing on an SVG canvas, and the SVG file in memory.
void BM_SVG(benchmark::State& State) {
  const auto& Mols = Molecules();
  if (Mols.empty()) return State.SkipWithError("cannot read nci5k.sdf.gz");
  const bool Picture = State.range(0) != 0;
  auto G = NewGraph(Picture);
  const int M = Picture ? 4 : 8;
  std::size_t Bytes = 0;
  for (auto _ : State) {
    for (const auto& Tab : Mols) {
      G->Structure->CopyFrom(Tab.get());
      if (Picture) ColorByElement(*G);
      TDrawing Drawing(TDrawingFormat::dfSVG, 300, 200);
      TCanvas* C = Drawing.Canvas();
      C->Brush()->SetColor(clWhite);
      C->FillRect(Rect(0, 0, 300, 200));
      G->ShowMoleculeInABox(C, dmHeteroOnly, M, M, 300 - M, 200 - M, G->MaxBondLeng());
      Bytes += Drawing.Finish().size();
    }
  }
  benchmark::DoNotOptimize(Bytes);
  SetPerMolecule(State, Mols.size(), Bytes);
}
BENCHMARK(BM_SVG)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvchem

BENCHMARK_MAIN();
