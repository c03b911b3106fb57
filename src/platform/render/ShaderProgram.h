// A linked GLSL ES 3.00 program built from one shader file that holds both stages (split by VERTEX and
// FRAGMENT defines), with its uniform locations cached by name. Internal to the renderer and the effect chain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sky::render {

class ShaderProgram {
 public:
  ~ShaderProgram();
  // Compiles `source` with `defines` (lines like "#define PASS 2") after the version line. Null plus the
  // compiler's log in `error` when it fails; `name` is used in that message.
  static std::unique_ptr<ShaderProgram> Build(std::string_view name, std::string_view source,
                                              std::string_view defines, std::string* error);

  std::uint32_t Handle() const { return program_; }
  int Location(const std::string& uniform);  // -1 when the program has no such uniform (GL ignores -1)

 private:
  ShaderProgram() = default;
  std::uint32_t program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace sky::render
