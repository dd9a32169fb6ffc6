// TObject and TComponent: the root of the class library and its ownership rule.
//
// Every component may have an owner. The owner holds its components in a list of unique_ptr
// and frees them, last created first, when it is freed itself; a component freed before its
// owner takes itself out of the owner's list and tells the owner (ComponentRemoved).
// Everything else that points at a component (parents, published fields, the global form
// reference) is non-owning. A component knows its owner only as a TComponent: what it asks of
// it goes through the virtual functions here, which the owner's class overrides.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TClassInfo;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // Components live on the heap and are freed by their owner. The class-level allocation
  // functions let TApplication::CreateForm allocate a form before constructing it, so that the
  // caller's reference can name the form while its constructor runs.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* memory) noexcept;
  static void operator delete(void* memory, void* place) noexcept;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::size_t ComponentCount() const { return components_.size(); }
  TComponent* Components(std::size_t index) const { return components_[index].get(); }

  // The class's published tables, standing in for run-time type information. Every class
  // with tables of its own declares both.
  static const TClassInfo& ClassInfo();
  virtual const TClassInfo& ClassType() const { return ClassInfo(); }

  // Asks the owner to close `component`, one of its own (a form's Close does, once
  // CloseQuery agreed). What closing means is the owner's to decide; here, nothing.
  virtual void CloseComponent(TComponent& component);

 protected:
  // `component`, one of its own, is being freed before its owner. Called from the
  // component's destructor: only its address may still be used.
  virtual void ComponentRemoved(TComponent& component);

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> components_;
};
