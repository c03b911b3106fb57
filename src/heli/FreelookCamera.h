// A marker on the level's free-look camera object; it has no behaviour of its own.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class FreelookCamera : public Component {};

}  // namespace sky
