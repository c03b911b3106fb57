/*
 * Keeps one process-wide list of event pointers that the EventBase constructor and destructor add
 * to and remove from. The list does not own the events; WithSubscribers asks each one for its
 * current count.
 */
#include "platform/scene/Event.h"

#include <algorithm>

namespace sky {
namespace {
std::vector<EventBase*>& Events() {
  static auto* events = new std::vector<EventBase*>;  // never freed: static events outlive any order
  return *events;
}
}  // namespace

void EventRegistry::Add(EventBase* e) { Events().push_back(e); }
void EventRegistry::Remove(EventBase* e) {
  auto& v = Events();
  v.erase(std::remove(v.begin(), v.end(), e), v.end());
}
std::vector<std::pair<const EventBase*, size_t>> EventRegistry::WithSubscribers() {
  std::vector<std::pair<const EventBase*, size_t>> out;
  // Events whose count is zero are left out, so an empty result means no subscriber remains.
  for (EventBase* e : Events())
    if (size_t n = e->SubscriberCount()) out.emplace_back(e, n);
  return out;
}

}  // namespace sky
