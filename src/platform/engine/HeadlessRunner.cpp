/*
 * Steps the engine in frames of fixed length, moving its clock before each one, until a frame
 * limit, a quit request or the caller's condition ends the run.
 */
#include "platform/engine/HeadlessRunner.h"

#include "platform/engine/Engine.h"

namespace sky {

void HeadlessRunner::Frame() {
  engine_.GetClock().Advance(kFrameSeconds);
  engine_.RunFrame(kFrameSeconds);
}

uint64_t HeadlessRunner::Run(uint64_t frames) {
  uint64_t ran = 0;
  while (ran < frames && !engine_.QuitRequested()) {
    Frame();
    ++ran;
  }
  return ran;
}

uint64_t HeadlessRunner::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
  uint64_t ran = 0;
  // The condition is asked before each frame, so one that already holds runs none.
  while (ran < maxFrames && !done() && !engine_.QuitRequested()) {
    Frame();
    ++ran;
  }
  return ran;
}

}  // namespace sky
