#include "platform/render/CompilerCode.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sky::render {
namespace {

#if defined(__linux__) && !defined(MADV_PAGEOUT)
constexpr int MADV_PAGEOUT = 21;  // Linux 5.4; older C library headers lack the name
#endif

}  // namespace

bool IsCompilerLibrary(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return file.rfind("libLLVM", 0) == 0 && file.find(".so") != std::string_view::npos;
}

CompilerCodeRelease ReleaseCompilerCode() {
  CompilerCodeRelease result;
#ifdef __linux__
  struct Range {
    unsigned long start = 0, end = 0;
    long privateCopies = -1;  // kB of pages this process wrote (copies of its own); -1: not known
  };
  std::vector<Range> ranges;
  // The map is read whole before any advice, so the advice cannot change what is being read.
  if (std::FILE* smaps = std::fopen("/proc/self/smaps", "r")) {
    char line[4096];
    bool inCompiler = false;
    while (std::fgets(line, sizeof line, smaps)) {
      unsigned long start = 0, end = 0;
      char perms[8] = {};
      int pathAt = 0;
      if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) >= 3 && pathAt > 0) {
        std::string path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
        // Executable and private: the library's code.
        inCompiler = std::string_view(perms) == "r-xp" && IsCompilerLibrary(path);
        if (inCompiler) ranges.push_back({start, end});
      } else if (inCompiler && std::strncmp(line, "Anonymous:", 10) == 0) {
        ranges.back().privateCopies = std::atol(line + 10);
      }
    }
    std::fclose(smaps);
  }
  result.advised = !ranges.empty();
  for (const Range& r : ranges) {
    ++result.mappings;
    result.bytes += r.end - r.start;
    void* start = reinterpret_cast<void*>(r.start);
    // The kernel reclaims the pages where it may (file pages: only for a process that may write the file).
    if (madvise(start, r.end - r.start, MADV_PAGEOUT) != 0) result.advised = false;
    // Where it declined, the pages are at least unmapped from this process: they stay in the system's file
    // cache and map again on the next touch. Only while the mapping holds no page this process wrote (a
    // debugger's breakpoint, say): the advice would drop such a copy for the file's page.
    if (r.privateCopies == 0 && madvise(start, r.end - r.start, MADV_DONTNEED) == 0) ++result.unmapped;
  }
#endif
  return result;
}

bool CompilerCodeReleaser::FrameDrawn(std::size_t programsBuilt) {
  if (programsBuilt != programs_) {
    programs_ = programsBuilt;
    pending_ = true;
    quiet_ = 0;
    return false;
  }
  if (!enabled_ || !pending_ || ++quiet_ < kQuietFrames) return false;
  pending_ = false;
  quiet_ = 0;
  return true;
}

void CompilerCodeReleaser::Rearm() {
  pending_ = true;
  quiet_ = 0;
}

}  // namespace sky::render
