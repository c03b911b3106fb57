// Voices rendered through the loopback device: levels, pitch, stop, loops, restarts, priorities, position;
// and a machine without a sound device.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace sky {
namespace {

constexpr int kRate = 48000;

// `seconds` of a sine at `hz` and `level` of full scale, optionally after `silence` seconds of nothing.
std::shared_ptr<const AudioClip> Tone(float hz, float seconds, float level = 0.5f, float silence = 0.0f) {
  std::vector<std::int16_t> samples;
  const int quiet = static_cast<int>(silence * kRate);
  const int frames = static_cast<int>(seconds * kRate);
  samples.assign(static_cast<std::size_t>(quiet), 0);
  for (int i = 0; i < frames; ++i) {
    const double s = level * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
    samples.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0)));
  }
  return AudioClip::FromSamples("tone", kRate, 1, std::move(samples));
}

struct Block {
  std::vector<float> left, right;
  double Rms(const std::vector<float>& ch) const {
    double sum = 0;
    for (float v : ch) sum += double(v) * v;
    return ch.empty() ? 0 : std::sqrt(sum / ch.size());
  }
  double RmsLeft() const { return Rms(left); }
  double RmsRight() const { return Rms(right); }
  double Peak() const {
    double p = 0;
    for (float v : left) p = std::max(p, double(std::fabs(v)));
    for (float v : right) p = std::max(p, double(std::fabs(v)));
    return p;
  }
  // Frequency from the rising zero crossings of the left channel.
  double Frequency() const {
    int crossings = 0;
    for (std::size_t i = 1; i < left.size(); ++i) crossings += left[i - 1] < 0 && left[i] >= 0;
    return crossings * double(kRate) / left.size();
  }
};

Block Render(AudioDevice& device, float seconds) {
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> interleaved(frames * 2);
  EXPECT_TRUE(device.Render(interleaved));
  Block b;
  for (std::size_t i = 0; i < frames; ++i) {
    b.left.push_back(interleaved[2 * i]);
    b.right.push_back(interleaved[2 * i + 1]);
  }
  return b;
}

AudioDeviceOptions Loopback(int maxVoices = 32) {
  AudioDeviceOptions o;
  o.output = AudioOutput::Loopback;
  o.loopbackRate = kRate;
  o.maxVoices = maxVoices;
  o.warn = [](std::string_view w) { ADD_FAILURE() << "unexpected warning: " << w; };
  return o;
}

// The tests need OpenAL's output-less backend in place of a sound card; it is read once, at OpenAL's start.
const bool kNullBackend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// The same sine in both channels of a stereo clip.
std::shared_ptr<const AudioClip> StereoTone(float hz, float seconds, float level) {
  const auto mono = Tone(hz, seconds, level);
  std::vector<std::int16_t> samples;
  for (std::int16_t s : mono->DecodeSamples()) samples.insert(samples.end(), {s, s});
  return AudioClip::FromSamples("stereo tone", kRate, 2, std::move(samples));
}

TEST(AudioDevice, ToneLevelFollowsVoiceAndListenerVolume) {
  ASSERT_TRUE(kNullBackend);
  AudioDevice device(Loopback());
  ASSERT_TRUE(device.IsLoopback());
  AudioVoice stereo = device.CreateVoice();
  stereo.SetClip(StereoTone(1000, 1.0f, 0.5f));
  stereo.Play();
  // a stereo clip goes straight to the speakers: a sine of amplitude 0.5 has an RMS of 0.354
  const Block direct = Render(device, 0.1f);
  EXPECT_NEAR(direct.RmsLeft(), 0.5 / std::sqrt(2.0), 0.005);
  EXPECT_NEAR(direct.RmsRight(), 0.5 / std::sqrt(2.0), 0.005);
  stereo.Stop();

  AudioVoice voice = device.CreateVoice();
  voice.SetClip(Tone(1000, 1.0f));
  voice.SetLoop(true);
  voice.Play();
  Render(device, 0.01f);  // let the start settle
  const Block full = Render(device, 0.1f);
  // a plain mono sound is spread evenly over both speakers (OpenAL Soft's stereo panning: 0.596 each)
  EXPECT_NEAR(full.RmsLeft(), 0.354 * 0.596, 0.005);
  EXPECT_NEAR(full.RmsRight(), full.RmsLeft(), 1e-4);

  voice.SetVolume(0.5f);
  Render(device, 0.01f);
  EXPECT_NEAR(Render(device, 0.1f).RmsLeft() / full.RmsLeft(), 0.5, 0.01);

  device.SetListenerVolume(0.0f);
  Render(device, 0.01f);
  EXPECT_LT(Render(device, 0.1f).Peak(), 1e-6);
  EXPECT_TRUE(voice.IsPlaying());  // muted, not stopped
}

TEST(AudioDevice, PitchScalesFrequency) {
  struct Row {
    float pitch;
    double hz;
  };
  for (const Row& row : {Row{1.0f, 500}, Row{2.0f, 1000}, Row{0.5f, 250}}) {
    AudioDevice device(Loopback());
    AudioVoice voice = device.CreateVoice();
    voice.SetClip(Tone(500, 2.0f));
    voice.SetPitch(row.pitch);
    voice.Play();
    EXPECT_NEAR(Render(device, 0.5f).Frequency(), row.hz, row.hz * 0.02) << "pitch " << row.pitch;
  }
}

TEST(AudioDevice, StopSilencesAndAClipEndsUnlessItLoops) {
  AudioDevice device(Loopback());
  AudioVoice once = device.CreateVoice();
  once.SetClip(Tone(700, 0.05f));
  AudioVoice looped = device.CreateVoice();
  looped.SetClip(Tone(300, 0.05f));
  looped.SetLoop(true);
  once.Play();
  looped.Play();
  Render(device, 0.1f);
  device.Update(0.1f);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_GT(Render(device, 0.05f).RmsLeft(), 0.05);

  looped.Stop();
  EXPECT_FALSE(looped.IsPlaying());
  EXPECT_LT(Render(device, 0.05f).Peak(), 1e-6);
}

TEST(AudioDevice, PlayingAgainRestartsFromTheBeginning) {
  AudioDevice device(Loopback());
  AudioVoice voice = device.CreateVoice();
  voice.SetClip(Tone(800, 0.5f, 0.5f, /*silence=*/0.1f));  // 0.1 s of nothing, then the tone
  voice.Play();
  Render(device, 0.15f);
  EXPECT_GT(Render(device, 0.05f).RmsLeft(), 0.1);  // into the tone
  voice.Play();
  EXPECT_LT(Render(device, 0.08f).Peak(), 1e-3);  // back in the leading silence
}

// The largest step between neighbouring samples of the left channel from `from` on.
double LargestStep(const Block& b, std::size_t from = 1) {
  double step = 0;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < b.left.size(); ++i)
    step = std::max(step, double(std::fabs(b.left[i] - b.left[i - 1])));
  return step;
}

// A whole number of periods, so the tone's end joins its start as a seamless music loop does.
constexpr float kLongSeconds = AudioDevice::kStreamOverSeconds + 2.0f;
constexpr float kLongHz = 250.0f;

TEST(AudioDevice, ALongClipStreamsAndGoesRoundItsLoopWithoutASeam) {
  AudioDevice device(Loopback());
  AudioVoice music = device.CreateVoice();
  music.SetClip(Tone(kLongHz, kLongSeconds));
  music.SetLoop(true);
  music.Play();
  EXPECT_EQ(device.ActiveStreams(), 1);
  const Block steady = Render(device, 1.0f);
  Render(device, kLongSeconds - 1.1f);
  // 0.2 s across the loop point: as loud in every 10 ms and no larger a jump than the tone makes anyway.
  const Block seam = Render(device, 0.2f);
  const std::size_t window = kRate / 100;
  for (std::size_t at = 0; at + window <= seam.left.size(); at += window) {
    Block piece;
    piece.left.assign(seam.left.begin() + std::ptrdiff_t(at), seam.left.begin() + std::ptrdiff_t(at + window));
    EXPECT_NEAR(piece.RmsLeft(), steady.RmsLeft(), steady.RmsLeft() * 0.1) << "at " << at << " of the seam";
  }
  EXPECT_LE(LargestStep(seam), LargestStep(steady) * 1.2);
  // Round a second time, still one stream.
  Render(device, kLongSeconds);
  device.Update(0.0f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(device.ActiveStreams(), 1);
  EXPECT_NEAR(Render(device, 0.1f).RmsLeft(), steady.RmsLeft(), steady.RmsLeft() * 0.1);
}

TEST(AudioDevice, AStreamPlaysOutOnceStopsWhenToldAndRestartsFromItsStart) {
  AudioDevice device(Loopback());
  AudioVoice once = device.CreateVoice();
  once.SetClip(Tone(kLongHz, kLongSeconds));
  once.Play();
  Render(device, kLongSeconds + 0.1f);
  device.Update(0.0f);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(device.ActiveStreams(), 0);
  EXPECT_LT(Render(device, 0.05f).Peak(), 1e-6);

  AudioVoice music = device.CreateVoice();
  music.SetClip(Tone(kLongHz, kLongSeconds, 0.5f, /*silence=*/0.1f));  // 0.1 s of nothing, then the tone
  music.SetLoop(true);
  music.Play();
  Render(device, 2.0f);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(device.ActiveStreams(), 0);
  EXPECT_LT(Render(device, 0.05f).Peak(), 1e-6);
  music.Play();
  EXPECT_LT(Render(device, 0.08f).Peak(), 1e-3);  // back in the leading silence
  EXPECT_GT(Render(device, 0.1f).RmsLeft(), 0.1);
}

TEST(AudioDevice, AStreamedClipSoundsAsTheSameClipUploadedWhole) {
  // The same 12 s of tone once as a long clip (streamed) and once cut to its first second (uploaded whole).
  const auto longTone = Tone(kLongHz, kLongSeconds);
  std::vector<std::int16_t> head = longTone->DecodeSamples();
  head.resize(kRate);
  const auto shortTone = AudioClip::FromSamples("head", kRate, 1, std::move(head));
  auto listen = [](const std::shared_ptr<const AudioClip>& clip) {
    AudioDevice device(Loopback());
    AudioVoice voice = device.CreateVoice();
    voice.SetClip(clip);
    voice.Play();
    return Render(device, 0.9f);
  };
  const Block streamed = listen(longTone), whole = listen(shortTone);
  ASSERT_EQ(streamed.left.size(), whole.left.size());
  double worst = 0;
  for (std::size_t i = 0; i < whole.left.size(); ++i)
    worst = std::max(worst, double(std::fabs(streamed.left[i] - whole.left[i])));
  EXPECT_LT(worst, 1e-4);
}

TEST(AudioDevice, TheMoreImportantVoiceKeepsTheOnlyChannel) {
  AudioDevice device(Loopback(/*maxVoices=*/1));
  ASSERT_EQ(device.MaxVoices(), 1);
  AudioVoice ambient = device.CreateVoice();
  AudioVoice alarm = device.CreateVoice();
  AudioVoice chatter = device.CreateVoice();
  for (AudioVoice* v : {&ambient, &alarm, &chatter}) {
    v->SetClip(Tone(400, 1.0f));
    v->SetLoop(true);
  }
  ambient.SetPriority(200);
  alarm.SetPriority(0);
  chatter.SetPriority(200);

  ambient.Play();
  alarm.Play();  // takes the channel from the less important voice
  EXPECT_FALSE(ambient.IsPlaying());
  EXPECT_TRUE(alarm.IsAudible());
  chatter.Play();  // cannot take it back
  EXPECT_FALSE(chatter.IsPlaying());
  EXPECT_TRUE(alarm.IsPlaying());
}

TEST(AudioDevice, SpatialBlendPlacesTheSoundAroundTheListener) {
  struct Row {
    const char* what;
    float blend;
    glm::vec3 source, listenerForward;
    bool louderRight, louderLeft;
  };
  const std::vector<Row> rows = {
      {"plain sound ignores position", 0.0f, {5, 0, 0}, {0, 0, 1}, false, false},
      {"positional, to the right", 1.0f, {5, 0, 0}, {0, 0, 1}, true, false},
      {"positional, to the left", 1.0f, {-5, 0, 0}, {0, 0, 1}, false, true},
      {"the listener turned to face +X has -Z on its right", 1.0f, {0, 0, -5}, {1, 0, 0}, true, false},
  };
  for (const Row& r : rows) {
    AudioDevice device(Loopback());
    device.SetListenerPose({0, 0, 0}, r.listenerForward, {0, 1, 0});
    AudioVoice voice = device.CreateVoice();
    voice.SetClip(Tone(600, 1.0f));
    voice.SetSpatialBlend(r.blend);
    voice.SetPosition(r.source);
    voice.Play();
    const Block b = Render(device, 0.2f);
    const double ratio = b.RmsRight() / b.RmsLeft();
    if (r.louderRight) {
      EXPECT_GT(ratio, 1.5) << r.what;
    } else if (r.louderLeft) {
      EXPECT_LT(ratio, 1 / 1.5) << r.what;
    } else {
      EXPECT_NEAR(ratio, 1.0, 1e-3) << r.what;
    }
  }

  // distance falls off for a positional sound only
  auto level = [](float blend, float distance) {
    AudioDevice device(Loopback());
    AudioVoice voice = device.CreateVoice();
    voice.SetClip(Tone(600, 1.0f));
    voice.SetSpatialBlend(blend);
    voice.SetPosition({0, 0, distance});
    voice.Play();
    return Render(device, 0.2f).RmsLeft();
  };
  EXPECT_NEAR(level(1, 10) / level(1, 1), 0.1, 0.01);
  EXPECT_NEAR(level(0, 10) / level(0, 1), 1.0, 1e-3);
}

TEST(AudioDevice, RendersAreRepeatable) {
  auto render = [] {
    AudioDevice device(Loopback());
    AudioVoice a = device.CreateVoice();
    a.SetClip(Tone(440, 0.3f));
    a.SetPitch(1.3f);
    a.SetSpatialBlend(0.7f);
    a.SetPosition({2, 1, 3});
    a.Play();
    return Render(device, 0.25f).left;
  };
  EXPECT_EQ(render(), render());
}

TEST(AudioDevice, NoSoundDeviceRunsSilentWithOneWarning) {
  std::vector<std::string> warnings;
  AudioDeviceOptions options;
  options.output = AudioOutput::Device;
  options.deviceName = "skyhook-no-such-device";
  options.warn = [&](std::string_view w) { warnings.emplace_back(w); };
  AudioDevice device(options);
  EXPECT_TRUE(device.IsSilent());

  // the game goes on as usual; voices keep time without sound
  AudioVoice voice = device.CreateVoice();
  voice.SetClip(Tone(500, 0.5f));
  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_FALSE(voice.IsAudible());
  device.SetListenerVolume(0.0f);
  device.Update(0.3f);
  EXPECT_TRUE(voice.IsPlaying());
  device.Update(0.3f);
  EXPECT_FALSE(voice.IsPlaying());
  std::vector<float> out(64);
  EXPECT_FALSE(device.Render(out));

  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("without sound"), std::string::npos) << warnings[0];

  // silence chosen on purpose (headless) is not worth a warning
  options.output = AudioOutput::Silent;
  AudioDevice headless(options);
  EXPECT_TRUE(headless.IsSilent());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(AudioDevice, TheDefaultDeviceOpensOnTheNullBackend) {
  // The tests run with OpenAL's output-less backend, which stands in for a sound card.
  AudioDeviceOptions options;
  options.warn = [](std::string_view w) { ADD_FAILURE() << w; };
  AudioDevice device(options);
  EXPECT_FALSE(device.IsSilent());
  AudioVoice voice = device.CreateVoice();
  voice.SetClip(Tone(500, 5.0f));
  voice.Play();
  EXPECT_TRUE(voice.IsAudible());
}

TEST(AudioDevice, TheDefaultDeviceStreamsOnItsOwnThread) {
  AudioDeviceOptions options;
  options.warn = [](std::string_view w) { ADD_FAILURE() << w; };
  AudioDevice device(options);
  ASSERT_FALSE(device.IsSilent());
  AudioVoice music = device.CreateVoice();
  music.SetClip(Tone(kLongHz, kLongSeconds));
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(music.IsAudible());
  EXPECT_EQ(device.ActiveStreams(), 1);
  device.Update(1.0f / 60);
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_EQ(device.ActiveStreams(), 0);
  music.Play();  // the device closes with a stream playing: its thread ends first
}

TEST(AudioDevice, AVoiceMayOutliveItsDevice) {
  AudioVoice voice;
  {
    AudioDevice device(Loopback());
    voice = device.CreateVoice();
    voice.SetClip(Tone(500, 0.5f));
    voice.Play();
  }
  voice.Play();
  voice.SetVolume(0.3f);
  EXPECT_FALSE(voice.IsPlaying());
}

}  // namespace
}  // namespace sky
