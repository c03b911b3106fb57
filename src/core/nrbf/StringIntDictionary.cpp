/*
 * Converts between a plain list of string and int pairs and the object graph of a generic
 * dictionary. AddStringIntDictionary builds the comparer, the pair structs, their array and the
 * dictionary from layouts built once and shared; ReadStringIntDictionary checks each of those
 * parts and rebuilds the list in stored order. The bucket count is part of the stored form, so the
 * prime helpers work out the HashSize that a table grown pair by pair would have.
 */
#include "core/nrbf/StringIntDictionary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace sky::nrbf {
namespace {

// A macro rather than a constant, so that it joins with the string literals around it at compile
// time.
#define SKY_CORELIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"

// The prime bucket counts the dictionary grows through.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root. The 64-bit divisor keeps d * d from
// overflowing for the 31-bit values GetPrime passes.
bool IsPrime(std::int64_t n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (std::int64_t d = 3; d * d <= n; d += 2) {
    if (n % d == 0) return false;
  }
  return true;
}

// The smallest listed prime not below min, so 0 gives 3 and 14 gives 17. Past the end of the list
// it tests odd numbers one by one.
std::int64_t GetPrime(std::int64_t min) {
  for (std::int32_t p : kPrimes) {
    if (p >= min) return p;
  }
  for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
    // The second condition passes over some primes as well, so beyond the list the result is not
    // simply the next prime.
    if (IsPrime(i) && (i - 1) % 101 != 0) return i;
  }
  return min;
}

// Built once: the class names are long and every save writes them.
const StringIntDictionaryLayouts& Layouts() {
  // Built at the first call, because the class names it copies are defined further down and must
  // be initialised by then. Code that runs during static initialisation in another source file
  // must not rely on it.
  static const StringIntDictionaryLayouts layouts = [] {
    StringIntDictionaryLayouts l;
    l.comparer = std::make_shared<const ClassLayout>(ClassLayout{kStringComparerClass, {}, {}, {}});
    l.pair = std::make_shared<const ClassLayout>(ClassLayout{
        kStringIntPairClass, {}, {"key", "value"}, {MemberType::String(), MemberType::Of(PrimitiveType::Int32)}});
    ClassLayout dict{kStringIntDictionaryClass, {}, {"Version", "Comparer", "HashSize"},
                     {MemberType::Of(PrimitiveType::Int32), MemberType::SystemClass(kStringComparerClass),
                      MemberType::Of(PrimitiveType::Int32)}};
    // Copied before the fourth member is added: this layout keeps three members, and the same
    // object then grows into the one with pairs.
    l.withoutPairs = std::make_shared<const ClassLayout>(dict);
    dict.memberNames.push_back("KeyValuePairs");
    dict.memberTypes.push_back(MemberType::SystemClass(kStringIntPairClass + "[]"));
    l.withPairs = std::make_shared<const ClassLayout>(std::move(dict));
    return l;
  }();
  return layouts;
}

// Compares the shared pointers, not the names, so it finds only layouts that came from Layouts().
// Several tables in one graph then share them, and the writer spells out the long class names
// once.
std::uint32_t FindOrAddLayout(Graph& g, const std::shared_ptr<const ClassLayout>& layout) {
  for (std::size_t i = 0; i < g.layouts.size(); ++i) {
    if (g.layouts[i] == layout) return static_cast<std::uint32_t>(i);
  }
  return g.AddLayout(layout);
}

// Takes the offset from the object at index, which must exist in the graph. Record and field stay
// empty; some callers fill in the field afterwards.
Error Bad(const Graph& g, std::uint32_t index, std::string message) {
  return Error{g.objects[index].offset, "", "", std::move(message)};
}

}  // namespace

// The header declares these names extern, which gives the constants external linkage; without that
// declaration they would be private to this source file.
const std::string kStringIntDictionaryClass =
    "System.Collections.Generic.Dictionary`2[[System.String, " SKY_CORELIB "],[System.Int32, " SKY_CORELIB "]]";
const std::string kStringComparerClass =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " SKY_CORELIB "]]";
const std::string kStringIntPairClass =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " SKY_CORELIB "],[System.Int32, " SKY_CORELIB "]]";

std::int32_t DictionaryHashSize(std::size_t count) {
  if (count == 0) return 0;
  // Replays the growth: start at 3 and, while the pairs do not fit, go to the first prime at or
  // above twice the size. Four pairs give 7, eight give 17 and a hundred give 197, by way of 37
  // and 89.
  std::int64_t size = GetPrime(0);
  while (static_cast<std::int64_t>(count) > size) size = GetPrime(2 * size);
  return static_cast<std::int32_t>(size);
}

const StringIntDictionaryLayouts& StringIntDictionaryClassLayouts() { return Layouts(); }

// A table never filled has no buckets and the standard writer then leaves the pairs out.
bool DictionaryHasPairs(const StringIntPairs& table) {
  // A table that was filled and then emptied still has a version or buckets, so it is written with
  // an empty array.
  return !table.pairs.empty() || table.version != 0 || table.hashSize > 0;
}

// A known bucket count is kept as it is. Otherwise it is computed for at least one pair, so an
// empty table with version 2 gets 3 and not 0, which would mean no pairs member.
std::int32_t DictionaryWrittenHashSize(const StringIntPairs& table) {
  if (!DictionaryHasPairs(table)) return 0;
  if (table.hashSize > 0) return table.hashSize;
  return DictionaryHashSize(std::max<std::size_t>(table.pairs.size(), 1));
}

// The table grows only when it is full: 2 pairs in 3 buckets stay at 3, while 3 pairs in 3 buckets
// go to 7. Doubling a full table matches the steps in DictionaryHashSize.
std::int32_t DictionaryGrow(std::size_t count, std::int32_t buckets) {
  if (buckets <= 0) return static_cast<std::int32_t>(GetPrime(0));
  if (static_cast<std::int64_t>(count) >= buckets) return static_cast<std::int32_t>(GetPrime(2 * static_cast<std::int64_t>(count)));
  return buckets;
}

// Compares only the type names. The version and the other assembly details inside the brackets may
// differ from those this code writes.
bool IsStringIntDictionaryClass(std::string_view name) {
  return name.starts_with("System.Collections.Generic.Dictionary`2[[System.String,") &&
         name.find("],[System.Int32,") != std::string_view::npos;
}

std::uint32_t AddStringIntDictionary(Graph& g, const StringIntPairs& table) {
  const StringIntDictionaryLayouts& l = Layouts();
  const std::uint32_t comparerLayout = FindOrAddLayout(g, l.comparer);
  const std::uint32_t pairLayout = FindOrAddLayout(g, l.pair);
  const bool withPairs = DictionaryHasPairs(table);
  // The same flag picks the layout and decides on the fourth member value below; if the two
  // disagreed, the writer would refuse the object for its member count.
  const std::uint32_t dictLayout = FindOrAddLayout(g, withPairs ? l.withPairs : l.withoutPairs);

  const std::uint32_t comparer = g.AddClass(comparerLayout, {});
  // The order follows the member names of the layout, since values are matched to names by
  // position.
  std::vector<Value> members = {Primitive::Int32(table.version), ObjectRef{comparer},
                                Primitive::Int32(DictionaryWrittenHashSize(table))};
  if (withPairs) {
    std::vector<Value> elements;
    elements.reserve(table.pairs.size());
    for (const auto& [key, value] : table.pairs) {
      const std::uint32_t k = g.AddString(key);
      // Each pair is added as a struct, so the writer puts it inside the array and not behind a
      // reference. Its key is a separate string object.
      elements.push_back(ObjectRef{g.AddClass(pairLayout, {ObjectRef{k}, Primitive::Int32(value)}, true)});
    }
    members.push_back(ObjectRef{g.AddArray(MemberType::SystemClass(kStringIntPairClass), std::move(elements))});
  }
  return g.AddClass(dictLayout, std::move(members));
}

// The index must name an object in the graph. out is cleared first and filled along the way, so
// after a false result it may hold part of a table and should not be used.
bool ReadStringIntDictionary(const Graph& g, std::uint32_t index, StringIntPairs& out, Error& error) {
  out = {};
  const ClassObject* dict = g.AsClass(index);
  if (dict == nullptr || !IsStringIntDictionaryClass(g.LayoutOf(*dict).name)) {
    error = Bad(g, index, "expected a string-to-int dictionary");
    return false;
  }
  // Fetches a required Int32 member. A missing member, a reference, a null or a primitive of
  // another type fails in the same way, with error already set.
  auto intMember = [&](std::string_view name, std::int32_t& v) {
    const Value* m = g.FindMember(*dict, name);
    const auto* p = m == nullptr ? nullptr : std::get_if<Primitive>(m);
    if (p == nullptr || p->type != PrimitiveType::Int32) {
      error = Bad(g, index, fmt::format("dictionary member {} is missing or not an Int32", name));
      return false;
    }
    v = p->AsInt32();
    return true;
  };
  // A closed set: the dictionary's own four members, and in the comparer slot only the default string comparer
  // (any other class there would stand for behaviour the game does not have).
  static constexpr std::string_view kMembers[] = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
  // This pass catches only surplus members. Missing ones show up later, when the lookup of that
  // member finds nothing.
  for (const std::string& name : g.LayoutOf(*dict).memberNames) {
    if (std::find(std::begin(kMembers), std::end(kMembers), name) == std::end(kMembers)) {
      error = Bad(g, index, fmt::format("dictionary has a member {} it does not have", name));
      error.field = name;
      return false;
    }
  }
  // The chain of null checks lets a missing member, a null and a reference to the wrong kind of
  // object all reach the one test below, which then names what was found.
  const Value* comparer = g.FindMember(*dict, "Comparer");
  const auto* comparerRef = comparer == nullptr ? nullptr : std::get_if<ObjectRef>(comparer);
  const ClassObject* comparerObject = comparerRef == nullptr ? nullptr : g.AsClass(comparerRef->index);
  if (comparerObject == nullptr ||
      !g.LayoutOf(*comparerObject).name.starts_with("System.Collections.Generic.GenericEqualityComparer`1[[System.String,") ||
      !g.LayoutOf(*comparerObject).IsSystem() || !comparerObject->members.empty()) {
    std::string found = "nothing";
    if (comparerObject != nullptr) found = "a " + g.LayoutOf(*comparerObject).name;
    else if (comparerRef != nullptr) found = "an object that is not a class record";
    else if (comparer != nullptr && std::holds_alternative<Null>(*comparer)) found = "null";
    // Points at the comparer object when there is one, otherwise at the dictionary itself.
    error = Bad(g, comparerRef != nullptr ? comparerRef->index : index,
                fmt::format("dictionary Comparer must be the default string comparer, found {}", found));
    error.field = "Comparer";
    return false;
  }
  std::int32_t hashSize = 0;
  if (!intMember("Version", out.version) || !intMember("HashSize", hashSize)) return false;
  if (hashSize < 0) {
    error = Bad(g, index, fmt::format("dictionary HashSize {} is negative", hashSize));
    return false;
  }
  // Kept so that writing the table again gives the same bucket count, even when it is larger than
  // the pairs need.
  out.hashSize = hashSize;
  if (hashSize == 0) return true;  // the standard reader ignores the pairs then
  const Value* pairs = g.FindMember(*dict, "KeyValuePairs");
  const auto* ref = pairs == nullptr ? nullptr : std::get_if<ObjectRef>(pairs);
  const ArrayObject* array = ref == nullptr ? nullptr : g.AsArray(ref->index);
  if (array == nullptr) {
    error = Bad(g, index, "dictionary has a HashSize but no KeyValuePairs array");
    return false;
  }
  // The views point at key text held by the graph, which does not change here. Views of the
  // strings in out would depend on that vector never moving them.
  std::unordered_set<std::string_view> seen;
  out.pairs.reserve(array->elements.size());
  for (std::size_t i = 0; i < array->elements.size(); ++i) {
    const auto* e = std::get_if<ObjectRef>(&array->elements[i]);
    const ClassObject* pair = e == nullptr ? nullptr : g.AsClass(e->index);
    // Only a class of the wrong type is reported here. A null element or one that is not a class
    // leaves pair null and fails the next check.
    if (pair != nullptr &&
        (!g.LayoutOf(*pair).name.starts_with("System.Collections.Generic.KeyValuePair`2[[System.String,") ||
         g.LayoutOf(*pair).memberNames.size() != 2)) {
      error = Bad(g, e->index, fmt::format("KeyValuePairs[{}] is a {}, not a string-to-int pair", i, g.LayoutOf(*pair).name));
      return false;
    }
    const Value* key = pair == nullptr ? nullptr : g.FindMember(*pair, "key");
    const Value* value = pair == nullptr ? nullptr : g.FindMember(*pair, "value");
    const auto* keyRef = key == nullptr ? nullptr : std::get_if<ObjectRef>(key);
    const StringObject* keyText = keyRef == nullptr ? nullptr : g.AsString(keyRef->index);
    const auto* num = value == nullptr ? nullptr : std::get_if<Primitive>(value);
    if (keyText == nullptr || num == nullptr || num->type != PrimitiveType::Int32) {
      // An element that is not a reference has no object of its own, so the error points at the
      // array.
      const std::uint32_t at = e != nullptr ? e->index : ref->index;
      error = Bad(g, at, fmt::format("KeyValuePairs[{}] is not a pair of a string key and an Int32 value", i));
      return false;
    }
    // The insert fails when the key was seen before. Keys are compared by their text, so two
    // separate string objects with equal text count as a repeat.
    if (!seen.insert(keyText->text).second) {
      error = Bad(g, e->index, fmt::format("KeyValuePairs[{}]: key \"{}\" is repeated", i, keyText->text));
      return false;
    }
    out.pairs.emplace_back(keyText->text, num->AsInt32());
  }
  return true;
}

}  // namespace sky::nrbf
