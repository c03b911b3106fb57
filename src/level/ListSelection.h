// Picks the one object of a list that the saved selection names, switching the others off. Shared by the
// mission manager (chapters) and the chapter (missions); a saved index outside the list is an error line and
// falls back to the first entry.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;

class ListSelection {
 public:
  // Returns the index switched on, or -1 when the list is empty.
  static int Activate(std::vector<Ref<Node>>& objects, int savedIndex, std::string_view what, const Node& owner);
};

}  // namespace sky
