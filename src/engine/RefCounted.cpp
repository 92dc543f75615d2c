#include "engine/RefCounted.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Innermost last; the frame pool sits at the bottom once anything has asked for it.
std::vector<AutoreleasePool*>& poolStack() {
  static std::vector<AutoreleasePool*> stack;
  return stack;
}

}  // namespace

RefCounted::RefCounted() = default;

RefCounted::~RefCounted() = default;

void RefCounted::retain() {
  assert(referenceCount_ > 0 && "RefCounted::retain(): object already destroyed");
  ++referenceCount_;
}

void RefCounted::release() {
  assert(referenceCount_ > 0 && "RefCounted::release(): released more often than retained");
  if (--referenceCount_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
  assert(referenceCount_ > 0 && "RefCounted::autorelease(): object already destroyed");
  AutoreleasePool::current()->addObject(this);
  return this;
}

AutoreleasePool::AutoreleasePool() {
  framePool();  // the frame pool must stay beneath every scoped pool
  poolStack().push_back(this);
  registered_ = true;
}

AutoreleasePool::AutoreleasePool(FramePoolTag) {
  poolStack().insert(poolStack().begin(), this);
  registered_ = true;
}

AutoreleasePool::~AutoreleasePool() {
  clear();
  auto& stack = poolStack();
  assert(!stack.empty() && stack.back() == this && "AutoreleasePool::~AutoreleasePool(): pools must nest");
  if (registered_) stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::addObject(RefCounted* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
  // Releasing may autorelease more objects into this pool; keep going until it stays empty.
  while (!objects_.empty()) {
    std::vector<RefCounted*> batch;
    batch.swap(objects_);
    for (RefCounted* object : batch) object->release();
  }
}

bool AutoreleasePool::contains(const RefCounted* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool* AutoreleasePool::current() {
  framePool();
  return poolStack().back();
}

AutoreleasePool* AutoreleasePool::framePool() {
  // Deliberately never destroyed: objects may still be autoreleased during static destruction.
  static AutoreleasePool* pool = new AutoreleasePool(FramePoolTag{});
  return pool;
}

}  // namespace engine
