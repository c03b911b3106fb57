// Decoding WAV and Ogg Vorbis clips, and the errors bad files give.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace sky {
namespace {

// Lowest byte first, as RIFF stores numbers, whatever the host's byte order: 0x11223344 becomes 44
// 33 22 11.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so a short tag needs its padding, as in "fmt "
// with the trailing space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF/WAVE file with a format chunk and a data chunk holding `data` as given.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data, bool extensible = false) {
  // The format chunk is built on its own first because its size goes into the RIFF header, ahead
  // of its bytes.
  std::vector<std::uint8_t> fmt;
  Put16(fmt, extensible ? 0xFFFE : format);
  Put16(fmt, channels);
  Put32(fmt, rate);
  // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
  Put32(fmt, rate * channels * bits / 8);
  Put16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(fmt, bits);
  // The extension's 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the GUID.
  // With the size field the chunk grows from 16 to 40 bytes.
  if (extensible) {
    Put16(fmt, 22);
    Put16(fmt, bits);
    Put32(fmt, 0);
    Put16(fmt, format);  // the sub-format GUID starts with the format code
    for (int i = 0; i < 14; ++i) fmt.push_back(0);
  }
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // Counts all that follows this field: "WAVE", then both chunks with their 8-byte headers. A
  // plain header with 4 data bytes gives 4 + 8 + 16 + 8 + 4 = 40.
  Put32(b, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, static_cast<std::uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  PutTag(b, "data");
  Put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Copies each float's bit pattern unconverted, in the host's byte order.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out;
  for (float f : values) {
    std::uint8_t raw[4];
    std::memcpy(raw, &f, 4);
    out.insert(out.end(), raw, raw + 4);
  }
  return out;
}

TEST(AudioClip, WavSampleFormats) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int channels, rate;
    std::vector<std::int16_t> samples;
  };
  // Expected values by hand: 8-bit samples are centred on 128 and scaled by 256, so 255 gives 127
  // * 256 = 32512. The 24-bit bytes 99 34 12 are 0x123499, which loses its low byte. Floats scale
  // by 32767, so 0.5 gives 16383.5, rounded to 16384, and -2 is held at -1.
  const std::vector<Case> cases = {
      {"16-bit mono", Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 22050, {16384, -16384}},
      {"16-bit stereo", Wav(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF}), 2, 44100, {1, -1}},
      {"8-bit is unsigned", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, 8000, {0, 32512, -32768}},
      {"24-bit keeps the top 16 bits", Wav(1, 1, 48000, 24, {0x99, 0x34, 0x12}), 1, 48000, {0x1234}},
      {"float, clamped", Wav(3, 1, 48000, 32, FloatBytes({0.5f, -2.0f})), 1, 48000, {16384, -32767}},
      {"extensible header", Wav(1, 1, 22050, 16, {0x10, 0x00}, true), 1, 22050, {16}},
      {"an odd trailing byte is dropped", Wav(1, 1, 22050, 16, {0x10, 0x00, 0x7F}), 1, 22050, {16}},
  };
  for (const Case& c : cases) {
    AudioClipResult r = AudioClip::Decode(c.file, "test.wav");
    ASSERT_TRUE(r) << c.what << ": " << r.error;
    EXPECT_EQ(r.clip->Channels(), c.channels) << c.what;
    EXPECT_EQ(r.clip->SampleRate(), c.rate) << c.what;
    EXPECT_EQ(r.clip->DecodeSamples(), c.samples) << c.what;
  }
}

TEST(AudioClip, BadFilesSayWhatIsWrong) {
  // The data chunk's header still promises 4 bytes while only 2 are left.
  std::vector<std::uint8_t> truncated = Wav(1, 1, 22050, 16, {1, 2, 3, 4});
  truncated.resize(truncated.size() - 2);
  std::vector<std::uint8_t> noData = Wav(1, 1, 22050, 16, {});
  // The RIFF size still counts the 8 bytes removed, yet the error expected is the absent data
  // chunk.
  noData.resize(noData.size() - 8);  // cut the data chunk's header off
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* mentions;
  };
  // Each row asks for the message of one particular check. The last one starts with a real "OggS"
  // tag, so it has to be taken as Ogg and fail there, not be called neither format.
  const std::vector<Case> cases = {
      {"empty", {}, "neither a WAV nor an Ogg"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg"},
      {"data chunk cut short", truncated, "runs past the end"},
      {"no data chunk", noData, "no data chunk"},
      {"four channels", Wav(1, 4, 22050, 16, {0, 0, 0, 0, 0, 0, 0, 0}), "4 channels"},
      {"compressed samples", Wav(2, 1, 22050, 4, {0, 0}), "unsupported sample format"},
      {"absurd sample rate", Wav(1, 1, 7, 16, {0, 0}), "sample rate"},
      {"ogg header only", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, "Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    AudioClipResult r = AudioClip::Decode(c.file, "bad.wav");
    EXPECT_FALSE(r) << c.what;
    // The message must carry the name given to Decode, since the bytes alone don't tell which file
    // was bad.
    EXPECT_NE(r.error.find("bad.wav"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.what << ": " << r.error;
  }
  AudioClipResult missing = AudioClip::Load("no-such-folder/no-such.ogg");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("no-such.ogg"), std::string::npos);
}

TEST(AudioClip, OggVorbisDecodes) {
  AudioClipResult r = AudioClip::Load(SKYHOOK_TEST_DATA "/audio/tone440.ogg");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Channels(), 1);
  EXPECT_EQ(r.clip->SampleRate(), 22050);
  EXPECT_NEAR(r.clip->Length(), 0.25f, 0.01f);
  // a half-level sine peaks near half of full scale
  std::int16_t peak = 0;
  // Only positive samples can raise the peak from 0, which is enough for a sine that swings
  // equally both ways.
  for (std::int16_t s : r.clip->DecodeSamples()) peak = std::max<std::int16_t>(peak, s);
  EXPECT_NEAR(peak / 32767.0, 0.5, 0.05);
}

// A long Ogg clip (music) keeps only its file's bytes; the samples come from a reader a piece at a time, the same
// as decoding it whole, and again from the start after a rewind.
TEST(AudioClip, AnOggClipKeepsItsCompressedBytesAndReadsInPieces) {
  const std::filesystem::path path = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "sounds" / "MM.ogg";
  AudioClipResult r = AudioClip::Load(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.clip->Compressed());
  // Equal to the size on disk, so no decoded samples are counted beside the compressed bytes.
  EXPECT_EQ(r.clip->MemoryBytes(), std::filesystem::file_size(path));
  const std::vector<std::int16_t> whole = r.clip->DecodeSamples();
  ASSERT_EQ(whole.size(), r.clip->Frames() * std::size_t(r.clip->Channels()));
  EXPECT_LT(r.clip->MemoryBytes() * 4, whole.size() * sizeof(std::int16_t));

  std::unique_ptr<AudioClipReader> reader = r.clip->OpenReader();
  // Read counts in frames, not samples, so the buffer holds 1000 frames times the channels, and
  // the loop below scales what it got in the same way.
  std::vector<std::int16_t> pieces, piece(1000 * std::size_t(r.clip->Channels()));
  for (long got; (got = reader->Read(piece.data(), 1000)) > 0;)
    pieces.insert(pieces.end(), piece.begin(), piece.begin() + got * r.clip->Channels());
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(reader->Read(piece.data(), 1000), 0);  // at the end
  ASSERT_TRUE(reader->Rewind());
  // A full read is required here because the next line compares the whole buffer, which would
  // otherwise keep old samples at its end.
  ASSERT_EQ(reader->Read(piece.data(), 1000), 1000);
  EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin()));

  // A clip made from samples has a reader too: asked for 4 frames it returns the 3 there are, and
  // out[2] is the last of them.
  const auto made = AudioClip::FromSamples("made", 8000, 1, {1, 2, 3});
  EXPECT_FALSE(made->Compressed());
  std::int16_t out[4] = {};
  EXPECT_EQ(made->OpenReader()->Read(out, 4), 3);
  EXPECT_EQ(out[2], 3);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Inputs the fuzzer once broke the reader with (a Vorbis header asking for exabytes): refused, not a crash.
TEST(AudioClip, PastFuzzFindingsAreRefusedCleanly) {
  // Counted so that an empty folder fails the test instead of passing with nothing checked.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_TEST_DATA) / "fuzz/wav")) {
    SCOPED_TRACE(e.path().filename().string());
    const AudioClipResult r = AudioClip::Load(e.path());
    // An assertion rather than an expectation: it ends the test at the first file accepted, as
    // there would be no error text to look at.
    ASSERT_FALSE(r) << "a damaged stream is not a clip";
    EXPECT_NE(r.error.find(e.path().filename().string()), std::string::npos) << r.error;
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace sky
