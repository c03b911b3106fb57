/*
 * Turns WAV and Ogg Vorbis bytes into shared read-only clips and hands out readers over them.
 * Decode picks the parser by the first four bytes: WAV data is converted to 16-bit samples at
 * once, while an Ogg stream is decoded block by block to check and count it, then kept compressed.
 * DecodeSamples and OpenReader start a new decoder for a compressed clip, so play positions are
 * not shared. Decoders and readers only view the clip's buffers, which is why a reader also holds
 * the clip's shared pointer. Content that is refused comes back as a null clip with a message.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace sky {
namespace {

// Large enough for any sound the game ships, small enough that a corrupt header cannot exhaust memory.
constexpr std::size_t kMaxFrames = std::size_t{48000} * 60 * 10;

// Atomic, so clips built on different threads still get distinct serials.
std::atomic<std::uint64_t> gNextSerial{1};

// Assembles little-endian bytes one at a time, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 reads as 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Scaling by 32767 keeps 1.0 inside the 16-bit range. 0.5 gives 16383.5, which rounds to 16384;
// values beyond 1 clip, and NaN or infinity becomes silence.
std::int16_t FromFloat(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

AudioClipResult Fail(const std::string& name, const std::string& why) {
  return {nullptr, fmt::format("{}: {}", name, why)};
}

// Walks the chunks first, remembering the format and data chunks in whichever order they come, and
// checks and converts only afterwards. If either kind occurs twice, the later one is used.
AudioClipResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    return Fail(name, "not a RIFF/WAVE file");
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmSize = 0;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::uint32_t chunkSize = ReadU32(data + at + 4);
    const std::uint8_t* body = data + at + 8;
    // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whereas
    // adding chunkSize to the offset could where size_t has 32 bits.
    if (chunkSize > size - at - 8) {
      return Fail(name, fmt::format("chunk '{}' at byte {} runs past the end of the file",
                                    std::string(reinterpret_cast<const char*>(data + at), 4), at));
    }
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (chunkSize < 16) return Fail(name, "format chunk too short");
      format = ReadU16(body);
      channels = ReadU16(body + 2);
      rate = ReadU32(body + 4);
      bits = ReadU16(body + 14);
      // The extensible header carries the real format in its sub-format GUID's first two bytes.
      if (format == 0xFFFE && chunkSize >= 40) format = ReadU16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      pcm = body;
      pcmSize = chunkSize;
    }
    at += 8 + chunkSize + (chunkSize & 1u);  // chunks are padded to an even length
  }
  if (!haveFormat) return Fail(name, "no format chunk");
  if (pcm == nullptr) return Fail(name, "no data chunk");
  if (channels != 1 && channels != 2) return Fail(name, fmt::format("{} channels (only mono and stereo play)", channels));
  if (rate < 1000 || rate > 192000) return Fail(name, fmt::format("sample rate {} Hz is out of range", rate));
  const bool isFloat = format == 3;
  if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32)) {
    return Fail(name, fmt::format("unsupported sample format {} with {} bits (PCM or float only)", format, bits));
  }
  const std::size_t bytesPerSample = bits / 8u;
  // The divisions drop a partial last sample and then a partial last frame: 11 bytes of 16-bit
  // stereo hold 5 samples, so 2 frames, and count is 4.
  const std::size_t count = pcmSize / bytesPerSample / channels * channels;
  if (count / channels > kMaxFrames) return Fail(name, "too long for a sound clip");
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = pcm + i * bytesPerSample;
    switch (bits) {
      // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
      // 32512.
      case 8: samples[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256); break;
      case 16: samples[i] = static_cast<std::int16_t>(ReadU16(s)); break;
      // Keeps the upper two of the three little-endian bytes and drops the lowest 8 bits.
      case 24: samples[i] = static_cast<std::int16_t>(s[1] | s[2] << 8); break;
      case 32:
        if (isFloat) {
          float f;
          // Copied instead of cast, because the sample may not be aligned for a float.
          std::memcpy(&f, s, 4);
          samples[i] = FromFloat(f);
        } else {
          samples[i] = static_cast<std::int16_t>(ReadU32(s) >> 16);
        }
        break;
    }
  }
  return {AudioClip::FromSamples(name, static_cast<int>(rate), channels, std::move(samples)), {}};
}

// The stream in memory, read through the decoder's callbacks.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Works like fread: it returns the number of whole items copied, and 0 at the end of the data.
// SeekStream keeps the position within the bytes, so the remaining size cannot wrap.
std::size_t ReadStream(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (m->bytes.size() - m->at) / size);
  std::memcpy(out, m->bytes.data() + m->at, n * size);
  m->at += n * size;
  return n;
}

// Works like fseek, with 0 for success and -1 for a refused move that leaves the position alone.
// The position just past the last byte is allowed, since the decoder seeks to the end to learn the
// stream's length.
int SeekStream(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryStream*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes.size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m->at);
  else if (whence == SEEK_END) to += size;
  else if (whence != SEEK_SET) return -1;
  if (to < 0 || to > size) return -1;
  m->at = static_cast<std::size_t>(to);
  return 0;
}

long TellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// One Ogg Vorbis decoder over bytes in memory, through the reference decoder (it checks its streams; damaged
// files are refused, not followed).
class OggDecoder {
 public:
  // Stores only a view, so the bytes must outlive the decoder.
  explicit OggDecoder(std::span<const std::uint8_t> bytes) : stream_{bytes, 0} {}
  ~OggDecoder() {
    // A failed open has already released its own state, so only an opened file is cleared here.
    if (open_) ov_clear(&file_);
  }
  // file_ keeps a pointer to this object's stream_ and owns decoder memory, so a copy would share
  // both.
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // Empty on success, else why not.
  std::string Open() {
    // No close callback is given because the bytes belong to the caller. Seek and tell make the
    // stream seekable, which Rewind needs.
    const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
    if (const int error = ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks); error != 0)
      return fmt::format("not a readable Ogg Vorbis stream (decoder error {})", error);
    // Set before the checks below, so a stream refused for its channels or rate is still cleared
    // by the destructor.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    channels_ = info ? info->channels : 0;
    rate_ = info ? info->rate : 0;
    if (channels_ != 1 && channels_ != 2) return fmt::format("{} channels (only mono and stereo play)", channels_);
    if (rate_ <= 0 || rate_ > 384000) return fmt::format("sample rate {} is out of range", rate_);
    return {};
  }
  int Channels() const { return channels_; }
  long Rate() const { return rate_; }

  // Up to `frames` frames; 0 at the end, -1 when the stream is damaged.
  long Read(std::int16_t* out, std::size_t frames) {
    const std::size_t bytesWanted = frames * static_cast<std::size_t>(channels_) * 2;
    std::size_t got = 0;
    // ov_read may return far less than asked for, however large the buffer, so the loop runs until
    // the request is filled. A short count therefore means the end of the stream.
    while (got < bytesWanted) {
      // Little-endian, 16-bit, signed: the clip's own sample format.
      const long n = ov_read(&file_, reinterpret_cast<char*>(out) + got,
                             static_cast<int>(std::min<std::size_t>(bytesWanted - got, 1 << 16)), 0, 2, 1, &section_);
      if (n == OV_HOLE) continue;  // a gap in the stream: the decoder resynchronises
      // An error discards what this call has gathered: the result is -1 even when part of out is
      // already filled.
      if (n < 0) {
        lastError_ = n;
        return -1;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got / 2 / static_cast<std::size_t>(channels_));
  }
  bool Rewind() { return ov_pcm_seek(&file_, 0) == 0; }
  long LastError() const { return lastError_; }

 private:
  MemoryStream stream_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  long rate_ = 0;
  int section_ = 0;
  long lastError_ = 0;
};

// Checks the whole stream and counts its frames, keeping only the compressed bytes.
AudioClipResult DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
  OggDecoder decoder(bytes);
  if (std::string why = decoder.Open(); !why.empty()) return Fail(name, why);
  // Holds 8192 mono or 4096 stereo frames. Each pass overwrites the last, because only the count
  // is kept.
  std::vector<std::int16_t> block(8192);
  const std::size_t blockFrames = block.size() / static_cast<std::size_t>(decoder.Channels());
  std::size_t frames = 0;
  for (;;) {
    const long got = decoder.Read(block.data(), blockFrames);
    if (got < 0) return Fail(name, fmt::format("the Ogg Vorbis stream is damaged (decoder error {})", decoder.LastError()));
    if (got == 0) break;
    frames += static_cast<std::size_t>(got);
    // Checked after each block, so an overlong stream is given up near the limit and not decoded
    // to its end.
    if (frames > kMaxFrames) return Fail(name, "too long for a sound clip");
  }
  if (frames == 0) return Fail(name, "the Ogg Vorbis stream holds no samples");
  return {AudioClip::FromEncoded(name, static_cast<int>(decoder.Rate()), decoder.Channels(), frames,
                                 std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
          {}};
}

class PcmReader final : public AudioClipReader {
 public:
  PcmReader(std::shared_ptr<const AudioClip> clip, std::span<const std::int16_t> samples)
      : clip_(std::move(clip)), samples_(samples) {}
  long Read(std::int16_t* out, std::size_t frames) override {
    const auto channels = static_cast<std::size_t>(clip_->Channels());
    // at_ never passes Frames(), so the subtraction cannot wrap, and at the end n is 0.
    const std::size_t n = std::min(frames, clip_->Frames() - at_);
    std::memcpy(out, samples_.data() + at_ * channels, n * channels * sizeof(std::int16_t));
    at_ += n;
    return static_cast<long>(n);
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::shared_ptr<const AudioClip> clip_;
  std::span<const std::int16_t> samples_;
  std::size_t at_ = 0;
};

class OggReader final : public AudioClipReader {
 public:
  OggReader(std::shared_ptr<const AudioClip> clip, std::span<const std::uint8_t> bytes)
      : clip_(std::move(clip)), decoder_(bytes) {
    // The constructor cannot return a failure, so it is remembered: Read then gives -1 and Rewind
    // false. The channel counts must agree because callers size their buffers by the clip's.
    ok_ = decoder_.Open().empty() && decoder_.Channels() == clip_->Channels();
  }
  long Read(std::int16_t* out, std::size_t frames) override { return ok_ ? decoder_.Read(out, frames) : -1; }
  bool Rewind() override { return ok_ && decoder_.Rewind(); }

 private:
  // Declared before decoder_ and so destroyed after it, which keeps the compressed bytes alive for
  // as long as the decoder views them.
  std::shared_ptr<const AudioClip> clip_;
  OggDecoder decoder_;
  bool ok_ = false;
};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
                     std::vector<std::int16_t> samples, std::vector<std::uint8_t> encoded)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      samples_(std::move(samples)),
      encoded_(std::move(encoded)),
      serial_(gNextSerial.fetch_add(1)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples) {
  // Unusable arguments are replaced, not refused: other channel counts are treated as mono, and a
  // positive rate keeps Length from dividing by zero.
  if (channels != 1 && channels != 2) channels = 1;
  if (sampleRate <= 0) sampleRate = 22050;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  // Cuts an incomplete last frame: 5 stereo samples make 2 frames, so 4 samples stay.
  samples.resize(frames * static_cast<std::size_t>(channels));
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, frames, std::move(samples), {}));
}

std::shared_ptr<const AudioClip> AudioClip::FromEncoded(std::string name, int sampleRate, int channels,
                                                        std::size_t frames, std::vector<std::uint8_t> encoded) {
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, frames, {}, std::move(encoded)));
}

// For a compressed clip the result is empty if the decoder cannot open the bytes, and shorter than
// Frames() if decoding stops early, so callers should go by the returned size.
std::vector<std::int16_t> AudioClip::DecodeSamples() const {
  if (!Compressed()) return samples_;
  std::vector<std::int16_t> out(frames_ * static_cast<std::size_t>(channels_));
  OggDecoder decoder(encoded_);
  if (!decoder.Open().empty() || decoder.Channels() != channels_) return {};
  std::size_t at = 0;
  while (at < frames_) {
    // Asking for frames_ - at limits each read to the room left in the buffer.
    const long got = decoder.Read(out.data() + at * static_cast<std::size_t>(channels_), frames_ - at);
    if (got <= 0) break;
    at += static_cast<std::size_t>(got);
  }
  out.resize(at * static_cast<std::size_t>(channels_));
  return out;
}

std::unique_ptr<AudioClipReader> AudioClip::OpenReader() const {
  // shared_from_this needs a clip already owned by a shared_ptr. The private constructor leaves
  // creation to the two factories, which both return one.
  if (Compressed()) return std::make_unique<OggReader>(shared_from_this(), encoded_);
  return std::make_unique<PcmReader>(shared_from_this(), samples_);
}

AudioClipResult AudioClip::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
  return Fail(name, "neither a WAV nor an Ogg file");
}

AudioClipResult AudioClip::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path.string(), "cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(path.string(), "read failed");
  return Decode(bytes, path.string());
}

}  // namespace sky
