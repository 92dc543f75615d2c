#pragma once
// Intrusive, non-atomic reference counting with autorelease pools; engine-thread only.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Starts with one reference held by the creator; deleted when the count reaches 0.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void retain();
  void release();
  // Hands one reference to the innermost autorelease pool (the director's, drained at the end of each frame).
  RefCounted* autorelease();
  int getReferenceCount() const { return referenceCount_; }

 protected:
  RefCounted();
  virtual ~RefCounted();

 private:
  int referenceCount_ = 1;
};

// The end of every create(): an object whose init failed is destroyed at once, any other goes to the
// autorelease pool, so a factory's caller owns nothing unless it retains or adds the object.
template <class T>
T* autoreleasedOrNull(T* object, bool initialised) {
  if (!initialised) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

// Holds one reference: retains on construction from a pointer and on copy, releases on reset and destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.object_) {}
  RefPtr(RefPtr&& o) noexcept : object_(std::exchange(o.object_, nullptr)) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& o) {
    RefPtr copy(o);
    std::swap(object_, copy.object_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    RefPtr moved(std::move(o));
    std::swap(object_, moved.object_);
    return *this;
  }

  void reset(T* object = nullptr) {
    if (object) object->retain();
    T* old = std::exchange(object_, object);
    if (old) old->release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RefPtr& o) const { return object_ == o.object_; }
  bool operator==(const T* o) const { return object_ == o; }

 private:
  T* object_ = nullptr;
};

// While one exists, autorelease() goes to it; destroying it releases everything it holds.
// The director's pool is the outermost one and lives for the whole process.
class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  void addObject(RefCounted* object);
  // Releases every held reference, including objects autoreleased while draining.
  void clear();
  bool contains(const RefCounted* object) const;
  std::size_t size() const { return objects_.size(); }

  // The pool autorelease() currently feeds.
  static AutoreleasePool* current();
  // The director's pool, never destroyed.
  static AutoreleasePool* framePool();

 private:
  struct FramePoolTag {};
  explicit AutoreleasePool(FramePoolTag);

  std::vector<RefCounted*> objects_;
  bool registered_ = false;
};

}  // namespace engine
