#include "platform/content/ContentError.h"

namespace sky {
namespace {
std::string Compose(const std::string& file, const std::string& node, const std::string& field, int line,
                    const std::string& problem) {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ":";
  if (!node.empty()) s += " node '" + node + "'";
  if (!field.empty()) s += (node.empty() ? " field '" : ", field '") + field + "'";
  if (!node.empty() || !field.empty()) s += ":";
  return s + " " + problem;
}
}  // namespace

ContentError::ContentError(std::string file, std::string nodePath, std::string field, int line,
                           const std::string& problem)
    : std::runtime_error(Compose(file, nodePath, field, line, problem)),
      file_(std::move(file)),
      nodePath_(std::move(nodePath)),
      field_(std::move(field)),
      problem_(problem),
      line_(line) {}

}  // namespace sky
