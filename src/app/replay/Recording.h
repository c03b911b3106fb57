// A recorded run: what it started from (seed, the save files and preferences of its data folder, how it was
// launched) and, per frame, the input the game read (every named axis and button, the engine switch) with the
// state hash after the frame. Written by `skyhook --record`, played back by `skyhook --replay`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sky::replay {

struct RecordedFrame {
  std::vector<float> axes;      // parallel to Recording::axes
  std::uint64_t buttons = 0;    // bit i: Recording::buttons[i] held
  std::optional<bool> engine;   // the player's engine switch after the frame; empty: no player helicopter
  std::uint64_t stateHash = 0;  // the engine's state hash after the frame
};

struct Recording {
  static constexpr int kVersion = 1;
  static constexpr int kMaxButtons = 64;

  int version = kVersion;
  std::uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  std::map<std::string, std::string> launch;        // options that shaped the run ("scene", "ads", "autopilot" C.L)
  std::map<std::string, std::string> startFiles;    // data-folder file name -> its bytes (save, prefs, ...)
  std::vector<std::string> axes, buttons;
  std::vector<RecordedFrame> frames;

  // Writes the recording atomically; false with the reason in `error`.
  bool Write(const std::filesystem::path& file, std::string* error) const;
  // Reads one; nothing, with "FILE:LINE: what is wrong" in `error`, when the file is not a whole recording of
  // this format version.
  static std::optional<Recording> Read(const std::filesystem::path& file, std::string* error);
};

// The files a run starts from: what the game keeps in `folder` (save files, preferences, the services' files).
std::map<std::string, std::string> ReadStartFiles(const std::filesystem::path& folder);

}  // namespace sky::replay
