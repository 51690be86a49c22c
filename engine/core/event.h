#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

// One handler's place on an Event. A copyable handle: disconnecting any copy
// takes the handler off; once the event is gone it is a no-op.
class Connection {
 public:
  Connection() = default;
  bool Connected() const {
    const auto state = slot.lock();
    return state && *state;
  }
  void Disconnect() const {
    if (const auto state = slot.lock()) *state = false;
  }

 private:
  template <typename... Args>
  friend class Event;
  explicit Connection(std::weak_ptr<bool> slot) : slot(std::move(slot)) {}
  std::weak_ptr<bool> slot;  // the event's flag for the handler: connected or not
};

// Owns a connection: disconnects it when destroyed or replaced. A subscriber
// keeps these as members, so what it subscribed ends with it (EnTT's
// scoped_connection).
class [[nodiscard]] ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : connection(std::move(connection)) {}
  ScopedConnection(ScopedConnection&& other) noexcept : connection(std::exchange(other.connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection.Disconnect();
      connection = std::exchange(other.connection, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection.Disconnect(); }

  bool Connected() const { return connection.Connected(); }
  void Disconnect() { std::exchange(connection, {}).Disconnect(); }

 private:
  Connection connection;
};

// Connections held for a while (a view's handlers while it is enabled, a
// service's on the objects it made), all disconnected together.
class Subscriptions {
 public:
  void Add(ScopedConnection connection) { connections.push_back(std::move(connection)); }
  void Clear() { connections.clear(); }
  std::size_t Count() const { return connections.size(); }

 private:
  std::vector<ScopedConnection> connections;
};

// A multicast list of handlers. Connect gives the handle that takes a handler
// off again; binding a virtual member dispatches to the override. Raising
// runs over a snapshot, so handlers connected or disconnected while it runs
// take effect next time. Handlers whose object has been destroyed are skipped
// and dropped.
template <typename... Args>
class Event {
 public:
  class Handler {
   public:
    template <typename T, typename M>
    static Handler Bind(T* target, M member) {
      static_assert(std::is_member_function_pointer_v<M>);
      Handler h;
      if constexpr (std::is_base_of_v<Object, T>) {
        h.life = static_cast<const Object*>(target)->LifeToken();
        h.tracksLife = true;
      }
      h.call = [target, member](Args... args) { (target->*member)(args...); };
      return h;
    }
    static Handler Function(std::function<void(Args...)> fn) {
      Handler h;
      h.call = std::move(fn);
      return h;
    }

    bool Alive() const { return !tracksLife || !life.expired(); }
    void operator()(Args... args) const { call(args...); }

   private:
    Handler() = default;
    std::weak_ptr<const void> life;
    bool tracksLife = false;
    std::function<void(Args...)> call;
  };

  Event() = default;
  // A copy would share the connections' flags with the original.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Connecting one handler twice runs it twice.
  [[nodiscard]] Connection Connect(Handler handler) {
    Prune();
    entries.push_back(Entry{std::make_shared<bool>(true), std::move(handler)});
    return Connection(entries.back().connected);
  }

  bool Empty() const { return Count() == 0; }
  // The connected handlers whose object lives.
  std::size_t Count() const {
    std::size_t live = 0;
    for (const auto& e : entries) live += e.Live();
    return live;
  }

  void Invoke(Args... args) {
    Prune();
    const std::vector<Entry> snapshot = entries;
    for (const auto& e : snapshot)
      if (e.handler.Alive()) e.handler(args...);
  }
  // Disconnects every handler.
  void Clear() {
    for (auto& e : entries) *e.connected = false;
    entries.clear();
  }

 private:
  struct Entry {
    std::shared_ptr<bool> connected;
    Handler handler;
    bool Live() const { return *connected && handler.Alive(); }
  };
  void Prune() {
    std::erase_if(entries, [](const Entry& e) { return !e.Live(); });
  }

  std::vector<Entry> entries;
};

}  // namespace engine
