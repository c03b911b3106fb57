// The renderer's shaders, read from the content's shader folder on first use and kept per variant (file and
// defines). A file that is missing or does not compile is reported once and its draws are skipped.
// Image-effect files hold only a fragment stage; the library adds the full-screen vertex stage and inputs.
// An effect file may also offer its work as a function (`vec2 Warp(vec2 uv)`: where its one read lands, or
// `vec4 Colour(vec4 c, vec2 uv)`: what it does to one pixel's colour) outside `#ifndef FOLD_SNIPPET`; such
// effects can ride on another effect's pass (GetFoldedEffect) instead of costing a full-screen pass.
#pragma once

#include "platform/render/ShaderProgram.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sky::render {

class ShaderLibrary {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  ShaderLibrary(std::filesystem::path folder, ErrorSink onError);

  // `name` is a file name under the folder without ".glsl". Null when it cannot be built.
  ShaderProgram* Get(const std::string& name, const std::string& defines = {});
  ShaderProgram* GetEffect(const std::string& name, int pass);

  // Effects folded after another one's pass, in chain order. Fold k's uniforms are renamed with the suffix
  // FoldSuffix(k) so two folds (or a fold and the pass) may use the same names.
  struct Fold {
    enum class Kind { Warp, Colour };
    Kind kind = Kind::Colour;
    std::string shader;
  };
  ShaderProgram* GetFoldedEffect(const std::string& name, int pass, const std::vector<Fold>& folds);
  // Whether `name` offers its work as a function (it mentions FOLD_SNIPPET); read once per file.
  bool Foldable(const std::string& name);
  static std::string FoldSuffix(size_t index) { return "_f" + std::to_string(index + 1); }
  const std::filesystem::path& Folder() const { return folder_; }
  // Programs built so far (those that failed included).
  std::size_t ProgramCount() const { return programs_.size(); }

 private:
  std::string ExpandIncludes(const std::string& source, int depth = 0);
  bool ReadFile(const std::string& name, std::string& text);
  ShaderProgram* Build(const std::string& key, const std::string& name, const std::string& defines, bool effect);

  std::filesystem::path folder_;
  ErrorSink onError_;
  std::map<std::string, std::unique_ptr<ShaderProgram>> programs_;  // null entries remember failures
  std::map<std::string, bool> foldable_;
};

}  // namespace sky::render
