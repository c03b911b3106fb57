/*
 * Builds the one-line message that what() returns and keeps its parts for the getters.
 */
#include "platform/content/ContentError.h"

namespace sky {
namespace {
// Leaves out the parts that are unknown. With all of them it reads "a.json:3:5: node 'A/B', field
// 'x': problem".
std::string Compose(const std::string& file, const std::string& node, const std::string& field, int line,
                    int column, const std::string& problem) {
  // Appends only: g++ 12 at -O3 warns falsely (-Wrestrict) on chains of string + literal.
  std::string s = file;
  if (line > 0) s.append(":").append(std::to_string(line));
  if (line > 0 && column > 0) s.append(":").append(std::to_string(column));
  s.append(":");
  if (!node.empty()) s.append(" node '").append(node).append("'");
  if (!field.empty()) s.append(node.empty() ? " field '" : ", field '").append(field).append("'");
  if (!node.empty() || !field.empty()) s.append(":");
  s.append(" ").append(problem);
  return s;
}
}  // namespace

// The base class comes first, so Compose reads the strings before the members move them away.
ContentError::ContentError(std::string file, std::string nodePath, std::string field, int line, int column,
                           const std::string& problem)
    : std::runtime_error(Compose(file, nodePath, field, line, column, problem)),
      file_(std::move(file)),
      nodePath_(std::move(nodePath)),
      field_(std::move(field)),
      problem_(problem),
      line_(line),
      column_(column) {}

}  // namespace sky
