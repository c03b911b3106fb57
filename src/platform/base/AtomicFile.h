// Atomic file replacement and bounded reads: every save and preferences write and read in the game goes
// through here, so a crash or a power loss mid-write leaves either the old file or the new one, never a torn
// one, and a file that grew huge is refused before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Removes temporaries of `path` ("<name>.tmp.<pid>.<n>") left by writers that are no longer running (a
// killed process leaves one behind). Temporaries of live processes other than this one are left alone.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

enum class ReadStatus {
  Ok,
  Missing,     // no such file
  NotAFile,    // a folder or something else that is not a regular file
  TooLarge,    // larger than the limit (nothing past the limit was read)
  Unreadable,  // it exists but cannot be opened or read (permissions, I/O error)
};

struct ReadFileResult {
  ReadStatus status = ReadStatus::Missing;
  std::vector<std::uint8_t> bytes;
  std::uintmax_t size = 0;  // the file's size when known (TooLarge says how large)
  std::string error;        // the reason, with the path; empty when ok
  explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Renames `from` to `to` through the same layer as the writes (so tests can make it fail); false with the
// reason in `error`.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

// Reads a regular file whole, refusing it (without reading it) when it is larger than `maxBytes`.
ReadFileResult ReadFileLimited(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Test hook: called before each step; returning false simulates a crash at that point (the write stops,
// leaving on disk whatever a killed process would leave, temporary file included). Pass nullptr to clear.
using AtomicWriteFault = std::function<bool(AtomicWriteStep)>;
void SetAtomicWriteFaultForTests(AtomicWriteFault fault);

// Test hook: the file calls above go through a small layer that can be made to fail like a real disk.
enum class FileCall { OpenWrite, Write, Fsync, Close, Rename, OpenRead, Read };
struct FileFault {
  FileCall call = FileCall::Write;
  int error = 0;            // the errno the call fails with
  int skip = 0;             // calls of this kind that pass before the first failure
  int times = 1;            // failures before the call works again; -1: for good
  std::size_t written = 0;  // Write only: bytes that do reach the file before the failure (a short write)
};
void InjectFileFaultForTests(FileFault fault);
void ClearFileFaultsForTests();

}  // namespace sky
