// The explicit list of component types that content may name. Each module exposes
// `void RegisterXxxTypes(TypeRegistry&)`; src/app/RegisterAllTypes.cpp calls them all, tests call the ones
// they need. Self-registering statics are avoided on purpose: they vanish from static libraries.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/TypeInfo.h"

namespace sky {

class TypeRegistry {
 public:
  // Registers T under `name` (the name content files use). Registering a name twice with another type is
  // a programmer mistake and is refused with an error.
  template <class T>
  void Register(std::string_view name) {
    TypeInfo& info = TypeInfoOf<T>();
    Add(info, name);
  }
  const TypeInfo* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  void Add(TypeInfo& info, std::string_view name);
  std::map<std::string, TypeInfo*, std::less<>> byName_;
};

}  // namespace sky
