// How the program keeps the C library's heap small: set up before anything is allocated, then the heap's empty
// pages handed back to the system after each scene load, and whenever a look every two seconds finds 8 MB more of
// the heap free than after the last trim (the software renderer compiles shaders as new things come into view and
// frees megabytes of scratch that glibc would otherwise keep resident between what stays). The benchmarks that
// stand in for the game do the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/EngineSystem.h"

namespace sky {
class Engine;
}

namespace sky::app {

void TuneHeap();

class HeapTrimmer final : public EngineSystem {
 public:
  static constexpr int kCheckFrames = 120;
  static constexpr std::size_t kTrimOverBytes = std::size_t{8} << 20;

  explicit HeapTrimmer(Engine& engine) : engine_(engine) {}
  void OnEndOfFrame() override;
  int Trims() const { return trims_; }

 private:
  Engine& engine_;
  std::size_t scenes_ = 0;
  std::uintptr_t newest_ = 0;  // the last loaded scene, by address
  int sinceCheck_ = 0;
  std::size_t freeBaseline_ = 0;  // free heap bytes after the last trim, or the least seen since
  int trims_ = 0;
};

}  // namespace sky::app
