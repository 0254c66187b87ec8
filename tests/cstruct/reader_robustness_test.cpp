// Every reader ends on every input and keeps within the table: truncated, empty, mutated
// and random inputs (run under the sanitizers, a crash or a stray write fails the test).

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "builder.h"
#include "cstruct/structfile.h"
#include "framework/errors.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using Reader = std::function<void(TCTab&, const std::string&)>;

// Wraps the text in an in-memory TextFile and hands it to one reader.
void FromFile(const std::string& Text, const std::function<void(TextFile&)>& Read) {
  TextFile F = TextFile::FromString(Text);
  Read(F);
}

const std::vector<std::pair<const char*, Reader>>& Readers() {
  // Built once, on first use; each entry pairs a name for failure messages with a call into one
  // reader.
  static const std::vector<std::pair<const char*, Reader>> List = {
      {"MDLCTabFile",
       [](TCTab& T, const std::string& S) {
         FromFile(S, [&T](TextFile& F) { T.ReadFromMDLCTabFile(F); });
       }},
      {"MDLMolFile",
       [](TCTab& T, const std::string& S) {
         FromFile(S, [&T](TextFile& F) { T.ReadFromMDLMolFile(F); });
       }},
      {"MDLCTabStream",
       [](TCTab& T, const std::string& S) {
         TStringStream Stream(S);
         T.ReadFromMDLCTabStream(&Stream);
       }},
      {"MDLMolStream",
       [](TCTab& T, const std::string& S) {
         TStringStream Stream(S);
         T.ReadFromMDLMolStream(&Stream);
       }},
      {"MDLSDFile",
       [](TCTab& T, const std::string& S) {
         TProps Props{};
         // The SD reader is called record after record until the file ends, with one property set
         // shared by them all.
         FromFile(S, [&](TextFile& F) {
           while (!F.Eof()) T.ReadFromMDLSDFile(F, Props);
         });
       }},
      {"ClearTextFile",
       [](TCTab& T, const std::string& S) {
         FromFile(S, [&T](TextFile& F) { T.ReadFromClearTextFile(F); });
       }},
      {"ConnTabBody",
       [](TCTab& T, const std::string& S) {
         FromFile(S, [&T](TextFile& F) { T.ReadConnTabBody(F); });
       }},
      {"ClearTextFileCTABG",
       [](TCTab& T, const std::string& S) {
         FromFile(S, [&T](TextFile& F) { T.ReadFromClearTextFileCTABG(F); });
       }},
  };
  return List;
}

// Runs every reader on Text: a numeric format error may end a read; anything else, or a
// table that names atoms outside its slots, fails.
void ReadWithEveryReader(const std::string& Text) {
  for (const auto& [Name, Read] : Readers()) {
    TCTab Tab(nullptr);
    try {
      Read(Tab, Text);
    } catch (const EInOutError& E) {
      ASSERT_EQ(E.ErrorCode, ioInvalidNumericFormat) << Name;
    }
    ASSERT_GE(Tab.NAtoms(), 0) << Name;
    ASSERT_LE(Tab.NAtoms(), MaxAtoms) << Name;
    // Every slot up to the count must name no partner above MaxAtoms.
    for (int I = 1; I <= Tab.NAtoms(); ++I) {
      for (int K = 1; K <= MaxConns; ++K) ASSERT_LE(Tab.GetConnTo(I, K), MaxAtoms) << Name;
    }
  }
}

// Good records of every layout, written by the writers.
std::vector<std::string> GoodRecords() {
  // A named ten-atom structure with charges, written by both writers. The SD text repeats the
  // molfile record, the first time with two data items.
  TCTab Tab(nullptr);
  EXPECT_TRUE(test::BuildCTab(Tab, "C C C C C C N+ O O-", "1:2 2:3 3:4 4:5 5:6 6:1 1-7 7=8 7-9",
                              test::ZigZag(10)));
  Tab.SetStrucName("nitrobenzene");
  TextFile Mol = TextFile::InMemory();
  Tab.WriteToMDLMolFile(Mol, "AB", "orvchem", 1, "");
  TextFile Clear = TextFile::InMemory();
  Tab.WriteToClearTextFile(Clear);
  std::string Ctabg = "/CTABG 4 3\n name\n";
  Ctabg += "6 12 0 0 0 0 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
  Ctabg += "6 12 0 0 1 0 1 3 0 0 0 0 0 0 1 2 0 0 0 0 0 0\n";
  Ctabg += "8 16 0 0 2 0 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n";
  const std::string SD =
      Mol.Text() + "> <MELTP>\n12.5\n\n> <CAS_RN>\n98-95-3\n\n$$$$\n" + Mol.Text() + "$$$$\n";
  // Four inputs: the molfile, the SD file, the clear text and the CTABG record.
  return {Mol.Text(), SD, Clear.Text(), Ctabg};
}

TEST(ReaderRobustnessTest, EmptyAndDegenerateInputs) {
  const std::string Cases[] = {
      "",
      "\n\n\n\n\n\n",
      "999\n",
      "\n\n\n999999\n",
      "\n\n\n 63999\n",  // 63 atoms, 999 bonds promised, none there
      "x\n\n\n  2  1\n    0.0000    0.0000    0.0000 C   0  0\n",  // SD record without "$$$$"
      "/CONTAB",
      "/CONTAB 2147483647 -2147483647\n",
      "/CONTAB -2147483647 2147483647\n 1 6",
      "/CTABG 2147483647 2147483647\n",
      std::string(5000, '/'),
      std::string("\0\0\0\r\r\n\x1a", 8),
  };
  for (const std::string& Text : Cases) ReadWithEveryReader(Text);
}

TEST(ReaderRobustnessTest, EveryTruncationOfGoodRecords) {
  for (const std::string& Record : GoodRecords()) {
    // Every prefix, from empty to the full record.
    for (std::size_t Length = 0; Length <= Record.size(); ++Length) {
      ReadWithEveryReader(Record.substr(0, Length));
    }
  }
}

TEST(ReaderRobustnessTest, MutatedGoodRecordsAndRandomBytes) {
  // A fixed seed makes any failing input come back on the next run.
  std::mt19937 Random(20240607);
  const std::string Alphabet = " 0123456789-+.eE\n\r\t$><CNO/";
  for (const std::string& Record : GoodRecords()) {
    for (int Round = 0; Round < 300; ++Round) {
      std::string Text = Record;
      const int Edits = 1 + static_cast<int>(Random() % 6);
      for (int E = 0; E < Edits; ++E) {
        const std::size_t Pos = Random() % Text.size();
        // Each edit either replaces a character with one from Alphabet or with any byte, erases 1
        // to 8 characters, or inserts one from Alphabet.
        switch (Random() % 4) {
          case 0:
            Text[Pos] = Alphabet[Random() % Alphabet.size()];
            break;
          case 1:
            Text[Pos] = static_cast<char>(Random() % 256);
            break;
          case 2:
            Text.erase(Pos, 1 + Random() % 8);
            break;
          default:
            Text.insert(Pos, 1, Alphabet[Random() % Alphabet.size()]);
        }
        // The next edit takes a position modulo the length, so the text must never become empty.
        if (Text.empty()) Text = " ";
      }
      ReadWithEveryReader(Text);
    }
  }
  for (int Round = 0; Round < 200; ++Round) {
    // Random bytes, 0 to 399 of them, including the empty text.
    std::string Text(Random() % 400, '\0');
    for (char& C : Text) C = static_cast<char>(Random() % 256);
    ReadWithEveryReader(Text);
  }
}

}  // namespace
}  // namespace orvchem
