/*
 * Moves a panel between its open and closed poses and plays its entrance. Open and Close flip the
 * active flag, start tweens on the panel's own rect, node and opacity group, then run the bound
 * handlers. Open goes on to start three sequences side by side, for buttons, cards and texts; each
 * holds weak refs and looks them up again after every wait, so an object destroyed meanwhile is
 * skipped.
 */
#include "panels/BasePanel.h"

#include "core/DataHandler.h"
#include "panels/TweenAnimation.h"
#include "platform/base/Log.h"
#include "platform/time/Tweens.h"

namespace sky {

void BasePanel::OnFirstActivated() { TakeOwnParts(); }

void BasePanel::TakeOwnParts() {
  // A ref that still resolves is kept, so calling this repeatedly is harmless.
  if (!rectTransform.Get()) rectTransform = Ref<UiRect>(GetNode().Get<UiRect>());
  if (!canvasGroup.Get()) canvasGroup = Ref<OpacityGroup>(GetNode().Get<OpacityGroup>());
}

void BasePanel::Open() {
  if (active) return;
  // Set before the handlers run, so a handler that calls Open again returns at once.
  active = true;
  TakeOwnParts();  // a panel may be opened before its first frame
  if (UiRect* rect = Rect()) Tweens::AnchoredPosition(*rect, startPosition, fadeTime);
  Tweens::Scale(GetNode(), startScale, fadeTime);
  if (OpacityGroup* group = Group()) {
    group->blocksRaycasts = true;
    group->interactable = true;
    if (doFade) Tweens::Opacity(*group, 1.0f, fadeTime);
  } else {
    Log::Warn("BasePanel on {}: no OpacityGroup, the panel cannot fade or lock its input", GetNode().Path());
  }
  OnStartPanel.Invoke();
  if (!IsActiveAndEnabled()) return;  // an inactive panel cannot run its entrance
  StartSequence(ButtonScale());
  StartSequence(ShowCards());
  StartSequence(ShowText());
}

void BasePanel::Close() {
  if (!active) return;
  active = false;
  TakeOwnParts();
  if (UiRect* rect = Rect()) Tweens::AnchoredPosition(*rect, targetPos, fadeTime);
  Tweens::Scale(GetNode(), targetScale, fadeTime);
  if (OpacityGroup* group = Group()) {
    if (doFade) Tweens::Opacity(*group, 0.0f, fadeTime);
    // Input stops at once, not after the fade: a closing panel must not take a second press.
    group->blocksRaycasts = false;
    group->interactable = false;
  }
  OnEndPanel.Invoke();
}

void BasePanel::ChangeSession(int session) {
  // The number comes from content, so it is checked before the cast to the enum.
  if (session < static_cast<int>(GameSession::Loading) || session > static_cast<int>(GameSession::Gameover)) {
    Log::Error("BasePanel on {}: ChangeSession({}) is not a session", GetNode().Path(), session);
    return;
  }
  if (DataHandler* data = DataHandler::Instance()) data->currentSession = static_cast<GameSession>(session);
}

void BasePanel::ScaleIn() { Tweens::Scale(GetNode(), 1.0f, kScaleTime); }
void BasePanel::ScaleOut() { Tweens::Scale(GetNode(), kScaledOut, kScaleTime); }

Sequence BasePanel::ButtonScale() {
  // Copies: the scene's lists may change while the entrance runs.
  const std::vector<Ref<Node>> objects = scaleObjects;
  for (const Ref<Node>& ref : objects) {
    co_await Seconds(kButtonDelay);
    if (Node* n = ref.Get()) Tweens::Scale(*n, 1.0f, kButtonGrow);
  }
}

Sequence BasePanel::ShowCards() {
  const std::vector<Ref<OpacityGroup>> cards = transitionCards;
  // All cards are hidden and lowered before the first wait, so a later card does not show in its
  // final place while earlier ones come in.
  for (const Ref<OpacityGroup>& ref : cards) {
    if (OpacityGroup* card = ref.Get()) {
      card->SetOpacity(0.0f);
      Vec3 p = card->GetTransform().LocalPosition();
      card->GetTransform().SetLocalPosition({p.x, kCardTravel, p.z});
    }
  }
  for (const Ref<OpacityGroup>& ref : cards) {
    // With the default 0.05 s, three cards start at 0.05, 0.10 and 0.15 s; their 0.3 s fades
    // overlap and the last ends at 0.45 s.
    co_await Seconds(cardTime);
    OpacityGroup* card = ref.Get();
    if (!card) continue;
    Tweens::Opacity(*card, 1.0f, kCardFade);
    Node& node = card->GetNode();
    Ref<Node> nodeRef = node.SelfRef();
    Tweens::Float(node, kCardTravel, 0.0f, kCardFade, [nodeRef](float y) {
      if (Node* n = nodeRef.Get()) {
        // The position is read afresh at each step and just y replaced, so changes to x and z
        // survive.
        Vec3 p = n->GetTransform().LocalPosition();
        n->GetTransform().SetLocalPosition({p.x, y, p.z});
      }
    });
  }
}

Sequence BasePanel::ShowText() {
  const std::vector<Ref<TweenAnimation>> texts = tweens;
  for (const Ref<TweenAnimation>& ref : texts) {
    co_await Seconds(kTextDelay);
    if (TweenAnimation* t = ref.Get()) t->Restart();
  }
}

}  // namespace sky
