// Component and data types the content tests load: one field of every reflected kind.
#pragma once

#include "platform/content/HandlerList.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"

namespace sky::test {
enum class Mode { Idle, Flying, Landed };
}  // namespace sky::test

// Enum value names for content, declared before any reflected use of the enum.
template <>
struct sky::EnumNames<sky::test::Mode> {
  // Keep these in the same order as the enumerators, one name for each. Content writes the name
  // rather than the number, and the error for a bad name lists them all.
  static constexpr const char* names[] = {"Idle", "Flying", "Landed"};
};

namespace sky::test {

// A value content writes as one string: a sound name that must not be empty.
struct SoundName {
  std::string name;
};

}  // namespace sky::test

template <>
struct sky::StringField<sky::test::SoundName> {
  // Returning false makes the load fail with this error text as the problem, and s keeps its old
  // value. The text is copied into the string, so the view need not outlive the call.
  static bool FromString(sky::test::SoundName& s, std::string_view text, std::string& error) {
    if (text.empty()) {
      error = "a sound name cannot be empty";
      return false;
    }
    s.name = text;
    return true;
  }
  static std::string ToString(const sky::test::SoundName& s) { return s.name; }
};

namespace sky::test {

struct Item {
  std::string name;
  int price = 0;
  Mode mode = Mode::Idle;
  static void Reflect(auto& r) {
    r.Field("name", &Item::name);
    // The limit also holds for items nested in a list: a price of -1 in the first entry is
    // reported as items[0].price.
    r.Field("price", &Item::price).Min(0);
    r.Field("mode", &Item::mode);
  }
};

// Its operations take an int, a string, a bool and nothing, so bound calls can be tried with each
// shape of argument. Content finds them by the names given to Op.
class Target : public Component {
 public:
  int total = 0;
  std::string said;
  bool flag = false;
  static void Reflect(auto& r) {
    r.Field("total", &Target::total);
    r.Op("Add", &Target::Add);
    r.Op("Say", &Target::Say);
    r.Op("Toggle", &Target::Toggle);
    r.Op("Reset", &Target::Reset);
  }
  void Add(int n) { total += n; }
  void Say(const std::string& s) { said = s; }
  void Toggle(bool on) { flag = on; }
  void Reset() { total = 0; }
};

class Everything : public Component {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  // The real part comes first, so this is the identity rotation.
  Quat q{1, 0, 0, 0};
  Color c;
  Mode mode = Mode::Idle;
  Ref<Node> node;
  Ref<Target> target;
  Ref<Template> prefab;
  std::vector<int> ints;
  std::vector<Item> items;
  std::vector<Ref<Node>> nodes;
  Item item;
  float speed = 1;  // = 1, 0..10
  HandlerList onClick;
  SoundName sound;

  static void Reflect(auto& r) {
    r.Field("b", &Everything::b);
    r.Field("i", &Everything::i);
    r.Field("f", &Everything::f);
    r.Field("d", &Everything::d);
    r.Field("s", &Everything::s);
    r.Field("v2", &Everything::v2);
    r.Field("v3", &Everything::v3);
    r.Field("v4", &Everything::v4);
    r.Field("q", &Everything::q);
    r.Field("c", &Everything::c);
    r.Field("mode", &Everything::mode);
    r.Field("node", &Everything::node);
    r.Field("target", &Everything::target);
    r.Field("prefab", &Everything::prefab);
    r.Field("ints", &Everything::ints);
    r.Field("items", &Everything::items);
    r.Field("nodes", &Everything::nodes);
    r.Field("item", &Everything::item);
    // Both ends of the range are allowed, so 10 loads and 11 is refused. The alias lets content
    // written with the key "velocity" still fill speed.
    r.Field("speed", &Everything::speed).Range(0, 10).Alias("velocity");
    r.Field("onClick", &Everything::onClick);
    r.Field("sound", &Everything::sound);
  }
};

struct Catalogue {
  std::string title;
  std::vector<Item> items;
  Ref<Template> panel;
  static void Reflect(auto& r) {
    r.Field("title", &Catalogue::title);
    r.Field("items", &Catalogue::items);
    r.Field("panel", &Catalogue::panel);
  }
};

// Pass this to a Sim so that content can name these two components by type. Catalogue is not
// registered here, because tests load it as a data asset through its C++ type instead.
inline void RegisterContentTestTypes(TypeRegistry& r) {
  r.Register<Target>("Target");
  r.Register<Everything>("Everything");
}

}  // namespace sky::test
