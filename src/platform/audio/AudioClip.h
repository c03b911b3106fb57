// Sound data loaded from a WAV or Ogg Vorbis file, shared by the sources that play it. A WAV file or a clip made
// in code holds its 16-bit PCM samples; an Ogg file keeps only its compressed bytes (a tenth of the size) and is
// decoded when a device needs the samples: once, into the device's buffer, for a short sound, or a piece at a
// time as it plays for a long one (music). Loaded when content asks for it.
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

// Reads a clip's samples from the start, a piece at a time (a decoder of its own for an Ogg clip).
class AudioClipReader {
 public:
  virtual ~AudioClipReader() = default;
  // Up to `frames` frames (interleaved by channel) into `out`; fewer only at the end of the clip, 0 after it.
  // -1 when the stream turns out damaged.
  virtual long Read(std::int16_t* out, std::size_t frames) = 0;
  virtual bool Rewind() = 0;  // back to the first frame
};

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // Reads a .wav (PCM 8/16/24/32-bit or float) or .ogg (Vorbis) file, recognised by its contents. An Ogg file is
  // decoded through once to check it and count its frames; a damaged one is refused here, not while it plays.
  static AudioClipResult Load(const std::filesystem::path& path);
  // The same from bytes in memory; `name` appears in errors.
  static AudioClipResult Decode(std::span<const std::uint8_t> bytes, const std::string& name);
  // A clip made in code (tests, generated tones). `samples` is interleaved by channel.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);
  // A compressed clip over Ogg Vorbis bytes Decode has checked (a reader stops where a damaged stream breaks).
  static std::shared_ptr<const AudioClip> FromEncoded(std::string name, int sampleRate, int channels,
                                                      std::size_t frames, std::vector<std::uint8_t> encoded);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::size_t Frames() const { return frames_; }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate_); }  // seconds
  std::uint64_t Serial() const { return serial_; }  // unique per clip in the process; the device's upload key

  bool Compressed() const { return !encoded_.empty(); }
  std::size_t MemoryBytes() const { return encoded_.size() + samples_.size() * sizeof(std::int16_t); }
  // Every sample, interleaved by channel: a copy, decoded now for a compressed clip.
  std::vector<std::int16_t> DecodeSamples() const;
  // The reader keeps the clip alive while it reads.
  std::unique_ptr<AudioClipReader> OpenReader() const;

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, std::vector<std::int16_t> samples,
            std::vector<std::uint8_t> encoded);

  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  std::vector<std::int16_t> samples_;   // PCM clips
  std::vector<std::uint8_t> encoded_;   // Ogg clips: the file's bytes
  std::uint64_t serial_;
};

}  // namespace sky
