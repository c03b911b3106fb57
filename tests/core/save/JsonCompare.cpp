/*
 * Parses both texts and walks the two trees together, depth first, building a slash-separated path
 * on the way down. The first mismatch becomes a message that each level hands up unchanged, so an
 * empty string means no difference. Text that is not JSON throws from the parser.
 */
#include "JsonCompare.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace sky::test {
namespace {

using Json = nlohmann::json;

std::string Diff(const Json& a, const Json& b, const std::string& at) {
  if (a.is_number() && b.is_number()) {
    if (a.is_number_float() || b.is_number_float()) {
      // Narrowing first makes 0.1 and 0.10000000149 equal; comparing bits then still tells 0.0
      // from -0.0, which == would not.
      const auto fa = std::bit_cast<std::uint32_t>(static_cast<float>(a.get<double>()));
      const auto fb = std::bit_cast<std::uint32_t>(static_cast<float>(b.get<double>()));
      return fa == fb ? "" : fmt::format("{}: {} != {}", at, a.dump(), b.dump());
    }
    return a == b ? "" : fmt::format("{}: {} != {}", at, a.dump(), b.dump());
  }
  if (a.type() != b.type()) return fmt::format("{}: {} != {}", at, a.dump(), b.dump());
  if (a.is_object()) {
    // With equal sizes, finding each key of a in b proves the key sets match, so b needs no walk.
    if (a.size() != b.size()) return fmt::format("{}: {} members != {}", at, a.size(), b.size());
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto jt = b.find(it.key());
      if (jt == b.end()) return fmt::format("{}/{}: missing", at, it.key());
      if (std::string d = Diff(*it, *jt, at + "/" + it.key()); !d.empty()) return d;
    }
    return "";
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return fmt::format("{}: {} elements != {}", at, a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::string d = Diff(a[i], b[i], fmt::format("{}/{}", at, i)); !d.empty()) return d;
    }
    return "";
  }
  return a == b ? "" : fmt::format("{}: {} != {}", at, a.dump(), b.dump());
}

}  // namespace

std::string JsonDataDifference(const std::string& expected, const std::string& actual) {
  return Diff(Json::parse(expected), Json::parse(actual), "");
}

}  // namespace sky::test
