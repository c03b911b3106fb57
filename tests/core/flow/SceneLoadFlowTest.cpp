/*
 * Drives SceneLoadFlow with a recording port and a hand-fed clock, so timing and call order are
 * checked without an engine. A request unloads the current scene, if there is one, and shows the
 * loading screen; once two seconds have passed, Update sets the Loading session, begins the load
 * and polls it each frame. The load ends in a ready call, or in a failure that leads to the
 * fallback scene, or to giving up when the fallback itself fails. Requests and updates must share
 * one clock, which the fixture keeps in now and advances in Frames.
 */
#include "core/SceneLoadFlow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sky {
namespace {

// A loader that takes a given number of polls per scene and can be told to fail, recording every call.
struct FakePort : SceneLoadFlow::Port {
  std::vector<std::string> calls;
  // With 3, the polls report 1/3, then 2/3, then Done.
  int pollsToLoad = 3;
  int polls = 0;
  std::vector<std::string> unknownScenes;
  std::vector<std::string> badContentScenes;
  std::string loading;
  std::vector<float> progress;
  GameSession session = GameSession::Loading;

  void UnloadScene(const std::string& s) override { calls.push_back("unload " + s); }
  void LoadingScreenShown(const std::string& s) override { calls.push_back("screen " + s); }
  void SetSession(GameSession s) override {
    session = s;
    calls.push_back(std::string("session ") + GameSessionName(s));
  }
  // The call is recorded before the name is checked, so a refused load still counts as a begin.
  // The test of the failing menu relies on that to count attempts.
  bool BeginLoad(const std::string& s, std::string& error) override {
    calls.push_back("begin " + s);
    for (auto& u : unknownScenes)
      if (u == s) {
        error = "no scene named " + s;
        return false;
      }
    loading = s;
    polls = 0;
    return true;
  }
  // Bad content fails on the second poll, after one poll has reported progress, so it stands for a
  // load that breaks midway; pollsToLoad must be at least 2 for that. On Done the progress is left
  // unset, so a final 1.0 has to come from the flow.
  SceneLoadFlow::Poll PollLoad(float& p, std::string& error) override {
    ++polls;
    for (auto& b : badContentScenes)
      if (b == loading && polls == 2) {
        error = "bad content";
        return SceneLoadFlow::Poll::Failed;
      }
    if (polls >= pollsToLoad) return SceneLoadFlow::Poll::Done;
    p = static_cast<float>(polls) / static_cast<float>(pollsToLoad);
    return SceneLoadFlow::Poll::Running;
  }
  void SetProgress(float p) override { progress.push_back(p); }
  // Stores the session without a "session" entry, so in calls the final session appears only as
  // part of the ready line.
  void SceneReady(const std::string& s, GameSession sess) override {
    session = sess;
    calls.push_back("ready " + s + " " + GameSessionName(sess));
  }
  void LoadFailed(const std::string& s, const std::string& error, bool fallingBack) override {
    calls.push_back("failed " + s + " (" + error + ")" + (fallingBack ? " falling back" : " giving up"));
  }
  void LoadingScreenHidden() override { calls.push_back("screen hidden"); }
};

struct FlowTest : ::testing::Test {
  FakePort port;
  // Declared after port because it is constructed with it.
  SceneLoadFlow flow{port};
  double now = 0;
  FlowTest() { flow.SetFallback("MainMenue", GameSession::MainMenu); }
  // The float step is a hair above 1/60, so 120 steps add up to just over 2.0 rather than just
  // under, and the load begins in exactly the 120th frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += 1.0f / 60.0f;
      flow.Update(now);
    }
  }
  // The cap of about 33 seconds turns a flow that does not finish into a failed check instead of a
  // hang.
  void RunUntilIdle(int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && flow.Busy(); ++i) Frames(1);
  }
};

TEST_F(FlowTest, LoadTimeline) {
  ASSERT_EQ(flow.RequestLoad("MainMenue", GameSession::MainMenu, now), SceneLoadFlow::Request::Accepted);
  // the loading screen comes up at once; nothing to unload at boot
  EXPECT_EQ(port.calls, (std::vector<std::string>{"screen MainMenue"}));
  Frames(119);
  // less than two seconds of game time: still only the screen
  EXPECT_EQ(port.calls.size(), 1u);
  Frames(1);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"screen MainMenue", "session Loading", "begin MainMenue"}));
  EXPECT_EQ(port.progress, (std::vector<float>{1.0f / 3}));  // polled in the frame the load begins
  // The first of these frames polls 2/3 and the second gets Done.
  Frames(2);
  EXPECT_EQ(port.calls.back(), "ready MainMenue MainMenu");
  EXPECT_EQ(port.progress.back(), 1.0f);
  EXPECT_FALSE(flow.Busy());
  EXPECT_EQ(flow.CurrentScene(), "MainMenue");

  // the next switch unloads the menu first
  port.calls.clear();
  flow.RequestLoad("Envoirnment_b", GameSession::Story, now);
  RunUntilIdle();
  EXPECT_EQ(port.calls, (std::vector<std::string>{"unload MainMenue", "screen Envoirnment_b", "session Loading",
                                                  "begin Envoirnment_b", "ready Envoirnment_b Story"}));
}

TEST_F(FlowTest, SecondRequestWhileLoadingIsIgnored) {
  flow.RequestLoad("Envoirnment_b", GameSession::Story, now);
  Frames(30);
  // a double tap during the loading screen, and again while the scene itself loads
  EXPECT_EQ(flow.RequestLoad("Envoirnment_b", GameSession::Story, now), SceneLoadFlow::Request::IgnoredBusy);
  // 121 frames in total: the load began in frame 120 with its first poll, and frame 121 made the
  // second. The third would finish it, so this is the last frame in which the flow is still
  // Loading.
  Frames(91);
  ASSERT_EQ(flow.GetState(), SceneLoadFlow::State::Loading);
  EXPECT_EQ(flow.RequestLoad("MainMenue", GameSession::MainMenu, now), SceneLoadFlow::Request::IgnoredBusy);
  RunUntilIdle();
  int begins = 0, unloads = 0;
  for (auto& c : port.calls) {
    begins += c.rfind("begin", 0) == 0;
    unloads += c.rfind("unload", 0) == 0;
  }
  EXPECT_EQ(begins, 1);
  // Nothing was loaded at the start, so an unload here could only come from a request that should
  // have been ignored.
  EXPECT_EQ(unloads, 0);
  EXPECT_EQ(port.calls.back(), "ready Envoirnment_b Story");
  // once done, a new request is taken again
  EXPECT_EQ(flow.RequestLoad("MainMenue", GameSession::MainMenu, now), SceneLoadFlow::Request::Accepted);
}

TEST_F(FlowTest, FailedLoadsFallBackToTheMenu) {
  struct Row {
    const char* what;
    bool unknown;  // else: bad content found while loading
  };
  for (Row r : {Row{"unknown scene", true}, Row{"bad content", false}}) {
    SCOPED_TRACE(r.what);
    FakePort p;
    SceneLoadFlow f(p);
    f.SetFallback("MainMenue", GameSession::MainMenu);
    (r.unknown ? p.unknownScenes : p.badContentScenes).push_back("Nowhere");
    double t = 0;
    f.RequestLoad("Nowhere", GameSession::Story, t);
    // The clock moves inside the call, so t ends at the time of the last update. Two loading
    // screens of two seconds fit well within the 600 frames.
    for (int i = 0; i < 600 && f.Busy(); ++i) f.Update(t += 1.0f / 60.0f);
    ASSERT_FALSE(f.Busy());
    EXPECT_EQ(f.CurrentScene(), "MainMenue");
    EXPECT_EQ(p.session, GameSession::MainMenu);
    EXPECT_EQ(p.calls.back(), "ready MainMenue MainMenu");
    bool reported = false;
    for (auto& c : p.calls) reported |= c.find("failed Nowhere") == 0 && c.find("falling back") != std::string::npos;
    EXPECT_TRUE(reported);
    // the menu got its full loading-screen time of its own
    EXPECT_GE(t, 4.0 - 1e-3);
  }
}

// The requested scene is the fallback itself, so trying again would fail for ever. One begin and a
// hidden screen show that the flow stops after the first attempt.
TEST_F(FlowTest, FailingMenuGivesUpInsteadOfLooping) {
  port.unknownScenes.push_back("MainMenue");
  flow.RequestLoad("MainMenue", GameSession::MainMenu, now);
  RunUntilIdle();
  EXPECT_FALSE(flow.Busy());
  EXPECT_EQ(port.calls.back(), "screen hidden");
  EXPECT_TRUE(flow.CurrentScene().empty());
  int begins = 0;
  for (auto& c : port.calls) begins += c.rfind("begin", 0) == 0;
  EXPECT_EQ(begins, 1);
}

}  // namespace
}  // namespace sky
