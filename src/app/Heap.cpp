#include "app/Heap.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sky::app {
namespace {

void Trim() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

std::size_t FreeHeapBytes() {
#ifdef __GLIBC__
  return mallinfo2().fordblks;
#else
  return 0;
#endif
}

}  // namespace

void TuneHeap() {
#ifdef __GLIBC__
  // Blocks of 2 MB and more (pictures, render targets, shadow maps, decoded files) get pages of their own that
  // go back to the system when freed. Left to itself glibc raises that bar to the size of each such block freed,
  // so the next ones come from the heap and their pages stay resident after the level or menu that used them.
  mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
}

void HeapTrimmer::OnEndOfFrame() {
  const std::vector<Scene*> scenes = engine_.Scenes();
  const auto newest = scenes.empty() ? std::uintptr_t{0} : reinterpret_cast<std::uintptr_t>(scenes.back());
  const bool sceneChanged = scenes.size() != scenes_ || newest != newest_;
  scenes_ = scenes.size();
  newest_ = newest;
  // A scene came or went: what the old one held and the load's scratch are free now. Otherwise a look at the
  // heap now and then (a quarter of a millisecond); the trim itself takes a few milliseconds.
  // Free heap that a frame's work takes again (the renderer's per-frame buffers) is no reason to trim; a jump in
  // it is.
  bool trim = sceneChanged;
  if (!trim && ++sinceCheck_ >= kCheckFrames) {
    sinceCheck_ = 0;
    const std::size_t free = FreeHeapBytes();
    freeBaseline_ = std::min(freeBaseline_, free);
    trim = free > freeBaseline_ + kTrimOverBytes;
  }
  if (!trim) return;
  sinceCheck_ = 0;
  Trim();
  freeBaseline_ = FreeHeapBytes();
  ++trims_;
}

}  // namespace sky::app
