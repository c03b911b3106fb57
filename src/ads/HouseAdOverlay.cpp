/*
 * Mirrors the ads service's current presentation onto the scene's nodes and texts. A change event
 * runs Refresh, which sets visibility and caption, then hands over to OnFrame for the countdown.
 * OnFrame touches the nodes only when the whole second differs from the cached one.
 */
#include "ads/HouseAdOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/services/AdsService.h"

namespace sky {

AdsService& HouseAdOverlay::Service() { return GetEngine().System<AdsService>(); }

void HouseAdOverlay::OnEnabled() {
  changed_ = Service().OnPresentationChanged.Subscribe([this] { Refresh(); });
  Refresh();
}

void HouseAdOverlay::OnDisabled() { changed_.Reset(); }

void HouseAdOverlay::Refresh() {
  const auto& presenting = Service().Presenting();
  if (Node* s = screen.Get()) s->SetActive(presenting.has_value());
  // Forgetting the last second forces a redraw, even if this ad starts at the count where the
  // previous one stopped.
  shownSeconds_ = -1;
  if (!presenting) return;
  if (Text* k = kindText.Get()) k->SetText(presenting->format == AdFormat::Rewarded ? "WATCH TO EARN YOUR REWARD" : "SPONSORED");
  OnFrame();
}

void HouseAdOverlay::OnFrame() {
  const auto& presenting = Service().Presenting();
  if (!presenting) return;
  // Rounded up, so 0.2 s left still shows 1.
  const int left = static_cast<int>(std::ceil(Service().PresentationSecondsLeft()));
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  const bool rewarded = presenting->format == AdFormat::Rewarded;
  if (Text* t = countdownText.Get())
    t->SetText(left > 0 ? fmt::format("{} in {}", rewarded ? "Reward" : "Close", left)
                        : std::string(rewarded ? "Reward earned!" : ""));
  if (Node* c = closeButton.Get()) c->SetActive(left <= 0);
}

void HouseAdOverlay::Close() { Service().FinishPresentation(true); }

}  // namespace sky
