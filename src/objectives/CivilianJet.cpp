/*
 * The lookup at first activation overwrites any `cart` set in content.
 */
#include "objectives/CivilianJet.h"

#include "platform/scene/Node.h"

namespace sky {

void CivilianJet::OnFirstActivated() { cart = Ref<TrackCart>(GetNode().GetInParent<TrackCart>()); }

}  // namespace sky
