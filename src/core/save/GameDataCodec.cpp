/*
 * Converts a GameData to and from the bytes of a save, and copies one. Decoding tries the direct
 * reader first; if that declines, the bytes become a generic graph, which FromGraph walks from its
 * root. Encoding writes directly, while ToGraph builds such a graph for the generic writer and for
 * cloning. Both walkers follow the schema's member lists, so names and kinds of members are stated
 * there, not here. Both keep a made_ table, so that one record reached through two members stays
 * one record. Refusals in FromGraph are thrown as CodecFailure and turned into a result by
 * GameDataFromGraph.
 */
#include "core/save/GameDataCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/StringIntDictionary.h"
#include "core/save/GameDataLayouts.h"

namespace sky {
namespace {

using nrbf::ClassLayout;
using nrbf::ClassObject;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::ObjectRef;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Value;
using savefile::ExpectedLayout;
using savefile::kIndexOf;
using savefile::LayoutPtr;
using schema::Stream;

// ---- graph -> GameData ------------------------------------------------------------------------------------

class FromGraph {
 public:
  explicit FromGraph(const Graph& g) : g_(g), refs_(g.objects.size(), 0) {
    // How often each object is referred to (up to 2): only those met twice need remembering.
    for (const nrbf::Object& o : g.objects) {
      // Stays null for strings and for arrays of primitives, which hold no references to count.
      const std::vector<Value>* values = nullptr;
      if (const auto* c = std::get_if<ClassObject>(&o.body)) values = &c->members;
      if (const auto* a = std::get_if<nrbf::ArrayObject>(&o.body); a && a->element.kind != nrbf::BinaryType::Primitive) {
        values = &a->elements;
      }
      if (values == nullptr) continue;
      for (const Value& v : *values) {
        // Counting stops at 2 because only "more than once" matters, and so the 8-bit counter
        // cannot wrap back to 0. A jet held by both jets and selectedJet reaches 2; one held by
        // jets alone stays at 1.
        if (const auto* r = std::get_if<ObjectRef>(&v); r && refs_[r->index] < 2) ++refs_[r->index];
      }
    }
  }

  // The root has no parent member to blame, so its failure names neither record nor field. After
  // the name check it is treated like any other record: its layout is checked, then its members
  // are read.
  GameData Root() {
    const ClassObject* c = g_.AsClass(g_.root);
    if (c == nullptr || g_.LayoutOf(*c).name != "GameData") {
      throw nrbf::CodecFailure(nrbf::Error{g_.objects[g_.root].offset, "", "",
                                           fmt::format("the root object is {}, not a GameData", Describe(g_.root))});
    }
    GameData d;
    const Ctx x{g_.root, c, 0};
    CheckLayout(x);
    Build(x, d);
    return d;
  }

 private:
  // Reading position within one record. Each record needs its own Ctx starting at 0, and next is
  // mutable because the readers take the Ctx by const reference yet move it forward.
  struct Ctx {
    std::uint32_t index;
    const ClassObject* c;
    mutable std::size_t next = 0;  // members are read in file order, so the next one is usually here
  };

  template <class R>
  void Build(const Ctx& x, R& r) {
    schema::ForEachMember<R>([&](const auto& m) { Read(x, m, r.*m.field); });
  }

  // Picks the reader by the member's stream kind at compile time. The branches must stay if
  // constexpr: each assigns a different type to v, so the ones that do not apply would not
  // compile.
  template <class M>
  void Read(const Ctx& x, const M& m, typename M::Field& v) {
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) v = Prim(x, m.name, PrimitiveType::Int32).AsInt32();
    if constexpr (s == Stream::Single) v = Prim(x, m.name, PrimitiveType::Single).AsSingle();
    if constexpr (s == Stream::Boolean) v = Prim(x, m.name, PrimitiveType::Boolean).AsBoolean();
    if constexpr (s == Stream::String) v = String(x, m.name);
    if constexpr (s == Stream::Int32Array) v = PrimitiveArray<std::int32_t>(x, m.name, PrimitiveType::Int32);
    if constexpr (s == Stream::SingleArray) v = PrimitiveArray<float>(x, m.name, PrimitiveType::Single);
    if constexpr (s == Stream::Record) v = RecordMember<typename M::Element>(x, m.name);
    if constexpr (s == Stream::RecordArray) v = RecordArray<typename M::Element>(x, m.name);
    if constexpr (s == Stream::Table) v = Table(x, m.name);
  }

  std::string Describe(std::uint32_t index) const {
    const nrbf::Object& o = g_.objects[index];
    if (const auto* c = std::get_if<ClassObject>(&o.body)) return fmt::format("a {}", g_.LayoutOf(*c).name);
    if (std::holds_alternative<nrbf::StringObject>(o.body)) return "a string";
    return "an array";
  }
  static std::string DescribeValue(const Value& v) {
    if (std::holds_alternative<nrbf::Null>(v)) return "null";
    if (const auto* p = std::get_if<Primitive>(&v)) return std::string(nrbf::PrimitiveTypeName(p->type));
    return "an object";
  }

  // Names the record by the id it has in the file, not by its index in the graph, so that a
  // message can be matched against the stream.
  std::string RecordName(const Ctx& x) const {
    return fmt::format("{} (id {})", g_.LayoutOf(*x.c).name, g_.objects[x.index].fileId);
  }
  // The offset reported is that of the record holding the member, not of the member's own value.
  [[noreturn]] void Fail(const Ctx& x, std::string_view member, std::string message) const {
    throw nrbf::CodecFailure(
        nrbf::Error{g_.objects[x.index].offset, RecordName(x), std::string(member), std::move(message)});
  }

  // The saved classes are a closed set: a class of the game's library whose members are all its own and, when
  // the stream gives member types, of the types the game writes. Checked once per layout of the stream.
  void CheckLayout(const Ctx& x) {
    if (checked_.size() < g_.layouts.size()) checked_.resize(g_.layouts.size(), false);
    if (checked_[x.c->layout]) return;
    const ClassLayout& got = g_.LayoutOf(*x.c);
    const ClassLayout* want = ExpectedLayout(got.name);
    if (want == nullptr) Fail(x, "", fmt::format("class {} is not a class of the save", got.name));
    if (got.library != want->library) {
      Fail(x, "", fmt::format("class {} comes from library \"{}\", not \"{}\"", got.name, got.library, want->library));
    }
    // Walks the members the stream has, so an unknown name is refused here, while one that is
    // absent is only noticed when Member looks for it.
    for (std::size_t i = 0; i < got.memberNames.size(); ++i) {
      const std::string& name = got.memberNames[i];
      auto at = std::find(want->memberNames.begin(), want->memberNames.end(), name);
      if (at == want->memberNames.end()) Fail(x, name, fmt::format("class {} has no member {}", got.name, name));
      // Without declared types only the names can be compared; the values themselves are still
      // checked one by one in Prim, Ref and the array readers.
      if (got.memberTypes.empty()) continue;
      // The expected type is taken from where the name was found, not from i, because the stream
      // may order its members differently: its member 0 may be the expected layout's member 3.
      const MemberType& expected = want->memberTypes[static_cast<std::size_t>(at - want->memberNames.begin())];
      const MemberType& declared = got.memberTypes[i];
      // A system-class member (the currency table) is checked by its reader; the library of a game class
      // member must be the save's own.
      const bool same = declared.kind == expected.kind && declared.primitive == expected.primitive &&
                        (declared.kind == nrbf::BinaryType::SystemClass || declared.className == expected.className) &&
                        (declared.kind != nrbf::BinaryType::Class || declared.library == expected.library);
      if (!same) Fail(x, name, fmt::format("member declared as {}, the save has {}", TypeName(declared), TypeName(expected)));
    }
    // Set only after every member passed, since Fail throws before reaching this line.
    checked_[x.c->layout] = true;
  }

  // Gives the wording for the mismatch message only; the comparison itself uses the MemberType
  // fields.
  static std::string TypeName(const MemberType& t) {
    switch (t.kind) {
      case nrbf::BinaryType::Primitive: return std::string(nrbf::PrimitiveTypeName(t.primitive));
      case nrbf::BinaryType::PrimitiveArray: return fmt::format("{}[]", nrbf::PrimitiveTypeName(t.primitive));
      case nrbf::BinaryType::String: return "String";
      case nrbf::BinaryType::Class:
      case nrbf::BinaryType::SystemClass: return t.className;
      case nrbf::BinaryType::StringArray: return "String[]";
      case nrbf::BinaryType::ObjectArray: return "Object[]";
      default: return "Object";
    }
  }

  // Tries the slot at the cursor first and searches by name only if that slot holds another
  // member. The cursor moves on a hit alone. With stream order B, A and schema order A, B: A is
  // not in slot 0 and is searched for, then B matches slot 0 and the cursor becomes 1. The result
  // is right in any order; only the speed differs.
  const Value& Member(const Ctx& x, std::string_view name) const {
    const ClassLayout& layout = g_.LayoutOf(*x.c);
    if (x.next < layout.memberNames.size() && x.next < x.c->members.size() && layout.memberNames[x.next] == name) {
      return x.c->members[x.next++];
    }
    const Value* v = g_.FindMember(*x.c, name);
    if (v == nullptr) Fail(x, name, "member missing");
    return *v;
  }

  // Nothing is converted: an Int32 stored where a Single is expected is refused, as is null.
  Primitive Prim(const Ctx& x, std::string_view name, PrimitiveType type) const {
    const Value& v = Member(x, name);
    const auto* p = std::get_if<Primitive>(&v);
    if (p == nullptr || p->type != type) {
      Fail(x, name, fmt::format("expected {}, found {}", nrbf::PrimitiveTypeName(type), DescribeValue(v)));
    }
    return *p;
  }

  // Null, or the object the member refers to.
  const ObjectRef* Ref(const Ctx& x, std::string_view name, std::string_view expected) const {
    const Value& v = Member(x, name);
    // Null is a valid value for a reference member, so it comes back as nullptr and not as a
    // failure; the callers turn it into an empty optional or a null pointer.
    if (std::holds_alternative<nrbf::Null>(v)) return nullptr;
    const auto* r = std::get_if<ObjectRef>(&v);
    if (r == nullptr) Fail(x, name, fmt::format("expected {}, found {}", expected, DescribeValue(v)));
    return r;
  }

  NullableString String(const Ctx& x, std::string_view name) const {
    const ObjectRef* r = Ref(x, name, "a string");
    if (r == nullptr) return std::nullopt;
    const nrbf::StringObject* s = g_.AsString(r->index);
    if (s == nullptr) Fail(x, name, fmt::format("expected a string, found {}", Describe(r->index)));
    return s->text;
  }

  // T and type must agree: float goes with Single, and any other T is read with AsInt32. An array
  // of no elements gives an empty vector, which remains distinct from a null array.
  template <class T>
  NullableArray<T> PrimitiveArray(const Ctx& x, std::string_view name, PrimitiveType type) const {
    const ObjectRef* r = Ref(x, name, "an array");
    if (r == nullptr) return std::nullopt;
    const nrbf::ArrayObject* a = g_.AsArray(r->index);
    if (a == nullptr) Fail(x, name, fmt::format("expected an array, found {}", Describe(r->index)));
    std::vector<T> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
      const auto* p = std::get_if<Primitive>(&a->elements[i]);
      // A null element also ends up here, because get_if finds no Primitive in it.
      if (p == nullptr || p->type != type) {
        Fail(x, name, fmt::format("element {}: expected {}, found {}", i, nrbf::PrimitiveTypeName(type),
                                  DescribeValue(a->elements[i])));
      }
      if constexpr (std::is_same_v<T, float>) {
        out.push_back(p->AsSingle());
      } else {
        out.push_back(p->AsInt32());
      }
    }
    return out;
  }

  template <class T>
  std::shared_ptr<T> Object(const Ctx& parent, std::string_view name, std::uint32_t index) {
    constexpr std::string_view className = schema::Record<T>::kName;
    const ClassObject* c = g_.AsClass(index);
    // Runs on each visit, even for a record already built. The class name decides T, so the cast
    // of the made_ entry below always goes back to the type it was created with.
    if (c == nullptr || g_.LayoutOf(*c).name != className) {
      Fail(parent, name, fmt::format("expected a {}, found {}", className, Describe(index)));
    }
    // A record the file refers to twice becomes one shared object.
    const bool shared = refs_[index] > 1;
    if (shared) {
      // The table is allocated when the first shared record turns up, so a graph without any does
      // not pay for it.
      if (made_.empty()) made_.resize(g_.objects.size());
      if (made_[index]) return std::static_pointer_cast<T>(made_[index]);
    }
    auto out = std::make_shared<T>();
    // Stored before the members are read, so a reference met while filling this record finds the
    // same object.
    if (shared) made_[index] = out;
    const Ctx x{index, c, 0};
    CheckLayout(x);
    Build(x, *out);
    return out;
  }

  template <class T>
  std::shared_ptr<T> RecordMember(const Ctx& x, std::string_view name) {
    const ObjectRef* r = Ref(x, name, schema::Record<T>::kName);
    if (r == nullptr) return nullptr;
    return Object<T>(x, name, r->index);
  }

  // A null array gives an empty optional. The array's elements are checked singly: each must be
  // null or a reference to a record of T's class.
  template <class T>
  NullableArray<std::shared_ptr<T>> RecordArray(const Ctx& x, std::string_view name) {
    constexpr std::string_view className = schema::Record<T>::kName;
    const ObjectRef* r = Ref(x, name, "an array");
    if (r == nullptr) return std::nullopt;
    const nrbf::ArrayObject* a = g_.AsArray(r->index);
    if (a == nullptr) Fail(x, name, fmt::format("expected an array of {}, found {}", className, Describe(r->index)));
    std::vector<std::shared_ptr<T>> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
      const Value& e = a->elements[i];
      if (std::holds_alternative<nrbf::Null>(e)) {
        // Null entries keep their place; dropping them would shift the later ones and break
        // indexes into the array.
        out.push_back(nullptr);
        continue;
      }
      const auto* er = std::get_if<ObjectRef>(&e);
      if (er == nullptr) Fail(x, name, fmt::format("element {}: expected a {}, found {}", i, className, DescribeValue(e)));
      out.push_back(Object<T>(x, name, er->index));
    }
    return out;
  }

  std::optional<StringIntTable> Table(const Ctx& x, std::string_view name) {
    const ObjectRef* r = Ref(x, name, "a dictionary");
    if (r == nullptr) return std::nullopt;
    nrbf::StringIntPairs pairs;
    nrbf::Error e;
    // The dictionary reader gets only the graph and an object index, so the record and member are
    // added to its error here.
    if (!nrbf::ReadStringIntDictionary(g_, r->index, pairs, e)) {
      e.record = RecordName(x);
      e.field = name;
      throw nrbf::CodecFailure(e);
    }
    // Version and hash size travel with the pairs because ValueOf hands the table's values back to
    // the dictionary writer.
    return StringIntTable(std::move(pairs.pairs), pairs.version, pairs.hashSize);
  }

  // Held by reference: the graph must outlive this reader.
  const Graph& g_;
  std::vector<bool> checked_;  // by layout index
  // By object index: 0, 1, or 2 for twice or more.
  std::vector<std::uint8_t> refs_;
  std::vector<std::shared_ptr<void>> made_;  // by object index, for objects referred to twice
};

// ---- GameData -> graph ------------------------------------------------------------------------------------

// About how many objects the graph of `d` holds, so building it never moves them.
std::size_t CountObjects(const GameData& d) {
  // An estimate used only for reserve. With 5 jets and two chapters of 10 levels each it gives 32
  // + 15 + 2 * (4 + 30) = 115, before the player's parts are added. A null chapter still counts as
  // 4.
  std::size_t n = 32;
  if (d.jets) n += 3 * d.jets->size();
  if (d.chapters) {
    for (const auto& c : *d.chapters) n += 4 + (c && c->c_levels ? 3 * c->c_levels->size() : 0);
  }
  if (d.player && d.player->playerData) n += 2 * d.player->playerData->Size();
  if (d.player && d.player->characters) n += 3 * d.player->characters->size();
  return n;
}

// Serves one Build: the graph is moved out at the end, so a second call would start from a
// moved-from graph and stale indexes in made_.
class ToGraph {
 public:
  Graph Build(const GameData& d) {
    // Every layout is registered before the first record is made, because Make looks its layout up
    // by the record type's index.
    schema::ForEachRecord([&](auto t) {
      using R = typename decltype(t)::type;
      layouts_[kIndexOf<R>] = g_.AddLayout(LayoutPtr<R>());
    });
    // Must be set before Make, since Array puts it into the element type of each record array.
    lib_ = kGameDataLibrary;
    g_.objects.reserve(CountObjects(d));
    g_.root = Make(d);
    return std::move(g_);
  }

 private:
  // Members are turned into values first, so the objects they refer to are added to the graph
  // before the record itself.
  template <class R>
  std::uint32_t Make(const R& r) {
    std::vector<Value> members;
    members.reserve(schema::kMemberCount<R>);
    schema::ForEachMember<R>([&](const auto& m) { members.push_back(ValueOf(m, r.*m.field)); });
    return g_.AddClass(layouts_[kIndexOf<R>], std::move(members));
  }

  template <class M>
  Value ValueOf(const M&, const typename M::Field& v) {
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) {
      return Primitive::Int32(v);
    } else if constexpr (s == Stream::Single) {
      return Primitive::Single(v);
    } else if constexpr (s == Stream::Boolean) {
      return Primitive::Boolean(v);
    } else if constexpr (s == Stream::String) {
      return v ? Value{ObjectRef{g_.AddString(*v)}} : Value{nrbf::Null{}};
    } else if constexpr (s == Stream::Int32Array) {
      return Primitives(v, PrimitiveType::Int32);
    } else if constexpr (s == Stream::SingleArray) {
      return Primitives(v, PrimitiveType::Single);
    } else if constexpr (s == Stream::Record) {
      return Shared(v);
    } else if constexpr (s == Stream::RecordArray) {
      return Array(v);
    } else {
      if (!v) return nrbf::Null{};
      return ObjectRef{nrbf::AddStringIntDictionary(g_, {v->Pairs(), v->Version(), v->HashSize()})};
    }
  }

  // As in FromGraph, type has to match T, because the elements are written by T and the array is
  // declared by type.
  template <class T>
  Value Primitives(const NullableArray<T>& a, PrimitiveType type) {
    if (!a) return nrbf::Null{};
    std::vector<Value> e;
    e.reserve(a->size());
    for (T v : *a) {
      if constexpr (std::is_same_v<T, float>) {
        e.push_back(Primitive::Single(v));
      } else {
        e.push_back(Primitive::Int32(v));
      }
    }
    return ObjectRef{g_.AddArray(MemberType::Of(type), std::move(e))};
  }

  template <class T>
  Value Shared(const std::shared_ptr<T>& p) {
    if (!p) return nrbf::Null{};
    // Only a record held more than once can be met twice in the graph.
    const bool mayRepeat = p.use_count() > 1;
    if (mayRepeat) {
      // When selectedJet is also an entry of jets, whichever is met second gets the index of the
      // first. Making it again would split it into two objects on loading.
      if (auto it = made_.find(p.get()); it != made_.end()) return ObjectRef{it->second};
    }
    const std::uint32_t index = Make(*p);
    // Can only follow Make, which is what yields the index.
    if (mayRepeat) made_.emplace(p.get(), index);
    return ObjectRef{index};
  }

  // Null entries become Null values through Shared, so the array keeps its length and positions.
  template <class T>
  Value Array(const NullableArray<std::shared_ptr<T>>& a) {
    if (!a) return nrbf::Null{};
    std::vector<Value> e;
    e.reserve(a->size());
    for (const auto& p : *a) e.push_back(Shared(p));
    return ObjectRef{g_.AddArray(MemberType::UserClass(std::string(schema::Record<T>::kName), lib_), std::move(e))};
  }

  Graph g_;
  std::string lib_;
  std::uint32_t layouts_[schema::kRecordCount] = {};
  // Graph index by record address. The addresses can serve as keys because the GameData keeps its
  // records alive during Build.
  std::unordered_map<const void*, std::uint32_t> made_;
};

}  // namespace

GameDataDecodeResult GameDataFromGraph(const nrbf::Graph& graph) {
  GameDataDecodeResult r;
  try {
    // Assigned only once the whole walk has succeeded, so after a refusal data is still a default
    // GameData and not a half-filled one. Exceptions other than CodecFailure pass through.
    r.data = FromGraph(graph).Root();
    r.ok = true;
  } catch (const nrbf::CodecFailure& f) {
    r.error = f.error;
  }
  return r;
}

GameDataDecodeResult DecodeGameData(std::span<const std::uint8_t> bytes) {
  GameDataDecodeResult r;
  if (DecodeGameDataDirect(bytes, r.data)) {
    r.ok = true;
    return r;
  }
  // Laid out otherwise, or not a save: the generic reader takes it or says what is wrong.
  nrbf::ReadResult read = nrbf::Read(bytes);
  // ok stays false here, so callers must test the result before using its data.
  if (!read) {
    r.error = std::move(read.error);
    return r;
  }
  // Returns a result of its own, so whatever the direct attempt put into r.data is dropped on this
  // path.
  return GameDataFromGraph(read.graph);
}

nrbf::Graph GameDataToGraph(const GameData& data) { return ToGraph().Build(data); }

bool EncodeGameData(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error) {
  (void)error;  // a GameData always has a valid form
  // Replaces what the caller had in the buffer but keeps its capacity, so a buffer used again for
  // each save need not be reallocated.
  out.clear();
  savefile::WriteGameData(data, out);
  return true;
}

// Unlike the direct encoder this one can fail: the generic writer's verdict and error are passed
// on.
bool EncodeGameDataThroughGraph(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error) {
  return nrbf::Write(GameDataToGraph(data), out, error);
}

std::vector<std::uint8_t> EncodeGameData(const GameData& data) {
  std::vector<std::uint8_t> out;
  // A starting capacity, not a limit; the vector grows for larger saves.
  out.reserve(8192);
  EncodeGameData(data, out, nullptr);
  return out;
}

// Goes through the graph without producing bytes. Shared gives a repeated record one index and
// Object turns that index back into one object, which is how sharing inside the GameData survives.
// If the graph were refused, the result would be a default GameData, with no sign of the failure.
GameData CloneGameData(const GameData& data) {
  GameDataDecodeResult r = GameDataFromGraph(GameDataToGraph(data));
  return r.ok ? std::move(r.data) : GameData{};
}

}  // namespace sky
