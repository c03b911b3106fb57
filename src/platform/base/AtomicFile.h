// Atomic file replacement: every save and preferences write in the game goes through here, so a crash or a
// power loss mid-write leaves either the old file or the new one, never a torn one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace sky {

// The steps of an atomic write, in order; tests stop a write between any two of them.
enum class AtomicWriteStep {
  OpenTemporary,   // temporary file created beside the target
  WriteData,       // bytes written to the temporary file
  FlushData,       // temporary file flushed to the disk
  Rename,          // temporary file renamed over the target
  FlushFolder,     // folder entry flushed
};

struct AtomicWriteResult {
  bool ok = false;
  std::string error;  // what failed and why, with the path; empty when ok
  explicit operator bool() const { return ok; }
};

// Writes `bytes` to `path` through a temporary file in the same folder, flushed, then renamed over `path`,
// then flushes the folder. On failure the target is untouched and the temporary file is removed.
AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes);
AtomicWriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Test hook: called before each step; returning false simulates a crash at that point (the write stops,
// leaving on disk whatever a killed process would leave, temporary file included). Pass nullptr to clear.
using AtomicWriteFault = std::function<bool(AtomicWriteStep)>;
void SetAtomicWriteFaultForTests(AtomicWriteFault fault);

}  // namespace sky
