// The ways a disk lets a write down, for the tests that show each is logged, the live state kept and the next
// write retried. Each case is one or more faults injected into the file layer (platform/base/AtomicFile.h).
#pragma once

#include <cerrno>
#include <vector>

#include "platform/base/AtomicFile.h"

namespace sky::test {

struct FileFaultCase {
  const char* name;
  std::vector<FileFault> faults;
  const char* reason;  // what the log line says (the system's text for the errno)
};

inline const std::vector<FileFaultCase>& FailingWrites() {
  static const std::vector<FileFaultCase> cases = {
      {"write error", {{FileCall::Write, EIO}}, "Input/output error"},
      {"full disk", {{FileCall::Write, ENOSPC}}, "No space left on device"},
      {"short write, then a full disk",
       {{FileCall::Write, ENOSPC, 0, 1, 7}, {FileCall::Write, ENOSPC}},
       "No space left on device"},
      {"read-only folder", {{FileCall::OpenWrite, EROFS}}, "Read-only file system"},
      {"no permission", {{FileCall::OpenWrite, EACCES}}, "Permission denied"},
      {"fsync failure", {{FileCall::Fsync, EIO}}, "Input/output error"},
      {"close failure", {{FileCall::Close, EIO}}, "Input/output error"},
      {"rename failure", {{FileCall::Rename, EXDEV}}, "Invalid cross-device link"},
  };
  return cases;
}

// Injects a case's faults; they are cleared when this goes.
class InjectedFaults {
 public:
  explicit InjectedFaults(const FileFaultCase& c) {
    for (const FileFault& f : c.faults) InjectFileFaultForTests(f);
  }
  ~InjectedFaults() { ClearFileFaultsForTests(); }
  InjectedFaults(const InjectedFaults&) = delete;
  InjectedFaults& operator=(const InjectedFaults&) = delete;
};

}  // namespace sky::test
