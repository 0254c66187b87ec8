#pragma once
// The formula component in a GTK drawing area, with the formula's three weights beside it.

#include <gtk/gtk.h>

#include <memory>

#include "cform/formularec.h"
#include "cform/molform.h"

namespace orvchem::view {

class FormulaView {
 public:
  FormulaView();
  ~FormulaView();
  FormulaView(const FormulaView&) = delete;
  FormulaView& operator=(const FormulaView&) = delete;

  // A row: the formula, then its average, monoisotopic and nominal weights.
  GtkWidget* Widget() const { return FBox; }
  TMolForm* Form() const { return FForm.get(); }

  // Shows the formula of a structure; an empty record shows nothing.
  void Show(const TFormulaRec& Formula);

 private:
  static void DrawArea(GtkDrawingArea* Area, cairo_t* Cr, int Width, int Height, gpointer Self);

  GtkWidget* FBox;
  GtkWidget* FArea;
  GtkWidget* FWeights;
  std::unique_ptr<TMolForm> FForm;
  bool FEmpty = true;
};

}  // namespace orvchem::view
