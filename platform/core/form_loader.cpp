/*
 * Builds a form's components from the layout resource of its class. ReadFormLayout parses the
 * resource into a tree of nodes, sets the form's own properties, and lets CreateChildren walk the
 * tree depth first, creating, placing, filling and binding one component per node. The list of
 * bound fields is passed along the recursion and compared with the class tables at the end. Faults
 * found here are thrown as EReadError with the offset in the stream; components made by then stay
 * owned by the form and go when it is freed.
 */
#include "platform/core/form_loader.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/component_stream/component_stream.h"
#include "platform/core/button.h"
#include "platform/core/exceptions.h"
#include "platform/core/form.h"
#include "platform/core/paint_box.h"
#include "platform/core/widget_set.h"

namespace {

using platform::EReadError;
using platform::StreamComponent;

// The published fields of the form that the layout has filled so far.
using BoundFields = std::vector<const PublishedField*>;

// The classes a layout may create by name, besides the types of the form's published fields.
constexpr std::array kRegisteredClasses{&TButton::ClassInfo, &TPaintBox::ClassInfo};

[[noreturn]] void Fail(const std::string& what, std::size_t offset) {
  throw EReadError("Error reading layout: " + what + " at offset " + std::to_string(offset));
}

// The form's field types are searched before the registered classes, so a field type wins when
// both carry the same name. Null means the layout names a class it may not create.
const TClassInfo* FindComponentClass(std::string_view name, const TClassInfo& root_class) {
  for (const PublishedField& field : root_class.Fields()) {
    if (SameIdentifier(field.type().ClassName(), name)) return &field.type();
  }
  for (const auto class_info : kRegisteredClasses) {
    if (SameIdentifier(class_info().ClassName(), name)) return &class_info();
  }
  return nullptr;
}

void AssignProperties(TComponent& target, const StreamComponent& node, TComponent& root) {
  const TClassInfo& target_class = target.ClassType();
  for (const platform::StreamProperty& property : node.properties) {
    const PublishedProperty* published = target_class.FindProperty(property.name);
    if (published == nullptr) {
      Fail(node.name + ": unknown property \"" + property.name + "\" of " +
               std::string(target_class.ClassName()),
           property.offset);
    }
    // A value error knows neither component nor place, so it is rethrown with both. Properties
    // assigned before the failing one keep their new values.
    try {
      published->assign(target, property.value, root);
    } catch (const EPropertyValueError& error) {
      Fail(node.name + "." + property.name + ": " + error.what(), property.offset);
    }
  }
}

void BindField(TComponent& root, TComponent& child, const StreamComponent& node,
               BoundFields& bound) {
  const PublishedField* field = root.ClassType().FindField(child.Name());
  if (field == nullptr) return;  // a component without a field of its own is allowed
  // Checked before assigning, so a field never receives a component whose class does not derive
  // from the field's type.
  if (!child.ClassType().InheritsFrom(field->type())) {
    Fail("field " + std::string(field->name) + " is a " + std::string(field->type().ClassName()) +
             ", not a " + node.class_name,
         node.offset);
  }
  field->assign(root, &child);
  bound.push_back(field);
}

// Every published field, the inherited ones too, must hold a component once the layout is read:
// the form's methods use them without asking.
void CheckFieldsBound(const TClassInfo& form_class, const BoundFields& bound,
                      const StreamComponent& root) {
  for (const TClassInfo* info = &form_class; info != nullptr; info = info->Parent()) {
    for (const PublishedField& field : info->Fields()) {
      // Fields are matched by address, as BindField recorded pointers into these same tables. With
      // fields A and B and a layout that holds only A, B is reported.
      if (std::find(bound.begin(), bound.end(), &field) == bound.end()) {
        Fail("field " + std::string(field.name) + " of " + std::string(form_class.ClassName()) +
                 " is not in the layout",
             root.offset);
      }
    }
  }
}

void CreateChildren(TComponent& parent, const StreamComponent& node, TForm& root,
                    BoundFields& bound) {
  for (const StreamComponent& child_node : node.children) {
    const TClassInfo* child_class = FindComponentClass(child_node.class_name, root.ClassType());
    if (child_class == nullptr || !child_class->CanCreate()) {
      Fail("unknown class \"" + child_node.class_name + "\"", child_node.offset);
    }
    // Every component is owned by the form, however deeply it is nested, so this one list covers
    // the whole layout. A second component of the same name would overwrite the field bound to the
    // first.
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
      if (SameIdentifier(root.Components(i)->Name(), child_node.name)) {
        Fail("duplicate component name \"" + child_node.name + "\"", child_node.offset);
      }
    }
    // Tested for each child node, so a control that takes no children is accepted as long as its
    // node has none. It comes before Create, so a refused child is never made.
    auto* parent_control = dynamic_cast<TWinControl*>(&parent);
    if (parent_control == nullptr || !parent_control->AcceptsControls()) {
      Fail(child_node.name + " cannot be placed in " + node.name + ": a " + node.class_name +
               " takes no child controls",
           child_node.offset);
    }
    TComponent* child = child_class->Create(&root);  // owned by the form from here on
    // The name must be set before BindField, which looks the field up by it.
    child->SetName(child_node.name);
    if (auto* control = dynamic_cast<TControl*>(child)) control->SetParent(parent_control);
    AssignProperties(*child, child_node, root);
    BindField(root, *child, child_node, bound);
    CreateChildren(*child, child_node, root, bound);
  }
}

}  // namespace

// Needs a fully constructed form: ClassType() is virtual and within a base constructor would name
// the base class, and so the wrong resource.
void ReadFormLayout(TForm& form) {
  const TClassInfo& form_class = form.ClassType();
  const auto resource = WidgetSet().FindResource(form_class.ClassName());
  if (!resource) {
    if (RequireDerivedFormResource) throw EResNotFound(form_class.ClassName());
    // The form stays bare here: no properties are set, and its published fields are not checked.
    return;
  }
  const StreamComponent root = platform::ReadComponentStream(*resource);
  if (!SameIdentifier(root.class_name, form_class.ClassName())) {
    Fail("the layout is of class \"" + root.class_name + "\", not " +
             std::string(form_class.ClassName()),
         root.offset);
  }
  form.SetName(root.name);
  AssignProperties(form, root, form);
  BoundFields bound;
  CreateChildren(form, root, form, bound);
  // Comes last, since fields are bound at any depth of the tree.
  CheckFieldsBound(form_class, bound, root);
}
