// The audio source the sound manager makes for one table entry: holds the entry's clip and settings and
// plays it from the start on request. Keeps its play state itself, so the game logic runs the same with or
// without an audio device (or before the audio layer plays the clip).
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sky {

class SoundVoice final : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  int priority = 100;
  float spatialBlend = 0;
  bool loop = false;
  bool playOnAwake = false;

  // Starts the clip from the beginning (a playing clip restarts).
  void Play();
  void Stop();
  // Started and not stopped since (the clip's own end is the audio layer's business).
  bool IsPlaying() const { return playing_; }
  // How many times Play started it (tests and the console).
  int PlayCount() const { return playCount_; }

  static void Reflect(auto& r) {
    r.Field("clip", &SoundVoice::clip);
    r.Field("volume", &SoundVoice::volume);
    r.Field("pitch", &SoundVoice::pitch);
    r.Field("loop", &SoundVoice::loop);
  }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace sky
