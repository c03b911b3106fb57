#include "core/SplashScreen.h"

#include "core/CustomSceneManager.h"
#include "platform/scene/Node.h"

namespace sky {

void SplashScreen::OnEnabled() {
  // The loading screen takes over from here; the splash is never shown again in this run.
  loadStarted_ = CustomSceneManager::OnSceneStartLoad.Subscribe([this](const std::string&) { GetNode().SetActive(false); });
}

void SplashScreen::OnDisabled() { loadStarted_.Reset(); }

}  // namespace sky
