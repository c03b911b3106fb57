/*
 * Builds the starting state, brings the save file into it, and applies every currency change
 * through one path. On waking, the default asset fills defaults_, a clone of it becomes data, and
 * the stored file, once repaired, replaces that clone. Both persistent_ and lastWriteFailed_ steer
 * the rest: the first turns Save and Load into no-ops when false, the second stops Load from
 * replacing newer live values.
 */
#include "core/DataHandler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/GameDataRepair.h"
#include "core/PlayerRunTimeData.h"
#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "core/save/SaveLoadManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/DeviceFacts.h"

namespace sky {

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.Register<DataHandler>("DataHandler");
  registry.Register<PlayerRunTimeData>("PlayerRunTimeData");
}

// Assigns defaults_ only after the whole text has parsed, so a false return leaves it untouched
// and OnWake can build its own state.
bool DataHandler::LoadDefaultState() {
  const std::filesystem::path path = GetEngine().GetAssets().PathOf(defaultState);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Default state asset \"{}\" is missing ({})", defaultState, path.string());
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  GameDataJsonResult r = GameDataFromJson(text);
  if (!r) {
    Log::Error("Default state asset \"{}\" is not valid: {}", defaultState, r.error);
    return false;
  }
  defaults_ = std::move(r.data);
  return true;
}

void DataHandler::OnWake() {
  // A second handler, such as one from a reloaded scene, leaves before touching the state or the
  // file; the first one stays the instance.
  if (_instance && _instance.Get() != this) {
    GetEngine().Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(_instance, this);
  // The handler may sit below other nodes, so the climb finds the topmost ancestor and that whole
  // tree is kept.
  Node* root = &GetNode();
  while (root->Parent() != nullptr) root = root->Parent();
  GetEngine().KeepAcrossLoads(*root);
  // A flight is steered by touch alone for minutes on end: the screen must not dim, and 60 fps keeps it smooth.
  DeviceFacts& device = GetEngine().System<DeviceFacts>();
  device.SetNeverSleep(true);
  device.SetTargetFrameRate(60);

  std::shared_ptr<const Statics> ids = Statics::Instance();
  const Statics fallbackIds;
  defaultLoaded_ = LoadDefaultState();
  if (!defaultLoaded_) {
    defaults_ = GameData{};
    defaults_.version = 1;
    defaults_.player = std::make_shared<PlayerData>();
    defaults_.player->player_xp = 400;
    defaults_.settings = std::make_shared<GameSettings>();
  }
  // The currency table of a fresh state is the game's, not the content's.
  if (!defaults_.player) defaults_.player = std::make_shared<PlayerData>();
  defaults_.player->playerData = MakeStartCurrencies(ids ? *ids : fallbackIds);
  // Records are held by shared pointers: a plain assignment would let currency changes write into
  // defaults_, which Repair draws on later.
  data = CloneGameData(defaults_);

  persistent_ = GetEngine().DataDir().has_value();
  if (persistent_ && !defaultLoaded_) {
    // A built-in fallback default must never become the player's save: nothing is read or written this run.
    Log::Error("Running on a built-in state in memory: progress will not be saved this run");
    persistent_ = false;
    memoryOnly_ = true;
  }
  if (!persistent_) {
    Log::Info("No data folder: the saved state lives in memory for this run");
    Repair(data);
    return;
  }
  SaveLoadManager::SetFolder(*GetEngine().DataDir());
  const SaveStart start = SaveLoadManager::SaveDefualtData(data);
  if (start.outcome == SaveStartOutcome::MemoryOnly) {
    // The file there could not be kept aside: writing would destroy it, so this run saves nothing.
    persistent_ = false;
    memoryOnly_ = true;
    Repair(data);
    return;
  }
  // With no successful first write there is nothing to read back, so the repaired default stays
  // live until a later Save succeeds.
  lastWriteFailed_ = !start;
  if (lastWriteFailed_) {
    Repair(data);
    return;
  }
  Load();
}

void DataHandler::Repair(GameData& state) {
  std::shared_ptr<const Statics> ids = Statics::Instance();
  const Statics fallbackIds;
  // Without a Statics instance the default-constructed ids serve, and without a layout a null
  // pointer leaves selections unchecked against the scene.
  for (const std::string& line : RepairGameData(state, defaults_, RuntimeResources::Instance().get(),
                                                ids ? *ids : fallbackIds, sceneLayout_ ? &*sceneLayout_ : nullptr)) {
    Log::Warn("Save state repaired: {}", line);
  }
}

void DataHandler::Save() {
  if (!persistent_) return;
  lastWriteFailed_ = !SaveLoadManager::SaveDate(data);
}

void DataHandler::Load() {
  if (!persistent_) return;
  if (lastWriteFailed_) {
    Log::Warn("Save file is older than the live state (the last write failed): keeping the live state");
    return;
  }
  std::optional<GameData> stored = SaveLoadManager::LoadData();
  if (!stored) return;
  // Repair works on the loaded copy, so data never holds an unrepaired state.
  Repair(*stored);
  data = std::move(*stored);
}

int DataHandler::GetData(std::string_view id) const {
  if (!data.player || !data.player->playerData) return 0;
  const std::int32_t* v = data.player->playerData->Find(id);
  return v ? *v : 0;
}

void DataHandler::ChangeCurrency(std::string_view id, std::int64_t delta) {
  if (!data.player || !data.player->playerData || !data.player->playerData->Contains(id)) return;
  StringIntTable& table = *data.player->playerData;
  // The sum is taken in 64 bits and then clamped: 50 with a delta of -80 gives -30, stored as 0.
  const std::int64_t next = std::clamp<std::int64_t>(static_cast<std::int64_t>(*table.Find(id)) + delta, 0,
                                                     std::numeric_limits<std::int32_t>::max());
  table.Set(id, static_cast<std::int32_t>(next));
  Save();
  // Load may replace data and release the records behind table, so that reference must not be used
  // after this.
  if (!lastWriteFailed_) Load();
}

void DataHandler::IncreamentData(std::string_view id, int amount) { ChangeCurrency(id, amount); }

void DataHandler::DecreamentData(std::string_view id, int amount) {
  // Widening before negating matters for the lowest int, whose negation does not fit in an int.
  ChangeCurrency(id, -static_cast<std::int64_t>(amount));
}

int DataHandler::SelectedLevelIndex() {
  // The member is overwritten from data on each call, so a selection has to be changed in data.
  selectedLevelIndex = data.selectedLevelIndex;
  return selectedLevelIndex;
}

int DataHandler::SelectedChapterIndex() {
  selectedChapterIndex = data.selectedChapterIndex;
  return selectedChapterIndex;
}

}  // namespace sky
