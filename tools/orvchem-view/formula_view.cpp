/*
 * Hosts a TMolForm formula control in a GTK drawing area, with a label for three weights beside it
 * in a horizontal box. Show copies the entries of a formula record into the control, sets the
 * label and queues a redraw. The draw callback then sizes the control to the area's width, paints
 * the control's image onto the Cairo context and adopts the control's height. FEmpty, set by Show,
 * makes the callback draw nothing until a non-empty formula arrives.
 */
#include "formula_view.h"

#include <cstdio>
#include <string>

#include "host_paint.h"

namespace orvchem::view {

namespace {

constexpr int FormulaFontSize = 15;

}  // namespace

FormulaView::FormulaView()
    : FBox(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12)),
      FArea(gtk_drawing_area_new()),
      FWeights(gtk_label_new("")),
      FForm(std::make_unique<TMolForm>(nullptr)) {
  // Sinking the floating reference makes the view own the box, so the destructor's unref can
  // release it whether or not a window holds it.
  g_object_ref_sink(FBox);
  FForm->Font()->SetSize(FormulaFontSize);
  FForm->SetAlignment(taLeftJustify);
  FForm->SetColorBkg(clWhite);
  gtk_widget_set_hexpand(FArea, TRUE);
  // A first height of 38 pixels (two font sizes plus 8) until the control reports its own.
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(FArea), 2 * FormulaFontSize + 8);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(FArea), DrawArea, this, nullptr);
  gtk_label_set_selectable(GTK_LABEL(FWeights), TRUE);
  gtk_widget_set_tooltip_text(FWeights,
                              "average (chemical), monoisotopic (exact) and nominal weight");
  gtk_box_append(GTK_BOX(FBox), FArea);
  gtk_box_append(GTK_BOX(FBox), FWeights);
}

FormulaView::~FormulaView() {
  // Clearing the draw function first stops GTK from calling back with a pointer to this deleted
  // view.
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(FArea), nullptr, nullptr, nullptr);
  g_object_unref(FBox);
}

void FormulaView::DrawArea(GtkDrawingArea* Area, cairo_t* Cr, int Width, int, gpointer Self) {
  auto* View = static_cast<FormulaView*>(Self);
  TMolForm* Form = View->FForm.get();
  if (View->FEmpty) return;
  // The control is re-laid out only when the area's width has changed.
  if (Form->Width() != Width) {
    Form->SetWidth(Width);
    Form->Update();
  }
  ShowControlImage(Cr, Form);
  // The control sets its own height from its font as it paints.
  if (gtk_drawing_area_get_content_height(Area) != Form->Height())
    gtk_drawing_area_set_content_height(Area, Form->Height());
}

void FormulaView::Show(const TFormulaRec& Formula) {
  // A record with no entries clears the label and draws an empty area.
  FEmpty = Formula.FLeng < 1;
  if (FEmpty) {
    gtk_label_set_text(GTK_LABEL(FWeights), "");
    gtk_widget_queue_draw(FArea);
    return;
  }
  FForm->Clear();
  FForm->SetNumAtoms(Formula.FLeng);
  for (int I = 1; I <= Formula.FLeng; ++I) {
    FForm->SetAtNum(I, Formula.AtNum[I]);
    FForm->SetAtWgt(I, Formula.AtWgt[I]);
    FForm->SetAtCnt(I, Formula.AtCnt[I]);
  }
  FForm->ShowIt();
  char Text[160];
  // The weights are printed with 4, 5 and 0 decimals; snprintf cuts anything beyond the 160-byte
  // buffer.
  std::snprintf(Text, sizeof Text, "average %.4f   monoisotopic %.5f   nominal %d",
                FForm->ChemMolWgt(), FForm->ExactMolWgt(), FForm->NominalMolWgt());
  gtk_label_set_text(GTK_LABEL(FWeights), Text);
  gtk_widget_queue_draw(FArea);
}

}  // namespace orvchem::view
