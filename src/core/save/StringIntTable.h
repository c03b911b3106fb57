// The saved currency table: string keys to ints in insertion order, with the change counter the file carries.
// Held by PlayerData::playerData; read and changed through the DataHandler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/nrbf/StringIntDictionary.h"

namespace sky {

class StringIntTable {
 public:
  using Pair = std::pair<std::string, std::int32_t>;

  StringIntTable() = default;
  // `buckets` is the bucket count the file gave (kept so a file read and written again is unchanged);
  // 0 takes the count of a table filled one pair at a time.
  StringIntTable(std::vector<Pair> pairs, std::int32_t version, std::int32_t buckets = 0);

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
    buckets_ = nrbf::DictionaryGrow(pairs_.size(), buckets_);
    pairs_.emplace_back(std::string(key), value);
  }
  const std::vector<Pair>& Pairs() const { return pairs_; }
  std::size_t Size() const { return pairs_.size(); }
  std::int32_t Version() const { return version_; }
  std::int32_t HashSize() const { return buckets_; }

 private:
  std::vector<Pair> pairs_;
  std::int32_t version_ = 0;
  std::int32_t buckets_ = 0;
};

inline StringIntTable::StringIntTable(std::vector<Pair> pairs, std::int32_t version, std::int32_t buckets)
    : pairs_(std::move(pairs)), version_(version), buckets_(buckets) {
  const std::int32_t filled = nrbf::DictionaryHashSize(pairs_.size());
  if (buckets_ < filled) buckets_ = filled;
}

}  // namespace sky
