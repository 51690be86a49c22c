/*
 * Runs the lifecycle of a tree of objects and their components. SetActive compares the state in
 * the hierarchy before and after a change and, when it differs, walks the subtree through Activate
 * or Deactivate; Activate also hands components to the runtime for Start and Update. Callbacks may
 * re-enter this code, so the awoken and enabled flags record which steps have run. Destroy only
 * queues the object, and DestroyNow does the teardown.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

void Component::StartRoutine(Routine routine) { owner->StartRoutine(std::move(routine)); }

GameObject::GameObject(Runtime& runtime, std::string name) : runtime(runtime), name(std::move(name)), xform(*this) {}

GameObject::~GameObject() {
  // Children first, then components, so that a component's destructor never
  // sees a half-destroyed child.
  children.clear();
  components.clear();
}

bool GameObject::ActiveInHierarchy() const {
  if (!activeSelf) return false;
  // The root answers with attached, so a tree outside any scene counts as inactive and runs no
  // steps.
  return parent ? parent->ActiveInHierarchy() : attached;
}

void GameObject::SetActive(bool active) {
  if (activeSelf == active) return;
  const bool was = ActiveInHierarchy();
  activeSelf = active;
  const bool now = ActiveInHierarchy();
  if (was == now) return;
  if (now)
    Activate();
  else
    Deactivate();
}

void GameObject::Activate() {
  // Each step may change the hierarchy's state (a component that hides its
  // own object while waking): stop as soon as this object is no longer active.
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!ActiveInHierarchy()) return;
    Component& c = *components[i];
    if (!c.awoken) {
      c.awoken = true;
      c.Awake();
      if (!ActiveInHierarchy()) return;
    }
    if (!c.enabled) {
      c.enabled = true;
      c.OnEnable();
      // OnEnable may have deactivated the object, which clears enabled; going on would register a
      // disabled component for updates.
      if (c.enabled) {
        if (!c.started) runtime.QueueStart(c);
        if (c.wantsUpdate) runtime.RegisterUpdate(c);
      }
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!ActiveInHierarchy()) return;
    GameObject& child = *children[i];
    if (child.activeSelf) child.Activate();
  }
}

void GameObject::Deactivate() {
  runtime.StopRoutinesOf(*this);
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.enabled) {
      // Cleared before OnDisable, so a nested Deactivate skips this component.
      c.enabled = false;
      if (c.wantsUpdate) runtime.UnregisterUpdate(c);
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject& child = *children[i];
    // A child deactivated by an OnDisable above has already run its steps.
    bool childHasEnabled = false;
    for (const auto& c : child.components) childHasEnabled |= c->enabled;
    // SetActive(false) on a child whose parent is already inactive only flips activeSelf, so
    // components still enabled are the sign that the child's steps are due.
    if (child.activeSelf || childHasEnabled) child.Deactivate();
  }
}

GameObject& GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(runtime, std::move(childName));
  child->parent = this;
  GameObject& ref = *child;
  children.push_back(std::move(child));
  if (ref.ActiveInHierarchy()) ref.Activate();
  return ref;
}

std::string GameObject::Path() const {
  return parent ? parent->Path() + "/" + name : "/" + name;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent) o = o->parent;
  return *o;
}

Scene* GameObject::GetScene() const {
  const GameObject* o = this;
  while (o->parent) o = o->parent;
  return o->scene;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner = this;
  components.push_back(std::move(component));
  if (ActiveInHierarchy()) {
    c->awoken = true;
    c->Awake();
    // An Awake that switches its object off and on again has already enabled this component
    // through Activate; testing enabled avoids a second OnEnable.
    if (ActiveInHierarchy() && !c->enabled) {
      c->enabled = true;
      c->OnEnable();
      if (c->enabled) {
        if (!c->started) runtime.QueueStart(*c);
        if (c->wantsUpdate) runtime.RegisterUpdate(*c);
      }
    }
  }
  return c;
}

void GameObject::Destroy() {
  if (destroyPending) return;
  destroyPending = true;
  runtime.QueueDestroy(*this);
}

void GameObject::DontDestroyOnLoad() {
  GameObject& root = Root();
  if (&root != this) LogWarning("DontDestroyOnLoad on ", Path(), ": keeping its root ", root.Name(), " instead");
  runtime.MoveToPersistent(root);
}

void GameObject::StartRoutine(Routine routine) {
  // Release empties the routine, so its destructor does not log it again as dropped.
  if (!ActiveInHierarchy()) {
    LogWarning("routine not started: ", Path(), " is inactive");
    // Dropped here, and said so above.
    if (Routine::Handle h = routine.Release()) h.destroy();
    return;
  }
  runtime.StartRoutineOn(*this, std::move(routine));
}

void GameObject::StopAllRoutines() { runtime.StopRoutinesOf(*this); }

void GameObject::DestroyNow() {
  // This leaves activeSelf set, so a child's DestroyNow can enter Deactivate again; the cleared
  // enabled flags keep OnDisable from running twice.
  if (ActiveInHierarchy()) Deactivate();
  // OnDestroy runs children first, only for components that woke.
  for (auto& child : children) child->DestroyNow();
  for (auto& c : components)
    if (c->awoken) c->OnDestroy();
  // With activeSelf still set, an OnDisable or OnDestroy could have started routines after
  // Deactivate stopped the earlier ones.
  runtime.StopRoutinesOf(*this);
}

}  // namespace engine
