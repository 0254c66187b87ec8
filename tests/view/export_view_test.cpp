/*
 * Checks that ExportView writes PNG, SVG and PDF files whose first bytes are each format's
 * signature. It checks that the file ending is matched without regard to case, and that after an
 * export the component still maps window pixels to the same molecule coordinates. It also checks
 * that wrong endings and paths that cannot be written are refused with a message.
 */
#include "export_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/mouse.h"

namespace orvchem::view {
namespace {

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// A bonded pair, shown in a 300 x 200 component.
void LoadPair(TChemGraph& Graph) {
  // A carbon and an oxygen, bonded, with the oxygen moved off the origin. The bounds and Repaint
  // give the component a painted state and a mouse mapping to compare.
  CTElem Atom{};
  Atom.AtNum = 6;
  Atom.AtDispAtb = ClearedDispAtb;
  Graph.Structure->AddAtom(Atom);
  Atom.AtNum = 8;
  Graph.Structure->AddAtom(Atom);
  Graph.Structure->SetCoords(2, 1, 100);
  Graph.Structure->MakeConnection(1, 2, 1);
  Graph.SetBounds(0, 0, 300, 200);
  Graph.Repaint();
}

// Where the component maps the window pixel (X, Y) in molecule coordinates.
std::pair<double, double> MouseAt(TChemGraph& Graph, int X, int Y) {
  std::pair<double, double> At{};
  // The move handler stores the molecule coordinates it is given; a synthetic WM_MOUSEMOVE at (X,
  // Y) triggers it.
  Graph.SetOnMoveOverStruct(
      [&At](TObject*, std::int32_t, double, TShiftState, double MX, double MY) {
        At = {MX, MY};
      });
  Graph.Perform(WM_MOUSEMOVE, 0, MakeLParam(X, Y));
  return At;
}

TEST(ExportView, WritesEachFormatAndKeepsTheMouseMapping) {
  struct Case {
    const char* Ending;
    std::string Head;
  };
  // "SVG" in capitals checks that the ending is matched without regard to case.
  const Case Cases[] = {{"png", "\x89PNG"}, {"svg", "<?xml"}, {"pdf", "%PDF"}, {"SVG", "<?xml"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Ending);
    TChemGraph Graph(nullptr);
    LoadPair(Graph);
    const auto Before = MouseAt(Graph, 40, 60);
    // The process id keeps parallel runs from sharing a file.
    const std::string Path = "/tmp/orvview-export-" + std::to_string(::getpid()) + "." + C.Ending;
    std::string Error;
    ASSERT_TRUE(ExportView(&Graph, Path, Error)) << Error;
    EXPECT_EQ(ReadAll(Path).substr(0, C.Head.size()), C.Head);
    EXPECT_EQ(MouseAt(Graph, 40, 60), Before);
    std::remove(Path.c_str());
  }
}

TEST(ExportView, RefusesOtherEndingsAndUnwritableFiles) {
  TChemGraph Graph(nullptr);
  LoadPair(Graph);
  std::string Error;
  EXPECT_FALSE(ExportView(&Graph, "/tmp/picture.jpg", Error));
  EXPECT_EQ(Error, "/tmp/picture.jpg: the name must end in .png, .svg or .pdf");
  // The last dot here comes before a slash, so the name has no ending and is refused as a wrong
  // format.
  EXPECT_FALSE(ExportView(&Graph, "/tmp/no.such.folder/x", Error));
  // The ending is valid but the folder does not exist; the message must name the path.
  EXPECT_FALSE(ExportView(&Graph, "/nonexistent/view.svg", Error));
  EXPECT_NE(Error.find("/nonexistent/view.svg"), std::string::npos);
}

}  // namespace
}  // namespace orvchem::view
