// The JSON loader: every field kind, references by id and path, template instances with overrides,
// bound calls, data assets, and bad content failing with file, node and field.
#include <gtest/gtest.h>

#include "platform/content/ContentError.h"
#include "platform/scene/EulerAngles.h"
#include "support/Sim.h"
#include "ContentTypes.h"

namespace sky::test {
namespace {


TEST(Loader, ReadsEveryFieldKind) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  // Node 1 refers to node 2, by id and by path, before node 2 has been read, so references can
  // only be resolved once all the nodes exist. The "Panel" prefab comes from the content folder
  // given to the Sim.
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "E", "components": [{"type": "Everything",
      "b": true, "i": -3, "f": 1.5, "d": 2.25, "s": "text",
      "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "q": [0, 90, 0], "c": "#ff800080",
      "mode": "Landed", "node": {"ref": 2}, "target": {"path": "T"}, "prefab": "Panel",
      "ints": [1, 2, 3], "items": [{"name": "a", "price": 1, "mode": "Flying"}],
      "nodes": [{"ref": 2}, null], "item": {"name": "solo"}, "velocity": 4, "sound": "rotor"}]},
    {"id": 2, "name": "T", "components": [{"type": "Target", "enabled": false}]}]})");
  auto* e = sim.Get<Everything>("E");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->b);
  EXPECT_EQ(e->i, -3);
  EXPECT_FLOAT_EQ(e->f, 1.5f);
  EXPECT_DOUBLE_EQ(e->d, 2.25);
  EXPECT_EQ(e->s, "text");
  EXPECT_EQ(e->v4, Vec4(1, 2, 3, 4));
  // Content writes a rotation as Euler angles in degrees while the field holds a quaternion. The
  // angle is converted back here, which is why the check needs a tolerance.
  EXPECT_NEAR(EulerFromQuat(e->q).y, 90.0f, 1e-3);
  // The colour is written as hex pairs and green is the second one: 0x80 is 128, so the channel
  // reads 128 / 255, about 0.502.
  EXPECT_FLOAT_EQ(e->c.g, 128.0f / 255.0f);
  EXPECT_EQ(e->mode, Mode::Landed);
  EXPECT_EQ(e->node.Get(), sim.Find("T"));
  EXPECT_EQ(e->target.Get(), sim.Get<Target>("T"));
  // "enabled" is a key of every component rather than a field that Target reflects, so the loader
  // has to handle it itself.
  EXPECT_FALSE(sim.Get<Target>("T")->Enabled());
  ASSERT_NE(e->prefab.Get(), nullptr);
  EXPECT_EQ(e->prefab->Name(), "Panel");
  EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(e->items.size(), 1u);
  EXPECT_EQ(e->items[0].mode, Mode::Flying);
  EXPECT_EQ(e->nodes.size(), 2u);
  // A null entry keeps its place in the list as an empty reference, so the size stays 2 and later
  // indices do not shift.
  EXPECT_EQ(e->nodes[1].Get(), nullptr);
  EXPECT_EQ(e->item.name, "solo");
  EXPECT_FLOAT_EQ(e->speed, 4.0f) << "read through its old name";
  EXPECT_EQ(e->sound.name, "rotor");
}

TEST(Loader, TemplateInstancesTakeOverridesAndBoundCallsRun) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  // An override without "node" applies to the root of the instance, and one without "component"
  // sets a property of the node itself, such as "active". The instance's own name and transform
  // replace those of the template's root.
  sim.LoadJson(R"({"nodes": [{"id": 1, "template": "Panel", "name": "Shop", "transform": {"position": [5, 0, 0]},
    "overrides": [
      {"node": "Button", "component": "Everything", "field": "s", "value": "Buy"},
      {"node": "Label", "field": "active", "value": false},
      {"component": "Target", "field": "total", "value": 100}]}]})");
  Node* shop = sim.Find("Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetTransform().Position(), Vec3(5, 0, 0));
  auto* button = shop->FindChild("Button")->Get<Everything>();
  EXPECT_EQ(button->s, "Buy");
  EXPECT_FALSE(shop->FindChild("Label")->ActiveSelf());
  // Inner references point into this copy, not at the template's prototype.
  EXPECT_EQ(button->node.Get(), shop->FindChild("Label"));
  // The target is on the root and the button is its child, so remapping has to cover the whole
  // copied tree and not just the node that holds the reference.
  EXPECT_EQ(button->target.Get(), shop->Get<Target>());
  button->onClick.Invoke();
  // The override set total to 100 and the click bound in the template adds 5. A sum of 105 shows
  // that the call reached this instance after its overrides were applied.
  EXPECT_EQ(shop->Get<Target>()->total, 105);
}

TEST(Loader, SpawnAndCloneCopyReflectedFieldsAndRemapInnerReferences) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  sim.LoadJson(R"({"nodes": [{"id": 9, "name": "Outside"}]})");
  Template& panel = sim.engine().GetTemplate("Panel");
  Node* a = Spawn(panel);
  Node* b = Spawn(panel);
  ASSERT_TRUE(a && b);
  // Two copies of one template must not share inner references: the first button points at its own
  // label and not at the second one's.
  EXPECT_NE(a->FindChild("Button")->Get<Everything>()->node.Get(), b->FindChild("Label"));
  auto* ea = a->FindChild("Button")->Get<Everything>();
  // These edits make the copy differ from its template, so the clone below can only pass if it
  // reads the live fields instead of spawning the template again.
  ea->node = sim.Find("Outside");
  ea->i = 42;
  Node* c = Clone(*a);
  auto* ec = c->FindChild("Button")->Get<Everything>();
  EXPECT_EQ(ec->i, 42);
  EXPECT_EQ(ec->node.Get(), sim.Find("Outside")) << "a reference leaving the copied tree is kept";
  // This reference stays inside the copied tree, so it moves to the clone's own root, unlike the
  // one to "Outside" above.
  EXPECT_EQ(ec->target.Get(), c->Get<Target>());
  // Bound calls hold a node reference too, and it is remapped like a field. The click therefore
  // adds 5 to the clone's total and leaves the source at 0.
  ec->onClick.Invoke();
  EXPECT_EQ(c->Get<Target>()->total, 5);
  EXPECT_EQ(a->Get<Target>()->total, 0);
}

TEST(Loader, BoundCallsPassConstantOrWidgetValues) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  sim.LoadJson(R"({"nodes": [{"id": 1, "name": "T", "components": [{"type": "Target"}, {"type": "Everything",
    "onClick": [
      {"node": {"ref": 1}, "component": "Target", "op": "Say", "arg": "hello"},
      {"node": {"ref": 1}, "component": "Target", "op": "Toggle"}]}]}]})");
  // The value passed to Invoke stands for what a widget would send. "Say" has a constant "arg", so
  // it gets "hello" and ignores the bool, while "Toggle" has none and takes the true.
  sim.Get<Everything>("T")->onClick.Invoke(OpValue{true});
  EXPECT_EQ(sim.Get<Target>("T")->said, "hello");
  EXPECT_TRUE(sim.Get<Target>("T")->flag);
}

TEST(Loader, DataAssetsLoadByNameOnce) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  Catalogue& c = Assets::Load<Catalogue>("Catalogue");
  EXPECT_EQ(c.title, "Shop");
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_EQ(c.items[0].price, 4000);
  EXPECT_EQ(c.items[0].mode, Mode::Flying);
  EXPECT_EQ(c.panel->Name(), "Panel");
  // Comparing addresses proves that the second load returned the same object and not an equal
  // copy, so a change made through one reference shows through the other.
  EXPECT_EQ(&Assets::Load<Catalogue>("Catalogue"), &c);
}

TEST(Loader, AssetRefsReadNullOnceTheAssetIsReleasedOrItsEngineIsGone) {
  // Declared outside the block so that it outlives the Sim and its engine. The last check needs a
  // handle that is still held after both are destroyed.
  Ref<Asset<Catalogue>> kept;
  {
    Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
    Assets& assets = sim.engine().GetAssets();
    Ref<Asset<Catalogue>> first = assets.GetRef<Catalogue>("Catalogue");
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->Value(), &assets.Get<Catalogue>("Catalogue")) << "the handle and Get share one copy";
    EXPECT_EQ(first->Name(), "Catalogue");
    EXPECT_EQ(first->Value().title, "Shop");
    // Release destroys the copy even though first still refers to it, so a Ref does not keep an
    // asset loaded. Code that holds one must test it before use.
    assets.Release("Catalogue");
    EXPECT_FALSE(first) << "released";
    // This load makes a new object under the same name. Handles follow the object and not the
    // name, so first stays null while kept is valid.
    kept = assets.GetRef<Catalogue>("Catalogue");
    ASSERT_TRUE(kept) << "loaded again on the next use";
    EXPECT_EQ(kept->Value().items.size(), 2u);
    EXPECT_FALSE(first) << "the old handle does not come back to the new copy";
  }
  EXPECT_FALSE(kept) << "the engine is gone";
}

// One piece of bad content and the error it must give. The node, field and line are compared
// whole, while problem need only appear somewhere in the full message, so wording around it can
// change freely.
struct BadCase {
  const char* what;
  const char* json;
  const char* node;
  const char* field;
  const char* problem;
  int line;
};

TEST(Loader, BadContentFailsNamingFileNodeAndField) {
  // Node paths join names with '/', and field paths start with the component type, as in
  // Everything.items[0].price. An unknown component has no field, so its type name stands there.
  // An instance without a name is reported under its template's name, "Panel". JSON that cannot be
  // parsed has no node or field at all, so both are empty.
  const BadCase cases[] = {
      {"unknown component type", R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A", "Nope",
       "unknown component type", 1},
      {"unknown field", R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Target", "totl": 1}]}]}]})",
       "A/B", "Target.totl", "unknown field", 1},
      {"wrong value type", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "f": "fast"}]}]})", "A",
       "Everything.f", "must be a number", 1},
      {"out of range", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "speed": 11}]}]})", "A",
       "Everything.speed", "outside", 1},
      {"enum name", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "mode": "Hover"}]}]})", "A",
       "Everything.mode", "Idle, Flying, Landed", 1},
      {"nested field", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "items": [{"price": -1}]}]}]})",
       "A", "Everything.items[0].price", "outside", 1},
      {"missing id", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "node": {"ref": 7}}]}]})", "A",
       "Everything.node", "no node with id 7", 1},
      {"wrong component type behind a ref", R"({"nodes": [{"id": 1, "name": "A", "components": [{"type": "Everything", "target": {"ref": 1}}]}]})",
       "A", "Everything.target", "no component of the referenced type", 1},
      {"bound operation that does not exist",
       R"({"nodes": [{"id": 1, "name": "A", "components": [{"type": "Target"}, {"type": "Everything", "onClick": [{"node": {"ref": 1}, "component": "Target", "op": "Explode"}]}]}]})",
       "A", "Everything.onClick[0].op", "'Explode' does not exist on Target", 1},
      {"argument of the wrong type",
       R"({"nodes": [{"id": 1, "name": "A", "components": [{"type": "Target"}, {"type": "Everything", "onClick": [{"node": {"ref": 1}, "component": "Target", "op": "Add", "arg": "x"}]}]}]})",
       "A", "Everything.onClick[0].arg", "must be an integer", 1},
      {"unknown node key", R"({"nodes": [{"name": "A", "colour": 1}]})", "A", "colour", "unknown node key", 1},
      {"missing template", R"({"nodes": [{"name": "A", "template": "Nowhere"}]})", "A", "template", "does not exist", 1},
      {"override path", R"({"nodes": [{"template": "Panel", "overrides": [{"node": "Nope", "component": "Target", "field": "total", "value": 1}]}]})",
       "Panel", "overrides.node", "no node 'Nope'", 1},
      {"a string field refusing its value", R"({"nodes": [{"name": "A", "components": [{"type": "Everything", "sound": ""}]}]})",
       "A", "Everything.sound", "cannot be empty", 1},
      {"layer range", R"({"nodes": [{"name": "A", "layer": 32}]})", "A", "layer", "0..31", 1},
      {"layer range in an override", R"({"nodes": [{"template": "Panel", "overrides": [{"field": "layer", "value": 40}]}]})",
       "Panel", "layer", "0..31", 1},
      {"syntax error with its line", "{\"nodes\": [\n  {\"name\": \"A\"},\n  {\"name\": }\n]}", "", "", "not valid JSON", 3},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new engine, so nothing left by one failed load can change the outcome of
    // the next.
    Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
    size_t scenesBefore = sim.engine().Scenes().size();
    try {
      // The last argument is the file name that errors report, since the JSON comes from memory.
      // Additive mode leaves the loaded scenes alone, so the count taken before can be compared
      // with the one after.
      sim.engine().LoadSceneJson(c.json, "Bad", LoadMode::Additive, "scenes/Bad.json");
      // Reaching this line means that the bad content was accepted. Without it, a load that throws
      // nothing would pass the case silently, as the checks on the error sit in the catch block.
      ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "scenes/Bad.json");
      EXPECT_EQ(e.NodePath(), c.node) << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      EXPECT_EQ(e.Line(), c.line) << e.what();
    }
    // The scene must be removed again when building it throws partway, or half-built nodes would
    // stay in the engine.
    EXPECT_EQ(sim.engine().Scenes().size(), scenesBefore) << "a failed load leaves no scene behind";
  }
}

// Lines and columns count from 1, and the column is that of the value's first character, not its
// key. In the second line of the repeated key case, two spaces, the quoted key, the colon and a
// space fill columns 1 to 11, so 40 is at 12.
struct PlacedCase {
  const char* what;
  const char* json;
  const char* node;
  const char* field;
  int line, column;
};

// Field errors point at the offending value, however deep, so a long file can be fixed without a hunt.
TEST(Loader, FieldErrorsNameTheLineAndColumnOfTheValue) {
  // The JSON is built from ordinary strings with explicit line breaks, because moving a single
  // space changes the expected column. A bad vector element is placed at the element but named by
  // the whole field, v3, without an index. A bad reference is placed at the id inside {"ref": 9},
  // so positions must still be known when references are resolved. With a repeated key the later
  // value wins. An escaped key must match its field and leave later positions right.
  const PlacedCase cases[] = {
      {"a value deep in the hierarchy",
       "{\"nodes\": [\n"
       "  {\"name\": \"Base\", \"children\": [\n"
       "    {\"name\": \"Hangar\", \"children\": [\n"
       "      {\"name\": \"Door\", \"components\": [\n"
       "        {\"type\": \"Everything\", \"s\": \"ok\",\n"
       "         \"items\": [{\"name\": \"a\"}, {\"name\": \"b\", \"price\": -5}]}]}]}]}]}",
       "Base/Hangar/Door", "Everything.items[1].price", 6, 58},
      {"a value in a template override",
       "{\"nodes\": [\n"
       "  {\"template\": \"Panel\", \"name\": \"Shop\",\n"
       "   \"overrides\": [\n"
       "     {\"node\": \"Button\", \"component\": \"Everything\", \"field\": \"s\", \"value\": \"Buy\"},\n"
       "     {\"node\": \"Button\", \"component\": \"Everything\", \"field\": \"mode\",\n"
       "      \"value\": \"Hover\"}]}]}",
       "Shop/Button", "Everything.mode", 6, 16},
      {"one element of a vector",
       "{\"nodes\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n"
       "  \"v3\": [1,\n"
       "         \"two\", 3]}]}]}",
       "A", "Everything.v3", 3, 10},
      {"a reference resolved after the file is built",
       "{\"nodes\": [\n"
       "  {\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"node\": {\"ref\": 9}}]}]}",
       "A", "Everything.node", 2, 71},
      {"a key written twice: the value that counts",
       "{\"nodes\": [{\"name\": \"A\", \"layer\": 1,\n"
       "  \"layer\": 40}]}",
       "A", "layer", 2, 12},
      {"a key with an escape in it",
       "{\"nodes\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"\\u0069\": 1,\n"
       "  \"f\": \"x\"}]}]}",
       "A", "Everything.f", 2, 8},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
    try {
      sim.engine().LoadSceneJson(c.json, "Bad", LoadMode::Additive, "scenes/Bad.json");
      ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "scenes/Bad.json");
      EXPECT_EQ(e.NodePath(), c.node) << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_EQ(e.Column(), c.column) << e.what();
      // Builds the start of the message, for example "scenes/Bad.json:6:58:", the file:line:column
      // form that many editors can jump to.
      std::string where = "scenes/Bad.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ":";
      // Searching backwards from position 0 can only match at the very start, so this checks that
      // the message begins with the place and does not merely contain it.
      EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
    }
  }
}

TEST(Loader, ABadTemplateNamesItsOwnFileAndLineInsideTheSceneError) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  try {
    sim.engine().LoadSceneJson("{\"nodes\": [\n  {\"template\": \"Crate\"}]}", "Bad", LoadMode::Additive,
                               "scenes/Bad.json");
    ADD_FAILURE() << "loaded without an error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Line(), 2) << e.what();
    EXPECT_EQ(e.Field(), "template");
    EXPECT_NE(e.Problem().find("templates/Crate.json:6:13: node 'Crate/Lid', field 'Everything.c': bad colour"),
              std::string::npos)
        << e.what();
  }
}

TEST(Loader, AMissingSceneFileNamesTheFile) {
  Sim sim(RegisterContentTestTypes, SKYHOOK_TEST_DATA "/content");
  try {
    sim.LoadScene("Missing");
    ADD_FAILURE();
  } catch (const ContentError& e) {
    // The caller gives a bare scene name, and the error shows the path that was tried, with the
    // folder and extension added.
    EXPECT_EQ(e.File(), "scenes/Missing.json");
  }
}

}  // namespace
}  // namespace sky::test
