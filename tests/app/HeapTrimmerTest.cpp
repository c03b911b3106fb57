// The heap handed back to the system: at once when a scene comes or goes, and on a later look when much of it
// was freed in between.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/Heap.h"
#include "platform/engine/Engine.h"
#include "support/Sim.h"

namespace sky {
namespace {

TEST(HeapTrimmer, TrimsWhenAScenesComesOrGoesAndWhenMuchWasFreed) {
  Sim sim;
  app::HeapTrimmer& trimmer = sim.engine().System<app::HeapTrimmer>();
  sim.Frames(1);
  const int atStart = trimmer.Trims();
  Scene& scene = sim.LoadJson(R"({"nodes": [{"name": "A"}]})", "A");
  sim.Frames(1);
  EXPECT_EQ(trimmer.Trims(), atStart + 1);  // loaded
  sim.Frames(app::HeapTrimmer::kCheckFrames * 2);
  EXPECT_EQ(trimmer.Trims(), atStart + 1);  // nothing much freed meanwhile: no trim
  sim.engine().UnloadScene(scene);
  sim.Frames(1);
  EXPECT_EQ(trimmer.Trims(), atStart + 2);  // unloaded

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own allocator takes the place of the C library's heap
  // Many small blocks (as a shader compile leaves them), every other one freed: holes the heap cannot hand
  // back by itself, between blocks still held. The next look finds them.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t made = 0; made < app::HeapTrimmer::kTrimOverBytes * 3; made += 8192)
    blocks.push_back(std::make_unique<char[]>(8192));
  for (std::size_t i = 0; i < blocks.size(); i += 2) blocks[i].reset();
  sim.Frames(app::HeapTrimmer::kCheckFrames);
  EXPECT_EQ(trimmer.Trims(), atStart + 3);
#endif
}

}  // namespace
}  // namespace sky
