#include "heli/HeliAmbience.h"

#include <algorithm>
#include <cmath>

#include "heli/HeliMainEngine.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

// Sets a loop's volume, starting it the first time it is to be heard.
void Level(AudioSource* source, float volume) {
  if (!source) return;
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  if (source->volume > 0.0f && !source->IsPlaying()) {
    source->loop = true;
    source->Play();
  }
}

}  // namespace

HeliMainEngine* HeliAmbience::Target() {
  if (HeliMainEngine* h = heli.Get()) return h;
  return GetNode().Get<HeliMainEngine>();
}

float HeliAmbience::WindLevel(float speed) const { return std::clamp(speed / windFullSpeed, 0.0f, 1.0f); }

float HeliAmbience::WashLevel(bool engineOn, float heightAboveGround, float power) const {
  if (!engineOn) return 0.0f;
  const float near = std::clamp(1.0f - heightAboveGround / washHeight, 0.0f, 1.0f);
  // The flight model's power climbs to about 100 at full lift.
  return near * std::clamp(power / 100.0f, 0.0f, 1.0f);
}

void HeliAmbience::OnFrame() {
  HeliMainEngine* h = Target();
  if (!h) return;
  if (h->isEngine && !engineWasOn_)
    if (AudioSource* start = engineStart.Get()) start->Play();
  engineWasOn_ = h->isEngine;
  const float windLevel = WindLevel(h->currentSpeed);
  Level(wind.Get(), windLevel * windVolume);
  if (AudioSource* w = wind.Get()) w->pitch = 0.8f + 0.4f * windLevel;  // brighter as it rises
  Level(wash.Get(), WashLevel(h->isEngine && !h->hasCrashed, h->distanceToGround, h->EnginePower()) * washVolume);
  RunWinch(*h);
}

void HeliAmbience::RunWinch(HeliMainEngine& h) {
  AudioSource* sound = winch.Get();
  Node* top = h.attachmentPoint_2.Get();
  Node* hook = h.attachmentPoint.Get();
  if (!sound || !top || !hook) return;
  const Time& time = GetEngine().GetTime();
  const float dt = time.DeltaTime();
  const float length = glm::length(hook->GetTransform().Position() - top->GetTransform().Position());
  const float before = lineLength_;
  lineLength_ = length;
  if (before < 0.0f || dt <= 0.0f) return;  // no rate yet, or the game is paused
  const float rate = (length - before) / dt;
  if (std::abs(rate) > kWinchMoving) {
    lineMovedAt_ = time.GameTime();
    sound->pitch = rate > 0.0f ? 0.9f : 1.1f;  // the drum turns slower paying out under the hook's own weight
    if (!sound->IsPlaying()) {
      sound->loop = true;
      sound->Play();
    }
  } else if (sound->IsPlaying() && time.GameTime() - lineMovedAt_ > kWinchHold) {
    sound->Stop();
  }
}

void HeliAmbience::OnDisabled() {
  for (AudioSource* source : {engineStart.Get(), wind.Get(), wash.Get(), winch.Get()})
    if (source) source->Stop();
  engineWasOn_ = false;
  lineLength_ = -1.0f;
}

}  // namespace sky
