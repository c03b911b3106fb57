#include <gtest/gtest.h>

#include <vector>

#include "platform/cameras/CameraBlender.h"

namespace sky {
namespace {

CameraCandidate Cam(std::uint64_t id, int priority, std::uint64_t serial, float x) {
  CameraCandidate c;
  c.id = id;
  c.priority = priority;
  c.activationSerial = serial;
  c.pose.position = {x, 0, 0};
  return c;
}

TEST(CameraBlender, FirstCameraCutsInAndNoCameraHoldsThePicture) {
  CameraBlender blender;
  EXPECT_FALSE(blender.Update({}, 0.1f).has_value());
  std::vector<CameraCandidate> cams = {Cam(1, 10, 1, 5)};
  EXPECT_FLOAT_EQ(blender.Update(cams, 0.1f)->position.x, 5.0f);
  EXPECT_FALSE(blender.IsBlending());
  // The last camera goes away: the picture stays where it was.
  EXPECT_FLOAT_EQ(blender.Update({}, 0.1f)->position.x, 5.0f);
  EXPECT_EQ(blender.LiveId(), 0u);
}

TEST(CameraBlender, PriorityThenLatestActivationPicksTheLiveCamera) {
  struct Case { std::vector<CameraCandidate> cams; std::uint64_t live; };
  const Case cases[] = {
      {{Cam(1, 10, 1, 0), Cam(2, 20, 0, 0)}, 2},  // higher priority wins over a later activation
      {{Cam(1, 10, 1, 0), Cam(2, 10, 2, 0)}, 2},  // equal priority: the latest activated
      {{Cam(1, 10, 3, 0), Cam(2, 10, 2, 0)}, 1},
      {{Cam(0, 99, 9, 0), Cam(3, 1, 1, 0)}, 3},   // id 0 is no camera
  };
  for (const Case& c : cases) {
    CameraBlender blender;
    blender.Update(c.cams, 0.0f);
    EXPECT_EQ(blender.LiveId(), c.live);
  }
}

TEST(CameraBlender, SwitchBlendsOverTheBlendTimeAndSettlesOnTheNewCamera) {
  CameraBlender blender;
  blender.defaultBlendSeconds = 1.0f;
  std::vector<CameraCandidate> cams = {Cam(1, 10, 1, 0)};
  blender.Update(cams, 0.1f);
  cams.push_back(Cam(2, 20, 2, 10));
  // The frame of the switch still shows the old picture; the blend is eased, so halfway is exactly half.
  EXPECT_FLOAT_EQ(blender.Update(cams, 0.1f)->position.x, 0.0f);
  EXPECT_TRUE(blender.IsBlending());
  EXPECT_NEAR(blender.Update(cams, 0.5f)->position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(blender.Update(cams, 0.5f)->position.x, 10.0f, 1e-4f);
  EXPECT_FALSE(blender.IsBlending());
  // A camera that asks for a cut (blend 0) cuts.
  cams.push_back(Cam(3, 30, 3, -4));
  cams.back().blendInSeconds = 0.0f;
  EXPECT_FLOAT_EQ(blender.Update(cams, 0.1f)->position.x, -4.0f);
}

TEST(CameraBlender, InterruptingABlendStartsFromWhatIsOnScreen) {
  CameraBlender blender;
  blender.defaultBlendSeconds = 1.0f;
  std::vector<CameraCandidate> cams = {Cam(1, 10, 1, 0), Cam(2, 5, 0, 0)};
  blender.Update(cams, 0.0f);
  cams[1] = Cam(2, 20, 2, 10);
  blender.Update(cams, 0.0f);
  const float mid = blender.Update(cams, 0.5f)->position.x;  // 5
  // Camera 2 goes away mid-blend: back towards camera 1, starting from the blended picture.
  cams.pop_back();
  EXPECT_NEAR(blender.Update(cams, 0.0f)->position.x, mid, 1e-4f);
  EXPECT_NEAR(blender.Update(cams, 1.0f)->position.x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace sky
