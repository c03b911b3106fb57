// One hook's flat array: entries sorted by (type run order, wake serial). Components added during a pass
// join after it; removed ones are skipped at once and compacted after the pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sky {

class Component;

template <class Fn>
class HookList {
 public:
  struct Entry {
    int runOrder;
    uint64_t serial;
    Component* component;  // null: removed
    Fn fn;
    // Run order decides first and the serial breaks ties: (0, 7) runs before (0, 9), and both
    // before (5, 1).
    bool operator<(const Entry& o) const { return runOrder != o.runOrder ? runOrder < o.runOrder : serial < o.serial; }
  };

  void Add(int runOrder, uint64_t serial, Component* c, Fn fn) { pending_.push_back({runOrder, serial, c, fn}); }

  // Needs the same run order and serial that were given to Add, since the entry is found by binary
  // search.
  void Remove(int runOrder, uint64_t serial, Component* c) {
    Entry key{runOrder, serial, nullptr, nullptr};
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key);
    if (it != entries_.end() && it->component == c && it->serial == serial) {
      // Only the pointer is cleared. The sort keys stay, so the array remains ordered for later
      // searches and a running pass keeps its indices.
      it->component = nullptr;
      ++dead_;
      return;
    }
    for (auto& e : pending_)
      if (e.component == c) e.component = nullptr;
  }

  template <class Call>
  void Run(Call&& call) {
    Settle();
    running_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      // This reference stays valid while the hook runs, because Add writes to pending_ and Settle
      // does nothing during a pass.
      Entry& e = entries_[i];
      if (e.component) call(e);
    }
    running_ = false;
    Settle();
  }

  size_t Size() const { return entries_.size() - dead_ + pending_.size(); }
  void Clear() { entries_.clear(); pending_.clear(); dead_ = 0; }

 private:
  void Settle() {
    if (running_) return;
    if (dead_) {
      entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.component; }),
                     entries_.end());
      dead_ = 0;
    }
    if (!pending_.empty()) {
      std::erase_if(pending_, [](const Entry& e) { return !e.component; });
      std::sort(pending_.begin(), pending_.end());
      size_t mid = entries_.size();
      entries_.insert(entries_.end(), pending_.begin(), pending_.end());
      // Both halves are already sorted, so a merge is enough: (0, 1), (5, 2) joined by (0, 3)
      // gives (0, 1), (0, 3), (5, 2).
      std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(mid), entries_.end());
      pending_.clear();
    }
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  size_t dead_ = 0;
  bool running_ = false;
};

}  // namespace sky
