#pragma once
// TChemGraph: a windowless control that owns one connection table and draws its structure
// diagram fitted into the client area, or into a box of any canvas.
//
// The class is implemented across several files by topic:
//   chemgraph.cpp       life cycle, properties, per-atom display attributes
//   drawing.cpp         the repaint, fitting into the control or a box, the drawing pass
//   render_bonds.cpp    bond lines, shortened where they meet a label
//   render_labels.cpp   label texts and their output
//   render_picture.cpp  the picture style: bonds, stereo, labels and halos for people
//   picture_layout.cpp  the picture style's label layout and the fitting round the labels

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cstruct/ctab.h"
#include "framework/control.h"
#include "support/styles.h"

namespace orvchem {

// Which atoms get a label: none but isolated and charged ones, every atom that is not
// carbon (and isolated and charged ones), every atom, or every atom by its index.
enum TCGDispMode : std::uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };

// Sides of the clip rectangle.
enum TDirection : std::uint8_t { diLeft, diTop, diRight, diBottom };

using TMoveOverStructEvent =
    std::function<void(TObject* Sender, std::int32_t ClosestAtom, double Dist, TShiftState Shift,
                       double rMousePosX, double rMousePosY)>;

// The transform of a drawing pass: pixel = molecule coordinate x Scale + offset.
struct TCGTransForm {
  double Scale;
  double OffX;
  double OffY;
};

// Pulls both ends of the segment (x1, y1)-(x2, y2) back to the border of a box of half
// size (w1, h1) round the first end and (w2, h2) round the second, so that a bond stops
// short of the labels at its ends. Half sizes are not negative.
void ShortenLineAtLabels(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2,
                         std::int32_t w1, std::int32_t h1, std::int32_t w2, std::int32_t h2);

class TChemGraph : public TGraphicControl {
 public:
  explicit TChemGraph(TComponent* AOwner);
  ~TChemGraph() override;

  // The displayed molecule; owned by the component, whose repaint it triggers on change.
  TCTab* Structure = nullptr;

  // --- published properties (chemgraph.cpp). Each setter repaints when the value changes.
  TColor ColorBkg() const { return FColorBakG; }
  void SetColorBakG(TColor Value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorStructure() const { return FMolColor; }
  void SetMolColor(TColor Value);
  TCGDispMode DisplayMode() const { return FDispMode; }
  void SetDispMode(TCGDispMode Value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  std::int32_t MaxBondLeng() const { return FMaxBondLeng; }
  void SetMaxbondleng(std::int32_t Value);
  const TMoveOverStructEvent& OnMoveOverStruct() const { return FOnMMvInChart; }
  void SetOnMoveOverStruct(TMoveOverStructEvent Value) { FOnMMvInChart = std::move(Value); }

  // --- public properties (chemgraph.cpp)
  bool DrawUnscaled() const { return FDrawAsIs; }
  void SetDrawAsIs(bool Value);
  bool SuppressPaint() const { return FSuppressPaint; }
  // Switching painting back on repaints once.
  void SetSuppressPaint(bool Value);

  // An atom's own label colour (bits 0-25 of its display word) and label style (1 bold,
  // 2 inverse, 4 italic; 8 returns the atom to the structure colour). Indices outside
  // 1..NAtoms read 0 and write nothing.
  TColor GetAtColor(std::int32_t AtIx) const;
  void SetAtColor(std::int32_t AtIx, TColor value);
  std::uint8_t GetVisAttrib(std::int32_t AtIx) const;
  void SetVisAttrib(std::int32_t AtIx, std::uint8_t value);

  // The picture style, off by default: smooth lines, the bond length and a margin from
  // the drawn labels, hydrogen counts as subscripts, charges as superscripts, isotope
  // masses as left superscripts, "R"/"R1".. on R-group atoms, wedge, hash and wavy bonds,
  // one sans face, and atoms with an inverse label as soft halos of their colour behind
  // the drawing (render_picture.cpp). Each setter repaints when the value changes.
  bool PictureStyle() const { return FPictureStyle; }
  void SetPictureStyle(bool Value);
  // Anti-aliased lines and shapes (in either style).
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value);

  // The clip rectangle of clipped drawing passes; setting it draws nothing.
  std::int32_t GetClipBoundary(TDirection ix) const;
  void SetClipBoundary(TDirection ix, std::int32_t ClipVal);

  // --- drawing (drawing.cpp)
  // Draws the structure fitted into the box (llx, lly)-(urx, ury) of Canvas, with no
  // background or frame; MaxBondLeng > 0 bounds the mean bond length in pixels. Leaves
  // Canvas's font name and size changed.
  void ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, std::int32_t llx, std::int32_t lly,
                          std::int32_t urx, std::int32_t ury, std::int32_t MaxBondLeng);
  // The same, but in the component's own look a label that would reach more than
  // LabelRoom pixels beyond the box shrinks the drawing until none does, so that a host
  // whose box lies LabelRoom or more inside its image never shows a clipped label. (The
  // picture style keeps its labels inside the box anyway.)
  void ShowMoleculeInABox(TCanvas* Canvas, TCGDispMode DispMode, std::int32_t llx, std::int32_t lly,
                          std::int32_t urx, std::int32_t ury, std::int32_t MaxBondLeng,
                          std::int32_t LabelRoom);

 protected:
  void StructureHasChanged(TObject* Sender);
  // Background, frame and the fitted structure on an off-screen bitmap, then copied to
  // the control in one step.
  void Paint() override;
  // One drawing pass: bonds, then labels, with pixel = coordinate x Scale + offset.
  void DrawMolRaw(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                  TCanvas* Target);

  // --- bonds (render_bonds.cpp): the bonds of one atom; with OnceOnly each bond is drawn
  // from its lower-numbered atom only.
  void DrawConnections(std::int32_t AtIx, bool OnceOnly, TCGDispMode Mode, double Scale,
                       double OffX, double OffY, bool Clip, TCanvas* Target);

  // --- labels (render_labels.cpp)
  void DispElemSymb(std::int32_t AtIx, TCGDispMode Mode, double Scale, double OffX, double OffY,
                    bool Clip, TCanvas* Target);
  // Element symbol with implicit hydrogens and charge; returns its length in characters.
  std::int32_t ConstructElemSymb(std::int32_t AtIx, std::string& Label) const;

  // --- the picture style (render_picture.cpp, picture_layout.cpp), and the component's own
  // look (drawing.cpp): bonds, then labels
  void DrawClassic(TCGDispMode Mode, double Scale, double OffX, double OffY, bool Clip,
                   TCanvas* Target);
  void DrawPicture(TCGDispMode Mode, double Scale, double OffX, double OffY, TCanvas* Target);

  // A repaint draws on a bitmap that it frees; with this on, the drawing log of that
  // bitmap's canvas is kept until the next repaint, so that what was drawn can be checked.
  void SetKeepPaintLog(bool Value);
  const std::vector<TCanvasLogEntry>& PaintLog() const;

  // --- mouse-over and shape optimisation (mouse_over.cpp, optimize_shape.cpp)
 public:
  // The ring that the molecule-coordinate point (x, y) lies in or next to; RingSize 0
  // when the nearest atom lies on no ring. Uses the atoms' AtFlag as scratch (left 0).
  void FindRingNextToCursor(float x, float y, RingType& Ring);
  // The unbranched chain nearest to (x, y), from the end with the smaller x to the other;
  // returns its atom count (1 holding atom 0 when no atom has at most two bonds).
  std::int32_t FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms) const;
  // Moves atoms at random and keeps each move that does not worsen the layout score;
  // IdealDist is the wanted bond length in coordinate units. Draws from the shared
  // generator; a negative IdealDist changes nothing.
  void OptimizeMolShape(std::int32_t IdealDist);

 protected:
  // The control's mouse-move message goes to WMMoveOverStruct.
  void WMMouseMove(TWMMouse& Message) override;
  // Maps the mouse through the last drawing's transform and fires OnMoveOverStruct.
  void WMMoveOverStruct(TWMMouse& Message);
  void MoveOverStruct(std::int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX,
                      double rMousePosY);
  // --- end of mouse-over and shape optimisation

 private:
  TColor FColorBakG;
  TColor FMolColor;
  TColor FColBlackLine;
  TColor FColGrayLine;
  TColor FColWhiteLine;
  TColorScheme FColorScheme;
  TCGTransForm FTransForm;
  std::int32_t FMaxBondLeng;
  TMoveOverStructEvent FOnMMvInChart;
  TFrameStyle FFrameStyle;
  std::array<std::int32_t, 4> FClipBounds;  // by TDirection
  TCGDispMode FDispMode = dmSkeleton;
  bool FSuppressPaint;
  bool FDrawAsIs;
  bool FPictureStyle = false;
  bool FAntiAlias = false;
  std::unique_ptr<std::vector<TCanvasLogEntry>> FPaintLog;

  // Frame and background of a repaint (drawing.cpp).
  void DrawFrame(TCanvas* C, int W, int H);
  // Fits the structure into a box of Canvas centred on (CenterX, CenterY); sets the canvas
  // font size (picture_layout.cpp). The picture style keeps every label inside the box;
  // the component's own look fits the atoms, and where LabelRoom >= 0 shrinks the drawing
  // until no label reaches more than LabelRoom pixels beyond the box.
  TCGTransForm Fit(TCanvas* Canvas, TCGDispMode Mode, double BoxW, double BoxH, double CenterX,
                   double CenterY, std::int32_t MaxBondLeng, double LabelRoom);
  // The label length of an atom's bond end in a mode (render_bonds.cpp).
  std::int32_t LabelLength(std::int32_t AtIx, TCGDispMode Mode) const;
};

}  // namespace orvchem
