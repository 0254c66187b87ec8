// The drawing log: each call recorded with the state it was drawn with, then passed on.

#include <cstdio>

#include "framework/canvas_target.h"

namespace orvchem {

namespace {

// Indexes the table by the enum value, so the names must follow the declaration order of TPenStyle
// up to psClear; any value past psClear prints as "?".
const char* PenStyleName(TPenStyle S) {
  static const char* const Names[] = {"solid", "dash", "dot", "dashdot", "clear"};
  return S <= psClear ? Names[S] : "?";
}

// Holds sixteen names indexed by TPenMode value, in declaration order up to pmNotXor; larger
// values print as "?".
const char* PenModeName(TPenMode M) {
  static const char* const Names[] = {"black",       "white",      "nop",         "not",
                                      "copy",        "notcopy",    "mergepennot", "maskpennot",
                                      "mergenotpen", "masknotpen", "merge",       "notmerge",
                                      "mask",        "notmask",    "xor",         "notxor"};
  return M <= pmNotXor ? Names[M] : "?";
}

// Prints the whole 32-bit value, top byte included, as "$" and eight upper-case hex digits; for
// example 0x000000FF gives "$000000FF". Sixteen bytes hold those nine characters and the
// terminator.
std::string ColorText(TColor C) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "$%08X", static_cast<unsigned>(C));
  return Buf;
}

// Produces, for example, "pen $00000000 w1 solid copy".
std::string PenText(const TCanvasLogEntry& E) {
  return "pen " + ColorText(E.PenColor) + " w" + std::to_string(E.PenWidth) + " " +
         PenStyleName(E.PenStyle) + " " + PenModeName(E.PenMode);
}

std::string BrushText(const TCanvasLogEntry& E) {
  // A clear brush shows no colour. Every other style shows only the colour, so hatched and solid
  // brushes of one colour read the same.
  return E.BrushStyle == bsClear ? "brush clear" : "brush " + ColorText(E.BrushColor);
}

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

}  // namespace

// Turns one entry into a single line of text. Each operation lists only the state it draws with,
// so a fill shows no pen and a copy shows neither pen nor brush.
std::string DescribeLogEntry(const TCanvasLogEntry& E) {
  switch (E.Op) {
    case TCanvasOp::coLine:
      return "line " + std::to_string(E.From.X) + "," + std::to_string(E.From.Y) + " -> " +
             std::to_string(E.To.X) + "," + std::to_string(E.To.Y) + " " + PenText(E);
    case TCanvasOp::coRectangle:
      return "rectangle " + RectText(E.Bounds) + " " + PenText(E) + " " + BrushText(E);
    case TCanvasOp::coFillRect:
      return "fillrect " + RectText(E.Bounds) + " " + BrushText(E);
    // Shows only the top-left of the cell. The text and font name are quoted without escaping, so
    // a quote inside them makes the line ambiguous.
    case TCanvasOp::coText: {
      std::string Style;
      if (E.FontStyle.fsBold) Style += " bold";
      if (E.FontStyle.fsItalic) Style += " italic";
      if (E.FontStyle.fsUnderline) Style += " underline";
      return "text " + std::to_string(E.Bounds.Left) + "," + std::to_string(E.Bounds.Top) + " \"" +
             E.Text + "\" font \"" + E.FontName + "\" " + std::to_string(E.FontSize) + Style + " " +
             ColorText(E.FontColor) + " " + BrushText(E);
    }
    case TCanvasOp::coPolygon: {
      std::string Points;
      for (const TPoint& P : E.Points)
        Points += " " + std::to_string(P.X) + "," + std::to_string(P.Y);
      return "polygon" + Points + " " + PenText(E) + " " + BrushText(E);
    }
    case TCanvasOp::coEllipse:
      return "ellipse " + RectText(E.Bounds) + " " + PenText(E) + " " + BrushText(E);
    // Prints the copy mode as a raw hex value, in the same form as colours.
    case TCanvasOp::coCopy: {
      char Mode[16];
      std::snprintf(Mode, sizeof Mode, "$%08X", static_cast<unsigned>(E.CopyMode));
      return "copy " + RectText(E.Source) + " -> " + RectText(E.Bounds) + " mode " + Mode;
    }
  }
  // Reached only when Op holds a value outside the enumerators handled above.
  return {};
}

namespace detail {

// Appends an entry with the full pen, brush and font state and the copy mode, whatever the
// operation. It returns that entry so the caller can set the operation's own fields at once,
// before anything else is added.
TCanvasLogEntry& TLogTarget::Add(TCanvasOp Op, const TDrawState& S) {
  TCanvasLogEntry& E = FEntries.emplace_back();
  E.Op = Op;
  E.PenColor = S.Pen.Color();
  E.PenWidth = S.Pen.Width();
  E.PenStyle = S.Pen.Style();
  E.PenMode = S.Pen.Mode();
  E.BrushColor = S.Brush.Color();
  E.BrushStyle = S.Brush.Style();
  E.FontName = S.Font.Name();
  E.FontSize = S.Font.Size();
  E.FontStyle = S.Font.Style();
  E.FontColor = S.Font.Color();
  E.CopyMode = S.CopyMode;
  return E;
}

// Each drawing call is logged first and then passed unchanged to FNext, so the log shows calls in
// the order the next target receives them.
void TLogTarget::Line(const TDrawState& S, TPoint From, TPoint To) {
  TCanvasLogEntry& E = Add(TCanvasOp::coLine, S);
  E.From = From;
  E.To = To;
  FNext->Line(S, From, To);
}

void TLogTarget::Rectangle(const TDrawState& S, const TRect& R) {
  Add(TCanvasOp::coRectangle, S).Bounds = R;
  FNext->Rectangle(S, R);
}

void TLogTarget::FillRect(const TDrawState& S, const TRect& R) {
  Add(TCanvasOp::coFillRect, S).Bounds = R;
  FNext->FillRect(S, R);
}

// Copies Count points, so Points must hold at least that many.
void TLogTarget::Polygon(const TDrawState& S, const TPoint* Points, int Count) {
  Add(TCanvasOp::coPolygon, S).Points.assign(Points, Points + Count);
  FNext->Polygon(S, Points, Count);
}

void TLogTarget::Ellipse(const TDrawState& S, const TRect& R) {
  Add(TCanvasOp::coEllipse, S).Bounds = R;
  FNext->Ellipse(S, R);
}

// The resolved font F is not kept; the entry holds only the requested name, size, style and colour
// that Add took from S.
void TLogTarget::Text(const TDrawState& S, const TRect& Cell, const std::string& Text,
                      const TCanvasFont& F) {
  TCanvasLogEntry& E = Add(TCanvasOp::coText, S);
  E.Bounds = Cell;
  E.Text = Text;
  FNext->Text(S, Cell, Text, F);
}

// Keeps only the two rectangles, not the source canvas.
void TLogTarget::Copy(const TDrawState& S, const TRect& Dest, TCanvas* Source, const TRect& Src) {
  TCanvasLogEntry& E = Add(TCanvasOp::coCopy, S);
  E.Bounds = Dest;
  E.Source = Src;
  FNext->Copy(S, Dest, Source, Src);
}

}  // namespace detail
}  // namespace orvchem
