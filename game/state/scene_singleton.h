#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include <typeindex>

// Base of every scene-wide controller: one registered instance per class,
// found or created on demand. A copy that wakes while another instance is
// registered destroys its own object (at the end of the frame); its derived
// wake-up work still runs, but it never starts or updates.
template <typename T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* registered = instance.Get()) return registered;
    if (T* found = engine::FindObjectOfType<T>()) instance = found;
    if (!instance) {
      engine::Runtime& runtime = engine::Runtime::Current();
      engine::GameObject& object = runtime.CreateObject(ClassName());
      // Registered before attaching, so the new copy's wake-up finds itself.
      auto component = std::make_unique<T>();
      instance = component.get();
      object.AddComponent(std::move(component));
    }
    return instance.Get();
  }

  // True while an instance is registered and its object exists; searches and
  // creates nothing.
  static bool Exists() { return instance.Get() != nullptr; }

 protected:
  void Awake() override {
    T* registered = instance.Get();
    if (registered && registered != static_cast<T*>(this)) {
      duplicate = true;
      gameObject().Destroy();
      return;
    }
    instance = static_cast<T*>(this);
    if (dontDestroyObject) gameObject().DontDestroyOnLoad();
  }

  // A duplicate has been told to go; derived wake-up work may test this to
  // leave shared objects alone.
  bool IsDuplicate() const { return duplicate; }

  bool dontDestroyObject = true;

 private:
  static std::string ClassName() {
    return engine::Runtime::Current().TypeName(std::type_index(typeid(T)));
  }

  static inline engine::Ref<T> instance;
  bool duplicate = false;
};

// A plain singleton created on first use with T's parameterless constructor
// (which may be private if T befriends Singleton<T>).
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance) instance.reset(new T());
    return *instance;
  }
  static bool Exists() { return instance != nullptr; }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance;
};
