// The canvas writing SVG: each drawing call becomes one element, text stays text.

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/canvas.h"
#include "framework/canvas_detail.h"
#include "framework/png.h"

namespace orvchem {

using namespace detail;

namespace {

void PutInt(std::string& Out, long long V) {
  char Buf[24];
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, V);
  Out.append(Buf, End);
}

// Writes Twice / 2, which is whole or ends in .5.
void PutHalf(std::string& Out, long long Twice) {
  if (Twice < 0) {
    Out += '-';
    Twice = -Twice;
  }
  PutInt(Out, Twice / 2);
  if (Twice % 2) Out += ".5";
}

void PutAttr(std::string& Out, const char* Name, long long Twice) {
  Out += ' ';
  Out += Name;
  Out += "=\"";
  PutHalf(Out, Twice);
  Out += '"';
}

void PutColor(std::string& Out, const char* Name, TColor Color) {
  static const char Hex[] = "0123456789abcdef";
  const std::uint32_t RGB = ColorToRGB(Color);
  Out += ' ';
  Out += Name;
  Out += "=\"#";
  for (int Shift = 20; Shift >= 0; Shift -= 4) Out += Hex[(RGB >> Shift) & 0xF];
  Out += '"';
}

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

void PutFamily(std::string& Out, const std::string& Name, std::string& Buffer) {
  Out += '\'';
  for (const char* P = AsUTF8(Name, Buffer); *P != 0; ++P)
    if (*P != '\'' && *P != '"' && *P != '<' && *P != '>' && *P != '&' &&
        static_cast<unsigned char>(*P) >= 0x20)
      Out += *P;
  Out += '\'';
}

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

}  // namespace

void TCanvas::AttachSvg(std::string* Out, int Width, int Height) {
  Attach(nullptr);
  FSvg = Out;
  SetVectorSize(Width, Height);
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
}

void TCanvas::DetachSvg() {
  if (FSvg == nullptr) return;
  *FSvg += "</svg>\n";
  FSvg = nullptr;
}

void TCanvas::SvgLine(int X1, int Y1, int X2, int Y2) {
  const TPenLook L = PenLook(FPen);
  if (!L.Visible) return;
  std::string& Out = *FSvg;
  // Pixel centres, as on raster targets.
  Out += "<line";
  PutAttr(Out, "x1", 2LL * X1 + 1);
  PutAttr(Out, "y1", 2LL * Y1 + 1);
  PutAttr(Out, "x2", 2LL * X2 + 1);
  PutAttr(Out, "y2", 2LL * Y2 + 1);
  PutColor(Out, "stroke", L.Color);
  if (FPen.Width() > 1) {
    PutAttr(Out, "stroke-width", 2LL * FPen.Width());
    Out += " stroke-linecap=\"round\"";
  }
  PutDash(Out, FPen.Style(), FPen.Width());
  PutBlend(Out, L.Blend);
  Out += "/>\n";
}

void TCanvas::SvgFill(const TRect& R, TColor Color) {
  std::string& Out = *FSvg;
  Out += "<rect";
  PutAttr(Out, "x", 2LL * R.Left);
  PutAttr(Out, "y", 2LL * R.Top);
  PutAttr(Out, "width", 2 * (static_cast<long long>(R.Right) - R.Left));
  PutAttr(Out, "height", 2 * (static_cast<long long>(R.Bottom) - R.Top));
  PutColor(Out, "fill", Color);
  Out += "/>\n";
}

void TCanvas::SvgRectangle(int X1, int Y1, int X2, int Y2) {
  const TPenLook L = PenLook(FPen);
  const bool Fill = FBrush.Style() == bsSolid;
  if (!L.Visible) {
    if (Fill) SvgFill({X1, Y1, X2, Y2}, FBrush.Color());
    return;
  }
  // The pen runs inside the rectangle: its centre line lies half a pen width in.
  const long long W = FPen.Width();
  std::string& Out = *FSvg;
  Out += "<rect";
  PutAttr(Out, "x", 2LL * X1 + W);
  PutAttr(Out, "y", 2LL * Y1 + W);
  PutAttr(Out, "width", std::max(0LL, 2 * (static_cast<long long>(X2) - X1 - W)));
  PutAttr(Out, "height", std::max(0LL, 2 * (static_cast<long long>(Y2) - Y1 - W)));
  if (Fill)
    PutColor(Out, "fill", FBrush.Color());
  else
    Out += " fill=\"none\"";
  PutColor(Out, "stroke", L.Color);
  if (W > 1) PutAttr(Out, "stroke-width", 2 * W);
  PutDash(Out, FPen.Style(), FPen.Width());
  PutBlend(Out, L.Blend);
  Out += "/>\n";
}

void TCanvas::SvgText(int X, int Y, const std::string& Text) {
  const TCanvasFont& F = CurrentFont();
  std::string& Out = *FSvg;
  Out += "<text";
  PutAttr(Out, "x", 2LL * X);
  PutAttr(Out, "y", 2 * (static_cast<long long>(Y) + F.Ascent));
  Out += " font-family=\"";
  PutFamily(Out, FFont.Name(), FTextBuf);
  if (!F.Family.empty() && F.Family != FFont.Name()) {
    Out += ',';
    PutFamily(Out, F.Family, FTextBuf);
  }
  Out += '"';
  PutAttr(Out, "font-size", 2LL * F.Em);
  const TFontStyles Style = FFont.Style();
  if (Style.fsBold) Out += " font-weight=\"bold\"";
  if (Style.fsItalic) Out += " font-style=\"italic\"";
  if (Style.fsUnderline) Out += " text-decoration=\"underline\"";
  PutColor(Out, "fill", FFont.Color());
  Out += '>';
  PutEscaped(Out, AsUTF8(Text, FTextBuf));
  Out += "</text>\n";
}

void TCanvas::SvgImage(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  const long long SW = static_cast<long long>(Source.Right) - Source.Left;
  const long long SH = static_cast<long long>(Source.Bottom) - Source.Top;
  const long long DW = static_cast<long long>(Dest.Right) - Dest.Left;
  const long long DH = static_cast<long long>(Dest.Bottom) - Dest.Top;
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;  // mirrored copies are not written
  // The part of the source that exists, and where it lands.
  const long long L = std::max<long long>(Source.Left, 0);
  const long long T = std::max<long long>(Source.Top, 0);
  const long long R = std::min<long long>(Source.Right, Canvas->FWidth);
  const long long B = std::min<long long>(Source.Bottom, Canvas->FHeight);
  if (L >= R || T >= B) return;
  const double Sx = double(DW) / double(SW), Sy = double(DH) / double(SH);
  cairo_surface_flush(Canvas->FSurface);
  const auto* Pixels =
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(Canvas->FSurface));
  const std::ptrdiff_t Stride = cairo_image_surface_get_stride(Canvas->FSurface) / 4;
  const std::string Png = EncodePNG(Pixels + T * Stride + L, int(R - L), int(B - T), Stride);
  std::string& Out = *FSvg;
  Out += "<image";
  PutAttr(Out, "x", 2 * std::llround(Dest.Left + (L - Source.Left) * Sx));
  PutAttr(Out, "y", 2 * std::llround(Dest.Top + (T - Source.Top) * Sy));
  PutAttr(Out, "width", 2 * std::llround((R - L) * Sx));
  PutAttr(Out, "height", 2 * std::llround((B - T) * Sy));
  Out += " preserveAspectRatio=\"none\"";
  PutBlend(Out, CopyBlend(FCopyMode), "image-rendering:pixelated");
  Out += " xlink:href=\"data:image/png;base64,";
  PutBase64(Out, Png);
  Out += "\"/>\n";
}

}  // namespace orvchem
