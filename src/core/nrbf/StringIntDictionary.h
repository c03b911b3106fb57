// The system-class form of a generic string-to-int dictionary as the standard writer emits it: Version,
// Comparer (the default string equality comparer), HashSize (bucket count of a table filled one pair at a
// time) and KeyValuePairs (an array of key/value structs). Used by the save codec for the currency table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfGraph.h"

namespace sky::nrbf {

struct StringIntPairs {
  std::vector<std::pair<std::string, std::int32_t>> pairs;  // in stored order
  std::int32_t version = 0;                                  // the dictionary's change counter
  std::int32_t hashSize = 0;  // bucket count; 0 when writing: the count a table filled one by one has
};

// Class names as the standard writer spells them.
extern const std::string kStringIntDictionaryClass;
extern const std::string kStringComparerClass;
extern const std::string kStringIntPairClass;

// Bucket count of a dictionary that had `count` pairs added one at a time from empty (0 when none).
std::int32_t DictionaryHashSize(std::size_t count);
// The bucket count after one more pair is added to a table of `count` pairs and `buckets` buckets.
std::int32_t DictionaryGrow(std::size_t count, std::int32_t buckets);

// Adds the dictionary (and its comparer and pairs) to `graph` and returns the dictionary's object index.
// The layouts are added once per graph and found again by name.
std::uint32_t AddStringIntDictionary(Graph& graph, const StringIntPairs& table);

bool IsStringIntDictionaryClass(std::string_view name);

// The layouts AddStringIntDictionary uses (built once), for writers that emit the dictionary themselves.
struct StringIntDictionaryLayouts {
  std::shared_ptr<const ClassLayout> comparer, pair, withPairs, withoutPairs;
};
const StringIntDictionaryLayouts& StringIntDictionaryClassLayouts();
// Whether a table is written with its KeyValuePairs member, and the HashSize it is written with.
bool DictionaryHasPairs(const StringIntPairs& table);
std::int32_t DictionaryWrittenHashSize(const StringIntPairs& table);

// Reads the dictionary at `index` the way the standard reader rebuilds it: a HashSize of 0 gives an empty
// table; a negative HashSize, missing or malformed pairs, a null or repeated key are refused.
bool ReadStringIntDictionary(const Graph& graph, std::uint32_t index, StringIntPairs& out, Error& error);

}  // namespace sky::nrbf
