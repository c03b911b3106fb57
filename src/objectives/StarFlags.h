// Preference keys of collected stars and the content rule that keeps them unambiguous. The key is the star
// object's name, the chapter index, "-" and the level index, with no separator before the chapter: stored
// preferences already use it, so it stays, and names must not end in a digit ("Star1" in chapter 0 would
// read the same as "Star" in chapter 10).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

std::string StarFlagKey(std::string_view starName, int chapter, int level);

// Problems with the star names of one level, one message per problem (empty when fine): a name used twice,
// a name ending in a digit, an empty name.
std::vector<std::string> CheckStarNames(std::span<const std::string> namesInOneLevel);

}  // namespace sky
