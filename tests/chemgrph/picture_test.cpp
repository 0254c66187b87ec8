// The picture style: sub- and superscripts, halos, stereo bonds, and a fitting that keeps
// every label inside the image, checked on every record of the shared sample.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chemgrph/probe.h"
#include "cstruct/structfile.h"
#include "framework/textfile.h"

namespace orvchem {
namespace {

using test::BuildCTab;
using test::Entries;
using test::TChemGraphProbe;

// A component drawing in the picture style, painting off until the molecule is in.
void PictureStyled(TChemGraphProbe& G, int W, int H) {
  G.SetSuppressPaint(true);
  G.SetWidth(W);
  G.SetHeight(H);
  G.SetColorBakG(clWhite);
  G.SetMolColor(clBlack);
  G.SetFrameStyle(fsNone);
  G.SetMaxbondleng(std::max(30, std::min(W, H) / 4));
  G.SetPictureStyle(true);
  G.SetAntiAlias(true);
}

const TCanvasLogEntry* TextEntry(const std::vector<TCanvasLogEntry>& Log, const std::string& T) {
  for (const TCanvasLogEntry& E : Log)
    if (E.Op == TCanvasOp::coText && E.Text == T) return &E;
  return nullptr;
}

TEST(PictureStyle, IsOffByDefault) {
  TChemGraphProbe G(nullptr);
  EXPECT_FALSE(G.PictureStyle());
  EXPECT_FALSE(G.AntiAlias());
}

// "NH2" as N, H and a smaller 2 below the line; "O−" with the charge smaller and raised.
TEST(PictureStyle, HydrogenCountsAreSubscriptsAndChargesSuperscripts) {
  TChemGraphProbe G(nullptr);
  PictureStyled(G, 300, 200);
  G.SetKeepPaintLog(true);
  G.SetDispMode(dmHeteroOnly);
  ASSERT_TRUE(BuildCTab(
      *G.Structure, "N C C O- N+ C C C", "1-2 2-3 3-4 3-5 5-6 5-7 5-8",
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, -1, 0}, {3, 1, 0}}));
  G.SetSuppressPaint(false);
  const auto& Log = G.PaintLog();
  const TCanvasLogEntry* N = TextEntry(Log, "N");
  const TCanvasLogEntry* H = TextEntry(Log, "H");
  const TCanvasLogEntry* Two = TextEntry(Log, "2");
  const TCanvasLogEntry* Minus = TextEntry(Log, "\xE2\x88\x92");
  const TCanvasLogEntry* Plus = TextEntry(Log, "+");
  ASSERT_TRUE(N && H && Two && Minus && Plus);
  // The bonds of atom 1 go right, so its hydrogens stand on its left.
  EXPECT_LT(H->Bounds.Right, N->Bounds.Right);
  EXPECT_LT(Two->FontSize, N->FontSize);
  EXPECT_GT(Two->Bounds.Top, H->Bounds.Top);
  EXPECT_LT(Minus->FontSize, N->FontSize);
  const TCanvasLogEntry* O = TextEntry(Log, "O");
  ASSERT_TRUE(O);
  EXPECT_LT(Minus->Bounds.Top, O->Bounds.Top);
  EXPECT_GE(Minus->Bounds.Left, O->Bounds.Right);
  for (const TCanvasLogEntry& E : Entries(Log, TCanvasOp::coText))
    EXPECT_EQ(E.FontName, "Liberation Sans") << E.Text;
}

// An atom with an inverse label is a soft disc of its colour behind the drawing, and its
// label is not turned into a box.
TEST(PictureStyle, HighlightsAreHalosBehindTheDrawing) {
  TChemGraphProbe G(nullptr);
  PictureStyled(G, 300, 200);
  G.SetKeepPaintLog(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C O", "1-2 2-3", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  G.SetAtColor(2, clRed);
  G.SetVisAttrib(2, 2);
  G.SetSuppressPaint(false);
  const auto& Log = G.PaintLog();
  const auto Discs = Entries(Log, TCanvasOp::coEllipse);
  ASSERT_EQ(Discs.size(), 1u);
  const TColor Tint = Discs[0].BrushColor;
  EXPECT_EQ(ColorToRGB(Tint) >> 16, 0xFFu);  // red stays full, green and blue lighten
  EXPECT_GT((ColorToRGB(Tint) >> 8) & 0xFF, 0x80u);
  const auto Disc = std::find_if(Log.begin(), Log.end(),
                                 [](const auto& E) { return E.Op == TCanvasOp::coEllipse; });
  const auto FirstLine = std::find_if(Log.begin(), Log.end(), [](const auto& E) {
    return E.Op == TCanvasOp::coLine && E.PenColor == clBlack;
  });
  EXPECT_LT(Disc - Log.begin(), FirstLine - Log.begin());
  for (const TCanvasLogEntry& E : Entries(Log, TCanvasOp::coText))
    EXPECT_EQ(E.BrushStyle, bsClear) << E.Text;
}

// The smaller side of a 400 x 300 image, not a fixed 30 pixels, sets how far a small
// molecule spreads.
TEST(PictureStyle, SmallMoleculesFillTheImage) {
  TChemGraphProbe G(nullptr);
  PictureStyled(G, 400, 300);
  G.SetKeepPaintLog(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C C C C", "1-2 2-3 3-4 4-1",
                        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  G.SetSuppressPaint(false);
  int MinX = 400, MaxX = 0;
  for (const TCanvasLogEntry& E : Entries(G.PaintLog(), TCanvasOp::coLine)) {
    MinX = std::min({MinX, E.From.X, E.To.X});
    MaxX = std::max({MaxX, E.From.X, E.To.X});
  }
  EXPECT_GE(MaxX - MinX, 70);
}

std::string Gunzip(const std::string& Path) {
  std::string Text;
  gzFile F = gzopen(Path.c_str(), "rb");
  if (F == nullptr) return Text;
  char Buffer[1 << 16];
  for (int Got; (Got = gzread(F, Buffer, sizeof Buffer)) > 0;) Text.append(Buffer, Got);
  gzclose(F);
  return Text;
}

struct BorderCase {
  TCGDispMode Mode;
  int W, H;
  bool Picture;
};

class LabelsInside : public testing::TestWithParam<BorderCase> {};

std::string CaseName(const testing::TestParamInfo<BorderCase>& I) {
  const std::string Modes[] = {"skeleton", "hetero", "all", "numbers"};
  return Modes[I.param.Mode] + "_" + std::to_string(I.param.W) + "x" + std::to_string(I.param.H) +
         (I.param.Picture ? "_picture" : "_classic");
}

// Every record of the sample, drawn into small and middling images: no pixel of the
// outermost ring of the image differs from the background, so no label, number or line
// reaches the edge.
TEST_P(LabelsInside, NothingTouchesTheBorderOfAnyRecord) {
  static const std::string Sample = Gunzip(ORV_BENCH_DATA_DIR "/nci5k.sdf.gz");
  ASSERT_FALSE(Sample.empty());
  const BorderCase C = GetParam();
  TChemGraphProbe G(nullptr);
  PictureStyled(G, C.W, C.H);
  G.SetPictureStyle(C.Picture);
  G.SetAntiAlias(C.Picture);
  G.SetDispMode(C.Mode);
  TextFile In = TextFile::FromString(Sample);
  OneBased<TPropRec, 20> Props;
  int Drawn = 0;
  for (int Record = 1; !In.Eof(); ++Record) {
    G.SetSuppressPaint(true);
    if (!G.Structure->ReadFromMDLSDFile(In, Props) || G.Structure->NAtoms() == 0) continue;
    G.SetSuppressPaint(false);
    ++Drawn;
    TBitmap* Image = G.Image();
    const int W = Image->Width(), H = Image->Height();
    bool Clear = true;
    for (int X = 0; X < W && Clear; ++X)
      Clear = Image->Pixel(X, 0) == clWhite && Image->Pixel(X, H - 1) == clWhite;
    for (int Y = 0; Y < H && Clear; ++Y)
      Clear = Image->Pixel(0, Y) == clWhite && Image->Pixel(W - 1, Y) == clWhite;
    ASSERT_TRUE(Clear) << "record " << Record << " (" << G.Structure->StrucName() << ")";
  }
  EXPECT_GT(Drawn, 4000);
}

INSTANTIATE_TEST_SUITE_P(Sample, LabelsInside,
                         testing::Values(BorderCase{dmSkeleton, 200, 150, true},
                                         BorderCase{dmHeteroOnly, 200, 150, true},
                                         BorderCase{dmAllAtoms, 200, 150, true},
                                         BorderCase{dmNumbers, 200, 150, true},
                                         BorderCase{dmSkeleton, 400, 300, true},
                                         BorderCase{dmHeteroOnly, 400, 300, true},
                                         BorderCase{dmAllAtoms, 400, 300, true},
                                         BorderCase{dmNumbers, 400, 300, true},
                                         BorderCase{dmAllAtoms, 200, 150, false},
                                         BorderCase{dmNumbers, 200, 150, false}),
                         CaseName);

}  // namespace
}  // namespace orvchem
