// Feeds arbitrary bytes to the sound-file reader. A clip it returns is consistent (whole frames, a sane rate,
// the frames it counted);
// anything else is an error naming the file, never a crash or a huge allocation.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sky::AudioClipResult r = sky::AudioClip::Decode(std::span<const std::uint8_t>(data, size), "fuzz.wav");
  if (!r) {
    if (r.error.find("fuzz.wav") == std::string::npos) std::abort();
    return 0;
  }
  const sky::AudioClip& clip = *r.clip;
  if (clip.Channels() < 1 || clip.Channels() > 2 || clip.SampleRate() <= 0) std::abort();
  // A compressed clip decodes again to exactly the frames its check counted.
  if (clip.DecodeSamples().size() != clip.Frames() * static_cast<std::size_t>(clip.Channels())) std::abort();
  return 0;
}
