// Feeds arbitrary text to the content loader as a scene, a template and a data asset. Bad content must end in a
// ContentError naming file, node and field; any other exception, a crash or undefined behaviour is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace {

// Each input is tried three ways in turn, all against one engine that lives as long as the
// process. The Reflect methods of Probe, Item and Asset give the loader the field names and limits
// it can match, so they decide how deep an input can reach. Each try catches ContentError for
// itself, so text refused as a scene still goes on to the template and the asset.
enum class Mode { Idle, Flying, Landed };

struct Item {
  int price = 0;
  std::string name;
  static void Reflect(auto& r) {
    r.Field("price", &Item::price).Min(0);
    r.Field("name", &Item::name);
  }
};

// One component with a field of each kind the loader reads.
class Probe : public sky::Component {
 public:
  bool flag = false;
  int count = 0;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  sky::Vec2 size{0, 0};
  sky::Vec3 offset{0, 0, 0};
  sky::Vec4 tint{0, 0, 0, 0};
  sky::Quat turn{1, 0, 0, 0};
  sky::Color colour;
  Mode mode = Mode::Idle;
  sky::Ref<sky::Node> node;
  sky::Ref<Probe> other;
  std::vector<Item> items;
  std::vector<float> heights;
  // Has no entry in Reflect, so content has no field name for it; only Add changes it.
  int total = 0;

  static void Reflect(auto& r) {
    r.Field("flag", &Probe::flag);
    r.Field("count", &Probe::count).Range(-100, 100);
    r.Field("big", &Probe::big);
    r.Field("small", &Probe::small);
    r.Field("speed", &Probe::speed).Range(0, 10);
    r.Field("precise", &Probe::precise);
    r.Field("label", &Probe::label);
    r.Field("size", &Probe::size).Range(1, 16384);
    r.Field("offset", &Probe::offset);
    r.Field("tint", &Probe::tint);
    r.Field("turn", &Probe::turn);
    r.Field("colour", &Probe::colour);
    // The names pair with the enumerators by position: "Flying" is second, so it stands for
    // Mode::Flying, value 1. Keep both lists in the same order.
    r.Field("mode", &Probe::mode).Enum({"Idle", "Flying", "Landed"});
    r.Field("node", &Probe::node);
    r.Field("other", &Probe::other);
    r.Field("items", &Probe::items);
    r.Field("heights", &Probe::heights);
    r.Op("Add", &Probe::Add);
  }
  void Add(int n) { total += n; }
};

struct Asset {
  int level = 0;
  float scale = 1;
  std::string title;
  std::vector<Item> items;
  static void Reflect(auto& r) {
    r.Field("level", &Asset::level);
    r.Field("scale", &Asset::scale);
    r.Field("title", &Asset::title);
    r.Field("items", &Asset::items);
  }
};

// The lambda runs once, on the first input, and registers Probe before any text can name it. The
// engine is never deleted, so its destructor does not run at exit.
sky::Engine& TheEngine() {
  static sky::Engine* engine = [] {
    sky::Log::SetPrinting(false);
    auto* e = new sky::Engine(sky::EngineOptions{});
    e->Types().Register<Probe>("Probe");
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A view of the fuzzer's own bytes, with no terminating zero; readers must go by its length,
  // which may be 0.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::Engine& engine = TheEngine();
  try {
    engine.CheckSceneJson(text, "Fuzz", "scenes/Fuzz.json");
  } catch (const sky::ContentError&) {
  }
  try {
    if (sky::Node* root = sky::content::BuildTemplate(engine, text, "templates/Fuzz.json")) engine.Destroy(*root);
  } catch (const sky::ContentError&) {
  }
  try {
    // Made anew for each input, so no value carries over from the last one.
    Asset asset;
    sky::content::ReadStruct(engine, sky::StructInfoOf<Asset>(), &asset, text, "assets/Fuzz.json");
  } catch (const sky::ContentError&) {
  }
  // Outside every try, so an exception thrown here ends the run as a finding. Without this frame,
  // destroyed nodes would pile up in the shared engine.
  engine.RunFrame(0);  // frees what the template build made
  return 0;
}
