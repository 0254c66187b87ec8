/*
 * Holds a font's name, size in points, style and colour as one persistent value. Each setter fires
 * OnChange only when the new value differs from the stored one. Assign copies all four fields from
 * another TFont and then fires OnChange once, even if nothing changed.
 */
#pragma once
// Colours and fonts as the framework's controls and canvases use them.

#include <string>

#include "framework/colors.h"
#include "framework/component.h"

namespace orvchem {

struct TFontStyles {
  bool fsBold = false;
  bool fsItalic = false;
  bool fsUnderline = false;
  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

class TFont : public TPersistent {
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { Set(FName, Value); }
  int Size() const { return FSize; }  // points, at 96 pixels per inch
  void SetSize(int Value) { Set(FSize, Value); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { Set(FStyle, Value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { Set(FColor, Value); }

  void Assign(TPersistent* Source) override;

  TNotifyEvent OnChange;

 private:
  // Skipping equal values keeps a listener from redrawing on no-op sets; T must support ==, which
  // is why TFontStyles defaults it.
  template <typename T>
  void Set(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
  }

  std::string FName = "Arial";
  int FSize = 10;
  TFontStyles FStyle;
  TColor FColor = clBlack;
};

}  // namespace orvchem
