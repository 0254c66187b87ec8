#pragma once
// The structure component in a GTK drawing area: it takes the area's size, paints onto the
// area's Cairo context, and gets the pointer's moves as its mouse messages. The atom under
// the pointer, and the ring or chain there, are coloured through the component's atom
// colours as its mouse-over event and hit tests say.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chemgrph/chemgraph.h"

namespace orvchem::view {

enum class HighlightKind { Atom, Ring, Chain };

class StructureView {
 public:
  StructureView();
  ~StructureView();
  StructureView(const StructureView&) = delete;
  StructureView& operator=(const StructureView&) = delete;

  GtkWidget* Widget() const { return FArea; }
  TChemGraph* Graph() const { return FGraph.get(); }

  void SetHighlight(HighlightKind Kind);
  // Shows Text in place of the structure (a record that cannot be read); an empty text
  // shows the structure again.
  void SetMessage(const std::string& Text);
  // To be called after the structure was replaced or moved: forgets the highlight and
  // redraws.
  void StructureChanged();
  // Redraws after a display property of the component changed.
  void Refresh() { gtk_widget_queue_draw(FArea); }

  // The pixel of atom AtIx in the area as last drawn; false when nothing is drawn.
  bool AtomPixel(int AtIx, double& X, double& Y);

  // A line for the status bar: the atom under the pointer and the molecule coordinates.
  std::function<void(const std::string&)> OnStatus;
  // After each paint of the area.
  std::function<void()> OnDrawn;

 private:
  static void DrawArea(GtkDrawingArea* Area, cairo_t* Cr, int Width, int Height, gpointer Self);
  static void PointerMoved(GtkEventControllerMotion* Motion, double X, double Y, gpointer Self);
  static void PointerLeft(GtkEventControllerMotion* Motion, gpointer Self);

  void MovedOverStructure(std::int32_t ClosestAtom, double Dist, double X, double Y);
  void ShowMarks(const std::vector<TColor>& Marks);
  void DrawMessage(cairo_t* Cr, int Width, int Height);

  GtkWidget* FArea;
  GtkEventController* FMotion;  // owned by the area
  std::unique_ptr<TChemGraph> FGraph;
  HighlightKind FHighlight = HighlightKind::Ring;
  std::string FMessage;
  std::vector<TColor> FMarks;  // per atom (0 unused): its highlight colour, or NoMark
  double FBondLength = 0;      // mean bond length of the structure, in its units
  // While the transform is probed the mouse-over event only records the position.
  bool FProbing = false;
  double FProbeX = 0, FProbeY = 0;
};

}  // namespace orvchem::view
