// The ring and chain highlights of the draw command: options, checks and colouring.

#include "highlight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "cstruct/builder.h"
#include "tools/cli_runner.h"

namespace orvchem::cli {
namespace {

using ::testing::HasSubstr;

using Steps = std::vector<std::function<std::string(TChemGraph&)>>;

// Toluene, the methyl group (7) to the right of atom 4.
void LoadToluene(TChemGraph& G) {
  G.SetSuppressPaint(true);
  // The ring atoms lie about 50 units from the origin, so the point 0,0 falls inside the ring; the
  // methyl atom sits at 140,0, beyond atom 4 at 87,0.
  ASSERT_TRUE(test::BuildCTab(*G.Structure, "C C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1 4-7",
                              {{0, 50, 0},
                               {43, 25, 0},
                               {43, -25, 0},
                               {87, 0, 0},
                               {-43, -25, 0},
                               {-43, 25, 0},
                               {140, 0, 0}}));
}

// Builds options the way the draw command would, but without a structure, so atom numbers are not
// checked against any atom count here.
HighlightOptions Parse(const std::vector<std::string>& Args) {
  HighlightOptions Options;
  CLI::App App;
  AddHighlightOptions(&App, Options);
  // CLI11's vector overload of parse takes the arguments in reverse order, so they are reversed
  // before parsing.
  std::vector<std::string> Reversed(Args.rbegin(), Args.rend());
  App.parse(Reversed);
  return Options;
}

// Returns atom numbers, counted from 1 to NAtoms, whose colour matches and whose GetVisAttrib
// value is 2; an atom in the given colour with any other attribute is not listed.
std::vector<int> Coloured(TChemGraph& G, TColor Color) {
  std::vector<int> Atoms;
  for (int I = 1; I <= G.Structure->NAtoms(); ++I) {
    if (G.GetAtColor(I) == Color && G.GetVisAttrib(I) == 2) Atoms.push_back(I);
  }
  return Atoms;
}

TEST(Highlight, RingAtAPointChainAtAnAtom) {
  TChemGraph G(nullptr);
  LoadToluene(G);
  // The ring round its centre; the chain at the methyl group runs 4-7.
  const HighlightOptions Options =
      Parse({"--highlight-ring", "0,0", "--highlight-chain", "--at-atom", "7"});
  std::string Error;
  ASSERT_TRUE(ApplyHighlight(G, Options, Error)) << Error;
  // Atom 4 belongs to both the ring and the chain, yet it ends up in the chain colour, so the ring
  // list leaves it out.
  EXPECT_EQ(Coloured(G, RingHighlight), (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_EQ(Coloured(G, ChainHighlight), (std::vector<int>{4, 7}));
}

TEST(Highlight, NoRingThereColoursNothing) {
  TChemGraph G(nullptr);
  LoadToluene(G);
  std::string Error;
  // At 150,0 the point lies outside the ring, past the methyl atom; this is still a success, only
  // with nothing coloured.
  ASSERT_TRUE(ApplyHighlight(G, Parse({"--highlight-ring", "150,0"}), Error));
  EXPECT_TRUE(Coloured(G, RingHighlight).empty());
}

TEST(Highlight, AtomOutsideTheStructureIsAnError) {
  TChemGraph G(nullptr);
  LoadToluene(G);
  std::string Error;
  // Toluene has 7 atoms, so atom 8 passes Parse and is refused only by ApplyHighlight, which knows
  // the structure.
  EXPECT_FALSE(ApplyHighlight(G, Parse({"--highlight-ring", "--at-atom", "8"}), Error));
  EXPECT_THAT(Error, HasSubstr("--at-atom 8: the structure has 7 atoms"));
}

TEST(Highlight, PlanChecksTheOptionsAndTurnsLabelsOn) {
  const struct {
    std::vector<std::string> Args;
    const char* Error;  // empty when accepted
  } Cases[] = {
      {{}, ""},
      {{"--highlight-ring", "1.5,-2"}, ""},
      {{"--highlight-chain", "--at-atom", "3"}, ""},
      {{"--highlight-ring"}, "--highlight-ring needs a point X,Y or --at-atom N"},
      {{"--highlight-chain", "1;2"}, "--highlight-chain must be X,Y in molecule coordinates"},
      {{"--highlight-ring", "1,2,3"}, "--highlight-ring must be X,Y"},
      {{"--highlight-ring", "1e300,0"}, "--highlight-ring must be X,Y"},
      {{"--at-atom", "2"}, "--at-atom needs --highlight-ring or --highlight-chain"},
      {{"--highlight-ring", "--at-atom", "-1"}, "--at-atom must be 1 or more"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Args));
    TCGDispMode Mode = dmHeteroOnly;
    Steps S;
    // PlanHighlight returns the error text, or an empty string, and may change Mode and append
    // steps to S.
    const std::string Error = PlanHighlight(Parse(C.Args), Mode, S);
    if (*C.Error == '\0') {
      EXPECT_EQ(Error, "");
      // An accepted highlight queues exactly one step and switches a hetero-only display to all
      // atoms; with no arguments, nothing is queued and the mode is left as it was.
      EXPECT_EQ(S.size(), C.Args.empty() ? 0u : 1u);
      EXPECT_EQ(Mode, C.Args.empty() ? dmHeteroOnly : dmAllAtoms);
    } else {
      EXPECT_THAT(Error, HasSubstr(C.Error));
      // A rejected option queues no step at all.
      EXPECT_TRUE(S.empty());
    }
  }
  // Atom numbers stay as they are: they show every atom already.
  TCGDispMode Mode = dmNumbers;
  Steps S;
  EXPECT_EQ(PlanHighlight(Parse({"--highlight-ring", "0,0"}), Mode, S), "");
  EXPECT_EQ(Mode, dmNumbers);
}

// Through the built tool: a highlight reaches the drawing, a bad point is a bad argument.
TEST(Highlight, DrawCommandTakesTheOptions) {
  const std::string Mol = ORV_TEST_DATA_DIR "/query_cyclohexane.mol";
  const std::string Png = ::testing::TempDir() + "highlight_ring.png";
  std::filesystem::remove(Png);
  // Returns only the exit status, where 2 marks a bad argument; the PNG was removed first, so its
  // presence afterwards shows which run wrote it.
  auto Run = [&](const std::string& Args) {
    return test::RunCli("draw " + Mol + " -o " + Png + " " + Args).Status;
  };
  // 1:2 is not of the form X,Y, so this fails like an option error; the next run fails because
  // query_cyclohexane.mol has 6 atoms.
  EXPECT_EQ(Run("--highlight-ring 1:2"), 2);
  EXPECT_EQ(Run("--highlight-chain --at-atom 7"), 2);  // cyclohexane has 6 atoms
  EXPECT_FALSE(std::filesystem::exists(Png));
  EXPECT_EQ(Run("--highlight-ring --at-atom 2"), 0);
  EXPECT_TRUE(std::filesystem::exists(Png));
}

}  // namespace
}  // namespace orvchem::cli
