/*
 * Builds and searches the object graph, and formats codec errors as text. Objects and layouts
 * refer to each other by index, not by pointer, so links survive the vectors growing. Each Add
 * method appends and returns the new entry's index; none removes duplicates or sets root.
 */
#include "core/nrbf/NrbfGraph.h"

#include <fmt/format.h>

#include "core/nrbf/NrbfError.h"

namespace sky::nrbf {

std::uint32_t Graph::AddLayout(ClassLayout layout) {
  return AddLayout(std::make_shared<const ClassLayout>(std::move(layout)));
}

std::uint32_t Graph::AddLayout(std::shared_ptr<const ClassLayout> layout) {
  layouts.push_back(std::move(layout));
  return static_cast<std::uint32_t>(layouts.size() - 1);
}

std::int64_t Graph::FindLayout(std::string_view name, std::string_view library) const {
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i]->name == name && layouts[i]->library == library) return static_cast<std::int64_t>(i);
  }
  // The signed 64-bit result keeps -1 apart from every 32-bit layout index.
  return -1;
}

// Objects are built in place: they are large and a save has a hundred of them.
std::uint32_t Graph::AddString(std::string text) {
  objects.emplace_back().body.emplace<StringObject>().text = std::move(text);
  return static_cast<std::uint32_t>(objects.size() - 1);
}

std::uint32_t Graph::AddClass(std::uint32_t layout, std::vector<Value> members, bool valueType) {
  // A new Object's body already holds a ClassObject, the variant's first alternative, so std::get
  // succeeds without an emplace. Reordering the variant would make it throw.
  ClassObject& c = std::get<ClassObject>(objects.emplace_back().body);
  c.layout = layout;
  c.members = std::move(members);
  c.valueType = valueType;
  return static_cast<std::uint32_t>(objects.size() - 1);
}

std::uint32_t Graph::AddArray(MemberType element, std::vector<Value> elements) {
  ArrayObject& a = objects.emplace_back().body.emplace<ArrayObject>();
  a.element = std::move(element);
  a.elements = std::move(elements);
  return static_cast<std::uint32_t>(objects.size() - 1);
}

const Value* Graph::FindMember(const ClassObject& c, std::string_view name) const {
  const ClassLayout& layout = *layouts[c.layout];
  // Bounded by both lists, so a name without a stored value gives null.
  for (std::size_t i = 0; i < layout.memberNames.size() && i < c.members.size(); ++i) {
    if (layout.memberNames[i] == name) return &c.members[i];
  }
  return nullptr;
}

// Offset 26 in record ClassWithId gives "offset 26 (0x1A), record ClassWithId: " and then the
// message; empty parts are left out.
std::string Error::ToString() const {
  std::string where = fmt::format("offset {} (0x{:X})", offset, offset);
  if (!record.empty()) where += fmt::format(", record {}", record);
  if (!field.empty()) where += fmt::format(", field {}", field);
  return fmt::format("{}: {}", where, message);
}

}  // namespace sky::nrbf
