// One entry of the sound manager's table: the name callers play it by, its clip and playback settings, and
// the audio source made for it. Set up with the base scene.
#pragma once

#include <string>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

struct Sound {
  std::string name;          // matched exactly, case and blanks included
  AudioClipRef clip;         // a sound of content/sounds by name ("button"); a missing one fails the load
  float voleume = 0;         // = 0, playback volume 0..1 (the content check wants it above 0)
  float pitch = 0;           // = 0, 1 = unchanged (the content check wants it above 0)
  int priority = 100;        // = 100, 0 highest .. 256 lowest
  float spatialBlend = 0;    // = 0, 0 plain 2D .. 1 fully positional
  bool loop = false;
  bool playOnAwake = false;
  bool music = false;  // heard at the player's music volume (the start-up music), not the effects volume
  Ref<AudioSource> source;   // made by the sound manager, one entry every 0.5 s
  int plays = 0;             // times Play started it (the console and tests; not content)

  static void Reflect(auto& r) {
    r.Field("name", &Sound::name);
    r.Field("clip", &Sound::clip);
    r.Field("voleume", &Sound::voleume).Range(0, 1);
    r.Field("pitch", &Sound::pitch);
    r.Field("priority", &Sound::priority).Range(0, 256);
    r.Field("spatialBlend", &Sound::spatialBlend).Range(0, 1);
    r.Field("loop", &Sound::loop);
    r.Field("playOnAwake", &Sound::playOnAwake);
    r.Field("music", &Sound::music);
  }
};

}  // namespace sky
