/*
 * Looks up names in the published tables and converts stream values into what the setters take. A
 * look-up starts at the class itself and climbs to the root class. A conversion throws
 * EPropertyValueError before the setter is called, so a rejected value leaves the component as it
 * was. ResolveNotifyEvent joins both halves: it reads an identifier, finds the method in the
 * root's class and binds it to the root.
 */
#include "platform/core/published.h"

#include <algorithm>
#include <limits>

#include "platform/ascii_case.h"
#include "platform/core/component.h"

namespace {

template <class Entry>
const Entry* FindByName(const TClassInfo* info, std::span<const Entry> (TClassInfo::*table)() const,
                        std::string_view name) {
  // The most derived class is searched first, so its entry hides one of the same name in a parent
  // class.
  for (; info != nullptr; info = info->Parent()) {
    for (const Entry& entry : (info->*table)()) {
      if (SameIdentifier(entry.name, name)) return &entry;
    }
  }
  return nullptr;
}

}  // namespace

bool SameIdentifier(std::string_view a, std::string_view b) {
  return platform::EqualIgnoringAsciiCase(a, b);
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* info = this; info != nullptr; info = info->Parent()) {
    // Classes are compared by the address of their TClassInfo, not by name, so each class must
    // hand out one and the same object. A class counts as inheriting from itself.
    if (info == &other) return true;
  }
  return false;
}

const PublishedProperty* TClassInfo::FindProperty(std::string_view name) const {
  return FindByName(this, &TClassInfo::Properties, name);
}

const PublishedField* TClassInfo::FindField(std::string_view name) const {
  return FindByName(this, &TClassInfo::Fields, name);
}

const PublishedMethod* TClassInfo::FindMethod(std::string_view name) const {
  return FindByName(this, &TClassInfo::Methods, name);
}

std::int32_t IntegerValue(const platform::StreamValue& value) {
  const std::int64_t* integer = std::get_if<std::int64_t>(&value.data);
  if (integer == nullptr) throw EPropertyValueError("an integer was expected");
  // The stream holds 64-bit integers; checking before the cast makes 2147483648 an error instead
  // of a wrapped negative number.
  if (*integer < std::numeric_limits<std::int32_t>::min() ||
      *integer > std::numeric_limits<std::int32_t>::max()) {
    throw EPropertyValueError("the integer " + std::to_string(*integer) + " is out of range");
  }
  return static_cast<std::int32_t>(*integer);
}

std::int32_t IntegerValueIn(const platform::StreamValue& value, std::int32_t min, std::int32_t max,
                            std::string_view what) {
  const std::int32_t integer = IntegerValue(value);
  // Both bounds are allowed: with the position limits, -32768 passes and -32769 throws.
  if (integer < min || integer > max) {
    throw EPropertyValueError("the " + std::string(what) + " " + std::to_string(integer) +
                              " is outside " + std::to_string(min) + " to " + std::to_string(max));
  }
  return integer;
}

std::string StringValue(const platform::StreamValue& value) {
  if (const auto* text = std::get_if<platform::StreamString>(&value.data)) return text->text;
  throw EPropertyValueError("a string was expected");
}

TNotifyEvent ResolveNotifyEvent(const platform::StreamValue& value, TComponent& root) {
  const auto* ident = std::get_if<platform::StreamIdent>(&value.data);
  if (ident == nullptr) throw EPropertyValueError("a method name was expected");
  const TClassInfo& root_class = root.ClassType();
  const PublishedMethod* method = root_class.FindMethod(ident->name);
  if (method == nullptr) {
    throw EPropertyValueError("method \"" + ident->name + "\" is not published by " +
                              std::string(root_class.ClassName()));
  }
  // The method exists but its signature does not fit, so this gets an error of its own, before the
  // null pointer could be called.
  if (method->as_notify_event == nullptr) {
    throw EPropertyValueError("method \"" + ident->name + "\" is not an event handler");
  }
  return method->as_notify_event(root);
}
