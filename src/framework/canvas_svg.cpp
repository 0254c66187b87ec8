// The canvas writing SVG: each drawing call becomes one element, text stays text.

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/canvas_target.h"
#include "framework/png.h"

namespace orvchem::detail {

namespace {

// Twenty-four characters hold any long long, sign included, so the conversion always fits.
void PutInt(std::string& Out, long long V) {
  char Buf[24];
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, V);
  Out.append(Buf, End);
}

// Writes Twice / 2, which is whole or ends in .5.
void PutHalf(std::string& Out, long long Twice) {
  // Handles the sign first because integer division truncates toward zero. For -1, -1 / 2 is 0 and
  // would print "0.5"; with the sign split off it prints "-0.5".
  if (Twice < 0) {
    Out += '-';
    Twice = -Twice;
  }
  PutInt(Out, Twice / 2);
  if (Twice % 2) Out += ".5";
}

// Takes the value doubled so half pixels are exact: Twice = 7 writes name="3.5".
void PutAttr(std::string& Out, const char* Name, long long Twice) {
  Out += ' ';
  Out += Name;
  Out += "=\"";
  PutHalf(Out, Twice);
  Out += '"';
}

// Writes the low 24 bits of the RGB value as six lower-case hex digits, from the high nibble down;
// 0xFF8000 gives "#ff8000".
void PutColor(std::string& Out, const char* Name, TColor Color) {
  static const char Hex[] = "0123456789abcdef";
  const std::uint32_t RGB = ColorToRGB(Color);
  Out += ' ';
  Out += Name;
  Out += "=\"#";
  for (int Shift = 20; Shift >= 0; Shift -= 4) Out += Hex[(RGB >> Shift) & 0xF];
  Out += '"';
}

// The table is indexed by TBlend order, and bNormal has no name, so a normal blend adds nothing.
// The style attribute is written only if there is an Extra or a blend. Extra comes first, joined
// by ';', as in style="image-rendering:pixelated;mix-blend-mode:difference".
void PutBlend(std::string& Out, TBlend Blend, const char* Extra = nullptr) {
  static const char* const Names[] = {nullptr, "difference", "multiply", "lighten"};
  const char* Name = Names[static_cast<int>(Blend)];
  if (Name == nullptr && Extra == nullptr) return;
  Out += " style=\"";
  if (Extra != nullptr) Out += Extra;
  if (Name != nullptr) {
    if (Extra != nullptr) Out += ';';
    Out += "mix-blend-mode:";
    Out += Name;
  }
  Out += '"';
}

// Scales the pattern by the pen width, so a pattern of 3 and 1 on a two-pixel pen writes "6 2". A
// pattern with no lengths writes no attribute.
void PutDash(std::string& Out, TPenStyle Style, int Width) {
  const TDashPattern Dash = DashPatternOf(Style);
  if (Dash.Count == 0) return;
  Out += " stroke-dasharray=\"";
  for (int I = 0; I < Dash.Count; ++I) {
    if (I > 0) Out += ' ';
    PutInt(Out, static_cast<long long>(Dash.Lengths[I]) * Width);
  }
  Out += '"';
}

// Text content and attribute values: markup characters escaped, characters XML does
// not allow left out.
void PutEscaped(std::string& Out, const char* Text) {
  // The apostrophe stays as it is, since every attribute here is double-quoted. Bytes of 0x80 and
  // above pass through, keeping UTF-8 sequences whole.
  for (const char* P = Text; *P != 0; ++P) {
    const char C = *P;
    switch (C) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        Out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(C) >= 0x20 || C == '\t' || C == '\n' || C == '\r') Out += C;
    }
  }
}

// Drops quotes, markup characters and control bytes instead of escaping them, so the single-quoted
// name can sit inside the double-quoted font-family attribute.
void PutFamily(std::string& Out, const std::string& Name, std::string& Buffer) {
  Out += '\'';
  for (const char* P = AsUTF8(Name, Buffer); *P != 0; ++P)
    if (*P != '\'' && *P != '"' && *P != '<' && *P != '>' && *P != '&' &&
        static_cast<unsigned char>(*P) >= 0x20)
      Out += *P;
  Out += '\'';
}

// Turns each full three-byte group into four characters. One leftover byte gives two characters
// and "==", and two give three and "=". Four bytes therefore give eight characters.
void PutBase64(std::string& Out, const std::string& Bytes) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t I = 0;
  for (; I + 3 <= Bytes.size(); I += 3) {
    const std::uint32_t V = (std::uint32_t(std::uint8_t(Bytes[I])) << 16) |
                            (std::uint32_t(std::uint8_t(Bytes[I + 1])) << 8) |
                            std::uint8_t(Bytes[I + 2]);
    for (int Shift = 18; Shift >= 0; Shift -= 6) Out += Alphabet[(V >> Shift) & 63];
  }
  const std::size_t Rest = Bytes.size() - I;
  if (Rest == 0) return;
  std::uint32_t V = std::uint32_t(std::uint8_t(Bytes[I])) << 16;
  if (Rest == 2) V |= std::uint32_t(std::uint8_t(Bytes[I + 1])) << 8;
  Out += Alphabet[(V >> 18) & 63];
  Out += Alphabet[(V >> 12) & 63];
  Out += Rest == 2 ? Alphabet[(V >> 6) & 63] : '=';
  Out += '=';
}

// Appends SVG elements to a string the caller owns. Every coordinate is handled doubled so pixel
// centres and edges come out exact.
class TSvgTarget : public TCanvasTarget {
 public:
  // Out must not be null. The target keeps a reference, so the string must outlive it.
  explicit TSvgTarget(std::string* Out) : FOut(*Out) {}

  void Line(const TDrawState& S, TPoint From, TPoint To) override;
  void Rectangle(const TDrawState& S, const TRect& R) override;
  void FillRect(const TDrawState& S, const TRect& R) override {
    // Writes nothing for a clear brush or for an empty or inverted rectangle.
    if (S.Brush.Style() == bsClear || R.Left >= R.Right || R.Top >= R.Bottom) return;
    Fill(R, S.Brush.Color());
  }
  void Polygon(const TDrawState& S, const TPoint* Points, int Count) override;
  void Ellipse(const TDrawState& S, const TRect& R) override;
  void Text(const TDrawState& S, const TRect& Cell, const std::string& Text,
            const TCanvasFont& F) override;
  void Copy(const TDrawState& S, const TRect& Dest, TCanvas* Source, const TRect& Src) override;

 private:
  void Fill(const TRect& R, TColor Color);
  // fill and stroke attributes of a closed shape.
  void PutPaint(const TDrawState& S);

  std::string& FOut;
  // Scratch space for AsUTF8, reused by each text call.
  std::string FTextBuf;
};

void TSvgTarget::Line(const TDrawState& S, TPoint From, TPoint To) {
  const TPenLook L = PenLook(S.Pen);
  if (!L.Visible) return;
  std::string& Out = FOut;
  // Pixel centres, as on raster targets.
  Out += "<line";
  // 2X+1 is the doubled pixel centre X+0.5, so From.X = 3 gives x1="3.5".
  PutAttr(Out, "x1", 2LL * From.X + 1);
  PutAttr(Out, "y1", 2LL * From.Y + 1);
  PutAttr(Out, "x2", 2LL * To.X + 1);
  PutAttr(Out, "y2", 2LL * To.Y + 1);
  PutColor(Out, "stroke", L.Color);
  // Width 1 is SVG's default and is left out. Width 3 is written doubled as 6 and prints "3".
  if (S.Pen.Width() > 1) PutAttr(Out, "stroke-width", 2LL * S.Pen.Width());
  // Wide or anti-aliased lines get round caps.
  if (S.Pen.Width() > 1 || S.AntiAlias) Out += " stroke-linecap=\"round\"";
  PutDash(Out, S.Pen.Style(), S.Pen.Width());
  PutBlend(Out, L.Blend);
  Out += "/>\n";
}

// Covers whole pixels edge to edge with no stroke. The caller checks that the rectangle is not
// empty.
void TSvgTarget::Fill(const TRect& R, TColor Color) {
  std::string& Out = FOut;
  Out += "<rect";
  PutAttr(Out, "x", 2LL * R.Left);
  PutAttr(Out, "y", 2LL * R.Top);
  PutAttr(Out, "width", 2 * (static_cast<long long>(R.Right) - R.Left));
  PutAttr(Out, "height", 2 * (static_cast<long long>(R.Bottom) - R.Top));
  PutColor(Out, "fill", Color);
  Out += "/>\n";
}

void TSvgTarget::Rectangle(const TDrawState& S, const TRect& R) {
  // A rectangle with no width or height draws nothing. With an invisible pen, only a solid brush
  // is drawn, as a plain fill.
  if (R.Left == R.Right || R.Top == R.Bottom) return;
  const TPenLook L = PenLook(S.Pen);
  const bool Filled = S.Brush.Style() == bsSolid;
  if (!L.Visible) {
    if (Filled) Fill(R, S.Brush.Color());
    return;
  }
  // The pen runs inside the rectangle: its centre line lies half a pen width in.
  const long long W = S.Pen.Width();
  std::string& Out = FOut;
  Out += "<rect";
  // For a one-pixel pen and Left = 10, Right = 20, x is 10.5 and width is 9, so the stroke centres
  // sit at 10.5 and 19.5 and cover columns 10 to 19.
  PutAttr(Out, "x", 2LL * R.Left + W);
  PutAttr(Out, "y", 2LL * R.Top + W);
  // Clamped at zero when the pen is wider than the rectangle.
  PutAttr(Out, "width", std::max(0LL, 2 * (static_cast<long long>(R.Right) - R.Left - W)));
  PutAttr(Out, "height", std::max(0LL, 2 * (static_cast<long long>(R.Bottom) - R.Top - W)));
  // Only bsSolid fills; any other brush style gives fill="none".
  if (Filled)
    PutColor(Out, "fill", S.Brush.Color());
  else
    Out += " fill=\"none\"";
  PutColor(Out, "stroke", L.Color);
  if (W > 1) PutAttr(Out, "stroke-width", 2 * W);
  PutDash(Out, S.Pen.Style(), S.Pen.Width());
  PutBlend(Out, L.Blend);
  Out += "/>\n";
}

// Writes no stroke attribute for an invisible pen, leaving SVG's default of no stroke. Unlike Line
// and Rectangle, it writes no dash pattern or blend.
void TSvgTarget::PutPaint(const TDrawState& S) {
  std::string& Out = FOut;
  if (S.Brush.Style() == bsSolid)
    PutColor(Out, "fill", S.Brush.Color());
  else
    Out += " fill=\"none\"";
  const TPenLook L = PenLook(S.Pen);
  if (!L.Visible) return;
  PutColor(Out, "stroke", L.Color);
  if (S.Pen.Width() > 1) PutAttr(Out, "stroke-width", 2LL * S.Pen.Width());
  Out += " stroke-linejoin=\"round\"";
}

// Places the vertices at pixel centres; a Count of zero writes an empty points list.
void TSvgTarget::Polygon(const TDrawState& S, const TPoint* Points, int Count) {
  std::string& Out = FOut;
  Out += "<polygon points=\"";
  for (int I = 0; I < Count; ++I) {
    if (I > 0) Out += ' ';
    PutHalf(Out, 2LL * Points[I].X + 1);
    Out += ',';
    PutHalf(Out, 2LL * Points[I].Y + 1);
  }
  Out += '"';
  PutPaint(S);
  Out += "/>\n";
}

void TSvgTarget::Ellipse(const TDrawState& S, const TRect& R) {
  if (R.Left == R.Right || R.Top == R.Bottom) return;
  std::string& Out = FOut;
  Out += "<ellipse";
  // The doubled centre is Left + Right and the doubled radius is Right - Left. For 10 to 20, cx is
  // 15 and rx is 5.
  PutAttr(Out, "cx", static_cast<long long>(R.Left) + R.Right);
  PutAttr(Out, "cy", static_cast<long long>(R.Top) + R.Bottom);
  PutAttr(Out, "rx", static_cast<long long>(R.Right) - R.Left);
  PutAttr(Out, "ry", static_cast<long long>(R.Bottom) - R.Top);
  PutPaint(S);
  Out += "/>\n";
}

void TSvgTarget::Text(const TDrawState& S, const TRect& Cell, const std::string& Text,
                      const TCanvasFont& F) {
  // The background cell is filled even when the text is empty; only its width is checked.
  if (S.Brush.Style() == bsSolid && Cell.Right > Cell.Left) Fill(Cell, S.Brush.Color());
  if (Text.empty()) return;
  std::string& Out = FOut;
  Out += "<text";
  PutAttr(Out, "x", 2LL * Cell.Left);
  // The baseline sits Ascent below the cell top: Top 100 with Ascent 12 gives y="112".
  PutAttr(Out, "y", 2 * (static_cast<long long>(Cell.Top) + F.Ascent));
  Out += " font-family=\"";
  PutFamily(Out, S.Font.Name(), FTextBuf);
  // When fontconfig chose a different family, it follows the requested name as a fallback.
  if (!F.Family.empty() && F.Family != S.Font.Name()) {
    Out += ',';
    PutFamily(Out, F.Family, FTextBuf);
  }
  Out += '"';
  PutAttr(Out, "font-size", 2LL * F.Em);
  const TFontStyles Style = S.Font.Style();
  if (Style.fsBold) Out += " font-weight=\"bold\"";
  if (Style.fsItalic) Out += " font-style=\"italic\"";
  if (Style.fsUnderline) Out += " text-decoration=\"underline\"";
  PutColor(Out, "fill", S.Font.Color());
  Out += '>';
  // The conversion comes after both PutFamily calls because all three share FTextBuf.
  PutEscaped(Out, AsUTF8(Text, FTextBuf));
  Out += "</text>\n";
}

void TSvgTarget::Copy(const TDrawState& S, const TRect& Dest, TCanvas* Canvas,
                      const TRect& Source) {
  // Only canvases with a pixel surface are copied, and that surface is read as an image surface.
  cairo_surface_t* Surface = Canvas == nullptr ? nullptr : Canvas->PixelSurface();
  if (Surface == nullptr) return;
  const long long SW = static_cast<long long>(Source.Right) - Source.Left;
  const long long SH = static_cast<long long>(Source.Bottom) - Source.Top;
  const long long DW = static_cast<long long>(Dest.Right) - Dest.Left;
  const long long DH = static_cast<long long>(Dest.Bottom) - Dest.Top;
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;  // mirrored copies are not written
  // The part of the source that exists, and where it lands.
  const long long L = std::max<long long>(Source.Left, 0);
  const long long T = std::max<long long>(Source.Top, 0);
  const long long R = std::min<long long>(Source.Right, cairo_image_surface_get_width(Surface));
  const long long B = std::min<long long>(Source.Bottom, cairo_image_surface_get_height(Surface));
  if (L >= R || T >= B) return;
  const double Sx = double(DW) / double(SW), Sy = double(DH) / double(SH);
  // Flushes pending drawing so the raw pixel memory is current before it is read.
  cairo_surface_flush(Surface);
  const auto* Pixels =
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(Surface));
  // Converts the byte stride into a stride in 32-bit pixels.
  const std::ptrdiff_t Stride = cairo_image_surface_get_stride(Surface) / 4;
  const std::string Png = EncodePNG(Pixels + T * Stride + L, int(R - L), int(B - T), Stride);
  std::string& Out = FOut;
  Out += "<image";
  // Rounds to whole pixels before doubling, so image boxes never fall on half pixels.
  PutAttr(Out, "x", 2 * std::llround(Dest.Left + (L - Source.Left) * Sx));
  PutAttr(Out, "y", 2 * std::llround(Dest.Top + (T - Source.Top) * Sy));
  PutAttr(Out, "width", 2 * std::llround((R - L) * Sx));
  PutAttr(Out, "height", 2 * std::llround((B - T) * Sy));
  // Lets the image stretch to the exact box, matching the separate scale factors Sx and Sy.
  Out += " preserveAspectRatio=\"none\"";
  // Pixelated rendering keeps stretched pixels sharp, and the copy mode becomes a blend.
  PutBlend(Out, CopyBlend(S.CopyMode), "image-rendering:pixelated");
  Out += " xlink:href=\"data:image/png;base64,";
  PutBase64(Out, Png);
  Out += "\"/>\n";
}

}  // namespace

// Writes the XML header and the opening svg tag. The viewBox equals the size, so one unit is one
// pixel. The caller draws through the returned target and then calls EndSvg.
std::unique_ptr<TCanvasTarget> NewSvgTarget(std::string* Out, int Width, int Height) {
  *Out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "version=\"1.1\" xml:space=\"preserve\" width=\"";
  PutInt(*Out, Width);
  *Out += "px\" height=\"";
  PutInt(*Out, Height);
  *Out += "px\" viewBox=\"0 0 ";
  PutInt(*Out, Width);
  *Out += ' ';
  PutInt(*Out, Height);
  *Out += "\">\n";
  return std::make_unique<TSvgTarget>(Out);
}

// Closes the root element, so it belongs after the last drawing call.
void EndSvg(std::string* Out) {
  *Out += "</svg>\n";
}

}  // namespace orvchem::detail
