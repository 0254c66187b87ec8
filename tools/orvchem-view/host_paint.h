#pragma once
// Showing a graphic control in a GTK widget: the control's area image, as the control last
// painted it, goes onto the widget's Cairo context.

#include <cairo.h>

#include "framework/control.h"

namespace orvchem::view {

void ShowControlImage(cairo_t* Cr, TGraphicControl* Control);

}  // namespace orvchem::view
