#include "platform/core/component.h"

#include <algorithm>
#include <new>

#include "platform/core/published.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->components_.emplace_back(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) {
    // Move the last component out first: its destructor then finds itself no longer listed.
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
  }
  if (owner_ != nullptr) {
    auto& siblings = owner_->components_;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& sibling) { return sibling.get() == this; });
    if (self != siblings.end()) {
      self->release();  // being destroyed already: the owner must not free it again
      siblings.erase(self);
      owner_->ComponentRemoved(*this);
    }
  }
}

void TComponent::CloseComponent(TComponent& /*component*/) {}

void TComponent::ComponentRemoved(TComponent& /*component*/) {}

void* TComponent::operator new(std::size_t size) {
  return ::operator new(size);
}
void TComponent::operator delete(void* memory) noexcept {
  ::operator delete(memory);
}
void TComponent::operator delete(void*, void*) noexcept {}

const TClassInfo& TComponent::ClassInfo() {
  static constexpr TClassInfo info("TComponent", nullptr, nullptr, {});
  return info;
}
