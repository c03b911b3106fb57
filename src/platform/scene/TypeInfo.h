// Per component type: its name, run order, factory, field table and the hooks it defines, detected once
// with `requires` so the frame loop calls plain function pointers from flat arrays (no virtual call per
// frame). TypeInfoOf<T>() builds it on first use; TypeRegistry gives it a content name.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/content/Reflection.h"

namespace sky {

class Component;
class Collider;
struct Contact;
struct PointerEvent;

using TypeKey = const void*;
namespace type_detail { template <class T> inline const char keyTag = 0; }
// Each type gets its own keyTag variable, so its address works as an identity: comparing two keys
// compares two types. The value 0 is never read. Being inline, the variable has one address shared
// by the translation units that include this header.
template <class T> constexpr TypeKey TypeKeyOf() { return &type_detail::keyTag<T>; }

// A null hook means the type does not define it, so callers must test a hook pointer before
// calling through it.
struct TypeInfo {
  std::string name;
  TypeKey key = nullptr;
  int runOrder = 0;
  // Null when the type is abstract or has no default constructor. The object comes from a plain
  // `new`, so the caller takes ownership.
  Component* (*create)() = nullptr;
  void* (*self)(Component*) = nullptr;  // the reflected object (T*) behind a Component*
  const StructInfo* fields = nullptr;

  using Plain = void (*)(Component*);
  Plain onWake = nullptr, onEnabled = nullptr, onDisabled = nullptr, onFirstActivated = nullptr;
  Plain onFrame = nullptr, onLateFrame = nullptr, onPhysicsStep = nullptr;
  void (*onFocus)(Component*, bool) = nullptr;
  void (*onEnterVolume)(Component*, Collider&) = nullptr;
  void (*onStayInVolume)(Component*, Collider&) = nullptr;
  void (*onLeaveVolume)(Component*, Collider&) = nullptr;
  void (*onContact)(Component*, const Contact&) = nullptr;
  using Pointer = void (*)(Component*, const PointerEvent&);
  Pointer onPointerDown = nullptr, onPointerUp = nullptr, onPointerClick = nullptr;
  Pointer onDragBegin = nullptr, onDrag = nullptr, onDragEnd = nullptr;
};

namespace type_detail {
// Each probe is an `if constexpr` on a call expression, so for a type without that hook the branch
// is discarded and still compiles. A hook that is misspelt, not public or takes unsuitable
// parameters is skipped without an error and its pointer stays null. Public hooks inherited from a
// base class count too.
template <class T>
TypeInfo Make() {
  TypeInfo t;
  // This text is implementation-defined and only holds the place until TypeRegistry::Add writes
  // the content name.
  t.name = typeid(T).name();
  t.key = TypeKeyOf<T>();
  if constexpr (requires { T::RunOrder; }) t.runOrder = T::RunOrder;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) t.create = []() -> Component* { return new T(); };
  // The cast to T* must come before the conversion to void*: with several base classes the
  // Component part may sit at an offset inside T, and void* can no longer correct for it.
  t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
  t.fields = &StructInfoOf<T>();
  // The lambda captures nothing, so it converts to a plain function pointer. Its static_cast is
  // unchecked: the component passed in must really be a T.
  if constexpr (requires(T& c) { c.OnWake(); }) t.onWake = [](Component* c) { static_cast<T*>(c)->OnWake(); };
  if constexpr (requires(T& c) { c.OnEnabled(); }) t.onEnabled = [](Component* c) { static_cast<T*>(c)->OnEnabled(); };
  if constexpr (requires(T& c) { c.OnDisabled(); }) t.onDisabled = [](Component* c) { static_cast<T*>(c)->OnDisabled(); };
  if constexpr (requires(T& c) { c.OnFirstActivated(); })
    t.onFirstActivated = [](Component* c) { static_cast<T*>(c)->OnFirstActivated(); };
  if constexpr (requires(T& c) { c.OnFrame(); }) t.onFrame = [](Component* c) { static_cast<T*>(c)->OnFrame(); };
  if constexpr (requires(T& c) { c.OnLateFrame(); }) t.onLateFrame = [](Component* c) { static_cast<T*>(c)->OnLateFrame(); };
  if constexpr (requires(T& c) { c.OnPhysicsStep(); })
    t.onPhysicsStep = [](Component* c) { static_cast<T*>(c)->OnPhysicsStep(); };
  // The probe asks whether the call compiles, not for an exact signature: OnFocus(int) would match
  // too, since bool converts to int.
  if constexpr (requires(T& c, bool b) { c.OnFocus(b); })
    t.onFocus = [](Component* c, bool b) { static_cast<T*>(c)->OnFocus(b); };
  if constexpr (requires(T& c, Collider& o) { c.OnEnterVolume(o); })
    t.onEnterVolume = [](Component* c, Collider& o) { static_cast<T*>(c)->OnEnterVolume(o); };
  if constexpr (requires(T& c, Collider& o) { c.OnStayInVolume(o); })
    t.onStayInVolume = [](Component* c, Collider& o) { static_cast<T*>(c)->OnStayInVolume(o); };
  if constexpr (requires(T& c, Collider& o) { c.OnLeaveVolume(o); })
    t.onLeaveVolume = [](Component* c, Collider& o) { static_cast<T*>(c)->OnLeaveVolume(o); };
  // The argument is const, so an OnContact taking a non-const Contact& does not match.
  if constexpr (requires(T& c, const Contact& o) { c.OnContact(o); })
    t.onContact = [](Component* c, const Contact& o) { static_cast<T*>(c)->OnContact(o); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnPointerDown(e); })
    t.onPointerDown = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnPointerDown(e); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnPointerUp(e); })
    t.onPointerUp = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnPointerUp(e); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnPointerClick(e); })
    t.onPointerClick = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnPointerClick(e); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnDragBegin(e); })
    t.onDragBegin = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnDragBegin(e); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnDrag(e); })
    t.onDrag = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnDrag(e); };
  if constexpr (requires(T& c, const PointerEvent& e) { c.OnDragEnd(e); })
    t.onDragEnd = [](Component* c, const PointerEvent& e) { static_cast<T*>(c)->OnDragEnd(e); };
  return t;
}
}  // namespace type_detail

// The one TypeInfo of T (mutable only so the registry can give it its content name).
template <class T>
TypeInfo& TypeInfoOf() {
  // Built once, even if several threads arrive together, and handed out by reference, so a later
  // change of name reaches everyone holding its address.
  static TypeInfo info = type_detail::Make<T>();
  return info;
}

}  // namespace sky
