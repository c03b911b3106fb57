// The one error of bad content: names the file, the node path and the field (and the line when the
// parser can tell). Thrown by the loaders at load time; never turned into a silent default.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace sky {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string nodePath, std::string field, int line, const std::string& problem)
      : ContentError(std::move(file), std::move(nodePath), std::move(field), line, 0, problem) {}
  ContentError(std::string file, std::string nodePath, std::string field, int line, int column,
               const std::string& problem);
  const std::string& File() const { return file_; }
  const std::string& NodePath() const { return nodePath_; }
  const std::string& Field() const { return field_; }
  int Line() const { return line_; }      // 1-based; 0 when unknown
  int Column() const { return column_; }  // 1-based, in bytes; 0 when unknown
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_, nodePath_, field_, problem_;
  int line_, column_;
};

}  // namespace sky
