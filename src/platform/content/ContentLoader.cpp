// JSON scenes, templates and data assets. Builds nodes inactive, records references and bound calls, and
// resolves them once the whole file is built. Every problem throws ContentError with file, node and field.
#include "platform/content/ContentLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/ContentError.h"
#include "platform/content/HandlerList.h"
#include "platform/content/JsonLocator.h"
#include "platform/content/ContentHost.h"
#include "platform/content/Template.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/EulerAngles.h"

namespace sky::content {
namespace {

using Json = nlohmann::json;

// A node or component reference whose target may come later in the file. Resolve writes through
// address, so the member it points to has to stay where it is until then.
struct Fixup {
  const FieldType* type;
  void* address;
  const Json* value;  // inside the parsed document, which outlives the resolve
  std::string node, field;
};

// Reads one document. Parse comes first, then BuildNode or ReadValue fills objects and gathers
// fixups_ and handlerFixups_, and Resolve comes last, when every node exists. After Parse,
// document_ must not change, because the fixups and Fail hold addresses of values inside it.
class Loader {
 public:
  Loader(ContentHost& host, std::string source) : host_(host), source_(std::move(source)) {}

  // The document stays with the loader: errors found later point back into it for their line.
  const Json& Parse(std::string_view text) {
    // Only a view: the caller's text has to outlive the loader, since Fail searches it again for
    // the line.
    text_ = text;
    // parse_error derives from Json::exception, so its handler has to stand first or the general
    // one would take every case.
    try {
      document_ = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      // The parser reports the byte after the offending token.
      TextPosition at = JsonLocator(text).At(e.byte > 0 ? e.byte - 1 : 0);
      // Drops the library's prefix, which holds an error id and a position of its own; the
      // ContentError already carries the position.
      std::string what = e.what();
      if (auto cut = what.find("syntax error"); cut != std::string::npos) what = what.substr(cut);
      throw ContentError(source_, "", "", at.line, at.column, "not valid JSON: " + what);
    } catch (const Json::exception& e) {
      // A number no double holds (1e999) stops the parser with no place of its own; a second pass finds it.
      FailedNumber f = LocateParseFailure(text);
      // The walker's byte is also one past the token, so it steps back by one; the test for 0
      // keeps the unsigned value from wrapping.
      TextPosition at = JsonLocator(text).At(f.byte > 0 ? f.byte - 1 : 0);
      throw ContentError(source_, f.node, f.field, at.line, at.column,
                         f.token.empty() ? std::string("not valid JSON: ") + e.what()
                                         : "number " + f.token + " is out of range");
    }
    return document_;
  }

  struct FailedNumber {
    std::size_t byte = 0;
    std::string node, field, token;
  };

  // Walks the text with the parser's event interface, keeping the object keys and node names above the
  // current value, until the parser gives up; reports where and under which node and field that was.
  static FailedNumber LocateParseFailure(std::string_view text) {
    // One open object or array. Objects use key and name, arrays use index, which is the position
    // of the element being read.
    struct Frame {
      bool object = false;
      std::string key, name;
      std::size_t index = 0;
    };
    struct Walker : nlohmann::json_sax<Json> {
      std::vector<Frame> stack;
      FailedNumber found;
      // Runs after each finished value, so an array's index counts the elements already read.
      // After three numbers it is 3, the position of the fourth.
      void Value() {
        if (!stack.empty() && !stack.back().object) ++stack.back().index;
      }
      bool null() override { Value(); return true; }
      bool boolean(bool) override { Value(); return true; }
      bool number_integer(number_integer_t) override { Value(); return true; }
      bool number_unsigned(number_unsigned_t) override { Value(); return true; }
      bool number_float(number_float_t, const string_t&) override { Value(); return true; }
      bool string(string_t& v) override {
        // A name is known only from here on, so a number that fails earlier in the same object is
        // reported without it.
        if (!stack.empty() && stack.back().object && stack.back().key == "name") stack.back().name = v;
        Value();
        return true;
      }
      bool binary(binary_t&) override { Value(); return true; }
      bool start_object(std::size_t) override { stack.push_back({true, {}, {}, 0}); return true; }
      bool key(string_t& k) override { stack.back().key = k; return true; }
      // The pop comes first so that Value counts the closed object in the array around it, not in
      // itself.
      bool end_object() override { stack.pop_back(); Value(); return true; }
      bool start_array(std::size_t) override { stack.push_back({false, {}, {}, 0}); return true; }
      bool end_array() override { stack.pop_back(); Value(); return true; }
      bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
        found.byte = position;
        found.token = token;
        // Joins the names from the outside in, so nested nodes A and B give "A/B"; objects without
        // a name add nothing.
        for (const Frame& f : stack) {
          if (!f.name.empty()) found.node += (found.node.empty() ? "" : "/") + f.name;
        }
        // The field: the innermost key, with the array positions below it ("heights[3]").
        std::string field;
        // Each object's key replaces what was gathered so far: "nodes[0]" becomes "components",
        // then "components[0]", then "heights", and the last array makes it "heights[3]".
        for (const Frame& f : stack) {
          if (f.object) field = f.key;
          else if (!field.empty()) field += "[" + std::to_string(f.index) + "]";
        }
        found.field = field;
        return false;
      }
    };
    Walker walker;
    Json::sax_parse(text.begin(), text.end(), &walker);
    return walker.found;
  }

  // Names the line and column of `at`, a value inside the parsed document.
  [[noreturn]] void Fail(const Json& at, const std::string& node, const std::string& field,
                         const std::string& problem) const {
    // StepsTo compares addresses, so `at` has to be a reference into document_; a copy would not
    // be found and p would keep its initial values.
    std::vector<JsonStep> steps;
    TextPosition p;
    if (StepsTo(document_, &at, steps)) p = JsonLocator(text_).Find(steps);
    throw ContentError(source_, node, field, p.line, p.column, problem);
  }

  // The path from `from` down to the value at address `target`; only walked once a load has failed.
  static bool StepsTo(const Json& from, const Json* target, std::vector<JsonStep>& steps) {
    if (&from == target) return true;
    if (from.is_object()) {
      for (auto it = from.begin(); it != from.end(); ++it) {
        steps.emplace_back(it.key());
        if (StepsTo(it.value(), target, steps)) return true;
        // Takes back the key that led nowhere, so on success steps holds just the way down, such
        // as "nodes", 1, "layer".
        steps.pop_back();
      }
    } else if (from.is_array()) {
      for (size_t i = 0; i < from.size(); ++i) {
        steps.emplace_back(i);
        if (StepsTo(from[i], target, steps)) return true;
        steps.pop_back();
      }
    }
    return false;
  }

  // ---- nodes ----------------------------------------------------------------------------------------
  Node* BuildNode(const Json& j, Node* parent, Scene& scene, const std::string& parentPath) {
    if (!j.is_object()) Fail(j, parentPath, "", "a node must be a JSON object");
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Refuses misspelt keys before a node is made, so "tranform" is an error and not silently
    // ignored.
    for (auto& item : j.items()) {
      const std::string& key = item.key();  // a plain name: clang 14 cannot capture a structured binding
      const Json& v = item.value();
      static const char* known[] = {"id", "name", "tag", "layer", "active", "transform", "components",
                                    "children", "template", "overrides", "comment"};
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known))
        Fail(v, path, key, "unknown node key");
    }
    Node* n = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) Fail(j["template"], path, "template", "must be a template name");
      std::string tname = j["template"].get<std::string>();
      Template* t = nullptr;
      try {
        t = &host_.GetTemplate(tname);
      } catch (const ContentError& e) {
        // The template's own file and line go into the text, while the position of this error is
        // where the template is used.
        Fail(j["template"], path, "template", std::string("template '") + tname + "' failed: " + e.what());
      }
      // The clone starts with the template's values, and the keys read below are laid over them.
      // Without a name of its own it keeps the one it was cloned with, which path then takes over.
      n = host_.CloneInto(t->Root(), parent, scene);
      if (!name.empty()) n->SetName(name);
      else path = parentPath.empty() ? n->Name() : parentPath + "/" + n->Name();
    } else {
      if (name.empty()) Fail(j.contains("name") ? j["name"] : j, path, "name", "a node needs a name");
      n = &host_.CreateNode(name, parent, &scene);
    }
    if (j.contains("id")) {
      if (!j["id"].is_number_integer()) Fail(j["id"], path, "id", "must be an integer");
      int64_t id = j["id"].get<int64_t>();
      // Ids count within this file. Nodes that came with a cloned template are not entered, so a
      // "ref" reaches only nodes written here.
      if (!ids_.emplace(id, n).second) Fail(j["id"], path, "id", "id " + std::to_string(id) + " is used twice in this file");
    }
    if (j.contains("tag")) n->SetTag(String(j["tag"], path, "tag"));
    if (j.contains("layer")) {
      int64_t layer = Integer(j["layer"], path, "layer");
      // Checked as 64 bits, before the cast to int could cut a large value down into the valid
      // range, as 4294967296 would become 0.
      if (layer < 0 || layer > 31) Fail(j["layer"], path, "layer", "must be 0..31");
      n->SetLayer(static_cast<int>(layer));
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail(j["active"], path, "active", "must be true or false");
      n->SetActive(j["active"].get<bool>());
    }
    if (j.contains("transform")) ReadTransform(j["transform"], *n, path);
    if (j.contains("components")) {
      if (!j["components"].is_array()) Fail(j["components"], path, "components", "must be an array");
      for (auto& c : j["components"]) ReadComponent(c, *n, path);
    }
    // Comes before the children are built, so override paths see the template's nodes and not the
    // ones this file adds; it comes after the components, so an override can also reach those
    // added here.
    if (j.contains("overrides")) ApplyOverrides(j["overrides"], *n, path);
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(j["children"], path, "children", "must be an array");
      for (auto& c : j["children"]) BuildNode(c, n, scene, path);
    }
    return n;
  }

  void ReadTransform(const Json& t, Node& n, const std::string& path) {
    if (!t.is_object()) Fail(t, path, "transform", "must be an object");
    Vec3 p{0}, e{0}, s{1, 1, 1};
    Transform& tr = n.GetTransform();
    // Starts from the node's present values, so a key that is left out keeps what it had. This
    // matters for clones and overrides: {"position": [1, 2, 3]} leaves the template's rotation and
    // scale alone.
    p = tr.LocalPosition();
    s = tr.LocalScale();
    Quat q = tr.LocalRotation();
    for (auto& [key, v] : t.items()) {
      if (key == "position") p = Vector<3>(v, path, "transform.position");
      else if (key == "rotation") { e = Vector<3>(v, path, "transform.rotation"); q = QuatFromEuler(e); }
      else if (key == "scale") s = Vector<3>(v, path, "transform.scale");
      else Fail(v, path, "transform." + key, "unknown transform key (position, rotation, scale)");
    }
    // One call sets all three after every key has been checked, so a bad key leaves the transform
    // as it was.
    tr.SetLocal(p, q, s);
  }

  void ReadComponent(const Json& j, Node& n, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      Fail(j, path, "components", "each component needs a \"type\" name");
    std::string tname = j["type"].get<std::string>();
    const TypeInfo* type = host_.Types().Find(tname);
    if (!type) Fail(j["type"], path, tname, "unknown component type '" + tname + "' (not registered)");
    Component* c = n.AddByType(*type);
    if (!c) Fail(j["type"], path, tname, "component type '" + tname + "' cannot be created");
    // Fields the JSON leaves out are not touched and keep the values the component was made with.
    // The library hands the keys over sorted by name, not in file order, so the order written in
    // the file has no effect.
    for (auto& [key, v] : j.items()) {
      if (key == "type" || key == "comment") continue;
      if (key == "enabled") {
        if (!v.is_boolean()) Fail(v, path, tname + ".enabled", "must be true or false");
        c->SetEnabled(v.get<bool>());
        continue;
      }
      const FieldInfo* f = type->fields->FindField(key);
      if (!f) Fail(v, path, tname + "." + key, "unknown field of " + tname);
      ReadValue(*f->type, f, f->In(type->self(c)), v, path, tname + "." + key);
    }
  }

  // Changes parts of a cloned template. Each entry names a node by its path below root (left out
  // or empty for root itself), and then either a component with one of its fields or a field of
  // the node.
  void ApplyOverrides(const Json& list, Node& root, const std::string& path) {
    if (!list.is_array()) Fail(list, path, "overrides", "must be an array");
    for (auto& o : list) {
      if (!o.is_object()) Fail(o, path, "overrides", "each override must be an object");
      std::string at = o.contains("node") ? String(o["node"], path, "overrides.node") : "";
      Node* target = at.empty() ? &root : root.FindChild(at);
      // root is never null, so this fails only for a path that was given, and o["node"] exists;
      // operator[] on a const object must not be asked for a missing key.
      if (!target) Fail(o["node"], path, "overrides.node", "no node '" + at + "' in the template");
      std::string tpath = at.empty() ? path : path + "/" + at;
      if (!o.contains("component")) {
        // Node-level overrides: name, tag, layer, active, transform.
        if (!o.contains("field")) Fail(o, tpath, "overrides", "an override needs \"component\" or \"field\"");
        std::string field = String(o["field"], tpath, "overrides.field");
        if (!o.contains("value")) Fail(o, tpath, field, "override has no value");
        ApplyNodeOverride(*target, field, o["value"], tpath);
        continue;
      }
      std::string cname = String(o["component"], tpath, "overrides.component");
      const TypeInfo* type = host_.Types().Find(cname);
      if (!type) Fail(o["component"], tpath, cname, "unknown component type '" + cname + "'");
      Component* c = nullptr;
      // Compares type records by address, so only the exact type matches, and of several such
      // components the first takes the override.
      for (auto& comp : target->Components())
        if (&comp->Type() == type) { c = comp.get(); break; }
      if (!c) Fail(o["component"], tpath, cname, "the node has no " + cname);
      if (!o.contains("field")) Fail(o, tpath, cname, "an override needs a \"field\"");
      std::string field = String(o["field"], tpath, cname + ".field");
      if (!o.contains("value")) Fail(o, tpath, cname + "." + field, "override has no value");
      if (field == "enabled") {
        if (!o["value"].is_boolean()) Fail(o["value"], tpath, cname + ".enabled", "must be true or false");
        c->SetEnabled(o["value"].get<bool>());
        continue;
      }
      const FieldInfo* f = type->fields->FindField(field);
      if (!f) Fail(o["field"], tpath, cname + "." + field, "unknown field of " + cname);
      // A reference given here also waits for Resolve and is looked up among this file's ids and
      // paths, not those of the template's file.
      ReadValue(*f->type, f, f->In(type->self(c)), o["value"], tpath, cname + "." + field);
    }
  }

  void ApplyNodeOverride(Node& n, const std::string& field, const Json& v, const std::string& path) {
    if (field == "name") n.SetName(String(v, path, field));
    else if (field == "tag") n.SetTag(String(v, path, field));
    else if (field == "layer") {
      int64_t layer = Integer(v, path, field);
      if (layer < 0 || layer > 31) Fail(v, path, field, "must be 0..31");
      n.SetLayer(static_cast<int>(layer));
    }
    else if (field == "active") {
      if (!v.is_boolean()) Fail(v, path, field, "must be true or false");
      n.SetActive(v.get<bool>());
    } else if (field == "transform") ReadTransform(v, n, path);
    else Fail(v, path, field, "unknown node field (name, tag, layer, active, transform)");
  }

  // ---- values ---------------------------------------------------------------------------------------
  std::string String(const Json& v, const std::string& node, const std::string& field) const {
    if (!v.is_string()) Fail(v, node, field, "must be a string");
    return v.get<std::string>();
  }
  int64_t Integer(const Json& v, const std::string& node, const std::string& field) const {
    if (!v.is_number_integer()) Fail(v, node, field, "must be an integer");
    // The library holds non-negative integers as unsigned 64-bit. 9223372036854775808 fits there,
    // but would turn negative in int64_t.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      Fail(v, node, field, "value " + v.dump() + " is out of range");
    return v.get<int64_t>();
  }
  double Number(const Json& v, const std::string& node, const std::string& field) const {
    if (!v.is_number()) Fail(v, node, field, "must be a number");
    return v.get<double>();
  }
  // A number for a float member: finite and within what a float holds.
  float Single(const Json& v, const FieldInfo* f, const std::string& node, const std::string& field) const {
    double x = Number(v, node, field);
    // Tested as a double, before the cast: 1e39 is a valid double but past the largest float,
    // about 3.4e38, and such a cast is undefined.
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max()))
      Fail(v, node, field, "value " + v.dump() + " is out of range for a float");
    CheckRange(f, x, v, node, field);
    return static_cast<float>(x);
  }
  // Each component is range-checked against the member's limits, when it has them.
  template <int N>
  glm::vec<N, float> Vector(const Json& v, const std::string& node, const std::string& field,
                            const FieldInfo* f = nullptr) const {
    if (!v.is_array() || v.size() != N) Fail(v, node, field, "must be an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = Single(v[static_cast<size_t>(i)], f, node, field);
    return out;
  }
  void CheckRange(const FieldInfo* f, double x, const Json& v, const std::string& node, const std::string& field) const {
    // No member info means no limits. A limit that is missing leaves its side open, and the limits
    // themselves are allowed: with Range(1, 179), 179 passes and 180 fails.
    if (!f) return;
    if ((f->min && x < *f->min) || (f->max && x > *f->max)) {
      std::ostringstream os;
      os << "value " << x << " is outside " << (f->min ? std::to_string(*f->min) : "-inf") << ".."
         << (f->max ? std::to_string(*f->max) : "inf");
      Fail(v, node, field, os.str());
    }
  }

  void ReadValue(const FieldType& t, const FieldInfo* f, void* addr, const Json& v, const std::string& node,
                 const std::string& field) {
    // Writes through addr by the kind alone, with unchecked casts, so t has to describe the object
    // that is really there. Structs and arrays call back into this method with a longer field
    // name, so messages read like "FreeLookCamera.orbit.top.radius".
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) Fail(v, node, field, "must be true or false");
        *static_cast<bool*>(addr) = v.get<bool>();
        break;
      case FieldKind::Int: {
        int64_t x = Integer(v, node, field);
        // Limits of the C++ integer come first: 300 for an unsigned 8-bit member is an error and
        // does not wrap to 44. The write goes through setInt because addr can hold integers of
        // different widths.
        if (x < t.intMin || x > t.intMax)
          Fail(v, node, field, "value " + std::to_string(x) + " does not fit (" + std::to_string(t.intMin) + ".." +
                                   std::to_string(t.intMax) + ")");
        CheckRange(f, static_cast<double>(x), v, node, field);
        t.setInt(addr, x);
        break;
      }
      case FieldKind::Float: *static_cast<float*>(addr) = Single(v, f, node, field); break;
      case FieldKind::Double: {
        double x = Number(v, node, field);
        CheckRange(f, x, v, node, field);
        *static_cast<double*>(addr) = x;
        break;
      }
      case FieldKind::String: *static_cast<std::string*>(addr) = String(v, node, field); break;
      case FieldKind::Vec2: *static_cast<Vec2*>(addr) = Vector<2>(v, node, field, f); break;
      case FieldKind::Vec3: *static_cast<Vec3*>(addr) = Vector<3>(v, node, field, f); break;
      case FieldKind::Vec4: *static_cast<Vec4*>(addr) = Vector<4>(v, node, field, f); break;
      // Written as three Euler angles, not as four quaternion parts.
      case FieldKind::Quat: *static_cast<Quat*>(addr) = QuatFromEuler(Vector<3>(v, node, field)); break;
      case FieldKind::Color: *static_cast<Color*>(addr) = ReadColor(v, node, field); break;
      case FieldKind::Enum: {
        std::string name = String(v, node, field);
        const std::vector<std::string>* names = f ? &f->enumNames : nullptr;
        if (!names || names->empty()) Fail(v, node, field, "enum field has no value names (use .Enum or EnumNames)");
        auto it = std::find(names->begin(), names->end(), name);
        if (it == names->end()) {
          std::string all;
          for (auto& n : *names) all += (all.empty() ? "" : ", ") + n;
          Fail(v, node, field, "'" + name + "' is not one of: " + all);
        }
        // Stores the position in the name list: the third name gives 2. The list has to follow the
        // enum's values, counting from 0 without gaps.
        t.setInt(addr, it - names->begin());
        break;
      }
      case FieldKind::NodeRef:
      case FieldKind::ComponentRef:
        // null can be settled at once; other references wait, because the node may not be built
        // yet.
        if (v.is_null()) { t.setRef(addr, nullptr); break; }
        if (!v.is_object() || !(v.contains("ref") || v.contains("path")))
          Fail(v, node, field, "a reference is {\"ref\": id}, {\"path\": \"A/B\"} or null");
        fixups_.push_back({&t, addr, &v, node, field});
        break;
      case FieldKind::TemplateRef: {
        if (v.is_null()) { t.setRef(addr, nullptr); break; }
        std::string name = String(v, node, field);
        try {
          t.setRef(addr, &host_.GetTemplate(name));
        } catch (const ContentError& e) {
          Fail(v, node, field, "template '" + name + "' failed: " + e.what());
        }
        break;
      }
      case FieldKind::Struct: {
        if (!v.is_object()) Fail(v, node, field, "must be an object");
        const StructInfo* s = t.structInfo();
        // Members not given keep their values, so {"top": {"height": 9}} leaves the radius alone.
        for (auto& [key, sub] : v.items()) {
          if (key == "comment") continue;
          const FieldInfo* sf = s->FindField(key);
          if (!sf) Fail(sub, node, field + "." + key, "unknown field");
          // sf, not f: inside a struct each member brings its own limits.
          ReadValue(*sf->type, sf, sf->In(addr), sub, node, field + "." + key);
        }
        break;
      }
      case FieldKind::Vector: {
        if (!v.is_array()) Fail(v, node, field, "must be an array");
        // Sized once before addresses of elements are taken, since a later resize could move them
        // away from the fixups that point there.
        t.resize(addr, v.size());
        const FieldType* e = t.element();
        for (size_t i = 0; i < v.size(); ++i)
          ReadValue(*e, f, t.at(addr, i), v[i], node, field + "[" + std::to_string(i) + "]");
        break;
      }
      case FieldKind::Handlers: {
        if (!v.is_array()) Fail(v, node, field, "bound calls are an array of {node, component, op, arg}");
        auto& list = static_cast<HandlerList*>(addr)->Bound();
        // Drops the calls already there, such as those a clone brought, and makes empty slots in
        // file order for Resolve to fill.
        list.clear();
        list.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
          handlerFixups_.push_back({addr, i, &v[i], node, field + "[" + std::to_string(i) + "]"});
        break;
      }
      case FieldKind::Named: {
        std::string s = String(v, node, field), err;
        if (!t.fromString(addr, s, err)) Fail(v, node, field, err.empty() ? "bad value '" + s + "'" : err);
        break;
      }
    }
  }

  Color ReadColor(const Json& v, const std::string& node, const std::string& field) const {
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      // "#ff8000" gives 1, 128 / 255 = 0.502, 0 and alpha 1; a fourth pair gives the alpha.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        auto hex = [&](size_t at) -> float {
          try {
            size_t used = 0;
            int x = std::stoi(s.substr(at, 2), &used, 16);
            // stoi stops at the first character it cannot use and would read "1g" as 1, so both
            // characters have to be used up.
            if (used != 2) throw std::invalid_argument("hex");
            return static_cast<float>(x) / 255.0f;
          } catch (const std::exception&) {
            Fail(v, node, field, "bad colour '" + s + "'");
          }
        };
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
      }
      Fail(v, node, field, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(v, node, field, "a colour is [r, g, b] or [r, g, b, a]");
    Color c;
    c.r = Single(v[0], nullptr, node, field);
    c.g = Single(v[1], nullptr, node, field);
    c.b = Single(v[2], nullptr, node, field);
    if (v.size() == 4) c.a = Single(v[3], nullptr, node, field);
    return c;
  }

  // ---- resolving ------------------------------------------------------------------------------------
  Node* ResolveNode(const Json& v, const std::string& node, const std::string& field) {
    // When both keys are given, "ref" decides and "path" is not read.
    if (v.contains("ref")) {
      if (!v["ref"].is_number_integer()) Fail(v["ref"], node, field, "\"ref\" must be an integer id");
      auto it = ids_.find(v["ref"].get<int64_t>());
      if (it == ids_.end()) Fail(v["ref"], node, field, "no node with id " + std::to_string(v["ref"].get<int64_t>()) + " in this file");
      return it->second;
    }
    std::string p = String(v["path"], node, field);
    Node* n = nullptr;
    // In a template a path starts below its root and "" is the root itself; in a scene it starts
    // with the name of a root node. A data asset has neither, so n stays null and the reference
    // fails.
    if (templateRoot_) n = p.empty() ? templateRoot_ : templateRoot_->FindChild(p);
    else if (scene_) n = FindInRoots(p);
    if (!n) Fail(v["path"], node, field, "no node at path '" + p + "'");
    return n;
  }

  Node* FindInRoots(std::string_view p) const {
    // "A/B/C" splits into "A" and "B/C"; without a slash, substr with npos takes the whole text.
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (Node* r : roots_) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      // Roots can share a name, so when one lacks the rest of the path the search goes on to the
      // next.
      if (Node* n = r->FindChild(p.substr(slash + 1))) return n;
    }
    return nullptr;
  }

  void Resolve() {
    for (auto& fx : fixups_) {
      Node* n = ResolveNode(*fx.value, fx.node, fx.field);
      if (fx.type->kind == FieldKind::NodeRef) {
        fx.type->setRef(fx.address, n);
        continue;
      }
      bool set = false;
      // setRef returns false for a component that does not fit, so the reference goes to the first
      // one on the node that does.
      for (auto& c : n->Components())
        if (fx.type->setRef(fx.address, c.get())) { set = true; break; }
      if (!set) Fail(*fx.value, fx.node, fx.field, "node '" + n->Path() + "' has no component of the referenced type");
    }
    // Turns each bound call into pointers: its node, component type and operation are looked up
    // here once, so a wrong name fails at load time and not when the call is made.
    for (auto& h : handlerFixups_) {
      const Json& v = *h.value;
      if (!v.is_object()) Fail(v, h.node, h.field, "a bound call is {\"node\": ref, \"component\": type, \"op\": name}");
      if (!v.contains("node") || !v["node"].is_object()) Fail(v, h.node, h.field + ".node", "needs a node reference");
      Node* target = ResolveNode(v["node"], h.node, h.field + ".node");
      std::string cname = v.contains("component") ? String(v["component"], h.node, h.field + ".component") : "";
      const TypeInfo* type = host_.Types().Find(cname);
      if (!type) Fail(v.contains("component") ? v["component"] : v, h.node, h.field + ".component", "unknown component type '" + cname + "'");
      std::string op = v.contains("op") ? String(v["op"], h.node, h.field + ".op") : "";
      const OpInfo* info = type->fields->FindOp(op);
      if (!info) Fail(v.contains("op") ? v["op"] : v, h.node, h.field + ".op", "operation '" + op + "' does not exist on " + cname);
      BoundHandler& b = static_cast<HandlerList*>(h.list)->Bound()[h.index];
      b.node = target;
      b.type = type;
      b.op = info;
      if (v.contains("arg")) b.argument = ReadArg(v["arg"], info->arg, h.node, h.field + ".arg");
    }
  }

  OpValue ReadArg(const Json& a, OpArg kind, const std::string& node, const std::string& field) const {
    switch (kind) {
      // Fail does not return, so this case cannot run on into the next.
      case OpArg::None: Fail(a, node, field, "this operation takes no argument");
      case OpArg::Int: return static_cast<int>(Integer(a, node, field));
      case OpArg::Float: return Single(a, nullptr, node, field);
      case OpArg::Bool:
        if (!a.is_boolean()) Fail(a, node, field, "must be true or false");
        return a.get<bool>();
      case OpArg::String: return String(a, node, field);
    }
    return {};
  }

  ContentHost& host_;
  std::string source_;
  std::string_view text_;
  Json document_;
  std::map<int64_t, Node*> ids_;
  std::vector<Fixup> fixups_;
  struct HandlerFixup {
    void* list;
    size_t index;
    const Json* value;
    std::string node, field;
  };
  std::vector<HandlerFixup> handlerFixups_;
  std::vector<Node*> roots_;
  // BuildScene sets scene_ and BuildTemplate sets templateRoot_, so at most one is set;
  // ResolveNode picks the way to read paths by it.
  Scene* scene_ = nullptr;
  Node* templateRoot_ = nullptr;

  friend void sky::content::BuildScene(ContentHost&, Scene&, std::string_view, const std::string&);
  friend Node* sky::content::BuildTemplate(ContentHost&, std::string_view, const std::string&);
};

}  // namespace

std::string ReadFile(const std::filesystem::path& path, const std::string& displayName) {
  // The overloads with an error code do not throw, so callers of this function get a ContentError
  // and not a filesystem_error.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw ContentError(displayName, "", "", 0, "is a folder, not a file");
  if (!std::filesystem::exists(path, ec)) throw ContentError(displayName, "", "", 0, "the file does not exist");
  // Binary mode keeps line ends as they are, so byte positions match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(displayName, "", "", 0, "cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit of ss, not of in, so it gives an empty string, which the JSON
  // parser then refuses.
  if (in.bad()) throw ContentError(displayName, "", "", 0, "cannot read the file");
  return ss.str();
}

void BuildScene(ContentHost& host, Scene& scene, std::string_view text, const std::string& source) {
  Loader l(host, source);
  const Json& j = l.Parse(text);
  if (!j.is_object()) l.Fail(j, "", "", "a scene file is an object with \"nodes\"");
  // The checks on the top level come before the first node is made, so a file of the wrong shape
  // builds nothing.
  for (auto& [key, v] : j.items())
    if (key != "nodes" && key != "name" && key != "comment") l.Fail(v, "", key, "unknown scene key");
  if (!j.contains("nodes") || !j["nodes"].is_array())
    l.Fail(j.contains("nodes") ? j["nodes"] : j, "", "nodes", "a scene needs a \"nodes\" array");
  l.scene_ = &scene;
  // On failure the caller drops the unlisted scene, which frees what was built.
  for (auto& n : j["nodes"]) l.roots_.push_back(l.BuildNode(n, nullptr, scene, ""));
  l.Resolve();
}

Node* BuildTemplate(ContentHost& host, std::string_view text, const std::string& source) {
  Loader l(host, source);
  const Json& j = l.Parse(text);
  if (!j.is_object() || !j.contains("root") || !j["root"].is_object())
    l.Fail(j.is_object() && j.contains("root") ? j["root"] : j, "", "root",
           "a template file is an object with one \"root\" node");
  for (auto& [key, v] : j.items())
    if (key != "root" && key != "comment") l.Fail(v, "", key, "unknown template key");
  Scene& holder = host.TemplateScene();
  Node* root = l.BuildNode(j["root"], nullptr, holder, "");
  l.templateRoot_ = root;
  // The finished tree already stands in the shared template scene, so a failed reference has to
  // take it out again; the bare throw passes the first error on unchanged.
  try {
    l.Resolve();
  } catch (...) {
    host.Destroy(*root, 0);
    throw;
  }
  return root;
}

// Writes straight into object, key by key, so an error leaves the fields read before it changed.
// Assets::Entry caches an asset only after this returns, so a half-filled one is not handed out.
void ReadStruct(ContentHost& host, const StructInfo& info, void* object, std::string_view text, const std::string& source) {
  Loader l(host, source);
  const Json& j = l.Parse(text);
  if (!j.is_object()) l.Fail(j, "", "", "a data asset is a JSON object");
  for (auto& [key, v] : j.items()) {
    if (key == "comment") continue;
    const FieldInfo* f = info.FindField(key);
    if (!f) l.Fail(v, "", key, "unknown field");
    l.ReadValue(*f->type, f, f->In(object), v, "", key);
  }
  // No scene and no template root are set and no ids exist, so a node or component reference other
  // than null fails here.
  l.Resolve();
}

}  // namespace sky::content
