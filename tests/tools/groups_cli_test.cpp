/*
 * Runs the built tool's groups command and checks that its JSON and text listings match the
 * group-code table. It then checks that the structure report names counted groups by their
 * descriptions. In the JSON listing, entry G of the array must carry ordinal G and the code name
 * FrgTypeName gives for that ordinal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"
#include "group_codes.h"
#include "structure_report.h"
#include "tools/cli_runner.h"

namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;

TEST(GroupsCli, ListsEveryCodeWithDescriptionAndExample) {
  const CliRun R = RunCli("groups --json");
  ASSERT_EQ(R.Status, 0) << R.Err;
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json.size(), static_cast<std::size_t>(orvchem::FrgTypeCount));
  for (int G = 0; G < orvchem::FrgTypeCount; ++G) {
    EXPECT_EQ(Json[G]["ordinal"], G);
    EXPECT_EQ(Json[G]["code"], orvchem::FrgTypeName(static_cast<orvchem::FrgType>(G)));
    EXPECT_FALSE(Json[G]["description"].get<std::string>().empty());
    EXPECT_FALSE(Json[G]["example"].get<std::string>().empty());
  }
  // Without --json the same list is plain text; the search strings show the column layout, where
  // NR2 is padded with seven spaces before its description, and the form of each example.
  const CliRun Listed = RunCli("groups");
  EXPECT_EQ(Listed.Status, 0);
  const std::string& Text = Listed.Out;
  EXPECT_NE(Text.find("NR2       tertiary amino groups"), std::string::npos) << Text;
  EXPECT_NE(Text.find("e.g. triethylamine: 1"), std::string::npos) << Text;
}

// Ethanol drawn without hydrogens: the report names its groups by what they count too.
TEST(GroupsCli, InfoJsonNamesTheGroupsReadably) {
  orvchem::TCTab Tab(nullptr);
  // Ethanol as C-C-O with two plain bonds gives two single bonds, one of them carbon-carbon, and
  // one hydroxyl oxygen.
  ASSERT_TRUE(orvchem::test::BuildCTab(Tab, "C C O", "1-2 2-3"));
  const auto Json = orvchem::cli::StructureReportJson(Tab, false);
  // The whole map is compared, so any further described group, such as a branch atom, would fail
  // the test.
  EXPECT_EQ(Json["groups_described"],
            nlohmann::json({{"single bonds", 2},
                            {"carbon-carbon single bonds", 1},
                            {"hydroxyl oxygens: O with one single bond and nothing else", 1}}));
}

}  // namespace
