#include "platform/render/ShaderLibrary.h"

#include <fstream>
#include <sstream>

namespace sky::render {
namespace {

constexpr const char* kEffectVertexStage = R"(
out vec2 v_uv;
void main() {
  // One triangle covering the screen; uv runs 0..1 over the visible part.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kEffectFragmentInputs = R"(
in vec2 v_uv;
out vec4 fragColour;
uniform sampler2D _MainTex;      // the source picture
uniform vec4 _MainTex_TexelSize; // 1/width, 1/height, width, height
)";

}  // namespace

std::string ShaderLibrary::ExpandIncludes(const std::string& source) {
  // GLSL ES has no includes; shared lighting and fog code is pasted in from `#include "file"` lines.
  std::string out;
  std::istringstream lines(source);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t open = line.find('"');
    if (line.rfind("#include", 0) == 0 && open != std::string::npos) {
      const size_t close = line.find('"', open + 1);
      const std::filesystem::path path = folder_ / line.substr(open + 1, close - open - 1);
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        if (onError_) onError_("cannot read shader include " + path.string());
        continue;
      }
      std::stringstream text;
      text << in.rdbuf();
      out += "#line 1\n" + text.str() + "\n#line " + std::to_string(number + 1) + "\n";
    } else {
      out += line + "\n";
    }
  }
  return out;
}

ShaderLibrary::ShaderLibrary(std::filesystem::path folder, ErrorSink onError)
    : folder_(std::move(folder)), onError_(std::move(onError)) {}

ShaderProgram* ShaderLibrary::Get(const std::string& name, const std::string& defines) {
  const std::string key = name + "|" + defines;
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  return Build(key, name, defines, false);
}

ShaderProgram* ShaderLibrary::GetEffect(const std::string& name, int pass) {
  const std::string defines = "#define PASS " + std::to_string(pass);
  const std::string key = "effect:" + name + "|" + defines;
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  return Build(key, name, defines, true);
}

ShaderProgram* ShaderLibrary::Build(const std::string& key, const std::string& name, const std::string& defines,
                                    bool effect) {
  const std::filesystem::path path = folder_ / (name + ".glsl");
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<ShaderProgram> program;
  if (!in) {
    if (onError_) onError_("cannot read shader " + path.string());
  } else {
    std::stringstream text;
    text << in.rdbuf();
    std::string source = ExpandIncludes(text.str());
    if (effect)
      source = std::string("#ifdef VERTEX\n") + kEffectVertexStage + "#else\n" + kEffectFragmentInputs +
               "#line 1\n" + source + "\n#endif\n";
    std::string error;
    program = ShaderProgram::Build(path.string(), source, defines, &error);
    if (!program && onError_) onError_(error);
  }
  ShaderProgram* raw = program.get();
  programs_[key] = std::move(program);
  return raw;
}

}  // namespace sky::render
