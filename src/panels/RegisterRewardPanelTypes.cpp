/*
 * Binds the slideshow, wheel and reward components to their registered names; unlike
 * RegisterPanelTypes it does not look for an earlier registration, so each call registers all five
 * again.
 */
#include "panels/RegisterRewardPanelTypes.h"

#include "panels/ImageSlider.h"
#include "panels/PersistenceCanvas.h"
#include "panels/RewardPanel.h"
#include "panels/SpinWheel.h"
#include "panels/UnlockRewardPanel.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterRewardPanelTypes(TypeRegistry& registry) {
  registry.Register<ImageSlider>("ImageSlider");
  registry.Register<PersistenceCanvas>("PersistenceCanvas");
  registry.Register<RewardPanel>("RewardPanel");
  registry.Register<UnlockRewardPanel>("UnlockRewardPanel");
  registry.Register<SpinWheel>("SpinWheel");
}

}  // namespace sky
