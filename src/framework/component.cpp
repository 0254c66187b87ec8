/*
 * Implements assignment between persistent objects and the ownership tree of components. Assign
 * hands the work to the source's AssignTo, which throws unless a subclass overrides it. A
 * component given an owner joins the owner's list when it is built. Destroying a component deletes
 * everything it owns and then leaves its own owner's list.
 */
#include "framework/component.h"

#include <algorithm>

namespace orvchem {

void TPersistent::Assign(TPersistent* Source) {
  if (Source == nullptr) throw EConvertError("Cannot assign a nil object");
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* /*Dest*/) {
  throw EConvertError("Cannot assign this object to the destination");
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Each deleted child calls RemoveComponent on this object, which shrinks FComponents, so the
  // loop ends once the list is empty.
  FComponentState.Include(TComponentStateFlag::csDestroying);
  // Free the owned components last-created first; each one unhooks itself from us.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(TComponentStateFlag::csDesigning);
  else
    FComponentState.Exclude(TComponentStateFlag::csDesigning);
  // Recurses, so the flag reaches the whole owned subtree and not only direct children.
  for (TComponent* C : FComponents) C->SetDesigning(Value);
}

void TComponent::InsertComponent(TComponent* C) {
  FComponents.push_back(C);
  C->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* C) {
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), C), FComponents.end());
  C->FOwner = nullptr;
}

}  // namespace orvchem
