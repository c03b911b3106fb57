// Class-level events that outlive scenes: `static inline Event<void()> OnNotEnoughFuel;`
// Subscribe returns an EventToken that unsubscribes when destroyed or reset; components subscribe in
// OnEnabled and drop the token in OnDisabled. Every event registers itself so test teardown can fail on a
// leftover subscriber. Handlers added or removed during Invoke take effect from the next Invoke.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sky {

class EventBase;

// Lists every live event; used by the test teardown.
class EventRegistry {
 public:
  static void Add(EventBase* e);
  static void Remove(EventBase* e);
  // Events with subscribers, and how many.
  static std::vector<std::pair<const EventBase*, size_t>> WithSubscribers();
};

class EventBase {
 public:
  explicit EventBase(std::string name) : name_(std::move(name)) { EventRegistry::Add(this); }
  virtual ~EventBase() { EventRegistry::Remove(this); }
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;
  const std::string& Name() const { return name_; }
  virtual size_t SubscriberCount() const = 0;
  virtual void Clear() = 0;

 private:
  std::string name_;
};

class EventToken {
 public:
  EventToken() = default;
  explicit EventToken(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  EventToken(EventToken&& o) noexcept : unsubscribe_(std::exchange(o.unsubscribe_, {})) {}
  EventToken& operator=(EventToken&& o) noexcept {
    if (this != &o) {
      Reset();
      unsubscribe_ = std::exchange(o.unsubscribe_, {});
    }
    return *this;
  }
  ~EventToken() { Reset(); }
  void Reset() {
    if (unsubscribe_) std::exchange(unsubscribe_, {})();
  }
  bool Active() const { return static_cast<bool>(unsubscribe_); }

 private:
  std::function<void()> unsubscribe_;
};

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> final : public EventBase {
 public:
  explicit Event(std::string name = "event") : EventBase(std::move(name)), state_(std::make_shared<State>()) {}

  [[nodiscard]] EventToken Subscribe(std::function<void(Args...)> handler) {
    uint64_t id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return EventToken([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }
  void Invoke(Args... args) const {
    // A copy of the list, so handlers may (un)subscribe while it runs.
    auto handlers = state_->handlers;
    for (auto& h : handlers)
      if (state_->Has(h.id)) h.fn(args...);
  }
  size_t SubscriberCount() const override { return state_->handlers.size(); }
  void Clear() override { state_->handlers.clear(); }

 private:
  struct Handler {
    uint64_t id;
    std::function<void(Args...)> fn;
  };
  struct State {
    std::vector<Handler> handlers;
    uint64_t nextId = 1;
    void Remove(uint64_t id) {
      for (size_t i = 0; i < handlers.size(); ++i)
        if (handlers[i].id == id) {
          handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
    }
    bool Has(uint64_t id) const {
      for (auto& h : handlers)
        if (h.id == id) return true;
      return false;
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace sky
