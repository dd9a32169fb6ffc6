// The accessibility tree of a form with two buttons (one below the window's first size) and a
// paint box reaching past its right edge, on the headless backend: what each node says, and
// what the tree reports as focus, activation, size, place and caption change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessibility/accessible_tree.h"
#include "platform/core/application.h"
#include "platform/core/button.h"
#include "platform/core/exceptions.h"
#include "platform/core/form.h"
#include "platform/core/libraries.h"
#include "platform/core/paint_box.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {
std::span<const platform::EmbeddedResource> TreeFormResources();
}

namespace {

using platform::Rect;
using platform::accessibility::AccessibleTree;
using platform::accessibility::NodeId;
using platform::accessibility::State;
using platform::accessibility::StateSet;

class TTreeForm;
// Null until ShownTreeForm's constructor passes it to CreateForm; the tests then reach the form's
// controls and its clicks through it.
TTreeForm* TreeForm = nullptr;

class TTreeForm : public TForm {
 public:
  using TForm::TForm;
  static const TClassInfo& ClassInfo();
  const TClassInfo& ClassType() const override { return ClassInfo(); }
  // Keeps the caption as it reads at the moment of the click, so a later SetCaption does not alter
  // what is recorded. The sender must be a TControl, as the cast is not checked.
  void PressClick(TObject* sender) { clicks.push_back(static_cast<TControl*>(sender)->Caption()); }

  TButton* Press = nullptr;
  TButton* Below = nullptr;
  TPaintBox* Area = nullptr;
  std::vector<std::string> clicks;
};

// Ties each name to the member that takes the control. The member pointers need the complete
// class, so the table follows TTreeForm and ClassInfo, which uses the table, is defined after
// both.
constexpr std::array kFields{PublishedField{"Press", &TButton::ClassInfo,
                                            AssignField<TTreeForm, TButton, &TTreeForm::Press>},
                             PublishedField{"Below", &TButton::ClassInfo,
                                            AssignField<TTreeForm, TButton, &TTreeForm::Below>},
                             PublishedField{"Area", &TPaintBox::ClassInfo,
                                            AssignField<TTreeForm, TPaintBox, &TTreeForm::Area>}};
constexpr std::array kMethods{PublishedMethod{"PressClick", [](TComponent& c) -> TNotifyEvent {
                                                auto& form = static_cast<TTreeForm&>(c);
                                                // The handler holds the form by reference, so it
                                                // must not be called once the form is gone.
                                                return [&form](TObject* sender) {
                                                  form.PressClick(sender);
                                                };
                                              }}};

const TClassInfo& TTreeForm::ClassInfo() {
  // One static object, so each call returns a reference to the same TClassInfo and callers may
  // keep its address.
  static constexpr TClassInfo info("TTreeForm", &TForm::ClassInfo, nullptr,
                                   {.fields = kFields, .methods = kMethods});
  return info;
}

const char* StateName(State state) {
  // Indexed by the value of State, so the names must stand in the order of its enumerators. The
  // pointer returned is to a string literal and stays valid after the local array is gone.
  constexpr std::array kNames{"active", "enabled", "focusable", "focused", "showing", "visible"};
  return kNames[static_cast<std::size_t>(state)];
}

// Lists the set states in the order of their bits, with no comma first or last: enabled and
// visible alone give "enabled,visible", and an empty set gives "". The expected strings in the
// tests must keep this order.
std::string Names(const StateSet& states) {
  std::string names;
  for (std::size_t i = 0; i < platform::accessibility::kStateCount; ++i) {
    if (states.test(i)) names += std::string(names.empty() ? "" : ",") + StateName(State(i));
  }
  return names;
}

// Each report as one line, naming the node by its name.
class RecordingObserver final : public platform::accessibility::AccessibleTreeObserver {
 public:
  void WindowActivated(NodeId frame, bool active) override {
    Record(std::string(active ? "activate " : "deactivate ") + Name(frame));
  }
  void StateChanged(NodeId node, State state, bool value) override {
    Record(std::string(StateName(state)) + (value ? " on " : " off ") + Name(node));
  }
  void FocusGained(NodeId node) override { Record("focus " + Name(node)); }
  void NameChanged(NodeId node) override { Record("name " + Name(node)); }
  void BoundsChanged(NodeId node) override { Record("bounds " + Name(node)); }
  void ChildrenChanged(NodeId node) override { Record("children " + Name(node)); }

  // Hands over the reports and leaves the list empty, so each call sees only what came since the
  // one before. The tests rely on this to check one step at a time.
  std::vector<std::string> Take() { return std::exchange(reports_, {}); }
  // Set by MakeTree only after the tree's constructor has returned. Name uses it unchecked, so no
  // report may arrive while the tree is being made.
  AccessibleTree* tree = nullptr;

 private:
  // Looks the name up as the report arrives: a changed caption is recorded under its new text, and
  // a node the tree has already dropped shows as "?".
  std::string Name(NodeId node) const { return tree->Contains(node) ? tree->Name(node) : "?"; }
  void Record(std::string report) { reports_.push_back(std::move(report)); }
  std::vector<std::string> reports_;
};

struct ShownTreeForm {
  ShownTreeForm() {
    auto owned = std::make_unique<platform::HeadlessBackend>(testing_support::TreeFormResources());
    // Taken before the move below gives the backend to the libraries; the tests use this pointer
    // to play the window system.
    screen = owned.get();
    libraries = std::make_unique<TPlatformLibraries>(std::move(owned), [](std::string_view) {});
    RequireDerivedFormResource = true;
    Application->CreateForm(TreeForm);
    TreeForm->Show();
    // Lets the messages from showing the window run before there is a tree, so that the tests
    // start with an active window and the focus on Press.
    Application->ProcessMessages();
  }
  // Makes the tree, its ids in the order of the form's controls.
  AccessibleTree& MakeTree() {
    tree = std::make_unique<AccessibleTree>(*Application, "tree-test", observer);
    observer.tree = tree.get();
    return *tree;
  }
  void Process() { Application->ProcessMessages(); }

  platform::HeadlessBackend* screen = nullptr;
  std::unique_ptr<TPlatformLibraries> libraries;
  RecordingObserver observer;
  // Declared last so that it is destroyed first, while the observer and the libraries it was made
  // over still exist.
  std::unique_ptr<AccessibleTree> tree;
};

TEST(AccessibleTree, EachNodeSaysWhatItIsWhereAndInWhatState) {
  ShownTreeForm shown;
  const AccessibleTree& tree = shown.MakeTree();
  const NodeId app = platform::accessibility::kApplicationNode;
  ASSERT_EQ(tree.Children(app).size(), 1U);
  const NodeId form = tree.Children(app)[0];
  ASSERT_EQ(tree.Children(form).size(), 3U);
  const NodeId press = tree.Children(form)[0];
  const NodeId below = tree.Children(form)[1];
  const NodeId area = tree.Children(form)[2];
  EXPECT_EQ(tree.Parent(form), app);
  EXPECT_EQ(tree.Parent(area), form);

  // The client area starts at (30, 40) on the screen and measures 200 by 100. Press, at (10, 10)
  // in it, is thus at (40, 50). Below starts at 150, under the bottom edge, so it is visible but
  // not showing. Area runs from 100 to 400 across: the part in view is enough for showing, and its
  // bounds are not clipped to the window.
  const struct {
    NodeId node;
    TAccessibleRole role;
    std::string name;
    std::string states;
    // Empty for the application node, which has no place on the screen, as opposed to an empty
    // rectangle.
    std::optional<Rect> bounds;
    std::string action;
  } cases[] = {
      {app, TAccessibleRole::kUnknown, "tree-test", "", std::nullopt, ""},
      {form, TAccessibleRole::kFrame, "Window", "active,enabled,showing,visible",
       Rect::FromBounds(30, 40, 200, 100), ""},
      {press, TAccessibleRole::kPushButton, "Press", "enabled,focusable,focused,showing,visible",
       Rect::FromBounds(40, 50, 60, 30), "click"},
      {below, TAccessibleRole::kPushButton, "Below", "enabled,focusable,visible",
       Rect::FromBounds(40, 190, 60, 30), "click"},
      {area, TAccessibleRole::kCanvas, "", "enabled,showing,visible",
       Rect::FromBounds(130, 90, 300, 40), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tree.Role(c.node), c.role);
    EXPECT_EQ(tree.Name(c.node), c.name);
    EXPECT_EQ(Names(tree.States(c.node)), c.states);
    EXPECT_EQ(tree.ScreenBounds(c.node), c.bounds);
    EXPECT_EQ(tree.DefaultAction(c.node), c.action);
  }
  EXPECT_TRUE(shown.observer.Take().empty()) << "making the tree reports nothing";
}

// Each change of the window, in the order an assistive technology expects the reports; the
// window system telling again of the size or the place the window has is no change.
TEST(AccessibleTree, ReportsWhatChangesAsItHappens) {
  using Input = std::function<void(ShownTreeForm&)>;
  // The steps share one form and build on each other: the press at (20, 160) needs the enlarged
  // window, and the repeated size and place need the steps that set them. Moving or inserting a
  // step changes what later ones report.
  const struct {
    const char* name;
    Input input;
    std::vector<std::string> reports;
  } steps[] = {
      {"the window loses the keyboard",
       [](ShownTreeForm& s) { s.screen->SetFormActive(false); },
       {"active off Window", "focused off Press", "deactivate Window"}},
      {"and gains it again",
       [](ShownTreeForm& s) { s.screen->SetFormActive(true); },
       {"activate Window", "active on Window", "focused on Press", "focus Press"}},
      {"enlarged, the lower button comes into view",
       [](ShownTreeForm& s) {
         // Below covers 150 to 180 down, so a height of 200 brings all of it into view. Area was
         // showing already and reports nothing.
         s.screen->ResizeForm({200, 200});
       },
       {"bounds Window", "showing on Below"}},
      {"a press on it moves the focus",
       [](ShownTreeForm& s) {
         // In the window's coordinates, inside Below, which spans 10 to 70 across and 150 to 180
         // down.
         s.screen->PressMouse({20, 160});
       },
       {"focused off Press", "focused on Below", "focus Below"}},
      {"its release clicks it, which is no change",
       [](ShownTreeForm& s) {
         s.screen->ReleaseMouse({20, 160});
       },
       {}},
      {"moved",
       [](ShownTreeForm& s) {
         // Only the window reports new bounds, though its controls move on the screen with it;
         // their places are checked after the loop.
         s.screen->MoveForm({300, 400});
       },
       {"bounds Window"}},
      {"the size it has, reported again",
       [](ShownTreeForm& s) {
         s.screen->ResizeForm({200, 200});
       },
       {}},
      {"the place it has, reported again",
       [](ShownTreeForm& s) {
         s.screen->MoveForm({300, 400});
       },
       {}},
      {"a caption changes",
       [](ShownTreeForm&) { TreeForm->Press->SetCaption("Pressed"); },
       {"name Pressed"}},
      {"the same caption again",
       [](ShownTreeForm&) { TreeForm->Press->SetCaption("Pressed"); },
       {}},
  };
  ShownTreeForm shown;
  AccessibleTree& tree = shown.MakeTree();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.input(shown);
    shown.Process();
    // Compares the whole list, so a report too many or in another order fails the step as a
    // missing one does.
    EXPECT_EQ(shown.observer.Take(), step.reports);
  }
  const NodeId form = tree.Children(platform::accessibility::kApplicationNode)[0];
  EXPECT_EQ(tree.ScreenBounds(form), Rect::FromBounds(300, 400, 200, 200));
  // Below's place in the form, (10, 150), added to the window's new place, (300, 400).
  EXPECT_EQ(tree.ScreenBounds(tree.Children(form)[1]), Rect::FromBounds(310, 550, 60, 30));
  EXPECT_EQ(TreeForm->clicks, std::vector<std::string>{"Below"});

  // Tells the present state again with nothing changed: the same sequence as on gaining the
  // keyboard, but for Below, which has the focus by now.
  tree.AnnounceCurrentState();
  EXPECT_EQ(shown.observer.Take(), (std::vector<std::string>{"activate Window", "active on Window",
                                                             "focused on Below", "focus Below"}));
}

// The action is queued: it runs after the current message, as a press of Space, once.
TEST(AccessibleTree, DefaultActionRunsFromTheEventLoopAsSpaceWould) {
  ShownTreeForm shown;
  AccessibleTree& tree = shown.MakeTree();
  const NodeId form = tree.Children(platform::accessibility::kApplicationNode)[0];
  const NodeId press = tree.Children(form)[0];
  const NodeId below = tree.Children(form)[1];
  const NodeId area = tree.Children(form)[2];
  // A node whose DefaultAction is empty refuses and queues nothing.
  EXPECT_FALSE(tree.DoDefaultAction(area));
  EXPECT_FALSE(tree.DoDefaultAction(form));
  ASSERT_TRUE(tree.DoDefaultAction(below));
  EXPECT_TRUE(TreeForm->clicks.empty()) << "not before the event loop runs";
  shown.Process();
  EXPECT_EQ(TreeForm->clicks, std::vector<std::string>{"Below"});
  EXPECT_FALSE(shown.screen->WindowOf(TreeForm->Below->Handle()).look.pressed)
      << "pressed and released again";
  shown.Process();
  EXPECT_EQ(TreeForm->clicks.size(), 1U) << "once";

  // Queued, then the tree goes before the loop runs: nothing happens.
  ASSERT_TRUE(tree.DoDefaultAction(press));
  // From here the reference `tree` dangles and must not be used. The action still queued for Press
  // has to cope with the tree being gone.
  shown.tree.reset();
  shown.Process();
  // Still the one click from Below; had the action for Press run, there would be two.
  EXPECT_EQ(TreeForm->clicks.size(), 1U);
}

// A control that joins the form joins the tree, after the controls there, with its states
// reported at once; the others keep their nodes.
TEST(AccessibleTree, TakesInControlsThatJoin) {
  ShownTreeForm shown;
  AccessibleTree& tree = shown.MakeTree();
  const NodeId form = tree.Children(platform::accessibility::kApplicationNode)[0];
  const std::vector<NodeId> before = tree.Children(form);
  auto* joined = new TButton(TreeForm);
  // Caption and place are set before the button has a parent, so the tree meets it complete and
  // the reports below hold no change of name or bounds.
  joined->SetCaption("Joined");
  joined->SetLeft(80);
  joined->SetTop(10);
  joined->SetWidth(50);
  joined->SetHeight(20);
  joined->SetParent(TreeForm);
  // Read without running the event loop: the tree has taken the button in by the time SetParent
  // returns.
  const std::vector<NodeId> after = tree.Children(form);
  ASSERT_EQ(after.size(), before.size() + 1);
  // The size asserted above keeps this comparison within `after`. Equal ids show that the nodes
  // already handed out stay valid.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  const NodeId node = after.back();
  EXPECT_EQ(tree.Parent(node), form);
  EXPECT_EQ(tree.Role(node), TAccessibleRole::kPushButton);
  EXPECT_EQ(tree.Name(node), "Joined");
  // (80, 10) in the form, plus the window's (30, 40). The button ends at 130 across and 30 down,
  // inside the 200 by 100 window, hence "showing on Joined".
  EXPECT_EQ(tree.ScreenBounds(node), Rect::FromBounds(110, 50, 50, 20));
  EXPECT_EQ(shown.observer.Take(),
            (std::vector<std::string>{"children Window", "enabled on Joined", "focusable on Joined",
                                      "showing on Joined", "visible on Joined"}));
}

// Controls that leave the form leave the tree; a freed form goes with its nodes, and a tree
// made afterwards no longer has it.
TEST(AccessibleTree, ForgetsControlsAndFormsThatGo) {
  ShownTreeForm shown;
  AccessibleTree& tree = shown.MakeTree();
  const NodeId form = tree.Children(platform::accessibility::kApplicationNode)[0];
  // The id is taken while the control exists; Contains may still be asked about it afterwards and
  // answers false.
  const NodeId area = tree.Children(form)[2];
  delete TreeForm->Area;
  EXPECT_FALSE(tree.Contains(area));
  EXPECT_EQ(tree.Children(form).size(), 2U);
  // The parent alone reports the loss; the deleted control has no reports of its own, such as
  // states going off.
  EXPECT_EQ(shown.observer.Take(), std::vector<std::string>{"children Window"});

  TreeForm->Close();
  shown.Process();  // the application frees its closed main form
  EXPECT_FALSE(tree.Contains(form));
  EXPECT_TRUE(tree.Children(platform::accessibility::kApplicationNode).empty());
  // Again only the parent reports, here the application node, which bears the name given to the
  // tree. The form's closing brings no deactivation or loss of focus, and the two buttons go
  // without a report.
  EXPECT_EQ(shown.observer.Take(), std::vector<std::string>{"children tree-test"});
}

}  // namespace
