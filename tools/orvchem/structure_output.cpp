#include "structure_output.h"

#include "cli_util.h"
#include "framework/textfile.h"

namespace orvchem::cli {
namespace {

struct LayoutName {
  const char* Name;
  OutLayout Layout;
};

constexpr LayoutName LayoutNames[] = {
    {"mol", OutLayout::Mol},          {"sdf", OutLayout::SDF},     {"sd", OutLayout::SDF},
    {"contab", OutLayout::Contab},    {"ctab", OutLayout::Contab}, {"mcx", OutLayout::MolConnX},
    {"molconnx", OutLayout::MolConnX}};

}  // namespace

std::optional<OutLayout> LayoutFromName(std::string_view Name) {
  for (const LayoutName& L : LayoutNames) {
    if (Name == L.Name) return L.Layout;
  }
  return std::nullopt;
}

std::optional<OutLayout> LayoutFromPath(const std::string& Path) {
  if (Path == "-") return OutLayout::SDF;
  const std::string Ext = FileExtension(Path);
  if (Ext.empty()) return std::nullopt;
  return LayoutFromName(Ext);
}

std::string RecordText(OutLayout Layout, const TCTab& Tab, const DataItems& Items, int Number,
                       bool& Faithful) {
  TextFile Out = TextFile::InMemory();
  switch (Layout) {
    case OutLayout::Mol:
      Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      break;
    case OutLayout::SDF:
      Faithful = Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
      for (const auto& [Key, Value] : Items) Out.Write("> <" + Key + ">\n" + Value + "\n\n");
      Out.Write("$$$$\n");
      break;
    case OutLayout::Contab:
      Faithful = Tab.WriteToClearTextFile(Out);
      break;
    case OutLayout::MolConnX:
      Faithful = Tab.WriteToMolConnXFile(Number, Out);
      break;
  }
  return Out.Text();
}

}  // namespace orvchem::cli
