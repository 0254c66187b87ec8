// The picture style: sub- and superscripts, halos, stereo bonds, and a fitting that keeps
// every label inside the image, checked on every record of the shared sample.

#include "chemgrph/picture.h"

#include <gmock/gmock.h>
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
using test::TextsOf;
using ::testing::UnorderedElementsAreArray;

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

// A bond to a labelled atom takes the label's colour on that atom's half; bonds between
// unlabelled atoms, and every bond of a structure drawn in one colour, are one line.
TEST(PictureStyle, BondsToLabelledAtomsAreColouredByHalves) {
  for (bool Mono : {false, true}) {
    SCOPED_TRACE(Mono ? "one colour" : "by element");
    TChemGraphProbe G(nullptr);
    PictureStyled(G, 300, 200);
    G.SetKeepPaintLog(true);
    G.SetDispMode(dmHeteroOnly);
    ASSERT_TRUE(BuildCTab(*G.Structure, "C C O", "1-2 2-3", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    if (!Mono) G.SetAtColor(3, clRed);  // atoms without a colour of their own take the ink
    G.SetSuppressPaint(false);
    const auto& Log = G.PaintLog();
    const TCanvasLogEntry* O = TextEntry(Log, "OH");
    if (O == nullptr) O = TextEntry(Log, "O");
    ASSERT_TRUE(O);
    const auto Lines = Entries(Log, TCanvasOp::coLine);
    ASSERT_EQ(Lines.size(), Mono ? 2u : 3u);
    for (const TCanvasLogEntry& E : Lines) {
      // The half that ends at the oxygen's label is in its colour, the rest in black.
      const bool AtOxygen = std::max(E.From.X, E.To.X) >= O->Bounds.Left - 3;
      EXPECT_EQ(E.PenColor, AtOxygen && !Mono ? clRed : clBlack) << DescribeLogEntry(E);
    }
    EXPECT_EQ(O->FontColor, Mono ? clBlack : clRed);
  }
}

// Dense drawings keep their weight: bonds of 20 pixels or more are drawn 2 pixels wide,
// long ones a twenty-second of their length.
TEST(PictureStyle, LineWidthFollowsTheBondLength) {
  EXPECT_EQ(chemgraph_detail::PictureLineWidth(12), 1);
  EXPECT_EQ(chemgraph_detail::PictureLineWidth(20), 2);
  EXPECT_EQ(chemgraph_detail::PictureLineWidth(44), 2);
  EXPECT_EQ(chemgraph_detail::PictureLineWidth(88), 4);
  EXPECT_EQ(chemgraph_detail::PictureLineWidth(0), 1);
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

// A component in the picture style showing an SD record (read with its property lines),
// with its drawing log.
const std::vector<TCanvasLogEntry>& DrawMolfile(TChemGraphProbe& G, const std::string& Molfile,
                                                TCGDispMode Mode) {
  PictureStyled(G, 300, 200);
  G.SetKeepPaintLog(true);
  G.SetDispMode(Mode);
  TextFile In = TextFile::FromString(Molfile + "$$$$\n");
  OneBased<TPropRec, 20> Props;
  EXPECT_TRUE(G.Structure->ReadFromMDLSDFile(In, Props));
  G.SetSuppressPaint(false);
  return G.PaintLog();
}

// Two carbons side by side, joined by the bond line given ("  1  2  1  1": a wedge whose
// narrow end is atom 1, on the left).
std::string TwoCarbons(const std::string& BondLine) {
  return "two carbons\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
         "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n" +
         BondLine + "\nM  END\n";
}

struct StereoCase {
  const char* Name;
  const char* BondLine;
  TBondStereo Kind;
  bool NarrowLeft;  // for wedges and hashes: the narrow end is on the left
};

class StereoBonds : public testing::TestWithParam<StereoCase> {};

// The length of a stroke across the bond.
int Span(const TCanvasLogEntry& E) {
  return std::abs(E.To.Y - E.From.Y);
}

// What the file says about a single bond decides how it is drawn: a filled wedge or
// strokes widening from the narrow end, a wavy line crossing the bond's axis, or one line.
TEST_P(StereoBonds, AreDrawnAsTheFileSays) {
  const StereoCase C = GetParam();
  TChemGraphProbe G(nullptr);
  const auto& Log = DrawMolfile(G, TwoCarbons(C.BondLine), dmSkeleton);
  const auto Polygons = Entries(Log, TCanvasOp::coPolygon);
  auto Strokes = Entries(Log, TCanvasOp::coLine);
  std::sort(Strokes.begin(), Strokes.end(), [](const auto& A, const auto& B) {
    return std::min(A.From.X, A.To.X) < std::min(B.From.X, B.To.X);
  });
  switch (C.Kind) {
    case bsWedge: {
      ASSERT_EQ(Polygons.size(), 1u);
      EXPECT_TRUE(Strokes.empty());
      EXPECT_EQ(Polygons[0].BrushStyle, bsSolid);
      const std::vector<TPoint>& P = Polygons[0].Points;
      ASSERT_EQ(P.size(), 3u);
      // The point, then the two corners of the wide end, which stand above each other.
      EXPECT_EQ(P[1].X, P[2].X);
      EXPECT_GE(std::abs(P[1].Y - P[2].Y), 6);
      EXPECT_EQ(P[0].X < P[1].X, C.NarrowLeft);
      EXPECT_GE(std::abs(P[0].X - P[1].X), 30);
      break;
    }
    case bsHash: {
      EXPECT_TRUE(Polygons.empty());
      ASSERT_GE(Strokes.size(), 4u);
      for (const TCanvasLogEntry& E : Strokes) EXPECT_LE(std::abs(E.To.X - E.From.X), 1);
      const int First = Span(Strokes.front()), Last = Span(Strokes.back());
      EXPECT_EQ(First < Last, C.NarrowLeft) << First << " " << Last;
      EXPECT_GE(std::max(First, Last), 6);
      break;
    }
    case bsEither: {
      EXPECT_TRUE(Polygons.empty());
      ASSERT_GE(Strokes.size(), 8u);
      const int Axis = Strokes.front().From.Y;
      int Above = 0, Below = 0;
      for (const TCanvasLogEntry& E : Strokes) {
        Above += E.To.Y < Axis - 1;
        Below += E.To.Y > Axis + 1;
      }
      EXPECT_GE(Above, 3);
      EXPECT_GE(Below, 3);
      break;
    }
    default:
      EXPECT_TRUE(Polygons.empty());
      ASSERT_EQ(Strokes.size(), 1u);
      EXPECT_EQ(Strokes[0].From.Y, Strokes[0].To.Y);
      EXPECT_GE(std::abs(Strokes[0].To.X - Strokes[0].From.X), 30);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Picture, StereoBonds,
    testing::Values(StereoCase{"wedge", "  1  2  1  1", bsWedge, true},
                    StereoCase{"wedge_from_right", "  2  1  1  1", bsWedge, false},
                    StereoCase{"hash", "  1  2  1  6", bsHash, true},
                    StereoCase{"hash_from_right", "  2  1  1  6", bsHash, false},
                    StereoCase{"wavy", "  1  2  1  4", bsEither, true},
                    StereoCase{"plain", "  1  2  1  0", bsNone, true}),
    [](const testing::TestParamInfo<StereoCase>& I) { return std::string(I.param.Name); });

// A double bond of either configuration is two crossed lines.
TEST(PictureStyle, EitherDoubleBondsCross) {
  TChemGraphProbe G(nullptr);
  const auto Lines =
      Entries(DrawMolfile(G, TwoCarbons("  1  2  2  3"), dmSkeleton), TCanvasOp::coLine);
  ASSERT_EQ(Lines.size(), 2u);
  const int Rise0 = Lines[0].To.Y - Lines[0].From.Y, Rise1 = Lines[1].To.Y - Lines[1].From.Y;
  EXPECT_LT(Rise0 * Rise1, 0);
}

// A carbon labelled for its mass, its charge or want of bonds shows its hydrogens.
TEST(PictureStyle, LabelledCarbonsShowTheirHydrogens) {
  struct Case {
    const char* Atoms;
    const char* Bonds;
    int Mass;
    std::vector<std::string> Texts;
  };
  const Case Cases[] = {
      {"C O", "1-2", 13, {"13", "C", "H", "3", "O", "H"}},
      {"C+ C", "1-2", 0, {"C", "H", "2", "+"}},
      {"C- C", "1=2", 0, {"C", "H", "\xE2\x88\x92"}},
      {"C", "", 0, {"C", "H", "4"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Atoms);
    TChemGraphProbe G(nullptr);
    PictureStyled(G, 300, 200);
    G.SetKeepPaintLog(true);
    G.SetDispMode(dmHeteroOnly);
    ASSERT_TRUE(BuildCTab(*G.Structure, C.Atoms, C.Bonds, {{0, 0, 0}, {1, 0, 0}}));
    if (C.Mass != 0) G.Structure->SetMassNumber(1, C.Mass);
    G.SetSuppressPaint(false);
    EXPECT_THAT(TextsOf(G.PaintLog()), UnorderedElementsAreArray(C.Texts));
    if (C.Mass != 0) {
      // Bonds to the right: hydrogens on the left, the mass between them and the symbol.
      const auto& Log = G.PaintLog();
      const TCanvasLogEntry *Mass = TextEntry(Log, "13"), *Symbol = TextEntry(Log, "C"),
                            *Count = TextEntry(Log, "3");
      ASSERT_TRUE(Mass && Symbol && Count);
      EXPECT_LE(Count->Bounds.Right, Mass->Bounds.Left + 1);
      EXPECT_LE(Mass->Bounds.Right, Symbol->Bounds.Left + 1);
    }
  }
}

// The text piece T, which must be drawn once.
const TCanvasLogEntry& Piece(const std::vector<TCanvasLogEntry>& Log, const std::string& T) {
  static const TCanvasLogEntry None{};
  const auto Texts = TextsOf(Log);
  EXPECT_EQ(std::count(Texts.begin(), Texts.end(), T), 1) << T;
  const TCanvasLogEntry* E = TextEntry(Log, T);
  return E != nullptr ? *E : None;
}

// Charges, isotope masses and R-group numbers come from the file's property lines and are
// drawn as smaller raised pieces beside the symbol: the mass before it, the charge after.
TEST(PictureStyle, PropertyLinesShowAsSuperscriptsAndRGroupLabels) {
  TChemGraphProbe G(nullptr);
  const auto& Log = DrawMolfile(G, R"(labels
  test

  9  7  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
    2.2500    1.3000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
    2.2500   -1.3000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500    1.3000    0.0000 R#  0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500   -1.3000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -2.2500   -1.3000    0.0000 R#  0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500   -2.8000    0.0000 R#  0  0  0  0  0  0  0  0  0  0  0  0
    4.0000    0.0000    0.0000 Ca  0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  2  0
  2  4  1  0
  1  5  1  0
  1  6  1  0
  6  7  1  0
  6  8  1  0
M  CHG  3   2   1   4  -1   9   2
M  ISO  1   1  13
M  RGP  2   5   1   7  12
M  END
)",
                                dmHeteroOnly);
  const TCanvasLogEntry& Carbon = Piece(Log, "C");  // only the carbon with a mass
  const TCanvasLogEntry& Mass = Piece(Log, "13");
  EXPECT_LE(Mass.Bounds.Right, Carbon.Bounds.Left + 1);
  EXPECT_LT(Mass.Bounds.Top, Carbon.Bounds.Top);
  EXPECT_LT(Mass.FontSize, Carbon.FontSize);
  const TCanvasLogEntry& N = Piece(Log, "N");
  const TCanvasLogEntry& Plus = Piece(Log, "+");
  EXPECT_GE(Plus.Bounds.Left, N.Bounds.Right - 1);
  EXPECT_LT(Plus.Bounds.Top, N.Bounds.Top);
  EXPECT_LT(Plus.FontSize, N.FontSize);
  const TCanvasLogEntry& Minus = Piece(Log, "\xE2\x88\x92");
  EXPECT_LT(Minus.FontSize, N.FontSize);
  const TCanvasLogEntry& Calcium = Piece(Log, "Ca");
  const TCanvasLogEntry& Two = Piece(Log, "2+");
  EXPECT_GE(Two.Bounds.Left, Calcium.Bounds.Right - 1);
  EXPECT_LT(Two.Bounds.Top, Calcium.Bounds.Top);
  // R# atoms: their group number, or a bare "R" without an RGP entry.
  Piece(Log, "R1");
  Piece(Log, "R12");
  Piece(Log, "R");
  EXPECT_EQ(Piece(Log, "R1").FontSize, N.FontSize);
}

// The electrons of a radical take the places of hydrogens, as in the table's
// hydrogen count, and show as that many dots (two for a singlet or triplet).
TEST(PictureStyle, RadicalsTakeThePlacesOfHydrogens) {
  struct Case {
    const char* Atoms;
    const char* Bonds;
    int Atom;
    std::uint8_t Radical;  // 1 singlet, 2 doublet, 3 triplet
    std::vector<std::string> Texts;
    std::size_t Dots;
  };
  const Case Cases[] = {
      {"C", "", 1, 2, {"C", "H", "3"}, 1},   // methyl radical
      {"C", "", 1, 3, {"C", "H", "2"}, 2},   // methylene, triplet
      {"C", "", 1, 1, {"C", "H", "2"}, 2},   // methylene, singlet
      {"C O", "1-2", 2, 2, {"O"}, 1},        // methoxyl
      {"C N C", "1-2 2-3", 2, 2, {"N"}, 1},  // dimethylaminyl
      {"C C", "1-2", 1, 2, {}, 1},           // ethyl: the carbon stays unlabelled
      {"C O", "1-2", 2, 0, {"O", "H"}, 0},   // no radical, no dots
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Atoms) + " radical " + std::to_string(C.Radical));
    TChemGraphProbe G(nullptr);
    PictureStyled(G, 300, 200);
    G.SetKeepPaintLog(true);
    G.SetDispMode(dmHeteroOnly);
    ASSERT_TRUE(BuildCTab(*G.Structure, C.Atoms, C.Bonds, {{0, 0, 0}, {1, 0.6, 0}, {2, 0, 0}}));
    G.Structure->SetRadical(C.Atom, C.Radical);
    G.SetSuppressPaint(false);
    EXPECT_THAT(TextsOf(G.PaintLog()), UnorderedElementsAreArray(C.Texts));
    EXPECT_EQ(Entries(G.PaintLog(), TCanvasOp::coEllipse).size(), C.Dots);
  }
}

// Radicals read from "M  RAD" lines: the dots stand beside the label on the side away from
// its bonds, in the label's colour, or beside an unlabelled atom away from its bond; the
// fitting keeps them inside the image. The component's own look draws no dots.
TEST(PictureStyle, RadicalsAreDotsBesideTheAtom) {
  const std::string Record = R"(radicals
  test

  4  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    3.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
    6.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
M  RAD  3   1   3   3   2   4   2
M  END
$$$$
)";
  for (bool Picture : {true, false}) {
    SCOPED_TRACE(Picture ? "picture style" : "classic look");
    TChemGraphProbe G(nullptr);
    PictureStyled(G, 160, 120);  // the width decides the scale
    G.SetPictureStyle(Picture);
    G.SetKeepPaintLog(true);
    G.SetDispMode(dmHeteroOnly);
    TextFile In = TextFile::FromString(Record);
    OneBased<TPropRec, 20> Props;
    ASSERT_TRUE(G.Structure->ReadFromMDLSDFile(In, Props));
    ASSERT_EQ(G.Structure->GetRadical(1), 3);
    G.SetAtColor(3, clRed);
    G.SetSuppressPaint(false);
    const auto& Log = G.PaintLog();
    auto Dots = Entries(Log, TCanvasOp::coEllipse);
    if (!Picture) {
      EXPECT_TRUE(Dots.empty());
      continue;
    }
    ASSERT_EQ(Dots.size(), 4u);
    for (const TCanvasLogEntry& D : Dots) {
      EXPECT_EQ(D.BrushStyle, bsSolid);
      EXPECT_EQ(D.PenStyle, psClear);
      EXPECT_EQ(D.Bounds.Width(), Dots[0].Bounds.Width());
      EXPECT_GE(D.Bounds.Width(), 2);
      EXPECT_TRUE(D.Bounds.Left >= 0 && D.Bounds.Top >= 0 && D.Bounds.Right <= 160 &&
                  D.Bounds.Bottom <= 120)
          << DescribeLogEntry(D);
    }
    std::sort(Dots.begin(), Dots.end(),
              [](const auto& A, const auto& B) { return A.Bounds.Left < B.Bounds.Left; });
    // Atom 1's bond goes right: its two dots stand one above the other on its left, as
    // far above the bond as below it.
    const auto Lines = Entries(Log, TCanvasOp::coLine);
    ASSERT_FALSE(Lines.empty());
    int BondLeft = 160;
    for (const TCanvasLogEntry& L : Lines) BondLeft = std::min({BondLeft, L.From.X, L.To.X});
    const int BondY = Lines[0].From.Y;
    EXPECT_EQ(Dots[0].Bounds.Left, Dots[1].Bounds.Left);
    EXPECT_LT(Dots[0].Bounds.Right, BondLeft);
    EXPECT_NEAR(Dots[0].Bounds.Top + Dots[1].Bounds.Top + Dots[0].Bounds.Height(), 2 * BondY, 2);
    EXPECT_EQ(Dots[0].BrushColor, clBlack);
    // The oxygen's dot after its label, level with it, in red.
    const TCanvasLogEntry& O = Piece(Log, "O");
    EXPECT_GE(Dots[2].Bounds.Left, O.Bounds.Right - 1);
    EXPECT_GT(Dots[2].Bounds.Top, O.Bounds.Top);
    EXPECT_LT(Dots[2].Bounds.Bottom, O.Bounds.Bottom);
    EXPECT_EQ(Dots[2].BrushColor, clRed);
    // The lone carbon is a methyl radical, its dot after "CH3".
    const TCanvasLogEntry& Three = Piece(Log, "3");
    EXPECT_GE(Dots[3].Bounds.Left, Three.Bounds.Right - 1);
  }
}

// Where the label's bond leaves to the right, the dot goes before the label, not onto the
// bond.
TEST(PictureStyle, RadicalDotsMakeWayForABondOnTheRight) {
  TChemGraphProbe G(nullptr);
  PictureStyled(G, 300, 200);
  G.SetKeepPaintLog(true);
  G.SetDispMode(dmHeteroOnly);
  ASSERT_TRUE(BuildCTab(*G.Structure, "O C", "1-2", {{0, 0, 0}, {1, 0.6, 0}}));
  G.Structure->SetRadical(1, 2);
  G.SetSuppressPaint(false);
  const auto Dots = Entries(G.PaintLog(), TCanvasOp::coEllipse);
  ASSERT_EQ(Dots.size(), 1u);
  const TCanvasLogEntry& O = Piece(G.PaintLog(), "O");
  EXPECT_LE(Dots[0].Bounds.Right, O.Bounds.Left + 1);
  EXPECT_GT(Dots[0].Bounds.Top, O.Bounds.Top);
  EXPECT_LT(Dots[0].Bounds.Bottom, O.Bounds.Bottom);
}

// The fitting counts the dots with the label: a lone methyl radical, "CH3" and its dot,
// stands in the middle of the image.
TEST(PictureStyle, RadicalDotsAreFittedWithTheLabel) {
  TChemGraphProbe G(nullptr);
  PictureStyled(G, 300, 200);
  G.SetKeepPaintLog(true);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C", "", {{0, 0, 0}}));
  G.Structure->SetRadical(1, 2);
  G.SetSuppressPaint(false);
  const auto Dots = Entries(G.PaintLog(), TCanvasOp::coEllipse);
  ASSERT_EQ(Dots.size(), 1u);
  const TCanvasLogEntry& Symbol = Piece(G.PaintLog(), "C");
  EXPECT_NEAR(Symbol.Bounds.Left, 300 - Dots[0].Bounds.Right, 2);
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
