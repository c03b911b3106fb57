/*
 * Builds an engine with a headless runner, drives it frame by frame and checks at the end that
 * nothing is left behind. Both loading calls go straight to the engine, and time moves only
 * through the runner. The recorder is one list for the whole process, cleared at construction and
 * teardown so that lines do not cross from test to test.
 */
#include "support/Sim.h"

#include <gtest/gtest.h>

#include "platform/scene/Event.h"
#include "platform/scene/SlotTable.h"

namespace sky {
namespace {
std::vector<std::string>& RecordLines() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

// The live count is taken before the engine exists, so objects that were already there are not
// blamed on this test.
Sim::Sim(SimOptions options) : liveSlotsBefore_(SlotTable::LiveCount()) {
  EngineOptions e;
  e.seed = options.seed;
  // A folder given explicitly wins over useContent; with neither, the engine's own default stays.
  if (!options.contentDir.empty()) e.contentDir = options.contentDir;
  else if (options.useContent) e.contentDir = SKYHOOK_CONTENT_DIR;
  e.dataDir = options.dataDir;
  engine_ = std::make_unique<Engine>(std::move(e));
  if (options.registerTypes) options.registerTypes(engine_->Types());
  runner_ = std::make_unique<HeadlessRunner>(*engine_);
  RecordLines().clear();
}

namespace {
SimOptions WithTypes(std::function<void(TypeRegistry&)> registerTypes) {
  SimOptions o;
  o.registerTypes = std::move(registerTypes);
  return o;
}
}  // namespace

Sim::Sim(std::function<void(TypeRegistry&)> registerTypes) : Sim(WithTypes(std::move(registerTypes))) {}

Sim::Sim(std::function<void(TypeRegistry&)> registerTypes, std::filesystem::path contentDir)
    : Sim([&] {
        SimOptions o = WithTypes(std::move(registerTypes));
        o.contentDir = std::move(contentDir);
        return o;
      }()) {}

Sim::~Sim() {
  // Scenes go first (components drop their tokens in OnDisabled), then what is left is a leak.
  for (Scene* s : engine_->Scenes()) engine_->UnloadScene(*s);
  // Walks a copy of the roots, as Destroy may change the list itself.
  for (Node* r : std::vector<Node*>(engine_->PersistentScene().Roots().begin(), engine_->PersistentScene().Roots().end()))
    engine_->Destroy(*r);
  runner_->Frame();
  // Read while the engine still exists and reported once it is gone.
  size_t sequences = engine_->Sequences().Count();
  runner_.reset();
  engine_.reset();
  EXPECT_EQ(sequences, 0u) << "engine-level sequences still running at teardown";
  for (auto& [event, count] : EventRegistry::WithSubscribers()) {
    ADD_FAILURE() << "event '" << event->Name() << "' still has " << count << " subscriber(s) at teardown";
    // The registry outlives the engine, so leftovers are cleared here to keep them from failing
    // the next test as well.
    const_cast<EventBase*>(event)->Clear();
  }
  size_t live = SlotTable::LiveCount();
  EXPECT_LE(live, liveSlotsBefore_) << (live - liveSlotsBefore_) << " object(s) outlived the engine";
  RecordLines().clear();
}

Scene& Sim::LoadJson(std::string_view json, std::string name, LoadMode mode) {
  return engine_->LoadSceneJson(json, std::move(name), mode, "inline:" + std::string(name.empty() ? "scene" : name));
}

Scene& Sim::LoadScene(std::string_view name, LoadMode mode) { return engine_->LoadScene(name, mode); }

void Sim::Frames(int n) {
  for (int i = 0; i < n; ++i) runner_->Frame();
}

void Sim::GameSeconds(double seconds) {
  // The small margin absorbs rounding: sixty steps of 1/60 may add up to just under 1, which would
  // otherwise cost an extra frame. The guard ends the loop if game time stands still.
  double end = engine_->GetTime().GameTime() + seconds - 1e-9;
  int guard = 0;
  while (engine_->GetTime().GameTime() < end && guard++ < 10'000'000) runner_->Frame();
}

Node* Sim::Find(std::string_view path) const {
  for (Scene* s : engine_->Scenes())
    if (Node* n = s->Find(path)) return n;
  return nullptr;
}

void Sim::Record(std::string line) { RecordLines().push_back(std::move(line)); }

std::vector<std::string> Sim::TakeRecord() {
  auto out = std::move(RecordLines());
  RecordLines().clear();
  return out;
}

}  // namespace sky
