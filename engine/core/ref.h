#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref can point at. The life token dies with the object,
// so handles taken earlier read as absent afterwards, even when another object
// is later built at the same address.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<const void> LifeToken() const { return life; }

 private:
  std::shared_ptr<const void> life = std::make_shared<char>(0);
};

// A weak handle: Get() is null once the object has been destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr(object) {
    if (object) life = static_cast<const Object*>(object)->LifeToken();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ptr && !life.expired() ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Two handles are equal when they name the same live object (or both none).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  void Reset() {
    ptr = nullptr;
    life.reset();
  }

 private:
  T* ptr = nullptr;
  std::weak_ptr<const void> life;
};

template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& from) {
  return Ref<T>(dynamic_cast<T*>(from.Get()));
}

}  // namespace engine
