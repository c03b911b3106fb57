// The base of the menu's panels: Open and Close move, scale and fade the panel between its open and closed
// poses and lock its input, and Open brings its contents in one after another (buttons pop to full size,
// cards slide up and fade in, text animations restart). Everything runs on game time as tweens and timed
// sequences owned by the panel. Open and Close are ignored in the state they ask for, so repeated presses
// never restart an entrance.
#pragma once

#include <vector>

#include "core/GameSession.h"
#include "panels/TweenAnimation.h"
#include "platform/content/HandlerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiRect.h"

namespace sky {

class BasePanel : public Component {
 public:
  static constexpr float kButtonDelay = 0.05f;   // s between two buttons popping in
  static constexpr float kButtonGrow = 0.1f;     // s a button takes to reach full size
  static constexpr float kCardTravel = 200.0f;   // design units a card rises while it fades in
  static constexpr float kCardFade = 0.3f;       // s a card takes to rise and fade in
  static constexpr float kTextDelay = 0.15f;     // s between two text animations
  static constexpr float kScaleTime = 0.2f;      // s of ScaleIn / ScaleOut
  static constexpr float kScaledOut = 0.05f;     // uniform scale after ScaleOut

  std::vector<Ref<Node>> scaleObjects;           // buttons that pop in one by one on Open
  HandlerList OnStartPanel;                      // run by Open
  HandlerList OnEndPanel;                        // run by Close
  float cardTime = 0.05f;                        // = 0.05 s before each card
  std::vector<Ref<OpacityGroup>> transitionCards;  // cards that slide up and fade in on Open
  std::vector<Ref<TweenAnimation>> tweens;       // text animations restarted one by one on Open
  bool doFade = true;                            // = true: fade the whole panel on open and close
  float fadeTime = 0.5f;                         // = 0.5 s of the panel's own move, scale and fade
  Vec2 targetPos{0.0f};                          // anchored position when closed
  Vec2 startPosition{0.0f};                      // anchored position when open
  float targetScale = 1.0f;                      // = 1, uniform scale when closed
  float startScale = 1.0f;                       // = 1, uniform scale when open
  bool active = false;                           // the panel is open

  template <class R>
  static void ReflectPanel(R& r) {
    r.Field("scaleObjects", &BasePanel::scaleObjects);
    r.Field("OnStartPanel", &BasePanel::OnStartPanel);
    r.Field("OnEndPanel", &BasePanel::OnEndPanel);
    r.Field("cardTime", &BasePanel::cardTime).Min(0);
    r.Field("transitionCards", &BasePanel::transitionCards);
    r.Field("tweens", &BasePanel::tweens);
    r.Field("doFade", &BasePanel::doFade);
    r.Field("fadeTime", &BasePanel::fadeTime).Min(0);
    r.Field("targetPos", &BasePanel::targetPos);
    r.Field("startPosition", &BasePanel::startPosition);
    r.Field("targetScale", &BasePanel::targetScale).Min(0);
    r.Field("startScale", &BasePanel::startScale).Min(0);
    r.Field("active", &BasePanel::active);
    r.Op("Open", &BasePanel::OpenFromContent);
    r.Op("Close", &BasePanel::CloseFromContent);
    r.Op("ScaleIn", &BasePanel::ScaleIn);
    r.Op("ScaleOut", &BasePanel::ScaleOut);
    r.Op("ChangeSession", &BasePanel::ChangeSession);
  }
  static void Reflect(auto& r) { ReflectPanel(r); }

  ~BasePanel() override = default;

  virtual void OnFirstActivated();
  virtual void Open();
  virtual void Close();

  // Sets the data handler's current session; bound to buttons with the scene (the session's value).
  void ChangeSession(int session);
  void ScaleIn();
  void ScaleOut();

  UiRect* Rect() const { return rectTransform.Get(); }
  OpacityGroup* Group() const { return canvasGroup.Get(); }

 protected:
  Ref<UiRect> rectTransform;       // the panel's own, taken at first activation
  Ref<OpacityGroup> canvasGroup;   // the panel's own, taken at first activation

 private:
  // Bound operations dispatch through the virtuals, so a content binding to "Open" on a derived panel runs
  // the derived Open.
  void OpenFromContent() { Open(); }
  void CloseFromContent() { Close(); }
  void TakeOwnParts();
  Sequence ButtonScale();
  Sequence ShowCards();
  Sequence ShowText();
};

}  // namespace sky
