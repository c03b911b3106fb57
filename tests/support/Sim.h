// The test fixture every module uses: one Engine on the virtual clock (1/60 s per frame), inline JSON or
// real content, Frames(n), GameSeconds(t), and a recorder of hooks and events. Its teardown fails the test
// on a leftover event subscriber, engine-level sequence or live object, so tests cannot poison each other.
//   sky::Sim sim([](sky::TypeRegistry& r) { r.Register<Probe>("Probe"); });
//   sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "Probe"}]}]})");
//   sim.Frames(2);
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace sky {

struct SimOptions {
  std::function<void(TypeRegistry&)> registerTypes;
  uint64_t seed = 1;
  bool useContent = true;                        // the repository's content/ folder...
  std::filesystem::path contentDir;              // ...or this one (e.g. test data) when set
  std::optional<std::filesystem::path> dataDir;  // preferences on disk; none: in memory
};

class Sim {
 public:
  explicit Sim(SimOptions options = {});
  // The common case: just the types the test uses. (Designated initialisers that skip fields trip
  // -Wmissing-field-initializers, so prefer this or set SimOptions fields one by one.)
  explicit Sim(std::function<void(TypeRegistry&)> registerTypes);
  // Types plus a content folder of test data (SKYHOOK_TEST_DATA "/content").
  Sim(std::function<void(TypeRegistry&)> registerTypes, std::filesystem::path contentDir);
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  Engine& engine() { return *engine_; }
  Time& time() { return engine_->GetTime(); }

  Scene& LoadJson(std::string_view json, std::string name = "Inline", LoadMode mode = LoadMode::Additive);
  Scene& LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  void Frames(int n = 1);
  // Runs frames until game time has moved on by at least `seconds`.
  void GameSeconds(double seconds);
  // A node by path "Root/Child" across the loaded scenes (inactive ones too).
  Node* Find(std::string_view path) const;
  template <class T>
  T* Get(std::string_view path) const {
    Node* n = Find(path);
    return n ? n->Get<T>() : nullptr;
  }

  // The recorder: components and handlers append lines; tests compare them with a table.
  static void Record(std::string line);
  static std::vector<std::string> TakeRecord();

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HeadlessRunner> runner_;
  size_t liveSlotsBefore_;
};

}  // namespace sky
