/*
 * Mirrors the application's forms and controls as numbered nodes and turns the forms' change
 * notices into observer events. The constructor walks the forms and records their states silently;
 * later a notice finds its node, brings the children up to date if controls changed, and compares
 * fresh states with the recorded ones. Queries read the live control, so only the structure and
 * the last reported states are kept here. Nodes hold plain control pointers, so a form has to give
 * notice before it goes.
 */
#include "platform/accessibility/accessible_tree.h"

#include <algorithm>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/form.h"

namespace platform::accessibility {
namespace {

void Set(StateSet& states, State state, bool value) {
  states.set(static_cast<std::size_t>(state), value);
}

// The control's place in its form's client area.
Rect PlaceInForm(const TControl& control) {
  // Bounds are relative to the parent, so each parent's offset is added on the way up. The walk
  // stops at the form, which has no parent, and leaves out its own position: a control at (5, 5)
  // in a panel at (10, 20) gives (15, 25).
  Rect place = control.BoundsRect();
  for (const TControl* parent = control.Parent(); parent != nullptr && parent->Parent() != nullptr;
       parent = parent->Parent()) {
    place = Rect::FromBounds(place.left + parent->Left(), place.top + parent->Top(), place.Width(),
                             place.Height());
  }
  return place;
}

StateSet FormStates(const TForm& form) {
  StateSet states;
  Set(states, State::kEnabled, true);
  Set(states, State::kActive, form.WindowActive());
  Set(states, State::kVisible, form.Shown());
  Set(states, State::kShowing, form.Shown() && form.ClientWidth() > 0 && form.ClientHeight() > 0);
  return states;
}

// Visible when the form is and the control has a size; showing when some of it lies inside
// the form's client area, which is all the window shows.
StateSet ControlStates(const TControl& control, const TForm& form) {
  StateSet states;
  Set(states, State::kEnabled, true);
  const auto* win_control = dynamic_cast<const TWinControl*>(&control);
  Set(states, State::kFocusable, win_control != nullptr && win_control->TabStop());
  // Focus counts only in an active window, so switching windows clears this state and coming back
  // sets it again, although the form's active control stayed the same.
  Set(states, State::kFocused, form.ActiveControl() == &control && form.WindowActive());
  const Rect place = PlaceInForm(control);
  const bool visible = form.Shown() && !place.IsEmpty();
  Set(states, State::kVisible, visible);
  const Rect client{0, 0, form.ClientWidth(), form.ClientHeight()};
  Set(states, State::kShowing, visible && !place.Intersect(client).IsEmpty());
  return states;
}

}  // namespace

AccessibleTree::AccessibleTree(TApplication& application, std::string name,
                               AccessibleTreeObserver& observer)
    : application_(application), name_(std::move(name)), observer_(observer) {
  nodes_[kApplicationNode] = {};
  for (std::size_t i = 0; i < application_.ComponentCount(); ++i) {
    if (auto* form = dynamic_cast<TForm*>(application_.Components(i))) {
      // Records the starting states without telling the observer. Later reports then carry only
      // differences, and AnnounceCurrentState can give what held at the start.
      for (NodeId node : Subtree(Add(*form, kApplicationNode))) {
        nodes_.at(node).reported = States(node);
      }
      form->SetAccessibilityListener(this);
    }
  }
}

AccessibleTree::~AccessibleTree() {
  for (NodeId form : nodes_.at(kApplicationNode).children) {
    // Only forms are added under the application node, which makes the cast valid. Forms destroyed
    // earlier have left the list through FormDestroying.
    static_cast<TForm*>(nodes_.at(form).control)->SetAccessibilityListener(nullptr);
  }
}

NodeId AccessibleTree::Add(TControl& control, NodeId parent) {
  // Ids count up and are not handed back on removal, so an old id held by a client does not come
  // to mean another control.
  const NodeId id = next_id_++;
  nodes_[id] = {.control = &control, .parent = parent, .children = {}, .reported = {}};
  nodes_.at(parent).children.push_back(id);
  AddChildren(id);
  return id;
}

void AccessibleTree::AddChildren(NodeId parent) {
  if (const auto* container = dynamic_cast<const TWinControl*>(nodes_.at(parent).control)) {
    for (TControl* child : container->Controls()) Add(*child, parent);
  }
}

void AccessibleTree::Remove(NodeId node) {
  // Iterates over a copy because each recursive call erases its node from the original list. The
  // application node must not be passed: it is its own parent.
  for (NodeId child : std::vector<NodeId>(nodes_.at(node).children)) Remove(child);
  std::erase(nodes_.at(nodes_.at(node).parent).children, node);
  nodes_.erase(node);
}

NodeId AccessibleTree::Parent(NodeId node) const {
  return nodes_.at(node).parent;
}

const std::vector<NodeId>& AccessibleTree::Children(NodeId node) const {
  return nodes_.at(node).children;
}

TAccessibleRole AccessibleTree::Role(NodeId node) const {
  const TControl* control = nodes_.at(node).control;
  return control != nullptr ? control->AccessibleRole() : TAccessibleRole::kUnknown;
}

std::string AccessibleTree::Name(NodeId node) const {
  const TControl* control = nodes_.at(node).control;
  return control != nullptr ? control->Caption() : name_;
}

StateSet AccessibleTree::States(NodeId node) const {
  const TControl* control = nodes_.at(node).control;
  if (control == nullptr) return {};
  const TForm* form = GetParentForm(*control);
  return form == control ? FormStates(*form) : ControlStates(*control, *form);
}

std::optional<Rect> AccessibleTree::ScreenBounds(NodeId node) const {
  const TControl* control = nodes_.at(node).control;
  if (control == nullptr) return std::nullopt;
  const TForm* form = GetParentForm(*control);
  const Rect place = form == control ? Rect{0, 0, form->ClientWidth(), form->ClientHeight()}
                                     : PlaceInForm(*control);
  // Takes the form's Left and Top as the origin of its client area on the screen: a control at
  // (15, 25) in a form at (100, 50) is at (115, 75).
  return Rect::FromBounds(form->Left() + place.left, form->Top() + place.top, place.Width(),
                          place.Height());
}

std::string AccessibleTree::DefaultAction(NodeId node) const {
  const TControl* control = nodes_.at(node).control;
  return control != nullptr ? control->DefaultActionName() : "";
}

// The action runs after the current message, as the input it stands for would; by then the
// tree, or the control, may be gone.
bool AccessibleTree::DoDefaultAction(NodeId node) {
  if (DefaultAction(node).empty()) return false;
  application_.QueueAsyncCall([this, node, alive = std::weak_ptr<const bool>(alive_)] {
    // The order of the tests matters: Contains reads the tree, so the flag has to show first that
    // the tree still exists. The weak pointer does not itself keep the flag alive.
    if (!alive.expired() && Contains(node)) nodes_.at(node).control->DoDefaultAction();
  });
  return true;
}

void AccessibleTree::AnnounceCurrentState() {
  // Uses the recorded states rather than fresh ones, so that the announcement matches the baseline
  // for the next comparison.
  for (NodeId form : nodes_.at(kApplicationNode).children) {
    if (Has(nodes_.at(form).reported, State::kActive)) observer_.WindowActivated(form, true);
    for (NodeId node : Subtree(form)) {
      for (State state : {State::kActive, State::kFocused}) {
        if (Has(nodes_.at(node).reported, state)) observer_.StateChanged(node, state, true);
      }
      if (Has(nodes_.at(node).reported, State::kFocused)) observer_.FocusGained(node);
    }
  }
}

std::optional<NodeId> AccessibleTree::Find(const TControl& control) const {
  for (const auto& [id, node] : nodes_) {
    if (node.control == &control) return id;
  }
  return std::nullopt;
}

void AccessibleTree::FormChanged(TForm& form, TFormChange change) {
  const std::optional<NodeId> id = Find(form);
  if (!id) return;
  // Activation is announced before the states and deactivation after them, so the focus events
  // fall inside the window's active span. The states are compared after every kind of change,
  // since new bounds or controls can alter visibility and focus too.
  const bool activated = change == TFormChange::kActivation && form.WindowActive();
  if (activated) observer_.WindowActivated(*id, true);
  if (change == TFormChange::kControls) SyncControls(*id);
  if (change == TFormChange::kBounds) observer_.BoundsChanged(*id);
  ReportStates(*id);
  if (change == TFormChange::kActivation && !activated) observer_.WindowActivated(*id, false);
}

void AccessibleTree::CaptionChanged(TControl& control) {
  if (const std::optional<NodeId> id = Find(control)) observer_.NameChanged(*id);
}

void AccessibleTree::FormDestroying(TForm& form) {
  if (const std::optional<NodeId> id = Find(form)) {
    // Removes the nodes first, so an observer that asks for the application's children no longer
    // finds the form.
    Remove(*id);
    observer_.ChildrenChanged(kApplicationNode);
  }
}

// New nodes have no states reported yet: the next report gives all of theirs.
void AccessibleTree::SyncControls(NodeId node) {
  const auto* container = dynamic_cast<const TWinControl*>(nodes_.at(node).control);
  if (container == nullptr) return;
  const auto& controls = container->Controls();
  bool changed = false;
  for (NodeId child : std::vector<NodeId>(nodes_.at(node).children)) {
    if (std::find(controls.begin(), controls.end(), nodes_.at(child).control) == controls.end()) {
      Remove(child);
      changed = true;
    }
  }
  for (TControl* control : controls) {
    if (!Find(*control)) {
      Add(*control, node);
      changed = true;
    }
  }
  // The recursion changes only lists further down, so this list can be walked in place. Changes
  // deeper in the tree are therefore reported before this node's own.
  for (NodeId child : nodes_.at(node).children) SyncControls(child);
  if (changed) observer_.ChildrenChanged(node);
}

std::vector<NodeId> AccessibleTree::Subtree(NodeId node) const {
  std::vector<NodeId> nodes{node};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::vector<NodeId>& children = nodes_.at(nodes[i]).children;
    // Inserting the children right behind their node gives parents before children. With 2 and 4
    // under 1, and 3 under 2, the list grows from 1 to 1, 2, 4 and then 1, 2, 3, 4.
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(),
                 children.end());
  }
  return nodes;
}

void AccessibleTree::ReportStates(NodeId form) {
  std::vector<NodeId> focused;
  for (NodeId node : Subtree(form)) {
    const StateSet now = States(node);
    // Stores the new states before any event goes out; the exclusive or leaves just the bits that
    // differ. From enabled and visible to enabled and focused, it reports focused as true and
    // visible as false, and nothing for enabled.
    const StateSet changed = now ^ std::exchange(nodes_.at(node).reported, now);
    for (std::size_t i = 0; i < kStateCount; ++i) {
      if (changed.test(i)) observer_.StateChanged(node, static_cast<State>(i), now.test(i));
    }
    if (changed.test(static_cast<std::size_t>(State::kFocused)) && Has(now, State::kFocused)) {
      focused.push_back(node);
    }
  }
  // Held back until all nodes are done, so the old holder's loss of focus is reported first even
  // if it comes later in the tree.
  for (NodeId node : focused) observer_.FocusGained(node);
}

}  // namespace platform::accessibility
