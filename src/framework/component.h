#pragma once
// The component model of the host framework: objects, persistent objects that can be
// assigned to one another, and components that own and free other components.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvchem {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The framework's conversion error, raised when one object cannot be assigned to another.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The inherited form asks Source to assign itself.
  virtual void Assign(TPersistent* Source);

 protected:
  // Copies this object into Dest; the inherited form throws EConvertError.
  virtual void AssignTo(TPersistent* Dest);
};

enum class TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };

struct TComponentState {
  unsigned Bits = 0;
  bool Contains(TComponentStateFlag F) const { return Bits & (1u << static_cast<unsigned>(F)); }
  void Include(TComponentStateFlag F) { Bits |= 1u << static_cast<unsigned>(F); }
  void Exclude(TComponentStateFlag F) { Bits &= ~(1u << static_cast<unsigned>(F)); }
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(Index); }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }

  const TComponentState& ComponentState() const { return FComponentState; }
  bool Designing() const { return FComponentState.Contains(TComponentStateFlag::csDesigning); }
  // Design state passes to the owned components, as the host's form designer does.
  void SetDesigning(bool Value);

 protected:
  TComponentState FComponentState;

 private:
  void InsertComponent(TComponent* C);
  void RemoveComponent(TComponent* C);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
};

}  // namespace orvchem
