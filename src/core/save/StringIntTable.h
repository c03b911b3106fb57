// The saved currency table: string keys to ints in insertion order, with the change counter the file carries.
// Held by PlayerData::playerData; read and changed through the DataHandler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

class StringIntTable {
 public:
  using Pair = std::pair<std::string, std::int32_t>;

  StringIntTable() = default;
  StringIntTable(std::vector<Pair> pairs, std::int32_t version) : pairs_(std::move(pairs)), version_(version) {}

  const std::int32_t* Find(std::string_view key) const {
    for (const Pair& p : pairs_) {
      if (p.first == key) return &p.second;
    }
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Inserts or replaces; every change counts, as in the dictionary the file format comes from.
  void Set(std::string_view key, std::int32_t value) {
    ++version_;
    for (Pair& p : pairs_) {
      if (p.first == key) {
        p.second = value;
        return;
      }
    }
    pairs_.emplace_back(std::string(key), value);
  }
  const std::vector<Pair>& Pairs() const { return pairs_; }
  std::size_t Size() const { return pairs_.size(); }
  std::int32_t Version() const { return version_; }

 private:
  std::vector<Pair> pairs_;
  std::int32_t version_ = 0;
};

}  // namespace sky
