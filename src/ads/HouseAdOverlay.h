// The house ad: what stands for a full-screen ad while the ads layer presents one. Our own promotion of the
// game's helicopters fills the screen with a countdown; when it has run out the close button appears, and
// closing ends the ad (a rewarded one then pays). Headless the layer ends the ad by itself after the same
// countdown, so the picture is the same and nothing waits for a press.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace sky {

class AdsService;

class HouseAdOverlay final : public Component {
 public:
  Ref<Node> screen;          // the full-screen ad, shown while an ad is in front
  Ref<Text> countdownText;   // "Reward in 4" / "Close in 4"
  Ref<Text> kindText;        // what kind of ad it stands for
  Ref<Node> closeButton;     // appears when the countdown has run out

  static void Reflect(auto& r) {
    r.Field("screen", &HouseAdOverlay::screen);
    r.Field("countdownText", &HouseAdOverlay::countdownText);
    r.Field("kindText", &HouseAdOverlay::kindText);
    r.Field("closeButton", &HouseAdOverlay::closeButton);
    r.Op("Close", &HouseAdOverlay::Close);
  }

  void OnEnabled();
  void OnDisabled();
  void OnFrame();
  // The close button: ends the ad in front, watched to its end.
  void Close();

 private:
  void Refresh();
  AdsService& Service();
  EventToken changed_;
  int shownSeconds_ = -1;
};

}  // namespace sky
