// Starts the analytics and messaging layer, switches collection on once its dependencies check out, listens
// for the registration token and incoming messages, and records events: LogEventLevel(name) cleans the name
// first (Filter) and can be wired to buttons and events with the scene. The layer's completions arrive on its
// worker and are posted onto the main loop. It also records the player's road through the game: "boot", then
// "menu", "level_start" and "level_complete", which skyhook-analytics reads back as a funnel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/services/AnalyticsService.h"

namespace sky {

class AnalyticsManager final : public Component {
 public:
  static inline Ref<AnalyticsManager> _instance;
  static AnalyticsManager* Instance();
  bool app = false;  // the layer's dependencies checked out (the default application is ready)

  static void Reflect(auto& r) {
    r.Field("app", &AnalyticsManager::app);
    r.Op("LogEventLevel", &AnalyticsManager::LogEvent);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated();
  void OnFrame();

  void LogEventLevel(std::string_view log, std::vector<AnalyticsParameter> parameter);
  void LogEventLevel(std::string_view log);
  static std::string Filter(std::string_view str);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from);

  // Names of the funnel's steps, in order.
  static constexpr const char* kFunnel[] = {"boot", "menu", "level_start", "level_complete"};

 private:
  void LogEvent(std::string name) { LogEventLevel(name); }
  void OnDependencies(DependencyStatus status);
  AnalyticsService& Service();
  EventToken sceneLoaded_;
  Ref<Component> completedLevel_;  // the level controller whose completion was recorded
};

}  // namespace sky
