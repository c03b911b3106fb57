/*
 * Works on reflected values through their type tables: finds fields and operations by name,
 * converts operation arguments, copies objects and hashes state. CopyFields copies one field at a
 * time and passes each copy to RemapRefs, which recurses through structs, vectors and handler
 * lists to swap references. HashFields and HashValue call each other to walk nested values into
 * one StateHasher. The hash walk follows the order of StructInfo::fields, so reordering
 * declarations changes the result.
 */
#include "platform/content/Reflection.h"

#include <cstring>

#include "platform/content/HandlerList.h"
#include "platform/scene/Node.h"

namespace sky {

const FieldInfo* StructInfo::FindField(std::string_view key) const {
  for (auto& f : fields)
    if (f.name == key) return &f;
  // Aliases come second, so a current name wins over an alias of an earlier field.
  for (auto& f : fields)
    for (auto& a : f.aliases)
      if (a == key) return &f;
  return nullptr;
}

const OpInfo* StructInfo::FindOp(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

int OpValueAsInt(const OpValue& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Strings are not parsed and end at 0
  // below.
  if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}
float OpValueAsFloat(const OpValue& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.f : 0.f;
  return 0;
}
bool OpValueAsBool(const OpValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  // A nonzero fraction is true: 0.5 gives true here, though OpValueAsInt makes it 0.
  if (auto* f = std::get_if<float>(&v)) return *f != 0;
  return false;
}
std::string OpValueAsString(const OpValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return {};
}

void RemapRefs(const FieldType& type, void* value, const RefRemap& remap) {
  switch (type.kind) {
    case FieldKind::NodeRef:
    case FieldKind::ComponentRef: {
      Object* o = type.getRef(value);
      if (o) {
        Object* m = remap(o);
        if (m != o) type.setRef(value, m);
      }
      break;
    }
    case FieldKind::Struct: {
      const StructInfo* s = type.structInfo();
      for (auto& f : s->fields) RemapRefs(*f.type, f.In(value), remap);
      break;
    }
    case FieldKind::Vector: {
      const FieldType* e = type.element();
      size_t n = type.size(value);
      for (size_t i = 0; i < n; ++i) RemapRefs(*e, type.at(value, i), remap);
      break;
    }
    case FieldKind::Handlers: {
      for (auto& b : static_cast<HandlerList*>(value)->Bound()) {
        if (Node* n = b.node.Get()) {
          Object* m = remap(n);
          // The cast is unchecked, so remap must answer a node with a node or null.
          if (m != n) b.node = Ref<Node>(static_cast<Node*>(m));
        }
      }
      break;
    }
    // Template references land here too: a copy goes on sharing the source's template.
    default: break;
  }
}

void CopyFields(const StructInfo& info, void* dst, const void* src, const RefRemap& remap) {
  for (auto& f : info.fields) {
    void* d = f.In(dst);
    // Copy first: RemapRefs edits the value in place and must touch the copy, not the source.
    f.type->copy(d, f.In(src));
    if (remap) RemapRefs(*f.type, d, remap);
  }
}

void StateHasher::Bytes(const void* data, size_t n) {
  // FNV-1a over eight bytes at a time (then the tail byte by byte): a hash each frame over a level's height
  // field and trees stays cheap. The value depends on how the bytes are split into calls only at the tail.
  auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    // memcpy because the data may be unaligned. The word takes the machine's byte order, so the
    // hash depends on endianness.
    std::memcpy(&word, p + i, 8);
    h_ ^= word;
    h_ *= 1099511628211ULL;
  }
  for (; i < n; ++i) {
    h_ ^= p[i];
    h_ *= 1099511628211ULL;
  }
}

void HashValue(const FieldType& t, const void* v, StateHasher& h) {
  switch (t.kind) {
    case FieldKind::Bool: h.U64(*static_cast<const bool*>(v)); break;
    case FieldKind::Int:
    case FieldKind::Enum: h.U64(static_cast<uint64_t>(t.getInt(v))); break;
    case FieldKind::Float: h.F32(*static_cast<const float*>(v)); break;
    case FieldKind::Double: h.Bytes(v, sizeof(double)); break;
    case FieldKind::String: h.Str(*static_cast<const std::string*>(v)); break;
    case FieldKind::Vec2: h.Bytes(v, sizeof(Vec2)); break;
    case FieldKind::Vec3: h.Bytes(v, sizeof(Vec3)); break;
    case FieldKind::Vec4: h.Bytes(v, sizeof(Vec4)); break;
    case FieldKind::Quat: h.Bytes(v, sizeof(Quat)); break;
    case FieldKind::Color: h.Bytes(v, sizeof(Color)); break;
    case FieldKind::NodeRef:
    case FieldKind::ComponentRef:
    case FieldKind::TemplateRef: {
      Object* o = t.getRef(v);
      if (!o) { h.U64(0); break; }
      // A component hashes as its node's path, so two components on one node look the same.
      // Objects of other types, templates among them, hash as 1.
      if (auto* n = dynamic_cast<Node*>(o)) h.Str(n->Path());
      else if (auto* c = dynamic_cast<Component*>(o)) h.Str(c->GetNode().Path());
      else h.U64(1);
      break;
    }
    case FieldKind::Struct: HashFields(*t.structInfo(), v, h); break;
    case FieldKind::Vector: {
      const FieldType* e = t.element();
      size_t n = t.size(v);
      // The size goes in first to keep neighbouring vectors apart: {1}, {2, 3} and {1, 2}, {3}
      // would otherwise feed the same values.
      h.U64(n);
      // Floats lie side by side in the vector: one pass over their bytes.
      if (e->kind == FieldKind::Float && n > 0) {
        // The n > 0 test matters, as at(0) on an empty vector is out of bounds.
        h.Bytes(t.at(const_cast<void*>(v), 0), n * sizeof(float));
        break;
      }
      for (size_t i = 0; i < n; ++i) HashValue(*e, t.at(const_cast<void*>(v), i), h);
      break;
    }
    // Just the number of bindings counts; pointing one at another node leaves the hash alone.
    case FieldKind::Handlers: h.U64(static_cast<const HandlerList*>(v)->Bound().size()); break;
    case FieldKind::Named: h.Str(t.toString(v)); break;
  }
}

void HashFields(const StructInfo& info, const void* object, StateHasher& h) {
  for (auto& f : info.fields) HashValue(*f.type, f.In(object), h);
}

}  // namespace sky
