#include "record_load.h"

#include <string_view>

#include "cstruct/structfile.h"
#include "framework/errors.h"

namespace orvchem::view {

namespace {

constexpr std::string_view RecordEnd = "$$$$";

bool EndsWithRecordEnd(std::string_view Text) {
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == ' ')) Text.remove_suffix(1);
  return Text.size() >= RecordEnd.size() &&
         Text.substr(Text.size() - RecordEnd.size()) == RecordEnd;
}

// Data items: a line starting with '>' names the item between '<' and '>'; its value is
// the lines after it up to a blank line.
std::vector<std::pair<std::string, std::string>> DataItems(std::string_view Text) {
  std::vector<std::pair<std::string, std::string>> Items;
  const std::size_t End = Text.find("\nM  END");
  if (End == std::string_view::npos) return Items;
  Text.remove_prefix(End + 1);
  bool InValue = false;
  while (!Text.empty()) {
    const std::size_t Nl = Text.find('\n');
    const std::string_view Line = Text.substr(0, Nl);
    Text.remove_prefix(Nl == std::string_view::npos ? Text.size() : Nl + 1);
    if (!Line.empty() && Line[0] == '>') {
      const std::size_t Open = Line.find('<');
      const std::size_t Close = Line.find('>', Open == std::string_view::npos ? 1 : Open);
      InValue = Open != std::string_view::npos && Close != std::string_view::npos;
      if (InValue) Items.emplace_back(std::string(Line.substr(Open + 1, Close - Open - 1)), "");
    } else if (Line.empty() || Line == RecordEnd) {
      InValue = false;
    } else if (InValue) {
      std::string& Value = Items.back().second;
      if (!Value.empty()) Value += '\n';
      Value.append(Line);
    }
  }
  return Items;
}

// The counts line's atom number, as the reader would take it.
int AtomCount(std::string_view Text) {
  for (int Skip = 0; Skip < 3; ++Skip) {
    const std::size_t Nl = Text.find('\n');
    if (Nl == std::string_view::npos) return -1;
    Text.remove_prefix(Nl + 1);
  }
  const std::string Field(Text.substr(0, std::min<std::size_t>(3, Text.find('\n'))));
  try {
    return std::stoi(Field);
  } catch (const std::exception&) {
    return -1;
  }
}

std::string Refusal(std::string_view Text) {
  const int Atoms = AtomCount(Text);
  if (Atoms < 1 || Atoms > MaxAtoms)
    return "atom count " + (Atoms < 0 ? std::string("missing") : std::to_string(Atoms)) +
           ": only 1 to " + std::to_string(MaxAtoms) + " atoms can be read";
  return "not a connection table the reader accepts";
}

}  // namespace

LoadedRecord LoadRecord(const std::string& Text, TCTab& Tab) {
  LoadedRecord R;
  R.Name = Text.substr(0, Text.find('\n'));
  Tab.Clear();
  const bool SDRecord = EndsWithRecordEnd(Text);
  TextFile In = TextFile::FromString(Text);
  bool Read = false;
  try {
    TProps Props{};
    Read = SDRecord ? Tab.ReadFromMDLSDFile(In, Props) : Tab.ReadFromMDLMolFile(In);
  } catch (const EInOutError& E) {
    R.Problem = std::string(IOErrorText(E.ErrorCode)) + " near line " + std::to_string(In.LineNo());
    Tab.Clear();
  }
  if (SDRecord) R.Items = DataItems(Text);
  if (R.Problem.empty() && !Read) R.Problem = Refusal(Text);
  R.Ok = Tab.NAtoms() > 0;
  return R;
}

}  // namespace orvchem::view
