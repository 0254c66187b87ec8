#include "framework/colors.h"

#include <array>

namespace orvchem {

namespace {

// The classic desktop defaults of a current Windows installation, as 0xRRGGBB.
constexpr std::array<std::uint32_t, SystemPaletteSize> SystemPalette = {
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop background
    0x99B4D1,  // active caption
    0xBFCDDB,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xF4F7FC,  // inactive border
    0xABABAB,  // application work space
    0x0078D7,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3-D dark shadow
    0xE3E3E3,  // 3-D light
    0x000000,  // info text
    0xFFFFE1,  // info background
    0x000000,  // unused
    0x0066CC,  // hot light
    0xB9D1EA,  // gradient of the active caption
    0xD7E4F2,  // gradient of the inactive caption
    0x3399FF,  // menu highlight
    0xF0F0F0,  // menu bar
};

}  // namespace

std::uint32_t ColorToRGB(TColor Color) {
  const auto C = static_cast<std::uint32_t>(Color);
  if ((C >> 24) == 0xFF) {
    const std::uint32_t Index = C & 0xFF;
    return Index < SystemPalette.size() ? SystemPalette[Index] : 0;
  }
  // Plain colours: swap red and blue into surface order; ignore the top byte.
  return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

TColor ColorToPlain(TColor Color) {
  const std::uint32_t RGB = ColorToRGB(Color);
  return RGBColor(static_cast<int>(RGB >> 16), static_cast<int>(RGB >> 8), static_cast<int>(RGB));
}

}  // namespace orvchem
