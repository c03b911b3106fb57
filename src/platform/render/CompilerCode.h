// The software GL driver compiles shaders with a compiler library (LLVM) whose machine code, about 48 MB of the
// game's resident memory in a level, runs only while shaders compile. Once a level's shaders are built and
// drawn, those pages sit unused until something new compiles. They are clean pages of the library's file:
// the kernel may take them back (MADV_PAGEOUT, Linux 5.4 and later) and they fault in again from the file when
// a later compile needs them, so nothing is lost and a later compile only reads them back. The kernel does
// that for file pages only in a process that may write the file (as a rule not a player's, whose libraries
// the system owns), so the pages are then also unmapped from the process (MADV_DONTNEED: they stay in the
// system's file cache, out of the game's resident memory, and map again on the next touch). The renderer asks
// for this (on a thread of its own: the kernel takes tens of milliseconds) after a stretch of drawn frames
// that built no program, and again after each later compile.
// Where it cannot be done nothing changes (other systems, kernels without the advice).
#pragma once

#include <cstddef>
#include <string_view>

namespace sky::render {

struct CompilerCodeRelease {
  int mappings = 0;        // executable mappings of the compiler library found in this process
  std::size_t bytes = 0;   // their size (what was advised, not what the kernel took back)
  bool advised = false;    // the kernel accepted the advice to reclaim each of them (it may still decline pages)
  int unmapped = 0;        // of them, unmapped from this process as well
};

// Whether a mapped file (its path as /proc/self/maps shows it) is the shader compiler's library.
bool IsCompilerLibrary(std::string_view path);

// Asks the kernel to take back the compiler library's code pages now.
CompilerCodeRelease ReleaseCompilerCode();

// When to release: told after each drawn frame how many programs the renderer has built so far, it releases
// once kQuietFrames drawn frames in a row built none, and again after the next program is built.
class CompilerCodeReleaser {
 public:
  static constexpr int kQuietFrames = 30;

  // True when the release is due now (the caller then calls ReleaseCompilerCode).
  bool FrameDrawn(std::size_t programsBuilt);
  // Something will compile without a new program (a change of quality level: new states of the same
  // programs): release again after the next quiet stretch.
  void Rearm();
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

 private:
  bool enabled_ = true;
  bool pending_ = true;
  std::size_t programs_ = 0;
  int quiet_ = 0;
};

}  // namespace sky::render
