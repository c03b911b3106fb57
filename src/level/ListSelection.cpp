/*
 * Checks a saved index against the list, then switches the whole list off before switching the
 * chosen entry on, so the order of those two steps matters.
 */
#include "level/ListSelection.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

int ListSelection::Activate(std::vector<Ref<Node>>& objects, int savedIndex, std::string_view what,
                             const Node& owner) {
  const int count = static_cast<int>(objects.size());
  if (count == 0) {
    Log::Error("{}: no {} objects to choose from", owner.Path(), what);
    return -1;
  }
  int index = savedIndex;
  if (index < 0 || index >= count) {
    Log::Error("{}: saved {} index {} is outside the {} {} objects; using 0", owner.Path(), what, savedIndex, count,
               what);
    index = 0;
  }
  for (auto& o : objects)
    if (Node* n = o.Get()) n->SetActive(false);
  // With three objects, a saved 5 becomes 0; an empty reference there leaves everything off,
  // though its index is still returned.
  if (Node* chosen = objects[static_cast<size_t>(index)].Get()) chosen->SetActive(true);
  return index;
}

}  // namespace sky
