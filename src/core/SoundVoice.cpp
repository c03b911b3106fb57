/*
 * Play on a playing voice counts again; Stop keeps the count.
 */
#include "core/SoundVoice.h"

namespace sky {

void SoundVoice::Play() {
  playing_ = true;
  ++playCount_;
}

void SoundVoice::Stop() { playing_ = false; }

}  // namespace sky
