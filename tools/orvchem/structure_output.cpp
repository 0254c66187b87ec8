/*
 * Maps a layout name, or the extension of an output path, to an OutLayout through one table in
 * which each alias has its own row; LayoutFromPath deals with "-" itself and otherwise hands the
 * extension to LayoutFromName.
 */
#include "structure_output.h"

#include "cli_util.h"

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
    // The match is exact and byte for byte, and the first matching row wins; a name not in the
    // table gives nullopt.
    if (Name == L.Name) return L.Layout;
  }
  return std::nullopt;
}

std::optional<OutLayout> LayoutFromPath(const std::string& Path) {
  // A path of "-" means standard output, so no extension is looked at and SD is used.
  if (Path == "-") return OutLayout::SDF;
  const std::string Ext = FileExtension(Path);
  if (Ext.empty()) return std::nullopt;
  return LayoutFromName(Ext);
}

}  // namespace orvchem::cli
