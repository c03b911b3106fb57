/*
 * Turns named .glsl files into linked shader programs and keeps each result, null failures
 * included, in one map. A request forms a key from the file name and its variant, looks it up, and
 * on a miss reads the text, pastes includes and hands the source to ShaderProgram::Build. Plain
 * shaders, effects and folded effects share that map, and key prefixes keep them apart. Folding
 * goes further: it joins several effect files into one fragment stage, renaming their file-level
 * names and writing a main that calls them in chain order.
 */
#include "platform/render/ShaderLibrary.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace sky::render {
namespace {

// Needs no vertex buffer: gl_VertexID 0, 1, 2 gives p = (0,0), (2,0), (0,2), so the corners land
// at (-1,-1), (3,-1), (-1,3). The screen is the part where p stays within 0..1.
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

// Renames every name `text` declares at file level (uniforms, functions, constants: our shaders start those
// at the line's start) by appending `suffix`, so several pieces can share one program.
std::string RenameDeclared(const std::string& text, const std::string& suffix) {
  std::set<std::string> names;
  // Works in two passes: the first collects declared names line by line, the second replaces them
  // across the whole text, so uses inside function bodies and macro bodies change along with the
  // declarations.
  std::istringstream lines(text);
  std::string line;
  auto word = [](const std::string& s, size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    return s.substr(start, i - start);
  };
  while (std::getline(lines, line)) {
    // An indented line, a brace or a # directive declares nothing here, so shader files must keep
    // file-level declarations in the first column and indent their locals.
    if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
    size_t i = 0;
    std::string first = word(line, i);
    if (first == "uniform" || first == "const") {
      std::string type = word(line, i);
      // A precision word may stand before the type: in "uniform highp float x" the second word is
      // highp, so one more is read before the name.
      if (type == "highp" || type == "mediump" || type == "lowp") type = word(line, i);
      if (std::string name = word(line, i); !name.empty()) names.insert(name);
    } else if (first != "return" && first != "if" && first != "else" && first != "for") {
      std::string name = word(line, i);  // `first` was the return type
      while (i < line.size() && line[i] == ' ') ++i;
      // The bracket tells a function from other declarations: "vec2 Warp(vec2 uv)" adds Warp,
      // while "in vec2 v_uv;" adds nothing and keeps the name shared by the joined pieces.
      if (!name.empty() && i < line.size() && line[i] == '(') names.insert(name);  // a function
    }
  }
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Compares whole identifiers, so with suffix _f1 a declared "amount" becomes "amount_f1" while
    // "amountMax" stays as it is unless it was declared too.
    if (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_') {
      size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      std::string token = text.substr(i, end - i);
      out += names.count(token) ? token + suffix : token;
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

bool ShaderLibrary::ReadFile(const std::string& name, std::string& text) {
  std::ifstream in(folder_ / (name + ".glsl"), std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool ShaderLibrary::Foldable(const std::string& name) {
  auto it = foldable_.find(name);
  if (it != foldable_.end()) return it->second;
  std::string text;
  // An unreadable file counts as not foldable, and that answer is kept as well. The search covers
  // the file's own text only, not what it includes.
  const bool foldable = ReadFile(name, text) && text.find("FOLD_SNIPPET") != std::string::npos;
  foldable_[name] = foldable;
  return foldable;
}

ShaderProgram* ShaderLibrary::GetFoldedEffect(const std::string& name, int pass, const std::vector<Fold>& folds) {
  // With nothing to fold, the plain effect's own map entry is used, so no second copy of the same
  // program is built.
  if (folds.empty()) return GetEffect(name, pass);
  const std::string defines = "#define PASS " + std::to_string(pass);
  std::string key = "folded:" + name + "|" + defines;
  // Kind and order belong in the key because both shape the generated main, and a fold's place
  // also sets the suffix of its uniforms.
  for (const Fold& f : folds) key += (f.kind == Fold::Kind::Warp ? "|warp:" : "|colour:") + f.shader;
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();

  std::string base;
  std::unique_ptr<ShaderProgram> program;
  if (!ReadFile(name, base)) {
    if (onError_) onError_("cannot read shader " + (folder_ / (name + ".glsl")).string());
    programs_[key] = nullptr;
    return nullptr;
  }
  // The pass reads `v_uv`, made a variable here: the folds' warps move it before the pass runs, and their colour
  // changes follow the pass's result, each at its own place in the chain.
  std::string source = std::string("#ifdef VERTEX\n") + kEffectVertexStage + "#else\n" + kEffectFragmentInputs +
                       "vec2 fold_uv;\n#define v_uv fold_uv\n#define main EffectMain\n#line 1\n" +
                       ExpandIncludes(base) + "\n#undef main\n#undef v_uv\n#define FOLD_SNIPPET 1\n";
  for (size_t k = 0; k < folds.size(); ++k) {
    std::string text;
    if (!ReadFile(folds[k].shader, text)) {
      if (onError_) onError_("cannot read shader " + (folder_ / (folds[k].shader + ".glsl")).string());
      programs_[key] = nullptr;
      return nullptr;
    }
    // FOLD_SNIPPET is defined only after the pass's own text, so the pass keeps its full code
    // while each fold leaves out what it guards with #ifndef. The suffix must be the same
    // FoldSuffix(k) that the calls below use.
    source += "#line 1\n" + RenameDeclared(ExpandIncludes(text), FoldSuffix(k)) + "\n";
  }
  // Positions run back from the output through each warp; colours run forward through each colour change.
  std::string body = "void main() {\n  vec2 p" + std::to_string(folds.size()) + " = v_uv;\n";
  // Counts down because a warp says where to read for a given output position. With a warp as fold
  // 0 and a colour as fold 1: p2 = v_uv, p1 = p2, p0 = Warp_f1(p1). The pass then runs at p0, and
  // Colour_f2 gets p2, the position on its output side.
  for (size_t k = folds.size(); k-- > 0;) {
    const std::string from = "p" + std::to_string(k + 1), to = "p" + std::to_string(k);
    body += "  vec2 " + to + " = " +
            (folds[k].kind == Fold::Kind::Warp ? "Warp" + FoldSuffix(k) + "(" + from + ")" : from) + ";\n";
  }
  body += "  fold_uv = p0;\n  EffectMain();\n";
  for (size_t k = 0; k < folds.size(); ++k)
    if (folds[k].kind == Fold::Kind::Colour)
      body += "  fragColour = Colour" + FoldSuffix(k) + "(fragColour, p" + std::to_string(k + 1) + ");\n";
  source += body + "}\n#endif\n";
  std::string error;
  program = ShaderProgram::Build((folder_ / (name + ".glsl")).string() + " with folded effects", source, defines,
                                 &error);
  if (!program && onError_) onError_(error);
  ShaderProgram* raw = program.get();
  programs_[key] = std::move(program);
  return raw;
}

std::string ShaderLibrary::ExpandIncludes(const std::string& source, int depth) {
  // GLSL ES has no includes; shared lighting and fog code is pasted in from `#include "file"` lines, also
  // inside pasted files (a few levels deep: a file that includes itself stops there).
  std::string out;
  std::istringstream lines(source);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t open = line.find('"');
    // Only a line with #include in its first column is expanded; any other line is copied through
    // unchanged.
    if (line.rfind("#include", 0) == 0 && open != std::string::npos) {
      const size_t close = line.find('"', open + 1);
      const std::filesystem::path path = folder_ / line.substr(open + 1, close - open - 1);
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        if (onError_) onError_("cannot read shader include " + path.string());
        continue;
      }
      // The requested file is depth 0, so pasted files can nest eight deep; an include found
      // inside the eighth is reported and dropped.
      if (depth >= 8) {
        if (onError_) onError_("shader includes nest too deep at " + path.string());
        continue;
      }
      std::stringstream text;
      text << in.rdbuf();
      out += "#line 1\n" + ExpandIncludes(text.str(), depth + 1) + "\n#line " + std::to_string(number + 1) + "\n";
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
  // The pointer is taken before the move empties `program`. The map owns the program, so callers
  // must not delete it; a null stored here makes later requests return null without reading or
  // reporting again.
  ShaderProgram* raw = program.get();
  programs_[key] = std::move(program);
  return raw;
}

}  // namespace sky::render
