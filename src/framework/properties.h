#pragma once
// Published properties: each component class names the properties a host stores with
// its forms, as getter and setter pairs that convert to and from a small text form.
// WriteComponentProperties writes them as "Name = value" lines, base class first;
// ReadComponentProperties reads such lines back through the setters.
//
// Values: whole numbers (colours included) in decimal; Booleans as True or False;
// strings in single quotes with '' for a quote and #n for control characters; enumerations
// by their identifier when names are given, else by their ordinal; font styles as a set
// "[fsBold,fsItalic]".
//
// A class registers from the source file of its constructor, so that the registration is
// linked in wherever the class is used:
//   const bool Registered = RegisterPublishedProperties<TMyControl, TGraphicControl>(
//       {Published<TMyControl>("Color", &TMyControl::Color, &TMyControl::SetColor)});

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/component.h"
#include "framework/font.h"

namespace orvchem {

struct TPublishedProperty {
  std::string Name;
  std::function<std::string(TComponent* Instance)> Get;
  // False when the text is not a value of the property's type; nothing is set then.
  std::function<bool(TComponent* Instance, const std::string& Text)> Set;
};

// Text form of single values.
std::string PropertyText(long long Value);
std::string PropertyText(bool Value);
std::string PropertyText(const std::string& Value);
std::string PropertyText(TFontStyles Value);
bool ParsePropertyText(const std::string& Text, long long& Value);
bool ParsePropertyText(const std::string& Text, bool& Value);
bool ParsePropertyText(const std::string& Text, std::string& Value);
bool ParsePropertyText(const std::string& Text, TFontStyles& Value);

void RegisterPublishedProperties(std::type_index Class, std::type_index Base,
                                 std::function<bool(TComponent*)> IsInstance,
                                 std::vector<TPublishedProperty> Properties);

// Registers the properties that T publishes in addition to those of Base, which must be
// registered itself (TControl and TGraphicControl are), with no properties of its own if
// need be, so that the ancestry is known.
template <class T, class Base>
bool RegisterPublishedProperties(std::vector<TPublishedProperty> Properties) {
  RegisterPublishedProperties(
      typeid(T), typeid(Base), [](TComponent* C) { return dynamic_cast<T*>(C) != nullptr; },
      std::move(Properties));
  return true;
}

// A property of class T read by Get and written by Set (member functions or any callables
// taking T*). Enumerations may give the identifiers of their values, in ordinal order.
template <class T, class GetF, class SetF>
TPublishedProperty Published(std::string Name, GetF Get, SetF Set,
                             std::vector<std::string> EnumNames = {}) {
  using V = std::decay_t<std::invoke_result_t<GetF, T*>>;
  TPublishedProperty P;
  P.Name = std::move(Name);
  if constexpr (std::is_enum_v<V>) {
    P.Get = [Get, EnumNames](TComponent* C) {
      const auto Ordinal = static_cast<long long>(std::invoke(Get, static_cast<T*>(C)));
      if (Ordinal >= 0 && Ordinal < static_cast<long long>(EnumNames.size()))
        return EnumNames[static_cast<std::size_t>(Ordinal)];
      return PropertyText(Ordinal);
    };
    P.Set = [Set, EnumNames](TComponent* C, const std::string& Text) {
      long long Ordinal = -1;
      for (std::size_t I = 0; I < EnumNames.size(); ++I)
        if (EnumNames[I] == Text) Ordinal = static_cast<long long>(I);
      if (Ordinal < 0 && !ParsePropertyText(Text, Ordinal)) return false;
      std::invoke(Set, static_cast<T*>(C), static_cast<V>(Ordinal));
      return true;
    };
  } else {
    using Stored =
        std::conditional_t<std::is_integral_v<V> && !std::is_same_v<V, bool>, long long, V>;
    P.Get = [Get](TComponent* C) {
      return PropertyText(static_cast<Stored>(std::invoke(Get, static_cast<T*>(C))));
    };
    P.Set = [Set](TComponent* C, const std::string& Text) {
      Stored Value{};
      if (!ParsePropertyText(Text, Value)) return false;
      if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
        if (Value < static_cast<long long>(std::numeric_limits<V>::min()) ||
            Value > static_cast<long long>(std::numeric_limits<V>::max()))
          return false;
      }
      std::invoke(Set, static_cast<T*>(C), static_cast<V>(Value));
      return true;
    };
  }
  return P;
}

// Properties of every control that a class publishes only where it chooses to:
// ShowHint, ParentShowHint and ParentFont (in an order that reads back as written), and
// Align.
std::vector<TPublishedProperty> ControlHintAndFontProperties();
TPublishedProperty ControlAlignProperty();

// The published properties of a component, base class first.
std::vector<const TPublishedProperty*> PublishedProperties(TComponent* Component);

// "Name = value" lines of every published property of Component.
std::string WriteComponentProperties(TComponent* Component);

// Sets the properties named in Text ("Name = value" lines; names compare without regard
// to case; empty lines are skipped). Returns false if a line is malformed, names no
// published property or holds no value of its type; the other lines are still applied.
bool ReadComponentProperties(TComponent* Component, const std::string& Text);

}  // namespace orvchem
