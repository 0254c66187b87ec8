/*
 * Tests TComponent ownership: an owner frees everything it owns, and that includes what its
 * children own. A child that is freed first leaves its owner's list. Design state passes down to
 * owned components. The base TPersistent::Assign throws EConvertError.
 */
#include "framework/component.h"

#include <gtest/gtest.h>

namespace orvchem {
namespace {

// Each destructor run bumps a shared counter, so a test can count how many objects an owner freed.
struct Tracked : TComponent {
  Tracked(TComponent* Owner, int* Freed) : TComponent(Owner), FreedCount(Freed) {}
  ~Tracked() override { ++*FreedCount; }
  int* FreedCount;
};

TEST(Component, OwnerFreesWhatItOwns) {
  int Freed = 0;
  auto* Owner = new Tracked(nullptr, &Freed);
  auto* Child = new Tracked(Owner, &Freed);
  // The grandchild belongs to Child, so Owner counts one component, yet deleting Owner frees all
  // three.
  new Tracked(Child, &Freed);
  EXPECT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Child->Owner(), Owner);
  delete Owner;
  EXPECT_EQ(Freed, 3);
}

TEST(Component, FreedChildLeavesItsOwner) {
  int Freed = 0;
  Tracked Owner(nullptr, &Freed);
  auto* Child = new Tracked(&Owner, &Freed);
  delete Child;
  EXPECT_EQ(Owner.ComponentCount(), 0);
}

TEST(Component, DesignStatePassesToOwnedComponents) {
  TComponent Owner(nullptr);
  auto* Child = new TComponent(&Owner);
  Owner.SetDesigning(true);
  EXPECT_TRUE(Child->Designing());
}

TEST(Persistent, InheritedAssignThrowsConversionError) {
  TPersistent A, B;
  EXPECT_THROW(A.Assign(&B), EConvertError);
  EXPECT_THROW(A.Assign(nullptr), EConvertError);
}

}  // namespace
}  // namespace orvchem
