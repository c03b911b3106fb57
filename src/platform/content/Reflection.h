// Field reflection: each component or data type declares its fields and bindable operations once, in
// `static void Reflect(auto& r)`, and StructInfoOf<T>() runs it once into a type-erased table. The table
// serves the content loader, Spawn/Clone, the state hash, the inspector and tests. No JSON here.
//
//   static void Reflect(auto& r) {
//     r.Field("EngineLift", &HeliMainEngine::EngineLift).Min(0);      // = 10, newtons per kilogram
//     r.Field("mode", &HeliMainEngine::mode).Enum({"Idle", "Flying"});
//     r.Op("StartEngine", &HeliMainEngine::StartEngine);
//   }
#pragma once

#include <cstdint>
#include <limits>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;
class Component;
class Template;
class HandlerList;
template <class T> class Reflector;

enum class FieldKind : uint8_t {
  Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Color,
  Enum,          // stored as its enum type; named in content
  NodeRef,       // Ref<Node>
  ComponentRef,  // Ref<T>, T a component type
  TemplateRef,   // Ref<Template>: a template file by name
  Struct,        // a nested type with its own Reflect
  Vector,        // std::vector of any of these
  Handlers,      // HandlerList: calls bound in content
  Named,         // a type read from and written as a string (StringField<T> trait)
};

// Specialise for an enum used in content, or name the values on the field with .Enum({...}):
//   template <> struct sky::EnumNames<CheckPointType> { static constexpr const char* names[] = {"Start", ...}; };
template <class E>
struct EnumNames;

// Specialise for a value type that content writes as one string (e.g. a sound or mesh name):
//   static bool FromString(T&, std::string_view, std::string& error); static std::string ToString(const T&);
template <class T>
struct StringField;

struct StructInfo;

struct FieldType {
  FieldKind kind{};
  const char* cppName = "";
  void (*copy)(void* dst, const void* src) = nullptr;
  // Int and Enum
  int64_t (*getInt)(const void*) = nullptr;
  void (*setInt)(void*, int64_t) = nullptr;
  int64_t intMin = INT64_MIN, intMax = INT64_MAX;  // Int: what the member's type holds
  // Refs
  Object* (*getRef)(const void*) = nullptr;
  bool (*setRef)(void*, Object*) = nullptr;  // false when the object has the wrong type
  // Struct
  const StructInfo* (*structInfo)() = nullptr;
  // Vector
  const FieldType* (*element)() = nullptr;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
  // Named
  bool (*fromString)(void*, std::string_view, std::string&) = nullptr;
  std::string (*toString)(const void*) = nullptr;
  // Enum names from the EnumNames trait, if any
  const char* const* enumNames = nullptr;
  size_t enumCount = 0;
};

struct FieldInfo {
  std::string name;
  std::vector<std::string> aliases;  // old content keys still accepted
  const FieldType* type = nullptr;
  std::function<void*(void*)> address;  // object (the reflected type itself) -> field
  std::optional<double> min, max;
  std::vector<std::string> enumNames;  // for Enum fields (and vectors of them); value i is names[i]
  std::string description;

  void* In(void* object) const { return address(object); }
  const void* In(const void* object) const { return address(const_cast<void*>(object)); }
};

using OpValue = std::variant<std::monostate, int, float, bool, std::string>;
enum class OpArg : uint8_t { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  OpArg arg = OpArg::None;
  std::function<void(void* object, const OpValue&)> invoke;
};

struct StructInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* FindField(std::string_view key) const;  // by name or alias
  const OpInfo* FindOp(std::string_view name) const;
};

// ---- type descriptors ---------------------------------------------------------------------------------

namespace reflect_detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> concept HasReflect = requires(Reflector<T>& r) { T::Reflect(r); };
template <class E> concept HasEnumNames = requires { EnumNames<E>::names; };
template <class T> concept HasStringField = requires { &StringField<T>::FromString; };

template <class T> void Copy(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
}  // namespace reflect_detail

template <class T> const StructInfo& StructInfoOf();
template <class M> const FieldType& FieldTypeOf();

namespace reflect_detail {
template <class M>
FieldType MakeFieldType() {
  FieldType t;
  t.copy = &Copy<M>;
  if constexpr (std::is_same_v<M, bool>) {
    t.kind = FieldKind::Bool;
  } else if constexpr (std::is_enum_v<M>) {
    t.kind = FieldKind::Enum;
    t.getInt = [](const void* p) -> int64_t { return static_cast<int64_t>(*static_cast<const M*>(p)); };
    t.setInt = [](void* p, int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
    if constexpr (HasEnumNames<M>) {
      t.enumNames = EnumNames<M>::names;
      t.enumCount = std::size(EnumNames<M>::names);
    }
  } else if constexpr (std::is_integral_v<M>) {
    t.kind = FieldKind::Int;
    t.getInt = [](const void* p) -> int64_t { return static_cast<int64_t>(*static_cast<const M*>(p)); };
    t.setInt = [](void* p, int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
    t.intMin = static_cast<int64_t>(std::numeric_limits<M>::min());
    if constexpr (std::is_unsigned_v<M> && sizeof(M) >= sizeof(int64_t)) {
      t.intMax = INT64_MAX;
    } else {
      t.intMax = static_cast<int64_t>(std::numeric_limits<M>::max());
    }
  } else if constexpr (std::is_same_v<M, float>) {
    t.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, double>) {
    t.kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<M, std::string>) {
    t.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<M, Vec2>) {
    t.kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<M, Vec3>) {
    t.kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<M, Vec4>) {
    t.kind = FieldKind::Vec4;
  } else if constexpr (std::is_same_v<M, Quat>) {
    t.kind = FieldKind::Quat;
  } else if constexpr (std::is_same_v<M, Color>) {
    t.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, HandlerList>) {
    t.kind = FieldKind::Handlers;
  } else if constexpr (IsRef<M>::value) {
    using Target = typename IsRef<M>::Target;
    if constexpr (std::is_same_v<Target, Node>) t.kind = FieldKind::NodeRef;
    else if constexpr (std::is_same_v<Target, Template>) t.kind = FieldKind::TemplateRef;
    else t.kind = FieldKind::ComponentRef;
    t.getRef = [](const void* p) -> Object* { return static_cast<const M*>(p)->Get(); };
    t.setRef = [](void* p, Object* o) -> bool {
      if (!o) { *static_cast<M*>(p) = nullptr; return true; }
      auto* typed = dynamic_cast<Target*>(o);
      if (!typed) return false;
      *static_cast<M*>(p) = M(typed);
      return true;
    };
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    t.kind = FieldKind::Vector;
    t.element = [] { return &FieldTypeOf<E>(); };
    t.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
    t.resize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
    t.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
  } else if constexpr (HasStringField<M>) {
    t.kind = FieldKind::Named;
    t.fromString = [](void* p, std::string_view s, std::string& e) { return StringField<M>::FromString(*static_cast<M*>(p), s, e); };
    t.toString = [](const void* p) { return StringField<M>::ToString(*static_cast<const M*>(p)); };
  } else if constexpr (HasReflect<M>) {
    t.kind = FieldKind::Struct;
    t.structInfo = [] { return &StructInfoOf<M>(); };
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be reflected");
  }
  return t;
}
}  // namespace reflect_detail

template <class M>
const FieldType& FieldTypeOf() {
  static const FieldType type = reflect_detail::MakeFieldType<M>();
  return type;
}

// ---- the builder that Reflect(auto& r) receives --------------------------------------------------------

class FieldBuilder {
 public:
  FieldBuilder(StructInfo& info, size_t index) : info_(info), index_(index) {}
  FieldBuilder& Min(double v) { Field().min = v; return *this; }
  FieldBuilder& Max(double v) { Field().max = v; return *this; }
  FieldBuilder& Range(double lo, double hi) { Field().min = lo; Field().max = hi; return *this; }
  FieldBuilder& Alias(std::string_view oldName) { Field().aliases.emplace_back(oldName); return *this; }
  FieldBuilder& Describe(std::string_view text) { Field().description = text; return *this; }
  FieldBuilder& Enum(std::initializer_list<const char*> names) {
    Field().enumNames.assign(names.begin(), names.end());
    return *this;
  }

 private:
  FieldInfo& Field() { return info_.fields[index_]; }
  StructInfo& info_;
  size_t index_;
};

template <class T>
class Reflector {
 public:
  explicit Reflector(StructInfo& info) : info_(info) {}

  template <class C, class M>
  FieldBuilder Field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another type");
    FieldInfo f;
    f.name = name;
    f.type = &FieldTypeOf<M>();
    f.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
    if (f.type->enumNames) f.enumNames.assign(f.type->enumNames, f.type->enumNames + f.type->enumCount);
    else if (f.type->kind == FieldKind::Vector && f.type->element()->enumNames) {
      const FieldType* e = f.type->element();
      f.enumNames.assign(e->enumNames, e->enumNames + e->enumCount);
    }
    info_.fields.push_back(std::move(f));
    return FieldBuilder(info_, info_.fields.size() - 1);
  }

  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)()) {
    return AddOp(name, OpArg::None, [fn](void* o, const OpValue&) { (static_cast<T*>(o)->*fn)(); });
  }
  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)(int)) {
    return AddOp(name, OpArg::Int, [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(AsInt(v)); });
  }
  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)(float)) {
    return AddOp(name, OpArg::Float, [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(AsFloat(v)); });
  }
  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)(bool)) {
    return AddOp(name, OpArg::Bool, [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(AsBool(v)); });
  }
  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)(std::string)) {
    return AddOp(name, OpArg::String, [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(AsString(v)); });
  }
  template <class C>
  Reflector& Op(std::string_view name, void (C::*fn)(const std::string&)) {
    return AddOp(name, OpArg::String, [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(AsString(v)); });
  }

  static int AsInt(const OpValue& v);
  static float AsFloat(const OpValue& v);
  static bool AsBool(const OpValue& v);
  static std::string AsString(const OpValue& v);

 private:
  Reflector& AddOp(std::string_view name, OpArg arg, std::function<void(void*, const OpValue&)> fn) {
    info_.ops.push_back({std::string(name), arg, std::move(fn)});
    return *this;
  }
  StructInfo& info_;
};

int OpValueAsInt(const OpValue& v);
float OpValueAsFloat(const OpValue& v);
bool OpValueAsBool(const OpValue& v);
std::string OpValueAsString(const OpValue& v);
template <class T> int Reflector<T>::AsInt(const OpValue& v) { return OpValueAsInt(v); }
template <class T> float Reflector<T>::AsFloat(const OpValue& v) { return OpValueAsFloat(v); }
template <class T> bool Reflector<T>::AsBool(const OpValue& v) { return OpValueAsBool(v); }
template <class T> std::string Reflector<T>::AsString(const OpValue& v) { return OpValueAsString(v); }

template <class T>
const StructInfo& StructInfoOf() {
  static const StructInfo info = [] {
    StructInfo s;
    if constexpr (reflect_detail::HasReflect<T>) {
      Reflector<T> r(s);
      T::Reflect(r);
    }
    return s;
  }();
  return info;
}

// ---- generic walks over reflected values (copy with reference remapping, hashing) ----------------------

// Maps objects of a copied tree to their copies; refs to anything outside the map are kept as they are.
using RefRemap = std::function<Object*(Object*)>;
void CopyFields(const StructInfo& info, void* dst, const void* src, const RefRemap& remap);
void RemapRefs(const FieldType& type, void* value, const RefRemap& remap);

// FNV-1a, 64 bit: the state hash of determinism tests.
class StateHasher {
 public:
  void Bytes(const void* data, size_t n);
  void U64(uint64_t v) { Bytes(&v, sizeof v); }
  void F32(float v) { Bytes(&v, sizeof v); }
  void Str(std::string_view s) { U64(s.size()); Bytes(s.data(), s.size()); }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ULL;
};
// References hash as the referenced node's path (stable between runs), or a null marker.
void HashFields(const StructInfo& info, const void* object, StateHasher& h);
void HashValue(const FieldType& type, const void* value, StateHasher& h);

}  // namespace sky
