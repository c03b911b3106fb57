// Pointer routing: capture per pointer, the hook sequence, drags, clicks, and targets that go away.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/input/PointerEvent.h"
#include "platform/input/PointerRouter.h"

namespace sky {
namespace {

const char* HookName(PointerHook h) {
  switch (h) {
    case PointerHook::Down: return "down";
    case PointerHook::Up: return "up";
    case PointerHook::Click: return "click";
    case PointerHook::DragBegin: return "dragbegin";
    case PointerHook::Drag: return "drag";
    case PointerHook::DragEnd: return "dragend";
  }
  return "?";
}

// Boxes on a line: target n covers x in [n*100, n*100+100), all y. Records every hook as "p<id> <hook> <target>".
class BoxLayer final : public PointerLayer {
 public:
  explicit BoxLayer(std::vector<std::string>& log, int first, int last, bool draggable = false)
      : log_(log), first_(first), last_(last), draggable_(draggable) {}
  PointerTargets HitTest(glm::vec2 p) override {
    const int n = static_cast<int>(p.x) / 100;
    if (p.x < 0 || n < first_ || n > last_ || n == gone_) return {};
    const auto id = static_cast<std::uint64_t>(n + 1);
    return {.press = id, .drag = draggable_ ? id : 0, .dragAtOnce = false};
  }
  bool Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& e) override {
    if (static_cast<int>(target) - 1 == gone_) return false;
    log_.push_back(fmt::format("p{} {} {}", e.pointerId, HookName(hook), target - 1));
    return true;
  }
  int gone_ = -1;

 private:
  std::vector<std::string>& log_;
  int first_, last_;
  bool draggable_;
};

Touch At(int id, TouchPhase phase, glm::vec2 pos, glm::vec2 press) {
  Touch t;
  t.fingerId = id;
  t.phase = phase;
  t.position = pos;
  t.pressPosition = press;
  return t;
}

TEST(PointerRouter, PressCapturesUntilUpAndClicksOnlyOverThePressedTarget) {
  std::vector<std::string> log;
  BoxLayer boxes(log, 0, 3);
  PointerRouter router;
  router.AddLayer(boxes, 0);

  // press on box 1, slide over box 2, release there: box 1 hears up, nobody clicks
  router.Route(std::vector{At(0, TouchPhase::Began, {150, 5}, {150, 5})});
  EXPECT_TRUE(router.IsCaptured(0));
  router.Route(std::vector{At(0, TouchPhase::Moved, {250, 5}, {150, 5})});
  router.Route(std::vector{At(0, TouchPhase::Ended, {250, 5}, {150, 5})});
  EXPECT_FALSE(router.IsCaptured(0));
  // press and release on box 3: down, up, click
  router.Route(std::vector{At(0, TouchPhase::Began, {310, 5}, {310, 5})});
  router.Route(std::vector{At(0, TouchPhase::Ended, {390, 5}, {310, 5})});

  EXPECT_EQ(log, (std::vector<std::string>{"p0 down 1", "p0 up 1", "p0 down 3", "p0 up 3", "p0 click 3"}));
}

TEST(PointerRouter, TwoPointersAreRoutedOnTheirOwn) {
  std::vector<std::string> log;
  BoxLayer boxes(log, 0, 3, /*draggable=*/true);
  PointerRouter router;
  router.AddLayer(boxes, 0);
  router.Route(std::vector{At(0, TouchPhase::Began, {50, 0}, {50, 0}), At(1, TouchPhase::Began, {350, 0}, {350, 0})});
  // both fingers cross into box 2; each stays with its own box
  router.Route(std::vector{At(0, TouchPhase::Moved, {250, 0}, {50, 0}), At(1, TouchPhase::Moved, {240, 0}, {350, 0})});
  router.Route(std::vector{At(0, TouchPhase::Stationary, {250, 0}, {50, 0}), At(1, TouchPhase::Ended, {240, 0}, {350, 0})});
  router.Route(std::vector{At(0, TouchPhase::Ended, {250, 0}, {50, 0})});
  EXPECT_EQ(log, (std::vector<std::string>{"p0 down 0", "p1 down 3", "p0 dragbegin 0", "p0 drag 0", "p1 dragbegin 3",
                                           "p1 drag 3", "p1 up 3", "p1 dragend 3", "p0 up 0", "p0 dragend 0"}));
}

TEST(PointerRouter, DragBeginsPastTheThresholdAndCancelsTheClick) {
  std::vector<std::string> log;
  BoxLayer boxes(log, 0, 0, /*draggable=*/true);
  PointerRouter router;
  router.dragThreshold = 10;
  router.AddLayer(boxes, 0);
  router.Route(std::vector{At(2, TouchPhase::Began, {20, 0}, {20, 0})});
  router.Route(std::vector{At(2, TouchPhase::Moved, {29, 0}, {20, 0})});  // 9 px: not yet a drag
  EXPECT_EQ(log.size(), 1u);
  router.Route(std::vector{At(2, TouchPhase::Moved, {30, 0}, {20, 0})});  // 10 px
  router.Route(std::vector{At(2, TouchPhase::Ended, {30, 0}, {20, 0})});
  EXPECT_EQ(log, (std::vector<std::string>{"p2 down 0", "p2 dragbegin 0", "p2 drag 0", "p2 up 0", "p2 dragend 0"}));
}

TEST(PointerRouter, LayersAreTestedInOrderAndAMissGoesNowhere) {
  std::vector<std::string> top, bottom;
  BoxLayer upper(top, 1, 1);
  BoxLayer lower(bottom, 0, 3);
  PointerRouter router;
  router.AddLayer(lower, 5);
  router.AddLayer(upper, 1);
  router.Route(std::vector{At(0, TouchPhase::Began, {150, 0}, {150, 0}), At(1, TouchPhase::Began, {50, 0}, {50, 0}),
                           At(2, TouchPhase::Began, {-50, 0}, {-50, 0})});
  EXPECT_EQ(top, (std::vector<std::string>{"p0 down 1"}));
  EXPECT_EQ(bottom, (std::vector<std::string>{"p1 down 0"}));
  // the pointer that missed everything does not press what it later slides onto
  router.Route(std::vector{At(0, TouchPhase::Stationary, {150, 0}, {150, 0}),
                           At(1, TouchPhase::Stationary, {50, 0}, {50, 0}), At(2, TouchPhase::Moved, {60, 0}, {-50, 0})});
  router.Route(std::vector{At(0, TouchPhase::Stationary, {150, 0}, {150, 0}),
                           At(1, TouchPhase::Stationary, {50, 0}, {50, 0}), At(2, TouchPhase::Ended, {60, 0}, {-50, 0})});
  EXPECT_EQ(bottom, (std::vector<std::string>{"p1 down 0"}));
}

TEST(PointerRouter, CancelAndVanishedTargetsEndWithoutClicks) {
  std::vector<std::string> log;
  BoxLayer boxes(log, 0, 3);
  PointerRouter router;
  router.AddLayer(boxes, 0);

  router.Route(std::vector{At(0, TouchPhase::Began, {50, 0}, {50, 0})});
  router.Route(std::vector{At(0, TouchPhase::Canceled, {50, 0}, {50, 0})});

  // the target is destroyed while pressed: the router stops talking to it
  router.Route(std::vector{At(1, TouchPhase::Began, {150, 0}, {150, 0})});
  boxes.gone_ = 1;
  router.Route(std::vector{At(1, TouchPhase::Ended, {150, 0}, {150, 0})});

  // a touch that disappears from the list without ending is cancelled
  router.Route(std::vector{At(3, TouchPhase::Began, {250, 0}, {250, 0})});
  router.Route(std::vector<Touch>{});

  // removing a layer ends its captures silently
  router.Route(std::vector{At(4, TouchPhase::Began, {350, 0}, {350, 0})});
  router.RemoveLayer(boxes);
  router.Route(std::vector{At(4, TouchPhase::Ended, {350, 0}, {350, 0})});

  EXPECT_EQ(log, (std::vector<std::string>{"p0 down 0", "p0 up 0", "p1 down 1", "p3 down 2", "p3 up 2", "p4 down 3"}));
}

TEST(PointerRouter, LayersAndRoutersMayGoInEitherOrder) {
  std::vector<std::string> log;
  auto router = std::make_unique<PointerRouter>();
  {
    BoxLayer shortLived(log, 0, 0);
    router->AddLayer(shortLived, 0);
    router->Route(std::vector{At(0, TouchPhase::Began, {50, 0}, {50, 0})});
  }  // destroyed while it holds a press: it leaves the router
  router->Route(std::vector{At(0, TouchPhase::Ended, {50, 0}, {50, 0})});
  EXPECT_EQ(log, (std::vector<std::string>{"p0 down 0"}));

  BoxLayer longLived(log, 0, 0);
  PointerRouter other;
  router->AddLayer(longLived, 0);
  other.AddLayer(longLived, 0);  // moves: the first router no longer routes to it
  router->Route(std::vector{At(1, TouchPhase::Began, {50, 0}, {50, 0})});
  EXPECT_EQ(log.size(), 1u);
  router.reset();
  other.Route(std::vector{At(2, TouchPhase::Began, {50, 0}, {50, 0})});
  EXPECT_EQ(log.back(), "p2 down 0");
}

}  // namespace
}  // namespace sky
