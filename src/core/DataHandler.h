// The single owner of the live saved state and of the per-run flags the screens share. Lives in the
// persistent base scene, wakes before any menu or level scene: names the versioned save file, reads it (or
// writes the default), reads it back. Every currency change writes the file and re-reads it at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameDataRepair.h"
#include "core/GameSession.h"
#include "core/save/GameData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class TypeRegistry;

class DataHandler : public Component {
 public:
  static constexpr int RunOrder = -100;  // wakes before the services that read the state

  GameData data;                   // the live state (the configured default until the handler wakes)
  bool comingFromLevels = false;   // hangar reached through the level selection (not saved)
  int interstitialCount = 0;       // full-screen ad pacing shared by menu and HUD (not saved)
  GameSession currentSession = GameSession::Loading;  // not saved
  bool gameInit = false;           // this run's one-time ad set-up is done (not saved)
  std::string defaultState = "DefaultGameData";  // = "DefaultGameData", content asset with the default state

  static inline Ref<DataHandler> _instance;
  static DataHandler* Instance() { return _instance.Get(); }

  static void Reflect(auto& r) {
    r.Field("defaultState", &DataHandler::defaultState);
    r.Field("comingFromLevels", &DataHandler::comingFromLevels);
    r.Field("interstitialCount", &DataHandler::interstitialCount).Min(0);
    r.Field("gameInit", &DataHandler::gameInit);
    r.Op("Save", &DataHandler::Save);
    r.Op("Load", &DataHandler::Load);
  }

  void OnWake();

  // Writes `data` to the save file. A failed write is logged, the live state kept, and the next Save tries
  // again; until a write succeeds Load keeps the live state (the file is older than it).
  void Save();
  // Replaces `data` with the state in the save file, checked and repaired; keeps `data` when the file
  // cannot be read.
  void Load();

  // The amount of currency `id`, 0 when the table has no such id.
  int GetData(std::string_view id) const;
  // Adds `amount` (saturating at 0 and at the Int32 maximum), then Save and Load. Unknown ids: nothing.
  void IncreamentData(std::string_view id, int amount);
  // Subtracts `amount` (the balance never goes below 0), then Save and Load. Unknown ids: nothing.
  void DecreamentData(std::string_view id, int amount);
  std::shared_ptr<JetData> GetJetByID(std::string_view id) const { return data.GetJetByID(id); }

  int SelectedLevelIndex();
  int SelectedChapterIndex();

  // The configured default state (from the content asset), as the handler woke with it.
  const GameData& DefaultState() const { return defaults_; }
  bool LastWriteFailed() const { return lastWriteFailed_; }
  // The save file there could be neither read nor kept aside: this run keeps its state in memory only.
  bool MemoryOnly() const { return memoryOnly_; }
  // The default state asset was read (else a built-in fallback is used and nothing is saved).
  bool DefaultStateLoaded() const { return defaultLoaded_; }
  // The level scene's chapters and levels, when known: loaded selections are then checked against them too.
  void SetLevelSceneLayout(LevelSceneLayout layout) { sceneLayout_ = std::move(layout); }

 private:
  void ChangeCurrency(std::string_view id, std::int64_t delta);
  bool LoadDefaultState();
  void Repair(GameData& state);

  int selectedLevelIndex = 0;
  int selectedChapterIndex = 0;
  GameData defaults_;
  bool persistent_ = false;  // a data folder is set; without one the state lives in memory only
  bool lastWriteFailed_ = false;
  bool memoryOnly_ = false;
  bool defaultLoaded_ = false;
  std::optional<LevelSceneLayout> sceneLayout_;
};

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace sky
