// Reads one binary-format stream into a Graph. The input is untrusted (a save file anyone can edit): every
// length is checked against the bytes left and a cap, unknown records and types, dangling and duplicate ids,
// cycles, deep nesting and trailing bytes are refused with the offset, record and field at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfGraph.h"

namespace sky::nrbf {

struct ReadLimits {
  // A save is a few KiB (24 KiB for 300 levels); each record costs the reader up to ~30 times its bytes.
  std::size_t maxBytes = 1u << 20;
  int maxDepth = 64;                 // nesting of records below the root, in place or by reference
  // Values (members and array elements, nulls included) a stream may describe per byte it holds; null runs
  // compress, so this bounds what a few bytes can make the reader allocate.
  std::size_t valuesPerByte = 16;
  std::size_t maxValues = 1u << 20;  // and never more than this many in all
};

struct ReadResult {
  bool ok = false;
  Graph graph;
  Error error;
  explicit operator bool() const { return ok; }
};

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace sky::nrbf
