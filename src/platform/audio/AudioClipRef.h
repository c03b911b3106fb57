// A clip named in content ("clip": "button"): content writes the name, the loader turns it into the decoded
// clip through the current engine's AudioSystem, and a name with no sound file fails the load.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Reflection.h"

namespace sky {

class AudioClip;

struct AudioClipRef {
  std::string name;                        // as content wrote it; empty: no clip
  std::shared_ptr<const AudioClip> clip;   // null when name is empty
  explicit operator bool() const { return clip != nullptr; }
};

template <>
struct StringField<AudioClipRef> {
  static bool FromString(AudioClipRef& ref, std::string_view text, std::string& error);
  static std::string ToString(const AudioClipRef& ref) { return ref.name; }
};

}  // namespace sky
