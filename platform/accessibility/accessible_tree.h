// AccessibleTree: the application's forms and controls as an assistive technology sees them.
//
// A tree of nodes with ids that stay the same for the tree's life: the application (node 0),
// its forms, and their controls. Each node gives its role, name, states, bounds on the screen
// and default action, read from the control when asked; what changes is reported to an
// observer as it happens, with the states compared against those last reported. The tree
// exists only while an assistive technology is there: the bridge of the platform makes it
// when one appears and drops it when it goes (atspi/ for Linux). Start reading at Node.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/accessibility_listener.h"
#include "platform/geometry.h"

class TApplication;
class TControl;

namespace platform::accessibility {

using NodeId = std::uint32_t;
inline constexpr NodeId kApplicationNode = 0;

enum class State : std::uint8_t { kActive, kEnabled, kFocusable, kFocused, kShowing, kVisible };
inline constexpr std::size_t kStateCount = 6;
using StateSet = std::bitset<kStateCount>;

inline bool Has(const StateSet& states, State state) {
  return states.test(static_cast<std::size_t>(state));
}

// What the tree reports, in the order an assistive technology expects: a window's activation
// before the focus inside it, a state's change before the focus event it brings.
class AccessibleTreeObserver {
 public:
  virtual void WindowActivated(NodeId frame, bool active) = 0;
  virtual void StateChanged(NodeId node, State state, bool value) = 0;
  // `node` has the keyboard focus now.
  virtual void FocusGained(NodeId node) = 0;
  virtual void NameChanged(NodeId node) = 0;
  virtual void BoundsChanged(NodeId node) = 0;
  virtual void ChildrenChanged(NodeId parent) = 0;

 protected:
  ~AccessibleTreeObserver() = default;
};

class AccessibleTree final : private TAccessibilityListener {
 public:
  // Takes the application's forms and their controls as they are now, and listens to the
  // forms until the tree goes. `name` is the application's.
  AccessibleTree(TApplication& application, std::string name, AccessibleTreeObserver& observer);
  ~AccessibleTree();
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  bool Contains(NodeId node) const { return nodes_.contains(node); }
  // The application is its own parent. Each call needs a node the tree contains.
  NodeId Parent(NodeId node) const;
  const std::vector<NodeId>& Children(NodeId node) const;
  // The application's role is kUnknown here: it is no control.
  TAccessibleRole Role(NodeId node) const;
  std::string Name(NodeId node) const;
  StateSet States(NodeId node) const;
  // Where the node is on the screen; none for the application.
  std::optional<Rect> ScreenBounds(NodeId node) const;
  // The name of the node's default action, empty if it has none.
  std::string DefaultAction(NodeId node) const;
  // Queues the default action to run from the event loop, as the user's input would; false if
  // the node has none.
  bool DoDefaultAction(NodeId node);

  // Reports the activation and the focus that hold now as if they had just come about, for an
  // assistive technology that meets the application for the first time.
  void AnnounceCurrentState();

 private:
  struct Node {
    TControl* control = nullptr;  // null for the application
    NodeId parent = kApplicationNode;
    std::vector<NodeId> children;
    StateSet reported;  // the states the observer knows of
  };

  void FormChanged(TForm& form, TFormChange change) override;
  void CaptionChanged(TControl& control) override;
  void FormDestroying(TForm& form) override;

  NodeId Add(TControl& control, NodeId parent);
  void AddChildren(NodeId parent);
  void Remove(NodeId node);
  // Brings the node's children, and theirs, up to the controls standing in it, keeping the
  // ids of those still there.
  void SyncControls(NodeId node);
  // The node and all below it, depth first.
  std::vector<NodeId> Subtree(NodeId node) const;
  // Reports every state of the form's nodes that differs from the one reported, then the
  // focus event for a node that gained the focus.
  void ReportStates(NodeId form);
  std::optional<NodeId> Find(const TControl& control) const;

  TApplication& application_;
  std::string name_;
  AccessibleTreeObserver& observer_;
  std::map<NodeId, Node> nodes_;
  NodeId next_id_ = kApplicationNode + 1;
  // Lets a queued default action see whether the tree is still there.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace platform::accessibility
