#include "framework/font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

#include "framework/canvas_detail.h"

namespace orvchem {

void TFont::Assign(TPersistent* Source) {
  auto* F = dynamic_cast<TFont*>(Source);
  if (F == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FName = F->FName;
  FSize = F->FSize;
  FStyle = F->FStyle;
  FColor = F->FColor;
  if (OnChange) OnChange(this);
}

namespace {

// Font sizes are held to this range of em heights in pixels, so that a wild size
// cannot ask the rasteriser for giant glyphs.
constexpr int MinEmPixels = 1;
constexpr int MaxEmPixels = 2048;

// Faces and scaled fonts live for the whole process: looking a family up through
// fontconfig costs far more than a drawing, and the set of fonts a program uses is small.
class TFontCache {
 public:
  ~TFontCache() {
    for (auto& [Key, Entry] : FScaled) cairo_scaled_font_destroy(Entry.Scaled);
    for (auto& [Key, Face] : FFaces) cairo_font_face_destroy(Face.Face);
    // Cairo keeps recently used fonts (and their fontconfig patterns) after their last
    // release; at exit they go too, so that leak checkers see a clean process.
    cairo_debug_reset_static_data();
  }

  const TCanvasFont& Get(const std::string& Name, int Size, TFontStyles Style);

 private:
  struct TFace {
    cairo_font_face_t* Face;
    std::string Family;
  };
  const TFace& Face(const std::string& Name, bool Bold, bool Italic);

  std::mutex FLock;
  std::map<std::tuple<std::string, bool, bool>, TFace> FFaces;
  std::map<std::tuple<std::string, bool, bool, int>, TCanvasFont> FScaled;
};

const TFontCache::TFace& TFontCache::Face(const std::string& Name, bool Bold, bool Italic) {
  auto Key = std::make_tuple(Name, Bold, Italic);
  auto It = FFaces.find(Key);
  if (It != FFaces.end()) return It->second;
  FcPattern* Pattern = FcPatternCreate();
  if (Pattern == nullptr) throw std::bad_alloc();
  if (!Name.empty())
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
  FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result;
  FcPattern* Match = FcFontMatch(nullptr, Pattern, &Result);
  cairo_font_face_t* Face = cairo_ft_font_face_create_for_pattern(Match ? Match : Pattern);
  FcChar8* Family = nullptr;
  std::string FamilyName;
  if (Match && FcPatternGetString(Match, FC_FAMILY, 0, &Family) == FcResultMatch)
    FamilyName = reinterpret_cast<const char*>(Family);
  if (Match) FcPatternDestroy(Match);
  FcPatternDestroy(Pattern);
  if (cairo_font_face_status(Face) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  return FFaces.emplace(Key, TFace{Face, FamilyName}).first->second;
}

const TCanvasFont& TFontCache::Get(const std::string& Name, int Size, TFontStyles Style) {
  // Points at 96 pixels per inch, rounded as the host converts them.
  const long long Em64 = (std::llabs(static_cast<long long>(Size)) * 96 + 36) / 72;
  const int Em = static_cast<int>(std::clamp<long long>(Em64, MinEmPixels, MaxEmPixels));
  std::lock_guard<std::mutex> Guard(FLock);
  auto Key = std::make_tuple(Name, Style.fsBold, Style.fsItalic, Em);
  auto It = FScaled.find(Key);
  if (It != FScaled.end()) return It->second;

  const TFace& Face = this->Face(Name, Style.fsBold, Style.fsItalic);
  cairo_matrix_t FontMatrix, Ctm;
  cairo_matrix_init_scale(&FontMatrix, Em, Em);
  cairo_matrix_init_identity(&Ctm);
  cairo_font_options_t* Options = cairo_font_options_create();
  // Whole-pixel metrics make text widths the same on every target.
  cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
  cairo_scaled_font_t* Scaled = cairo_scaled_font_create(Face.Face, &FontMatrix, &Ctm, Options);
  cairo_font_options_destroy(Options);
  if (cairo_scaled_font_status(Scaled) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  cairo_font_extents_t Extents;
  cairo_scaled_font_extents(Scaled, &Extents);
  TCanvasFont Entry;
  Entry.Scaled = Scaled;
  Entry.Ascent = static_cast<int>(std::lround(Extents.ascent));
  Entry.Descent = static_cast<int>(std::lround(Extents.descent));
  Entry.Em = Em;
  Entry.Family = Face.Family;
  return FScaled.emplace(Key, Entry).first->second;
}

}  // namespace

namespace detail {

const TCanvasFont& FindFont(const std::string& Name, int Size, TFontStyles Style) {
  static TFontCache Cache;
  return Cache.Get(Name, Size, Style);
}

}  // namespace detail

}  // namespace orvchem
