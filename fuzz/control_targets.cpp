// Property text for the two visual components, and PNG images for bitmaps: whatever they
// say, a repaint stays within the controls' limits, and what is written reads back.

#include <sstream>

#include "cform/molform.h"
#include "chemgrph/chemgraph.h"
#include "framework/bitmap.h"
#include "framework/properties.h"
#include "targets.h"

namespace orvchem::fuzz {

namespace {

// The text without its MolFormula line: a formula whose entries all have no atoms is
// written as a blank, which reads back as no formula.
std::string WithoutFormula(const std::string& Text) {
  std::istringstream In(Text);
  std::string Line, Out;
  while (std::getline(In, Line))
    if (Line.rfind("MolFormula =", 0) != 0) Out += Line + '\n';
  return Out;
}

template <typename TComp>
std::string CheckComponent(const std::string& Text, const char* What) {
  TComp C(nullptr);
  ReadComponentProperties(&C, Text);
  C.Repaint();
  if (C.Width() > MaxControlExtent || C.Height() > MaxControlExtent ||
      C.Image()->Width() > MaxControlExtent || C.Image()->Height() > MaxControlExtent)
    return std::string(What) + " grew beyond the control limits";
  if (C.Font()->Size() > MaxControlFontSize || C.Font()->Size() < -MaxControlFontSize)
    return std::string(What) + " kept a font size beyond the limit";
  const std::string Written = WriteComponentProperties(&C);
  TComp Back(nullptr), Again(nullptr);
  if (!ReadComponentProperties(&Back, Written))
    return std::string(What) + " wrote property text it cannot read:\n" + Written;
  const std::string Rewritten = WriteComponentProperties(&Back);
  if (WithoutFormula(Rewritten) != WithoutFormula(Written))
    return std::string(What) + " property text does not read back:\n" + Written + "---\n" +
           Rewritten;
  ReadComponentProperties(&Again, Rewritten);
  if (WriteComponentProperties(&Again) != Rewritten)
    return std::string(What) + " property text is not stable:\n" + Rewritten;
  return {};
}

}  // namespace

std::string FuzzPropertyText(std::string_view Data) {
  const std::string Text(Data);
  if (std::string P = CheckComponent<TMolForm>(Text, "TMolForm"); !P.empty()) return P;
  return CheckComponent<TChemGraph>(Text, "TChemGraph");
}

// An image that loads is saved and loaded again with the same size and pixels.
std::string FuzzPNGLoading(std::string_view Data) {
  TBitmap B;
  if (!B.LoadFromPNG(std::string(Data))) return {};
  TBitmap Back;
  if (!Back.LoadFromPNG(B.SaveToPNG())) return "a loaded image saved as PNG does not load";
  if (Back.Width() != B.Width() || Back.Height() != B.Height())
    return "a loaded image saved as PNG loads with another size";
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if (Back.Pixel(X, Y) != B.Pixel(X, Y))
        return "a loaded image saved as PNG loads with other pixels";
  return {};
}

}  // namespace orvchem::fuzz
