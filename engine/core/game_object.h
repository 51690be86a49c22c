#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;

// A behaviour attached to a GameObject. The runtime calls, per component:
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   every time the object becomes active in the hierarchy (after Awake)
//   Start      once, before its first frame (objects activated during a frame
//              start on the next frame)
//   Update     every frame while active, when the component asked for it
//   OnDisable  every time the object stops being active in the hierarchy
//   OnDestroy  when the object is destroyed at the end of a frame, if it woke
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;
  bool IsAwake() const { return awoken; }
  bool IsEnabled() const { return enabled; }
  bool HasStarted() const { return started; }

  // Runs the routine on this component's object (see Routine).
  void StartRoutine(Routine routine);

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Components that override Update call this from their constructor, so idle
  // components cost nothing per frame.
  void WantUpdate() { wantsUpdate = true; }

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner = nullptr;
  bool awoken = false;
  bool enabled = false;
  bool started = false;
  bool startQueued = false;
  bool wantsUpdate = false;
};

class GameObject final : public Object {
 public:
  GameObject(Runtime& runtime, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  Runtime& GetRuntime() const { return runtime; }
  Transform& transform() { return xform; }
  const Transform& transform() const { return xform; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  // Runs the activation or deactivation steps of everything whose state in the
  // hierarchy changes. Deactivation stops the routines of those objects.
  void SetActive(bool active);

  GameObject* Parent() const { return parent; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
  GameObject& CreateChild(std::string childName);
  // Path from the scene root, names joined by '/', starting with '/'.
  std::string Path() const;
  GameObject* FindChild(std::string_view name) const;
  // Root of the hierarchy this object sits in.
  GameObject& Root();
  Scene* GetScene() const;

  template <typename T, typename... CtorArgs>
  T* AddComponent(CtorArgs&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<CtorArgs>(args)...)));
  }
  // Attaches the component; when the object is active in the hierarchy, its
  // Awake and OnEnable run before this returns.
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Removed with its children at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return destroyPending; }
  // Keeps this object's hierarchy alive across scene loads.
  void DontDestroyOnLoad();

  void StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class Runtime;
  friend class Scene;
  void Activate();    // the hierarchy just became active at this object
  void Deactivate();  // the hierarchy just became inactive at this object
  void DestroyNow();  // end-of-frame destruction
  // For objects built by the loader: attached to the world without running steps.
  void SetActiveSilently(bool active) { activeSelf = active; }

  Runtime& runtime;
  std::string name;
  Transform xform;
  bool activeSelf = true;
  bool destroyPending = false;
  bool attached = false;  // in a scene; steps run only for attached objects
  Scene* scene = nullptr; // set on roots
  GameObject* parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
