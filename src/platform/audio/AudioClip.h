// Decoded sound data (16-bit PCM, mono or stereo) loaded from a WAV or Ogg Vorbis file. Shared by the sources
// that play it; the audio device uploads it once, on its first play. Loaded when content asks for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sky {

class AudioClip;

struct AudioClipResult {
  std::shared_ptr<const AudioClip> clip;  // null on failure
  std::string error;                      // what failed, with the file name; empty on success
  explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
 public:
  // Reads a .wav (PCM 8/16/24/32-bit or float) or .ogg (Vorbis) file, recognised by its contents.
  static AudioClipResult Load(const std::filesystem::path& path);
  // The same from bytes in memory; `name` appears in errors.
  static AudioClipResult Decode(std::span<const std::uint8_t> bytes, const std::string& name);
  // A clip made in code (tests, generated tones). `samples` is interleaved by channel.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate_); }  // seconds
  std::span<const std::int16_t> Samples() const { return samples_; }
  std::uint64_t Serial() const { return serial_; }  // unique per clip in the process; the device's upload key

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  std::uint64_t serial_;
};

}  // namespace sky
