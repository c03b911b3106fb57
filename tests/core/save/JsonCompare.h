// Compares two JSON documents as data: member order is free, floating-point numbers compare as 32-bit
// values (the dumps print Single members), everything else exactly. Returns the path of the first difference.
#pragma once

#include <string>

namespace sky::test {

// Empty when equal, else "<json pointer>: <what differs>".
std::string JsonDataDifference(const std::string& expected, const std::string& actual);

}  // namespace sky::test
