// The renderer's shaders, read from the content's shader folder on first use and kept per variant (file and
// defines). A file that is missing or does not compile is reported once and its draws are skipped.
// Image-effect files hold only a fragment stage; the library adds the full-screen vertex stage and inputs.
#pragma once

#include "platform/render/ShaderProgram.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sky::render {

class ShaderLibrary {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  ShaderLibrary(std::filesystem::path folder, ErrorSink onError);

  // `name` is a file name under the folder without ".glsl". Null when it cannot be built.
  ShaderProgram* Get(const std::string& name, const std::string& defines = {});
  ShaderProgram* GetEffect(const std::string& name, int pass);
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::string ExpandIncludes(const std::string& source);
  ShaderProgram* Build(const std::string& key, const std::string& name, const std::string& defines, bool effect);

  std::filesystem::path folder_;
  ErrorSink onError_;
  std::map<std::string, std::unique_ptr<ShaderProgram>> programs_;  // null entries remember failures
};

}  // namespace sky::render
