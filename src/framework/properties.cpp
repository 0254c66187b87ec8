/*
 * Keeps a registry of published properties for each component class, and writes and reads them as
 * "Name = value" text lines. Each class registers its base and an instance test.
 * PublishedProperties picks the most derived registered class a component belongs to and returns
 * its ancestry's properties, root first. WriteComponentProperties prints those properties, and
 * ReadComponentProperties matches lines to them by case-insensitive name. The PropertyText and
 * ParsePropertyText overloads give each value type its text form: decimal integers, True/False,
 * quoted strings with #code control characters, and bracketed style sets.
 */
#include "framework/properties.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "framework/control.h"

namespace orvchem {

namespace {

// IsInstance tests a live object, since a type_index alone cannot tell whether a component derives
// from this class.
struct TClassProperties {
  std::type_index Base;
  std::function<bool(TComponent*)> IsInstance;
  std::vector<TPublishedProperty> Properties;
};

// Built on first use, so registrations made by other files' static initialisers find the map
// constructed whatever the initialisation order.
std::map<std::type_index, TClassProperties>& Registry() {
  static std::map<std::type_index, TClassProperties> Classes;
  return Classes;
}

// The registered ancestry of a class, root first.
std::vector<const TClassProperties*> Chain(std::type_index Class) {
  // The walk ends at the first base that has no entry of its own.
  std::vector<const TClassProperties*> Result;
  for (auto It = Registry().find(Class); It != Registry().end();
       It = Registry().find(It->second.Base)) {
    // A repeated class stops the walk, so a cycle of bases, or a class naming itself as base,
    // cannot loop forever.
    if (std::find(Result.begin(), Result.end(), &It->second) != Result.end()) break;
    Result.push_back(&It->second);
  }
  std::reverse(Result.begin(), Result.end());
  return Result;
}

// Strips spaces, tabs and carriage returns, so CRLF lines read like LF lines; an all-blank string
// gives "".
std::string Trim(const std::string& S) {
  const auto First = S.find_first_not_of(" \t\r");
  if (First == std::string::npos) return {};
  const auto Last = S.find_last_not_of(" \t\r");
  return S.substr(First, Last - First + 1);
}

// Case-insensitive only for single bytes via tolower, so "true" matches "True".
bool SameName(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) ==
                  std::tolower(static_cast<unsigned char>(Y));
         });
}

// The controls' own published properties.
const bool ControlRegistered = RegisterPublishedProperties<TControl, TComponent>({
    Published<TControl>("Left", &TControl::Left, &TControl::SetLeft),
    Published<TControl>("Top", &TControl::Top, &TControl::SetTop),
    Published<TControl>("Width", &TControl::Width, &TControl::SetWidth),
    Published<TControl>("Height", &TControl::Height, &TControl::SetHeight),
    Published<TControl>("Visible", &TControl::Visible, &TControl::SetVisible),
    Published<TControl>(
        "Font.Name", [](TControl* C) { return C->Font()->Name(); },
        [](TControl* C, const std::string& V) { C->Font()->SetName(V); }),
    Published<TControl>(
        "Font.Size", [](TControl* C) { return C->Font()->Size(); },
        [](TControl* C, int V) { C->Font()->SetSize(V); }),
    Published<TControl>(
        "Font.Style", [](TControl* C) { return C->Font()->Style(); },
        [](TControl* C, TFontStyles V) { C->Font()->SetStyle(V); }),
    Published<TControl>(
        "Font.Color", [](TControl* C) { return C->Font()->Color(); },
        [](TControl* C, TColor V) { C->Font()->SetColor(V); }),
});
// Graphic controls publish nothing more, but classes derived from them name them as base.
const bool GraphicControlRegistered = RegisterPublishedProperties<TGraphicControl, TControl>({});

}  // namespace

std::vector<TPublishedProperty> ControlHintAndFontProperties() {
  // ShowHint comes before ParentShowHint: setting ShowHint ends following the parent, so
  // the other order would read back ParentShowHint as False.
  return {
      Published<TControl>("ShowHint", &TControl::ShowHint, &TControl::SetShowHint),
      Published<TControl>("ParentShowHint", &TControl::ParentShowHint,
                          &TControl::SetParentShowHint),
      Published<TControl>("ParentFont", &TControl::ParentFont, &TControl::SetParentFont),
  };
}

TPublishedProperty ControlAlignProperty() {
  return Published<TControl>("Align", &TControl::Align, &TControl::SetAlign,
                             {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
}

std::string PropertyText(long long Value) {
  return std::to_string(Value);
}

std::string PropertyText(bool Value) {
  return Value ? "True" : "False";
}

// Printable runs go inside quotes with each quote doubled, and control bytes become #code outside
// them; for example, a'b followed by a newline gives 'a''b'#10.
std::string PropertyText(const std::string& Value) {
  std::string R;
  bool Quoted = false;
  for (char Ch : Value) {
    const auto C = static_cast<unsigned char>(Ch);
    if (C < 32 || C == 127) {
      if (Quoted) R += '\'';
      Quoted = false;
      R += '#' + std::to_string(C);
      continue;
    }
    if (!Quoted) R += '\'';
    Quoted = true;
    R += Ch;
    if (Ch == '\'') R += '\'';
  }
  if (Quoted) R += '\'';
  // An empty string would otherwise produce no text at all; '' reads back as empty.
  return R.empty() ? "''" : R;
}

// Bold and underline give [fsBold,fsUnderline]; no styles give [].
std::string PropertyText(TFontStyles Value) {
  std::string R;
  auto Add = [&R](bool On, const char* Name) {
    if (!On) return;
    if (!R.empty()) R += ',';
    R += Name;
  };
  Add(Value.fsBold, "fsBold");
  Add(Value.fsItalic, "fsItalic");
  Add(Value.fsUnderline, "fsUnderline");
  return '[' + R + ']';
}

// The whole text must be the number: "", "12 " and "+5" fail, as does a value out of range for
// long long.
bool ParsePropertyText(const std::string& Text, long long& Value) {
  const char* End = Text.data() + Text.size();
  auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
  return Ec == std::errc() && Ptr == End && !Text.empty();
}

// Matched without case, so "true" and "FALSE" both read.
bool ParsePropertyText(const std::string& Text, bool& Value) {
  if (SameName(Text, "True")) {
    Value = true;
    return true;
  }
  if (SameName(Text, "False")) {
    Value = false;
    return true;
  }
  return false;
}

// Reverses the string form of PropertyText: any sequence of quoted pieces and #codes, such as
// 'ab'#13#10'c'. Empty text is refused, while '' reads as an empty string.
bool ParsePropertyText(const std::string& Text, std::string& Value) {
  std::string R;
  std::size_t I = 0;
  const std::size_t N = Text.size();
  if (N == 0) return false;
  while (I < N) {
    if (Text[I] == '\'') {
      ++I;
      for (;;) {
        if (I >= N) return false;  // unterminated
        if (Text[I] == '\'') {
          if (I + 1 < N && Text[I + 1] == '\'') {
            R += '\'';
            I += 2;
            continue;
          }
          ++I;
          break;
        }
        R += Text[I++];
      }
    } else if (Text[I] == '#') {
      // At most three digits are read: "#10" gives a newline, while "#256" fails and a bare "#"
      // fails because no digits are found. "#1234" reads 123, then fails on the 4.
      std::size_t J = ++I;
      while (J < N && J - I < 3 && std::isdigit(static_cast<unsigned char>(Text[J]))) ++J;
      int Code = 0;
      auto [Ptr, Ec] = std::from_chars(Text.data() + I, Text.data() + J, Code);
      if (Ec != std::errc() || Ptr != Text.data() + J || Code > 255) return false;
      R += static_cast<char>(Code);
      I = J;
    } else {
      return false;
    }
  }
  Value = std::move(R);
  return true;
}

// Items are trimmed and may come in any order or repeat. An empty item is accepted only as the
// last one, so "[]", "[ ]" and "[fsBold,]" parse, but "[,fsBold]" does not.
bool ParsePropertyText(const std::string& Text, TFontStyles& Value) {
  if (Text.size() < 2 || Text.front() != '[' || Text.back() != ']') return false;
  TFontStyles R;
  std::size_t I = 1;
  while (I < Text.size() - 1) {
    std::size_t Comma = Text.find(',', I);
    if (Comma == std::string::npos || Comma > Text.size() - 1) Comma = Text.size() - 1;
    const std::string Item = Trim(Text.substr(I, Comma - I));
    if (Item == "fsBold")
      R.fsBold = true;
    else if (Item == "fsItalic")
      R.fsItalic = true;
    else if (Item == "fsUnderline")
      R.fsUnderline = true;
    else if (!Item.empty() || Comma != Text.size() - 1)
      return false;
    I = Comma + 1;
  }
  Value = R;
  return true;
}

void RegisterPublishedProperties(std::type_index Class, std::type_index Base,
                                 std::function<bool(TComponent*)> IsInstance,
                                 std::vector<TPublishedProperty> Properties) {
  // Registering a class again replaces its whole entry, including its base.
  Registry().insert_or_assign(Class,
                              TClassProperties{Base, std::move(IsInstance), std::move(Properties)});
}

std::vector<const TPublishedProperty*> PublishedProperties(TComponent* Component) {
  std::vector<const TPublishedProperty*> Result;
  if (Component == nullptr) return Result;
  // The most derived registered class the component is an instance of: the one with the
  // longest registered ancestry.
  std::vector<const TClassProperties*> Best;
  // On chains of equal length, the one met first in the map's type_index order is kept.
  for (const auto& [Class, Props] : Registry()) {
    if (!Props.IsInstance(Component)) continue;
    std::vector<const TClassProperties*> C = Chain(Class);
    if (C.size() > Best.size()) Best = std::move(C);
  }
  // The pointers refer into the registry's vectors, so re-registering one of these classes
  // replaces what they point to.
  for (const TClassProperties* Props : Best)
    for (const TPublishedProperty& P : Props->Properties) Result.push_back(&P);
  return Result;
}

std::string WriteComponentProperties(TComponent* Component) {
  std::string Text;
  // One line per property, root class first, each value in the text form its setter reads back.
  for (const TPublishedProperty* P : PublishedProperties(Component))
    Text += P->Name + " = " + P->Get(Component) + "\n";
  return Text;
}

// A line without '=', an unknown name or a value the setter refuses makes the result false, but
// reading goes on, so every good line still applies. The split is at the first '=', so a value may
// contain '='. When a name appears twice, the later line wins.
bool ReadComponentProperties(TComponent* Component, const std::string& Text) {
  const std::vector<const TPublishedProperty*> Props = PublishedProperties(Component);
  bool AllRead = true;
  std::size_t Start = 0;
  // Using <= reads a last line that has no newline; text ending in '\n' leaves an empty final
  // segment, which is skipped.
  while (Start <= Text.size()) {
    std::size_t End = Text.find('\n', Start);
    if (End == std::string::npos) End = Text.size();
    const std::string Line = Trim(Text.substr(Start, End - Start));
    Start = End + 1;
    if (Line.empty()) continue;
    const std::size_t Eq = Line.find('=');
    if (Eq == std::string::npos) {
      AllRead = false;
      continue;
    }
    const std::string Name = Trim(Line.substr(0, Eq));
    const std::string Value = Trim(Line.substr(Eq + 1));
    auto It = std::find_if(Props.begin(), Props.end(), [&Name](const TPublishedProperty* P) {
      return SameName(P->Name, Name);
    });
    // Set receives the trimmed text as written, quotes included for strings.
    if (It == Props.end() || !(*It)->Set(Component, Value)) AllRead = false;
  }
  return AllRead;
}

}  // namespace orvchem
