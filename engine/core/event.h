#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

// A multicast list of handlers. A handler bound to (object, member function)
// compares equal to any other handler bound to the same pair, so removal finds
// it; binding a virtual member dispatches to the override. Raising runs over a
// snapshot, so handlers added or removed while it runs take effect next time.
// Handlers whose object has been destroyed are skipped and dropped.
template <typename... Args>
class Event {
 public:
  class Handler {
   public:
    template <typename T, typename M>
    static Handler Bind(T* target, M member) {
      static_assert(std::is_member_function_pointer_v<M>);
      Handler h;
      h.target = static_cast<const void*>(target);
      if constexpr (std::is_base_of_v<Object, T>) {
        h.life = static_cast<const Object*>(target)->LifeToken();
        h.tracksLife = true;
      }
      h.memberType = std::type_index(typeid(M));
      static_assert(sizeof(M) <= sizeof(h.memberBytes));
      std::memcpy(h.memberBytes, &member, sizeof(M));
      h.memberSize = sizeof(M);
      h.call = [target, member](Args... args) { (target->*member)(args...); };
      return h;
    }
    // A free function handler; `key` identifies it for removal.
    static Handler Function(const void* key, std::function<void(Args...)> fn) {
      Handler h;
      h.target = key;
      h.call = std::move(fn);
      return h;
    }

    friend bool operator==(const Handler& a, const Handler& b) {
      return a.target == b.target && a.memberType == b.memberType && a.memberSize == b.memberSize &&
             std::memcmp(a.memberBytes, b.memberBytes, a.memberSize) == 0;
    }
    bool Alive() const { return !tracksLife || !life.expired(); }
    void operator()(Args... args) const { call(args...); }

   private:
    Handler() = default;
    const void* target = nullptr;
    std::weak_ptr<const void> life;
    bool tracksLife = false;
    std::type_index memberType = typeid(void);
    alignas(std::max_align_t) unsigned char memberBytes[2 * sizeof(void*)] = {};
    std::size_t memberSize = 0;
    std::function<void(Args...)> call;
  };

  void Add(Handler handler) { handlers.push_back(std::move(handler)); }
  // Takes out the last registration equal to `handler`; nothing when none is.
  void Remove(const Handler& handler) {
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
      if (*it == handler) {
        handlers.erase(std::next(it).base());
        return;
      }
    }
  }
  void operator+=(Handler handler) { Add(std::move(handler)); }
  void operator-=(const Handler& handler) { Remove(handler); }

  bool Empty() const {
    for (const auto& h : handlers)
      if (h.Alive()) return false;
    return true;
  }
  std::size_t Count() const { return handlers.size(); }

  void Invoke(Args... args) {
    std::erase_if(handlers, [](const Handler& h) { return !h.Alive(); });
    const std::vector<Handler> snapshot = handlers;
    for (const auto& h : snapshot)
      if (h.Alive()) h(args...);
  }
  void Clear() { handlers.clear(); }

 private:
  std::vector<Handler> handlers;
};

}  // namespace engine
