/*
 * Tests TGraphicControl. Each control paints into its own image sized to its bounds, and the
 * parent's background colour is laid down there before Paint runs. Update paints only after an
 * invalidation. Transparency, visibility, design mode and resizing change what shows. Font and
 * ShowHint follow the parent until set directly, aligned children divide the parent's area, and
 * destroying either side of a parent link clears it.
 */
#include "framework/control.h"

#include <gtest/gtest.h>

namespace orvchem {
namespace {

// Fills a square of its own colour in the middle, or draws nothing when transparent.
class Square : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Public so a test can switch it between paints; changing it does not invalidate the control.
  bool Transparent = false;

 protected:
  // The inherited Paint runs first; the square leaves a two-pixel margin on every side.
  void Paint() override {
    TGraphicControl::Paint();
    if (Transparent) return;
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(2, 2, Width() - 2, Height() - 2));
  }
};

TEST(GraphicControl, CanvasDrawsOnTheControlsArea) {
  Square S(nullptr);
  S.SetBounds(5, 5, 10, 8);
  EXPECT_EQ(S.Image()->Width(), 10);
  EXPECT_EQ(S.Image()->Height(), 8);
  EXPECT_EQ(S.Canvas()->SurfaceWidth(), 10);
  // Before any Update the image already holds the background; Pixel returns plain colours, hence
  // ColorToPlain on clBtnFace.
  EXPECT_EQ(S.Image()->Pixel(0, 0), ColorToPlain(clBtnFace));  // the parent shows first
  S.Update();
  EXPECT_EQ(S.PaintCount(), 1);
  // With bounds 10 by 8 the square covers x 2..7 and y 2..5, so 5,4 is red and 1,1 lies in the
  // margin.
  EXPECT_EQ(S.Image()->Pixel(5, 4), clRed);
  EXPECT_EQ(S.Image()->Pixel(1, 1), ColorToPlain(clBtnFace));
}

TEST(GraphicControl, UpdatePaintsOnlyWhenInvalidated) {
  Square S(nullptr);
  S.SetBounds(0, 0, 4, 4);
  S.Update();
  // The first Update cleared the invalidated flag, so this one paints nothing.
  S.Update();
  EXPECT_EQ(S.PaintCount(), 1);
  EXPECT_FALSE(S.Invalidated());
  S.Invalidate();
  EXPECT_TRUE(S.Invalidated());
  EXPECT_EQ(S.PaintCount(), 1);  // invalidating draws nothing by itself
  S.Repaint();
  EXPECT_EQ(S.PaintCount(), 2);
}

TEST(GraphicControl, TransparentControlShowsTheParentBackground) {
  Square S(nullptr);
  S.SetBounds(0, 0, 6, 6);
  S.Update();
  EXPECT_EQ(S.Image()->Pixel(3, 3), clRed);
  S.Transparent = true;
  // Changing the background colour invalidates the control, so the next Update repaints and the
  // transparent square shows aqua.
  S.SetParentBackgroundColor(clAqua);
  EXPECT_TRUE(S.Invalidated());
  S.Update();
  EXPECT_EQ(S.Image()->Pixel(3, 3), clAqua);
}

TEST(GraphicControl, CanvasLogHoldsOnlyWhatTheControlDrew) {
  Square S(nullptr);
  S.SetBounds(0, 0, 6, 6);
  S.Canvas()->SetLogging(true);
  S.Repaint();  // the parent's background goes in without the control's canvas
  ASSERT_EQ(S.Canvas()->Log().size(), 1u);
  // With 6 by 6 bounds the square runs from 2,2 to 4,4.
  EXPECT_EQ(DescribeLogEntry(S.Canvas()->Log()[0]), "fillrect 2,2,4,4 brush $000000FF");
}

TEST(GraphicControl, HiddenControlIsNotPaintedUnlessDesigned) {
  Square S(nullptr);
  S.SetBounds(0, 0, 6, 6);
  // A hidden control is skipped by Update, but Repaint in design mode paints it.
  S.SetVisible(false);
  S.Update();
  EXPECT_EQ(S.PaintCount(), 0);
  S.SetDesigning(true);
  S.Repaint();
  EXPECT_EQ(S.PaintCount(), 1);
}

TEST(GraphicControl, GrowingKeepsTheDrawingAndShowsTheParentInTheNewPart) {
  Square S(nullptr);
  S.SetBounds(0, 0, 6, 6);
  S.Update();
  S.SetParentBackgroundColor(clLime);
  // The resize keeps the old pixels without repainting: 3,3 stays red, and the new strip from 6
  // onward takes the lime background.
  S.SetBounds(0, 0, 9, 9);
  EXPECT_EQ(S.Image()->Pixel(3, 3), clRed);
  EXPECT_EQ(S.Image()->Pixel(8, 8), clLime);
  EXPECT_EQ(S.Image()->Pixel(7, 1), clLime);
}

TEST(GraphicControl, FontChangeInvalidates) {
  Square S(nullptr);
  // Construction may already count invalidations, so the count is compared with a baseline.
  const int Before = S.InvalidateCount();
  S.Font()->SetSize(14);
  EXPECT_EQ(S.InvalidateCount(), Before + 1);
}

TEST(ControlParent, ParentFontFollowsUntilTheFontIsSetDirectly) {
  TGraphicControl Parent(nullptr), Child(nullptr);
  Parent.Font()->SetSize(15);
  EXPECT_TRUE(Child.ParentFont());
  // Joining a parent copies the parent's font at once, because ParentFont starts true.
  Child.SetParent(&Parent);
  EXPECT_EQ(Child.Font()->Size(), 15);
  Parent.Font()->SetName("Courier New");
  EXPECT_EQ(Child.Font()->Name(), "Courier New");
  EXPECT_TRUE(Child.ParentFont());
  // Setting any font property directly clears ParentFont, so parent changes stop arriving until
  // SetParentFont(true) copies the parent's font again.
  Child.Font()->SetSize(9);
  EXPECT_FALSE(Child.ParentFont());
  Parent.Font()->SetSize(20);
  EXPECT_EQ(Child.Font()->Size(), 9);
  Child.SetParentFont(true);
  EXPECT_EQ(Child.Font()->Size(), 20);
}

TEST(ControlParent, ShowHintFollowsTheParentUntilSetDirectly) {
  TGraphicControl Parent(nullptr), Child(nullptr), Orphan(nullptr);
  Parent.SetShowHint(true);
  Child.SetParent(&Parent);
  EXPECT_TRUE(Child.ShowHint());
  Parent.SetShowHint(false);
  EXPECT_FALSE(Child.ShowHint());
  // Setting ShowHint directly clears ParentShowHint, so later toggles of the parent leave the
  // child on.
  Child.SetShowHint(true);
  EXPECT_FALSE(Child.ParentShowHint());
  Parent.SetShowHint(true);
  Parent.SetShowHint(false);
  EXPECT_TRUE(Child.ShowHint());
  Child.SetHint("benzene");
  EXPECT_EQ(Child.Hint(), "benzene");
  EXPECT_FALSE(Orphan.ShowHint());  // no parent: off by default
}

TEST(ControlParent, AlignedChildrenShareTheParentsArea) {
  TGraphicControl Parent(nullptr), Top(nullptr), Left(nullptr), Client(nullptr);
  Parent.SetBounds(0, 0, 200, 100);
  Top.SetHeight(20);
  Left.SetWidth(30);
  // Layout depends on the alignment kind, not on the order of SetParent or SetAlign: top takes 200
  // by 20, left takes 30 by the remaining 80, and client takes 170 by 80.
  for (TGraphicControl* C : {&Client, &Left, &Top}) C->SetParent(&Parent);
  Client.SetAlign(alClient);
  Left.SetAlign(alLeft);
  Top.SetAlign(alTop);
  // These TRects are built as left, top, width, height, not as two corners.
  EXPECT_EQ((TRect{Top.Left(), Top.Top(), Top.Width(), Top.Height()}), (TRect{0, 0, 200, 20}));
  EXPECT_EQ((TRect{Left.Left(), Left.Top(), Left.Width(), Left.Height()}), (TRect{0, 20, 30, 80}));
  EXPECT_EQ((TRect{Client.Left(), Client.Top(), Client.Width(), Client.Height()}),
            (TRect{30, 20, 170, 80}));
  Parent.SetBounds(0, 0, 300, 150);  // the aligned children follow a resize
  // After the resize the client gets 300 minus 30 and 150 minus 20.
  EXPECT_EQ(Client.Width(), 270);
  EXPECT_EQ(Client.Height(), 130);
  Client.SetAlign(alNone);
  Parent.SetBounds(0, 0, 100, 100);
  // alNone stops following the parent, so the old width stays.
  EXPECT_EQ(Client.Width(), 270);
}

TEST(ControlParent, FreeingEitherSideLeavesNoDanglingLink) {
  TGraphicControl Parent(nullptr);
  {
    TGraphicControl Child(nullptr);
    Child.SetParent(&Parent);
    EXPECT_EQ(Parent.ControlCount(), 1);
  }
  // The destroyed child has taken itself out of the parent's list.
  EXPECT_EQ(Parent.ControlCount(), 0);
  TGraphicControl Orphan(nullptr);
  {
    TGraphicControl Short(nullptr);
    Orphan.SetParent(&Short);
  }
  EXPECT_EQ(Orphan.Parent(), nullptr);
  Orphan.SetParent(&Orphan);  // no control lies inside itself
  // Self-parenting is refused and leaves the parent unset.
  EXPECT_EQ(Orphan.Parent(), nullptr);
}

}  // namespace
}  // namespace orvchem
