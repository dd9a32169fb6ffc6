// The published tables of a class: what a layout stream may name.
//
// The layout binds by name: it creates components by class name, assigns their properties,
// fills the owner's published fields and resolves event handlers in the owner's published
// methods. Each class declares these tables once, as constant data next to its definition;
// look-ups walk up to the parent class and ignore case, as identifiers in a layout do.
#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/component_stream/stream_value.h"
#include "platform/geometry.h"

class TObject;
class TComponent;
class TClassInfo;

using TNotifyEvent = std::function<void(TObject* sender)>;

// A property value of the wrong kind or range; the layout loader adds where it stood.
class EPropertyValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PublishedProperty {
  std::string_view name;
  // Assigns `value` to `target`. `root` is the component whose published methods event
  // properties are resolved in. Throws EPropertyValueError for a value of the wrong kind.
  void (*assign)(TComponent& target, const platform::StreamValue& value, TComponent& root);
};

struct PublishedField {
  std::string_view name;
  const TClassInfo& (*type)();
  void (*assign)(TComponent& instance, TComponent* value);
};

struct PublishedMethod {
  std::string_view name;
  // The method bound to `instance` as an event handler; nullptr for a method whose signature
  // is not that of a notify event, which no event property can name.
  TNotifyEvent (*as_notify_event)(TComponent& instance);
};

class TClassInfo {
 public:
  struct Tables {
    std::span<const PublishedProperty> properties = {};
    std::span<const PublishedField> fields = {};
    std::span<const PublishedMethod> methods = {};
  };

  using ClassFunction = const TClassInfo& (*)();

  // `parent` is nullptr for the root class; `create` is nullptr for classes a layout cannot
  // instantiate by name.
  constexpr TClassInfo(std::string_view name, ClassFunction parent,
                       TComponent* (*create)(TComponent* owner), Tables tables)
      : name_(name), parent_(parent), create_(create), tables_(tables) {}

  std::string_view ClassName() const { return name_; }
  const TClassInfo* Parent() const { return parent_ != nullptr ? &parent_() : nullptr; }
  bool InheritsFrom(const TClassInfo& other) const;
  bool CanCreate() const { return create_ != nullptr; }
  TComponent* Create(TComponent* owner) const { return create_(owner); }

  const PublishedProperty* FindProperty(std::string_view name) const;
  const PublishedField* FindField(std::string_view name) const;
  const PublishedMethod* FindMethod(std::string_view name) const;
  std::span<const PublishedProperty> Properties() const { return tables_.properties; }
  std::span<const PublishedField> Fields() const { return tables_.fields; }
  std::span<const PublishedMethod> Methods() const { return tables_.methods; }

 private:
  std::string_view name_;
  ClassFunction parent_;
  TComponent* (*create_)(TComponent* owner);
  Tables tables_;
};

// Identifiers in a layout ignore case (ASCII letters only).
bool SameIdentifier(std::string_view a, std::string_view b);

// Helpers for declaring the tables.
std::int32_t IntegerValue(const platform::StreamValue& value);
// An integer from `min` to `max`; `what` names it in the error ("position", "size").
std::int32_t IntegerValueIn(const platform::StreamValue& value, std::int32_t min, std::int32_t max,
                            std::string_view what);
std::string StringValue(const platform::StreamValue& value);

template <class C, void (C::*Setter)(std::int32_t)>
void AssignInteger(TComponent& target, const platform::StreamValue& value, TComponent&) {
  (static_cast<C&>(target).*Setter)(IntegerValue(value));
}

// Geometry, range-checked as it is read (see platform::kMaxExtent).
template <class C, void (C::*Setter)(std::int32_t)>
void AssignPosition(TComponent& target, const platform::StreamValue& value, TComponent&) {
  (static_cast<C&>(target).*
   Setter)(IntegerValueIn(value, platform::kMinPosition, platform::kMaxPosition, "position"));
}

template <class C, void (C::*Setter)(std::int32_t)>
void AssignExtent(TComponent& target, const platform::StreamValue& value, TComponent&) {
  (static_cast<C&>(target).*Setter)(IntegerValueIn(value, 0, platform::kMaxExtent, "size"));
}

template <class C, void (C::*Setter)(const std::string&)>
void AssignString(TComponent& target, const platform::StreamValue& value, TComponent&) {
  (static_cast<C&>(target).*Setter)(StringValue(value));
}

template <class Owner, class FieldType, FieldType* Owner::*Field>
void AssignField(TComponent& instance, TComponent* value) {
  static_cast<Owner&>(instance).*Field = static_cast<FieldType*>(value);
}

TNotifyEvent ResolveNotifyEvent(const platform::StreamValue& value, TComponent& root);

// An event property: the value is an identifier naming a published method of `root`.
template <class C, void (C::*Setter)(TNotifyEvent)>
void AssignNotifyEvent(TComponent& target, const platform::StreamValue& value, TComponent& root) {
  (static_cast<C&>(target).*Setter)(ResolveNotifyEvent(value, root));
}
