// Sound in a running engine: clips named in content, sources on nodes heard from where they stand, the master
// volume, and the silent default of tests and headless runs.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Sim.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

SimOptions Options() {
  SimOptions o;
  o.registerTypes = [](TypeRegistry& r) { RegisterAudioTypes(r); };
  return o;
}

// The rate has to match the 48000 in Listen, which turns seconds into frames with it.
AudioDeviceOptions Loopback() {
  AudioDeviceOptions o;
  o.output = AudioOutput::Loopback;
  o.loopbackRate = 48000;
  return o;
}

// Renders `seconds` of the engine's loopback device; returns the RMS of the left and right channels.
std::pair<double, double> Listen(Sim& sim, float seconds) {
  // The cast comes before the doubling, so the buffer holds whole stereo frames: 0.5 s is 24000
  // frames, or 48000 floats.
  std::vector<float> buffer(static_cast<std::size_t>(seconds * 48000) * 2);
  EXPECT_TRUE(sim.engine().System<AudioSystem>().Device().Render(buffer));
  double l = 0, r = 0;
  for (std::size_t i = 0; i < buffer.size(); i += 2) {
    l += double(buffer[i]) * buffer[i];
    r += double(buffer[i + 1]) * buffer[i + 1];
  }
  // Frames, not floats, since each channel has half the buffer. A time too short for one frame
  // would make the result NaN.
  const double n = buffer.size() / 2.0;
  return {std::sqrt(l / n), std::sqrt(r / n)};
}

// OpenAL applies a change of gain or position smoothly over the next few milliseconds of output.
void Settle(Sim& sim) { Listen(sim, 0.05f); }

TEST(AudioSystem, ClipsAreFoundByNameAndShared) {
  Sim sim(Options());
  AudioSystem& audio = sim.engine().System<AudioSystem>();
  AudioClipResult button = audio.LoadClip("button");
  ASSERT_TRUE(button) << button.error;
  // The same pointer both times: the second load shares the first one's clip.
  EXPECT_EQ(audio.LoadClip("button").clip, button.clip);
  EXPECT_TRUE(audio.LoadClip("sounds/star.ogg"));

  struct Bad {
    const char* name;
    const char* mentions;
  };
  // A bare name is looked up as an .ogg in sounds, a path is taken as written, and a path that
  // climbs out of the content folder is refused.
  for (const Bad& bad : {Bad{"buton", "no sounds/buton.ogg"}, Bad{"sounds/none.ogg", "no such file"},
                         Bad{"../secrets.wav", "inside the content folder"}}) {
    AudioClipResult r = audio.LoadClip(bad.name);
    EXPECT_FALSE(r) << bad.name;
    EXPECT_NE(r.error.find(bad.mentions), std::string::npos) << r.error;
  }
}

TEST(AudioSystem, ASceneSourcePlaysOnAwakeAndTheMasterVolumeMutesIt) {
  Sim sim(Options());
  // A Sim starts with a silent device, which can't render, so Listen needs the loopback device
  // opened first.
  sim.engine().System<AudioSystem>().Reopen(Loopback());
  sim.LoadJson(R"({"nodes": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "MM", "loop": true, "playOnAwake": true, "volume": 0.8}]}]})");
  sim.Frames(1);
  AudioSource* music = sim.Get<AudioSource>("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsAudible());
  EXPECT_GT(Listen(sim, 0.5f).first, 0.01);

  // A static call, so it works in this scene without any listener node.
  AudioListener::SetVolume(0);
  Settle(sim);
  EXPECT_LT(Listen(sim, 0.1f).first, 1e-6);
  EXPECT_TRUE(music->IsPlaying());
  // Back to full volume, so that the silence measured below can only come from the node being
  // switched off.
  AudioListener::SetVolume(1);

  // switching the node off stops the sound
  sim.Find("Music")->SetActive(false);
  sim.Frames(1);
  EXPECT_FALSE(music->IsPlaying());
  Settle(sim);
  EXPECT_LT(Listen(sim, 0.1f).first, 1e-6);
}

TEST(AudioSystem, MusicAndEffectsFollowTheirOwnVolumes) {
  Sim sim(Options());
  AudioSystem& audio = sim.engine().System<AudioSystem>();
  audio.Reopen(Loopback());
  // Both nodes play the same clip and differ only in the music flag, so any difference in level
  // comes from the group volumes. Neither plays on awake; the level helper starts them.
  sim.LoadJson(R"({"nodes": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "MM", "loop": true, "music": true}]},
      {"name": "Engine", "components": [{"type": "AudioSource", "clip": "MM", "loop": true}]}]})");
  sim.Frames(1);
  AudioSource* music = sim.Get<AudioSource>("Music");
  AudioSource* effect = sim.Get<AudioSource>("Engine");
  // Stops both sources and restarts one, so every measurement covers the same opening stretch of
  // the clip and can be compared with the others. The frame and the settling time come before
  // listening so that new volumes have taken effect.
  auto level = [&](AudioSource* on) {
    music->Stop();
    effect->Stop();
    on->Play();
    sim.Frames(1);
    Settle(sim);
    return Listen(sim, 0.3f).first;
  };
  // Levels at the starting group volumes, which the later ratios are measured against.
  const double musicFull = level(music), effectFull = level(effect);
  ASSERT_GT(musicFull, 0.01);
  ASSERT_GT(effectFull, 0.01);
  // Music comes first, effects second.
  audio.SetGroupVolumes(0.0f, 0.5f);
  EXPECT_LT(level(music), 1e-6);                    // music off
  EXPECT_NEAR(level(effect), effectFull * 0.5, effectFull * 0.1);  // effects at half
  audio.SetGroupVolumes(1.0f, 0.0f);
  EXPECT_NEAR(level(music), musicFull, musicFull * 0.1);
  EXPECT_LT(level(effect), 1e-6);
  audio.SetGroupVolumes(std::nanf(""), 2.0f);       // bad values: full volume, clamped
  // True asks for the music group, which was given NaN; false asks for effects, where 2 is cut to
  // 1.
  EXPECT_FLOAT_EQ(audio.GroupVolume(true), 1.0f);
  EXPECT_FLOAT_EQ(audio.GroupVolume(false), 1.0f);
}

TEST(AudioSystem, PositionalSourcesAreHeardFromTheListener) {
  Sim sim(Options());
  sim.engine().System<AudioSystem>().Reopen(Loopback());
  sim.LoadJson(R"({"nodes": [
      {"name": "Camera", "components": [{"type": "AudioListener"}]},
      {"name": "Rotor", "transform": {"position": [6, 0, 0]}, "components": [
        {"type": "AudioSource", "clip": "engine", "loop": true, "playOnAwake": true, "spatialBlend": 1}]}]})");
  sim.Frames(1);
  // The camera has no transform in the scene and the source stands at +X, which is to the right of
  // a listener facing +Z.
  auto [left, right] = Listen(sim, 0.3f);
  EXPECT_GT(right, 1.5 * left);  // to the listener's right

  // the listener turns round (yaw 180): the same source is now on its left
  sim.Find("Camera")->GetTransform().SetEulerAngles({0, 180, 0});
  // The turn is made on the node; a frame has to run before the device hears from the new pose.
  sim.Frames(1);
  Settle(sim);
  std::tie(left, right) = Listen(sim, 0.3f);
  EXPECT_GT(left, 1.5 * right);
}

TEST(AudioSystem, FieldsChangedByGameCodeReachTheVoice) {
  Sim sim(Options());
  sim.engine().System<AudioSystem>().Reopen(Loopback());
  sim.LoadJson(R"({"nodes": [{"name": "Heli", "components": [
      {"type": "AudioSource", "clip": "engine", "loop": true, "playOnAwake": true}]}]})");
  sim.Frames(1);
  // The scene sets no volume, so the ratio of 0.25 below also depends on the field's default being
  // 1.
  const double full = Listen(sim, 0.3f).first;
  sim.Get<AudioSource>("Heli")->volume = 0.25f;  // as the flight model writes its sound's fields
  // Game code writes a plain field, with no call to the voice; the frame's update carries the
  // value over.
  sim.Frames(1);
  Settle(sim);
  EXPECT_NEAR(Listen(sim, 0.3f).first / full, 0.25, 0.03);
}

TEST(AudioSystem, ABadClipNameFailsTheLoad) {
  Sim sim(Options());
  try {
    // The name is checked while the scene loads, not when the source first plays. Any exception
    // other than ContentError would escape the catch and fail the test.
    sim.LoadJson(R"({"nodes": [{"name": "Bad", "components": [{"type": "AudioSource", "clip": "no-such-sound"}]}]})");
    FAIL() << "the load should fail";
  } catch (const ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("clip"), std::string::npos) << what;
    EXPECT_NE(what.find("no-such-sound"), std::string::npos) << what;
  }
}

TEST(AudioSystem, TestsAndHeadlessRunsAreSilentWithoutWarnings) {
  // Set up before the engine, so that warnings logged while it starts are counted too.
  LogCapture log;
  Sim sim(Options());
  sim.LoadJson(R"({"nodes": [{"name": "Beep", "components": [
      {"type": "AudioSource", "clip": "countdown", "playOnAwake": true}]}]})");
  sim.Frames(1);
  AudioSource* beep = sim.Get<AudioSource>("Beep");
  EXPECT_TRUE(sim.engine().System<AudioSystem>().Device().IsSilent());
  EXPECT_TRUE(beep->IsPlaying());  // keeps time without a device
  EXPECT_FALSE(beep->IsAudible());
  sim.GameSeconds(0.5);  // longer than the beep
  EXPECT_FALSE(beep->IsPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warn), 0);
}

TEST(AudioSystem, TheFrontEndChoosesWhatNewEnginesOpen) {
  // A static setting read when an engine is made, so it must come before the Sim. The inner scope
  // ends that engine before the next one starts.
  AudioSystem::SetDefaultOutput(AudioOutput::Loopback);
  {
    Sim sim(Options());
    EXPECT_TRUE(sim.engine().System<AudioSystem>().Device().IsLoopback());
  }
  // The setting outlives the engines, so leaving it on loopback would break tests in the same
  // process that expect silence by default.
  AudioSystem::SetDefaultOutput(AudioOutput::Silent);
  Sim sim(Options());
  EXPECT_TRUE(sim.engine().System<AudioSystem>().Device().IsSilent());
}

TEST(AudioSystem, NoSoundDeviceWarnsOnceThroughTheLog) {
  LogCapture log;
  Sim sim(Options());
  AudioDeviceOptions missing;
  missing.output = AudioOutput::Device;
  missing.deviceName = "skyhook-no-such-device";
  sim.engine().System<AudioSystem>().Reopen(missing);
  sim.LoadJson(R"({"nodes": [{"name": "Beep", "components": [
      {"type": "AudioSource", "clip": "countdown", "playOnAwake": true}]}]})");
  // Several frames with a source playing show that the warning belongs to the opening of the
  // device and is not repeated each frame.
  sim.Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "without sound"));
}

}  // namespace
}  // namespace sky
