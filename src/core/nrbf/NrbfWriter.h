// Writes a Graph as one binary-format stream, choosing records the way the standard object writer does: ids
// from one counter as references are met, referenced objects written after their referrer in first-met order,
// the first object of a class with its members and types and later ones by id, strings in place at their first
// reference, structs in place with negative ids, null runs in arrays. Used by the save codec and the save tool.
#pragma once

#include <cstdint>
#include <vector>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfGraph.h"

namespace sky::nrbf {

struct WriteResult {
  bool ok = false;
  std::vector<std::uint8_t> bytes;
  Error error;  // offset is where in the output the fault was met
  explicit operator bool() const { return ok; }
};

WriteResult Write(const Graph& graph);
// The same into a caller's buffer (cleared first), so repeated saves reuse its capacity.
bool Write(const Graph& graph, std::vector<std::uint8_t>& out, Error* error);

}  // namespace sky::nrbf
