/*
 * Wraps the Cairo context in a canvas of the control's size, draws the control's image at its
 * origin, then detaches.
 */
#include "host_paint.h"

#include "framework/canvas.h"

namespace orvchem::view {

void ShowControlImage(cairo_t* Cr, TGraphicControl* Control) {
  TCanvas Window;
  Window.AttachContext(Cr, Control->Width(), Control->Height());
  Window.Draw(0, 0, Control->Image());
  Window.Detach();
}

}  // namespace orvchem::view
