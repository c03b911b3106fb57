/*
 * Builds the preference key of a star and checks a level's star names for those that would make
 * keys ambiguous. The check reads the names once, in order, and reports problems without changing
 * or rejecting anything.
 */
#include "objectives/StarFlags.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace sky {

std::string StarFlagKey(std::string_view starName, int chapter, int level) {
  return fmt::format("{}{}-{}", starName, chapter, level);
}

std::vector<std::string> CheckStarNames(std::span<const std::string> names) {
  std::vector<std::string> problems;
  std::vector<std::string> seen;
  std::vector<std::string> reported;
  for (const std::string& name : names) {
    if (name.empty()) {
      problems.push_back("a star has an empty name");
      continue;
    }
    // The cast matters: isdigit is undefined for negative char values, which bytes outside ASCII
    // can be.
    if (std::isdigit(static_cast<unsigned char>(name.back()))) {
      problems.push_back(fmt::format("star name \"{}\" ends in a digit, so its flag key could clash with "
                                     "another chapter's", name));
    }
    // A name used three times gives one message: the first use goes to `seen`, the second is
    // reported, the third is silent.
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
      seen.push_back(name);
    } else if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
      reported.push_back(name);
      problems.push_back(fmt::format("star name \"{}\" is used more than once in the level", name));
    }
  }
  return problems;
}

}  // namespace sky
