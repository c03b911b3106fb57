// The one explicit list of component types the program knows (content names them). Each module adds its
// `RegisterXxxTypes(registry)` call in RegisterAllTypes.cpp and links its library in CMakeLists.txt.
#pragma once

namespace sky {
class TypeRegistry;
void RegisterAllTypes(TypeRegistry& registry);
}  // namespace sky
