/*
 * Turns scene loads, finished levels and a completed start-up check into events for the analytics
 * service. Scene events arrive through a subscription held while the component is enabled, whereas
 * level completion is polled each frame. Service callbacks are posted to the main loop before they
 * reach the component. Collection is switched on only once the dependency check reports them
 * available.
 */
#include "ads/AnalyticsManager.h"

#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace sky {

// Falls back to a scene search when no instance is registered yet, and stores what it finds for
// later calls. Returns null without an engine or a matching object.
AnalyticsManager* AnalyticsManager::Instance() {
  if (AnalyticsManager* m = _instance.Get()) return m;
  Engine* engine = Engine::Current();
  AnalyticsManager* found = engine ? engine->FindObjectOfType<AnalyticsManager>() : nullptr;
  if (found) engine->SetInstance(_instance, found);
  return found;
}

AnalyticsService& AnalyticsManager::Service() { return GetEngine().System<AnalyticsService>(); }

void AnalyticsManager::OnWake() {
  // The first component to wake stays the instance; a later one leaves it in place.
  if (!_instance.Get()) GetEngine().SetInstance(_instance, this);
}

void AnalyticsManager::OnEnabled() {
  sceneLoaded_ = CustomSceneManager::OnSceneLoaded.Subscribe([this](std::string scene) {
    if (scene == "MainMenue") {
      LogEventLevel("menu");
    } else if (scene == "Envoirnment_b") {
      // Without a DataHandler, chapter and level are both reported as 0.
      DataHandler* data = DataHandler::Instance();
      LogEventLevel("level_start", {{"chapter", std::int64_t{data ? data->data.selectedChapterIndex : 0}},
                                    {"level", std::int64_t{data ? data->data.selectedLevelIndex : 0}}});
    }
  });
}

// The subscription's handler captures a plain this, so it has to end here.
void AnalyticsManager::OnDisabled() { sceneLoaded_.Reset(); }

void AnalyticsManager::OnFirstActivated() {
  AnalyticsService& service = Service();
  Engine* engine = &GetEngine();
  const Ref<AnalyticsManager> self(this);
  // The checks complete on the layer's worker: their results are brought onto the main loop first.
  service.CheckAndFixDependenciesAsync([engine, self](DependencyStatus status) {
    engine->Post([self, status] {
      if (AnalyticsManager* m = self.Get()) m->OnDependencies(status);
    });
  });
  service.SubscribeTokenReceived([engine, self](const std::string& token) {
    engine->Post([self, token] {
      if (AnalyticsManager* m = self.Get()) m->OnTokenReceived(token);
    });
  });
  service.SubscribeMessageReceived([engine, self](const std::string& from, const std::string&) {
    engine->Post([self, from] {
      if (AnalyticsManager* m = self.Get()) m->OnMessageReceived(from);
    });
  });
}

void AnalyticsManager::OnDependencies(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    // Collection stays off: nothing is recorded by a layer whose dependencies are missing.
    Log::Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
    return;
  }
  app = true;
  Service().SetAnalyticsCollectionEnabled(true);
  LogEventLevel("boot");
}

void AnalyticsManager::OnFrame() {
  GameManager* gm = GameManager::instance.Get();
  // Completion lasts for many frames, so the GameManager already reported is remembered and yields
  // one event.
  if (!gm || gm->GetOutcome() != GameManager::Outcome::Completed || completedLevel_.Get() == gm) return;
  completedLevel_ = Ref<Component>(gm);
  LogEventLevel("level_complete", {{"chapter", std::int64_t{gm->selectedChapter}}, {"level", std::int64_t{gm->selectedLevel}}});
}

// The name goes out as given, without Filter, so callers must pass one that is already clean.
void AnalyticsManager::LogEventLevel(std::string_view log, std::vector<AnalyticsParameter> parameter) {
  Service().LogEvent(log, std::move(parameter));
}

void AnalyticsManager::LogEventLevel(std::string_view log) {
  const std::string name = Filter(log);
  if (name.empty()) {
    Log::Warn("AnalyticsManager: event '{}' has no name left after cleaning, not recorded", log);
    return;
  }
  Service().LogEvent(name);
}

// Drops leading digits, dots and spaces, then turns each run of other disallowed characters into
// one underscore: "3. Level one!" becomes "Level_one_". Spaces are replaced one by one, so "a - b"
// gives "a___b". A text such as "2024" ends up empty, which LogEventLevel checks for.
std::string AnalyticsManager::Filter(std::string_view str) {
  size_t start = 0;
  while (start < str.size() && (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9')))
    ++start;
  std::string out;
  bool inRun = false;
  for (char c : str.substr(start)) {
    if (c == ' ') c = '_';
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (keep) {
      out += c;
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

void AnalyticsManager::OnTokenReceived(const std::string& /*token*/) {
  // The token itself stays out of the log: it identifies the device.
  Log::Info("Received Registration Token: ");
}

void AnalyticsManager::OnMessageReceived(const std::string& from) { Log::Info("Received a new message from: {}", from); }

}  // namespace sky
