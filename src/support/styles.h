#pragma once
// Appearance choices shared by the suite's visual components.

#include <cstdint>

namespace orvchem {

// Frame drawn round a component's client area.
enum TFrameStyle : std::uint8_t {
  fsNone,      // no frame
  fsSimple,    // thin line frame
  fsLowered,   // sunken
  fsRaised,    // raised (the usual default)
  fsEmbossed,  // embossed ridge
  fsEngraved,  // etched groove
  fsInset,     // thin line frame, one pixel inset on the right and bottom
};

// Colours of frame lines: fixed greys or the system's button colours.
enum TColorScheme : std::uint8_t {
  csFixed,   // grey and white lines
  csSystem,  // the system's button shadow and highlight colours
};

}  // namespace orvchem
