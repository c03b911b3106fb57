/*
 * Advances a cart by speed and game time, then Place puts the node on the path; Place can also run
 * alone.
 */
#include "platform/cameras/TrackCart.h"

#include "platform/cameras/CameraMath.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

void TrackCart::OnFrame() {
  position += speed * GetEngine().GetTime().DeltaTime();
  Place();
}

void TrackCart::Place() {
  TrackPath* track = path.Get();
  if (!track) return;
  const PathCurve curve = track->WorldPath();
  if (curve.Points().empty()) return;
  // Stored back, so on an open path the cart stops at the end and does not count on past it.
  position = curve.Normalise(position);
  GetTransform().SetPosition(curve.PositionAt(position));
  if (faceAlongPath && curve.Length() > 0.0f) {
    const Vec3 along = curve.TangentAt(position) * (speed < 0.0f ? -1.0f : 1.0f);
    GetTransform().SetRotation(CameraLookRotation(along));
  }
}

}  // namespace sky
