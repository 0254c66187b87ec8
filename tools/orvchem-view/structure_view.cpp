/*
 * Hosts the chemistry graph component in a GTK drawing area. The draw callback fits the component
 * to the area and paints either its image or a message. The motion controller turns pointer moves
 * into the component's mouse-move messages. The component's mouse-over callback then comes back
 * into MovedOverStructure, which picks the atom, ring or chain colours for the status line and the
 * highlight. Marks are kept per atom and compared with the last set, so a move that changes
 * nothing causes no repaint. AtomPixel sends the same mouse messages, with FProbing set, to
 * recover the drawing's scale and offset.
 */
#include "structure_view.h"

#include <cmath>
#include <cstdio>

#include "cdata/elements.h"
#include "framework/mouse.h"
#include "host_paint.h"

namespace orvchem::view {

namespace {

// Marks that mean "no highlight"; the three colours below are what ShowMarks writes into the
// component's atom colours.
constexpr TColor NoMark = -1;
constexpr TColor AtomMark = RGBColor(0, 90, 210);
constexpr TColor RingMark = RGBColor(200, 0, 150);
constexpr TColor ChainMark = RGBColor(0, 130, 110);
// Visual attribute values given to SetVisAttrib: InverseLabel for a newly marked atom,
// StructureColour for an atom whose mark was removed.
constexpr std::uint8_t InverseLabel = 2;
constexpr std::uint8_t StructureColour = 8;
// The pointer marks an atom within half a bond length of it, and a ring or chain within
// one and a half (the middle of a hexagon is one bond length from its atoms).
constexpr double AtomReach = 0.5;
constexpr double GroupReach = 1.5;

// Maps GDK modifier and button state onto the MK_ flags that the component's WM_MOUSEMOVE message
// carries as its wParam.
std::int32_t KeyFlags(GdkModifierType State) {
  std::int32_t Keys = 0;
  if (State & GDK_SHIFT_MASK) Keys |= MK_SHIFT;
  if (State & GDK_CONTROL_MASK) Keys |= MK_CONTROL;
  if (State & GDK_BUTTON1_MASK) Keys |= MK_LBUTTON;
  if (State & GDK_BUTTON2_MASK) Keys |= MK_MBUTTON;
  if (State & GDK_BUTTON3_MASK) Keys |= MK_RBUTTON;
  return Keys;
}

// Fixed-point text with Places decimals; for example, Number(1.2345, 2) gives "1.23".
std::string Number(double Value, int Places) {
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.*f", Places, Value);
  return Buf;
}

}  // namespace

StructureView::StructureView()
    : FArea(gtk_drawing_area_new()), FGraph(std::make_unique<TChemGraph>(nullptr)) {
  // Takes ownership of the floating widget, so the area stays alive until the destructor's unref
  // even after a container lets it go.
  g_object_ref_sink(FArea);
  gtk_widget_set_hexpand(FArea, TRUE);
  gtk_widget_set_vexpand(FArea, TRUE);
  gtk_widget_set_size_request(FArea, 200, 150);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(FArea), DrawArea, this, nullptr);
  FMotion = gtk_event_controller_motion_new();
  g_signal_connect(FMotion, "motion", G_CALLBACK(PointerMoved), this);
  g_signal_connect(FMotion, "leave", G_CALLBACK(PointerLeft), this);
  gtk_widget_add_controller(FArea, FMotion);
  // While AtomPixel probes, the callback only stores the molecule coordinates reported for the
  // synthetic position. Probing therefore changes neither the marks nor the status line.
  FGraph->SetOnMoveOverStruct(
      [this](TObject*, std::int32_t ClosestAtom, double Dist, TShiftState, double X, double Y) {
        if (FProbing) {
          FProbeX = X;
          FProbeY = Y;
          return;
        }
        MovedOverStructure(ClosestAtom, Dist, X, Y);
      });
}

StructureView::~StructureView() {
  // Detaches the draw function and the motion handlers before dropping the area, so no callback
  // can reach this object if other references keep the widget alive.
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(FArea), nullptr, nullptr, nullptr);
  g_signal_handlers_disconnect_by_data(FMotion, this);
  g_object_unref(FArea);
}

void StructureView::DrawArea(GtkDrawingArea*, cairo_t* Cr, int Width, int Height, gpointer Self) {
  auto* View = static_cast<StructureView*>(Self);
  TChemGraph* Graph = View->FGraph.get();
  // Bounds are set only when the area's size changed; Update recomputes the layout before the
  // image is painted.
  if (Graph->Width() != Width || Graph->Height() != Height) {
    Graph->SetBounds(0, 0, Width, Height);
    Graph->Update();
  }
  if (!View->FMessage.empty()) {
    View->DrawMessage(Cr, Width, Height);
  } else {
    ShowControlImage(Cr, Graph);
  }
  // Fires after every paint, whether a message or a structure was drawn.
  if (View->OnDrawn) View->OnDrawn();
}

void StructureView::DrawMessage(cairo_t* Cr, int Width, int Height) {
  // Unpacks the 0xRRGGBB value into Cairo's 0..1 channels; for example, 0x336699 gives red 51/255
  // = 0.2.
  const std::uint32_t Bkg = ColorToRGB(FGraph->ColorBkg());
  cairo_set_source_rgb(Cr, ((Bkg >> 16) & 0xFF) / 255.0, ((Bkg >> 8) & 0xFF) / 255.0,
                       (Bkg & 0xFF) / 255.0);
  cairo_paint(Cr);
  PangoLayout* Layout = gtk_widget_create_pango_layout(FArea, FMessage.c_str());
  // Wraps within the width less 20-pixel margins on each side, at least 1 so that a tiny area
  // still gets a valid width. The measured height then centres the block vertically.
  pango_layout_set_width(Layout, std::max(1, Width - 40) * PANGO_SCALE);
  pango_layout_set_wrap(Layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(Layout, PANGO_ALIGN_CENTER);
  int TextW = 0, TextH = 0;
  pango_layout_get_pixel_size(Layout, &TextW, &TextH);
  cairo_set_source_rgb(Cr, 0.6, 0.0, 0.0);
  cairo_move_to(Cr, 20, (Height - TextH) / 2.0);
  pango_cairo_show_layout(Cr, Layout);
  g_object_unref(Layout);
}

void StructureView::PointerMoved(GtkEventControllerMotion* Motion, double X, double Y,
                                 gpointer Self) {
  auto* View = static_cast<StructureView*>(Self);
  // No hit testing while a message replaces the structure.
  if (!View->FMessage.empty()) return;
  const GdkModifierType State =
      gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(Motion));
  // Rounds the pointer to whole pixels and packs them into the lParam. If the pointer is over the
  // structure, the component answers through the mouse-over callback set in the constructor.
  View->FGraph->Perform(
      WM_MOUSEMOVE, KeyFlags(State),
      MakeLParam(static_cast<int>(std::lround(X)), static_cast<int>(std::lround(Y))));
}

void StructureView::PointerLeft(GtkEventControllerMotion*, gpointer Self) {
  auto* View = static_cast<StructureView*>(Self);
  // Clears all marks and the status line so that no atom stays highlighted after the pointer
  // leaves.
  View->ShowMarks({});
  if (View->OnStatus) View->OnStatus("");
}

void StructureView::MovedOverStructure(std::int32_t ClosestAtom, double Dist, double X, double Y) {
  TCTab* Tab = FGraph->Structure;
  std::string Status = "x " + Number(X, 2) + "  y " + Number(Y, 2);
  // Indexed by atom number with slot 0 unused, hence NAtoms + 1 entries, all starting unmarked.
  std::vector<TColor> Marks(static_cast<std::size_t>(Tab->NAtoms()) + 1, NoMark);
  if (ClosestAtom > 0) {
    Status = CElemSymb(Tab->GetAtNum(ClosestAtom)) + " " + std::to_string(ClosestAtom) +
             "  distance " + Number(Dist, 2) + "   " + Status;
    // Reach in the drawing's plane: a 3-D structure's z does not move the pointer.
    const double Planar =
        std::hypot(Tab->GetCoords(ClosestAtom, 1) - X, Tab->GetCoords(ClosestAtom, 2) - Y);
    // Without a measured bond length the reach is effectively unlimited, so every distance passes
    // the tests below.
    const double Bond = FBondLength > 0 ? FBondLength : 1e300;
    // Ring or chain marks apply within 1.5 bond lengths of the closest atom, and the atom mark
    // only within 0.5. For example, with bond 1.5 the limits are 2.25 and 0.75. The atom mark is
    // written last, so it wins over a ring mark on the same atom.
    if (Planar <= GroupReach * Bond && FHighlight == HighlightKind::Ring) {
      RingType Ring{};
      FGraph->FindRingNextToCursor(static_cast<float>(X), static_cast<float>(Y), Ring);
      // Ring atom lists are 1-based, with RingSize entries.
      for (int I = 1; I <= Ring.RingSize; ++I) Marks[Ring.AtList[I]] = RingMark;
    } else if (Planar <= GroupReach * Bond && FHighlight == HighlightKind::Chain) {
      AtListType Chain{};
      const int N =
          FGraph->FindChainNexttoCursor(static_cast<float>(X), static_cast<float>(Y), Chain);
      // Only entries with a positive atom number are marked.
      for (int I = 1; I <= N; ++I)
        if (Chain.AtList[I] > 0) Marks[static_cast<std::size_t>(Chain.AtList[I])] = ChainMark;
    }
    if (Planar <= AtomReach * Bond) Marks[static_cast<std::size_t>(ClosestAtom)] = AtomMark;
  }
  ShowMarks(Marks);
  if (OnStatus) OnStatus(Status);
}

void StructureView::ShowMarks(const std::vector<TColor>& Marks) {
  const int N = FGraph->Structure->NAtoms();
  bool Same = true;
  // Compares the new and old mark of every atom, treating indexes past either vector as NoMark, so
  // a repeated move over the same atoms returns without repainting.
  for (int I = 1; I <= N && Same; ++I) {
    const auto Ix = static_cast<std::size_t>(I);
    Same = (Ix < Marks.size() ? Marks[Ix] : NoMark) == (Ix < FMarks.size() ? FMarks[Ix] : NoMark);
  }
  if (Same) return;
  // Paint is suppressed while several atoms change, and one queued draw follows at the end.
  FGraph->SetSuppressPaint(true);
  for (int I = 1; I <= N; ++I) {
    const auto Ix = static_cast<std::size_t>(I);
    const TColor Mark = Ix < Marks.size() ? Marks[Ix] : NoMark;
    if (Mark != NoMark) {
      FGraph->SetAtColor(I, Mark);
      FGraph->SetVisAttrib(I, InverseLabel);
    } else if (Ix < FMarks.size() && FMarks[Ix] != NoMark) {
      FGraph->SetVisAttrib(I, StructureColour);
    }
  }
  FMarks = Marks;
  FGraph->SetSuppressPaint(false);
  gtk_widget_queue_draw(FArea);
}

void StructureView::SetHighlight(HighlightKind Kind) {
  FHighlight = Kind;
  // Drops the current marks so that the old kind's highlight does not stay until the next pointer
  // move.
  ShowMarks({});
}

void StructureView::SetMessage(const std::string& Text) {
  FMessage = Text;
  gtk_widget_queue_draw(FArea);
}

void StructureView::StructureChanged() {
  // The old marks refer to atom numbers of the previous structure, so they are dropped rather than
  // compared in ShowMarks.
  FMarks.clear();
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  // The value returned by CalcMolExtents becomes the reach unit; an empty structure gives 0, which
  // MovedOverStructure treats as no limit.
  FBondLength = FGraph->Structure->NAtoms() > 0
                    ? FGraph->Structure->CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY)
                    : 0;
  FGraph->Repaint();
  gtk_widget_queue_draw(FArea);
}

bool StructureView::AtomPixel(int AtIx, double& X, double& Y) {
  TCTab* Tab = FGraph->Structure;
  if (AtIx < 1 || AtIx > Tab->NAtoms() || !FMessage.empty()) return false;
  // The component keeps its drawing transform to itself; two probes through its own
  // mouse mapping give it back.
  constexpr int Far = 1000;
  // Sends two synthetic moves, at pixels (0,0) and (1000,1000), and reads back molecule
  // coordinates X0,Y0 and FProbeX,FProbeY. Pixels per unit are 1000 over their difference. For
  // example, X0 = -2 and FProbeX = 8 give 100 pixels per unit, so an atom at x = 1 lands at pixel
  // (1 + 2) × 100 = 300.
  FProbing = true;
  FGraph->Perform(WM_MOUSEMOVE, 0, MakeLParam(0, 0));
  const double X0 = FProbeX, Y0 = FProbeY;
  FGraph->Perform(WM_MOUSEMOVE, 0, MakeLParam(Far, Far));
  FProbing = false;
  // Unchanged probe values mean no callback came or the mapping has no extent, and dividing by the
  // difference would be meaningless.
  if (FProbeX == X0 || FProbeY == Y0) return false;
  const double ScaleX = Far / (FProbeX - X0), ScaleY = Far / (FProbeY - Y0);
  X = (Tab->GetCoords(AtIx, 1) - X0) * ScaleX;
  Y = (Tab->GetCoords(AtIx, 2) - Y0) * ScaleY;
  return true;
}

}  // namespace orvchem::view
