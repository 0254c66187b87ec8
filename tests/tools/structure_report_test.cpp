// The per-structure report of `orvchem info`, called directly.

#include "structure_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cdata/elements.h"
#include "cform/molform.h"
#include "cstruct/builder.h"
#include "cstruct/sample.h"
#include "group_codes.h"

namespace orvchem::cli {
namespace {

using ::testing::HasSubstr;

// Acetic acid from an atom list and a bond list. Atom 2 has three bonds (two single, one double),
// which gives the single NBranch and the NSglBnd, NDblBnd and NCCSgl counts below.
TEST(StructureReportJson, AceticAcid) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O O", "1-2 2=3 2-4"));
  const nlohmann::json Json = StructureReportJson(Tab, false);
  EXPECT_EQ(Json["formula"], "C2 H4 O2");
  // The weight must equal the table's own CalcChemMolWeight exactly; the EXPECT_NEAR that follows
  // only checks it against the known value to two places.
  EXPECT_DOUBLE_EQ(Json["weight"].get<double>(), Tab.CalcChemMolWeight());
  EXPECT_NEAR(Json["weight"].get<double>(), 60.05, 0.01);
  EXPECT_EQ(Json["hydrogens"], 4);
  EXPECT_EQ(Json["rings"], 0);
  EXPECT_EQ(Json["aromatic_rings"], 0);
  EXPECT_EQ(Json["groups"], nlohmann::json({{"NSglBnd", 2},
                                            {"NCCSgl", 1},
                                            {"NDblBnd", 1},
                                            {"NBranch", 1},
                                            {"COOH", 1},
                                            {"AnyCO", 1},
                                            {"AnyOH", 1}}));
  // Without the atom flag the key is left out altogether rather than written as an empty array.
  EXPECT_FALSE(Json.contains("atom_table"));
}

TEST(StructureReportJson, AtomTableOfNaphthalene) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Naphthalene));
  const nlohmann::json Json = StructureReportJson(Tab, true);
  EXPECT_EQ(Json["formula"], "C10 H8");
  EXPECT_EQ(Json["rings"], 2);
  EXPECT_EQ(Json["aromatic_rings"], 2);
  EXPECT_EQ(Json["groups"], nlohmann::json({{"NAroBnd", 11}, {"NBranch", 2}}));
  ASSERT_EQ(Json["atom_table"].size(), 10u);
  // atom_table is a zero-based array while each entry's "index" is 1-based, so element 4 is atom
  // 5, a fusion carbon with no hydrogen.
  const nlohmann::json& Fusion = Json["atom_table"][4];
  EXPECT_EQ(Fusion["index"], 5);
  EXPECT_EQ(Fusion["element"], "C");
  EXPECT_EQ(Fusion["attributes"], 184);
  EXPECT_EQ(Fusion["attribute_text"], "ring ring6 fused branch");
  EXPECT_EQ(Fusion["hydrogens"], 0);
  // The code is a packed value: 3 in the low four bits, and 12 in each of the fields that start at
  // bits 4, 10 and 16.
  EXPECT_EQ(Fusion["code"], 3 + (12 << 4) + (12 << 10) + (12 << 16));
  EXPECT_EQ(Fusion["fragment"], "C4C4C4C");
  EXPECT_EQ(Json["atom_table"][0]["hydrogens"], 1);
  EXPECT_EQ(Json["atom_table"][0]["attribute_text"], "ring ring6");
}

// Ring perception clears AtFlag and CalcAttributes rewrites Attrib: the report must do
// neither to the caller's table, nor announce a change.
TEST(StructureReport, LeavesTheCallersTableAsItWas) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Toluene));
  // Each atom gets its own number as AtFlag and 3 as Attrib, values the report would not leave
  // behind, so any write to the caller's table shows in the loop below.
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    Tab.SetAtFlag(I, static_cast<std::uint8_t>(I));
    Tab.SetAttrib(I, 3);
  }
  int Events = 0;
  // Counts change notifications; neither report path may raise one.
  Tab.SetOnChange([&Events](TObject*) { ++Events; });
  std::ostringstream Text;
  PrintStructureReport(Text, Tab, true);
  const nlohmann::json Json = StructureReportJson(Tab, true);
  EXPECT_EQ(Events, 0);
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    EXPECT_EQ(Tab.GetAtFlag(I), I);
    EXPECT_EQ(Tab.GetAttrib(I), 3);
  }
  // Atom 7's attributes are recomputed on the report's own data, so they differ from the 3 still
  // stored in the table.
  EXPECT_EQ(Json["atom_table"][6]["attributes"], 65);  // the report's own attributes
}

TEST(StructureReport, FormulaThatDoesNotFit) {
  TCTab Tab(nullptr);
  std::string Atoms;
  // 21 carbons, each with a different numeric prefix from 100 to 120, so the formula has 21
  // entries, one more than fit.
  for (int I = 0; I < 21; ++I) Atoms += std::to_string(100 + I) + "C ";
  ASSERT_TRUE(test::BuildCTab(Tab, Atoms, ""));
  // The JSON gives null rather than a cut formula, and the text form says so in words.
  EXPECT_TRUE(StructureReportJson(Tab, false)["formula"].is_null());
  std::ostringstream Text;
  PrintStructureReport(Text, Tab, false);
  EXPECT_THAT(Text.str(), HasSubstr("formula    (more than 20 entries)\n"));
}

TEST(StructureReport, EmptyTable) {
  TCTab Tab(nullptr);
  const nlohmann::json Json = StructureReportJson(Tab, true);
  // An empty table still yields every key: an empty formula, zero weight, and empty groups and
  // atom_table even when atoms are asked for.
  EXPECT_EQ(Json["formula"], "");
  EXPECT_EQ(Json["weight"], 0.0);
  EXPECT_EQ(Json["rings"], 0);
  EXPECT_TRUE(Json["groups"].empty());
  EXPECT_TRUE(Json["atom_table"].empty());
}

// The report writes the formula without a display control; on every record of the shared
// sample the text must be the control's, in both forms.
TEST(StructureReport, FormulaTextIsTheControlsOnTheSample) {
  // One control serves every record and is cleared before each use.
  TMolForm Form(nullptr);
  int Compared = 0;
  const int Records = test::ForEachSampleRecord([&](TCTab& Tab, int Record) {
    TFormulaRec F;
    // Records whose formula cannot be computed are skipped and not counted.
    if (!Tab.CalcMolecularFormula(F)) return;
    Form.Clear();
    Form.SetNumAtoms(F.FLeng);
    // Formula entries are 1-based, from 1 to FLeng.
    for (int I = 1; I <= Form.GetNumAtoms(); ++I) {
      Form.SetAtNum(I, F.AtNum[I]);
      Form.SetAtWgt(I, F.AtWgt[I]);
      Form.SetAtCnt(I, F.AtCnt[I]);
    }
    for (const int Fmt : {0, 1}) {
      ASSERT_EQ(FormulaRecAsString(F, Fmt), Form.AsString(Fmt)) << "record " << Record;
    }
    std::string Plain = Form.AsString(0);
    // The control's plain text has one trailing character that the report's formula field lacks.
    // Dropping it makes the two comparable.
    if (!Plain.empty()) Plain.pop_back();
    ASSERT_EQ(StructureReportJson(Tab, false)["formula"], Plain) << "record " << Record;
    ++Compared;
  });
  // Both counts show that the sample really loaded and that nearly every record got compared.
  EXPECT_GT(Records, 4900);
  EXPECT_GT(Compared, 4900);
}

// The fields as the report wrote them while it built a JSON value first: the same bytes on
// every record of the shared sample, with and without the atom table.
TEST(WriteStructureReportFields, SameBytesAsTheJsonValueOnTheSample) {
  // Rebuilds the fields through an nlohmann::json value. Its objects keep keys in sorted order, so
  // byte equality means the writer must emit keys, group names included, in that sorted order.
  const auto AsValue = [](const StructureReport& R, bool WithAtoms) {
    nlohmann::json Json;
    // A formula that does not fit is null, as in StructureReportJson.
    Json["formula"] = R.FormulaFits ? nlohmann::json(R.Formula) : nlohmann::json(nullptr);
    Json["weight"] = R.Weight;
    Json["hydrogens"] = R.Hydrogens;
    Json["rings"] = R.Rings;
    Json["aromatic_rings"] = R.AromaticRings;
    nlohmann::json Groups = nlohmann::json::object();
    nlohmann::json Named = nlohmann::json::object();
    // Zero counts are left out of both group objects; groups_described is keyed by GroupCodes
    // descriptions instead of type names.
    for (int G = 0; G < FrgTypeCount; ++G) {
      if (R.Groups[G] == 0) continue;
      Groups[FrgTypeName(static_cast<FrgType>(G))] = R.Groups[G];
      Named[GroupCodes[static_cast<std::size_t>(G)].Description] = R.Groups[G];
    }
    Json["groups"] = Groups;
    Json["groups_described"] = Named;
    if (WithAtoms) {
      nlohmann::json Atoms = nlohmann::json::array();
      for (const AtomReport& A : R.Atoms) {
        Atoms.push_back({{"index", A.Index},
                         {"element", A.Element},
                         {"attributes", A.Attrib},
                         {"attribute_text", AttribText(A.Attrib)},
                         {"hydrogens", A.Hydrogens},
                         {"code", A.Code},
                         {"fragment", A.Fragment}});
      }
      Json["atom_table"] = Atoms;
    }
    // Compact dump, with non-ASCII kept as is and invalid UTF-8 replaced instead of throwing. The
    // writer has to match all three choices byte for byte.
    return Json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  const int Records = test::ForEachSampleRecord([&](TCTab& Tab, int Record) {
    for (const bool WithAtoms : {false, true}) {
      const StructureReport R = AnalyseStructure(Tab, WithAtoms);
      std::string Text;
      JsonWriter W(Text);
      // The fields are wrapped in an object of their own so that the text compares with a whole
      // dumped object.
      W.BeginObject();
      WriteStructureReportFields(W, R, WithAtoms);
      W.EndObject();
      ASSERT_EQ(Text, AsValue(R, WithAtoms)) << "record " << Record;
    }
  });
  EXPECT_GT(Records, 4900);
}

TEST(PrintStructureReport, TextOfEthanol) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, test::Ethanol));
  std::ostringstream Text;
  PrintStructureReport(Text, Tab, true);
  // Labels are padded to one column. The atoms line breaks the atom count into chain and ring
  // kinds, and the atom table has fixed-width columns, with the attribute names last.
  EXPECT_EQ(Text.str(),
            "formula    C2 H6 O\n"
            "weight     46.06952\n"
            "hydrogens  6\n"
            "rings      0\n"
            "atoms      3: chain 3 (terminal 2), ring 0 (5: 0, 6: 0, other: 0, fused 0), "
            "branch 0\n"
            "groups     NSglBnd 2 NCCSgl 1 AnyOH 1\n"
            "   # el  attrib  H       code  fragment   attributes\n"
            "   1 C       65  3        211  C1C        chain terminal\n"
            "   2 C        1  2      13651  C1O1C      chain\n"
            "   3 O       65  1        213  O1C        chain terminal\n");
}

// Each set bit contributes its name, space-separated in a fixed order; 0 gives the empty string.
TEST(AttribText, NamesTheBitsThatAreSet) {
  EXPECT_EQ(AttribText(0), "");
  EXPECT_EQ(AttribText(65), "chain terminal");
  EXPECT_EQ(AttribText(17), "chain branch");
  EXPECT_EQ(AttribText(34), "ring ring-other");
}

}  // namespace
}  // namespace orvchem::cli
