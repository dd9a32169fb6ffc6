// The ownership rule of components, with owners that are not the application: an owner frees
// what it owns, last created first; a component freed before its owner leaves the owner's list
// and, if it is a control, its parent; a form asked to close by an owner that does nothing on
// closing stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/form.h"
#include "platform/core/paint_box.h"

namespace {

// Writes its name into `freed` when it is freed.
class TRecordedComponent : public TComponent {
 public:
  TRecordedComponent(TComponent* owner, std::string name, std::vector<std::string>& freed)
      : TComponent(owner), freed_(freed) {
    SetName(std::move(name));
  }
  ~TRecordedComponent() override { freed_.push_back(Name()); }

 private:
  std::vector<std::string>& freed_;
};

std::vector<std::string> Names(const TComponent& owner) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
    names.push_back(owner.Components(i)->Name());
  }
  return names;
}

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> freed;
  {
    TComponent owner(nullptr);
    new TRecordedComponent(&owner, "first", freed);
    auto* second = new TRecordedComponent(&owner, "second", freed);
    new TRecordedComponent(second, "inner", freed);
    new TRecordedComponent(&owner, "third", freed);
    EXPECT_EQ(Names(owner), (std::vector<std::string>{"first", "second", "third"}));
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"third", "second", "inner", "first"}));
}

// The owners here keep the base class's ComponentRemoved and CloseComponent, which do nothing.
TEST(Component, OneFreedBeforeItsOwnerLeavesTheOwnersList) {
  std::vector<std::string> freed;
  {
    TComponent owner(nullptr);
    new TRecordedComponent(&owner, "first", freed);
    auto* second = new TRecordedComponent(&owner, "second", freed);
    new TRecordedComponent(&owner, "third", freed);
    delete second;
    EXPECT_EQ(freed, std::vector<std::string>{"second"});
    EXPECT_EQ(Names(owner), (std::vector<std::string>{"first", "third"}));
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"second", "third", "first"})) << "each once";
}

TEST(Component, ControlFreedBeforeItsFormLeavesTheFormAndItsControls) {
  TComponent owner(nullptr);
  auto* form = new TForm(&owner);
  auto* left = new TPaintBox(form);
  auto* right = new TPaintBox(form);
  left->SetParent(form);
  right->SetParent(form);
  delete left;
  EXPECT_EQ(form->ComponentCount(), 1U);
  EXPECT_EQ(form->Components(0), right);
  EXPECT_EQ(form->Controls(), std::vector<TControl*>{right});
}

TEST(Component, FormClosedByAnOwnerThatDoesNothingOnClosingStays) {
  TComponent owner(nullptr);
  auto* form = new TForm(&owner);
  form->Close();
  form->Close();
  ASSERT_EQ(owner.ComponentCount(), 1U);
  EXPECT_EQ(owner.Components(0), form);
}

}  // namespace
