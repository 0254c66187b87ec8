// The element-data subcommands of the command-line tool, run as a user would run them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tools/cli_runner.h"

namespace {

using orvchem::test::CliRun;
using orvchem::test::RunCli;
using orvchem::test::ShellWords;

TEST(CdataCliTest, ElementBySymbolAndNumber) {
  // The element is named once by symbol and once by atomic number; --json yields one array entry
  // per argument, in argument order.
  const CliRun R = RunCli(ShellWords({"element", "--json", "Fe", "43"}));
  ASSERT_EQ(R.Status, 0);
  const auto Json = nlohmann::json::parse(R.Out);
  ASSERT_EQ(Json.size(), 2u);
  EXPECT_EQ(Json[0]["symbol"], "Fe");
  EXPECT_EQ(Json[0]["full_configuration"], "1s2 2s2 2p6 3s2 3p6 3d6 4s2");
  EXPECT_EQ(Json[0]["edx_lines_kev"]["K"], 6.398);
  EXPECT_EQ(Json[1]["name"], "technetium");
  // Technetium has no chemical weight, so the field is null rather than a number.
  EXPECT_TRUE(Json[1]["chemical_weight"].is_null());
  EXPECT_EQ(Json[1]["outer_electrons"], 2);
}

TEST(CdataCliTest, BadArgumentsGiveOneLineAndStatusTwo) {
  // A lower-case symbol, atomic numbers 104 and 0, a non-numeric or reversed energy window and
  // malformed escapes for decompress all count as bad arguments.
  const std::initializer_list<std::string> Cases[] = {
      {"element", "fe"},     {"element", "104"},       {"element", "0"},          {"edx", "x", "1"},
      {"edx", "6.5", "6.3"}, {"decompress", "bad\\q"}, {"decompress", "tail\\x9"}};
  for (const auto& Args : Cases) {
    const CliRun R = RunCli(ShellWords(Args));
    EXPECT_EQ(R.Status, 2) << *(Args.begin() + 1);
    // Standard error must hold exactly one line: its only newline is its last character.
    EXPECT_EQ(R.Err.find('\n'), R.Err.size() - 1) << R.Err;
  }
}

TEST(CdataCliTest, EdxWindowSortedWithSymbols) {
  const CliRun R = RunCli(ShellWords({"edx", "6.3", "6.5"}));
  ASSERT_EQ(R.Status, 0);
  // The lines are sorted by energy, each giving the energy, symbol, atomic number and line series.
  EXPECT_EQ(R.Out, "6.398 keV  Fe (26)  K\n6.494 keV  Dy (66)  L\n");
}

TEST(CdataCliTest, CasStatusOneWhenAnyIsInvalid) {
  // Blanks around a number are echoed as given, and a number without hyphens is still recognised
  // and shown in hyphenated form.
  CliRun R = RunCli(ShellWords({"cas", " 7732-18-5 ", "7732185"}));
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Out, " 7732-18-5 : valid 7732-18-5\n7732185: valid 7732-18-5\n");
  R = RunCli(ShellWords({"cas", "--json", "7732-18-5", "7732-18-6", "773218-5"}));
  // A single invalid number among the arguments makes the status 1. A well-formed number that
  // fails validation still reports its digits, 7732186, while 773218-5 yields no number at all.
  EXPECT_EQ(R.Status, 1);
  const auto Json = nlohmann::json::parse(R.Out);
  EXPECT_EQ(Json[0]["valid"], true);
  EXPECT_EQ(Json[1]["valid"], false);
  EXPECT_EQ(Json[1]["number"], 7732186);
  EXPECT_TRUE(Json[2]["number"].is_null());
}

TEST(CdataCliTest, CompressedTextIsEscapedAndReadsBack) {
  for (const std::string Name : {"2-Chloro-4-nitrophenol", "back\\slash methyl"}) {
    const CliRun Compressed = RunCli(ShellWords({"compress", Name}));
    ASSERT_EQ(Compressed.Status, 0);
    ASSERT_FALSE(Compressed.Out.empty());
    // Compressed output must be pure ASCII, with other bytes written as escapes, so that it can be
    // passed back as a command-line argument.
    for (const char C : Compressed.Out) EXPECT_LT(static_cast<unsigned char>(C), 128) << Name;
    // The trailing newline is dropped before the text goes back to decompress.
    const std::string Escaped = Compressed.Out.substr(0, Compressed.Out.size() - 1);
    const CliRun Expanded = RunCli(ShellWords({"decompress", Escaped}));
    EXPECT_EQ(Expanded.Status, 0);
    std::string Lower = Name;
    for (char& C : Lower) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    // Decompression returns the name in lower case, so the round trip is compared against the
    // lowered original.
    EXPECT_EQ(Expanded.Out, Lower + "\n");
  }
  EXPECT_EQ(RunCli(ShellWords({"compress", "Methanol"})).Out, "\\xE7\\xFC\\xFD\n");
}

}  // namespace
