// Finds where a value sits in JSON text, for error messages: the loader names the line and column of the
// offending value. Only runs when a load has already failed, so the successful load pays nothing for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky::content {

// One step into a JSON document: an object key or an array index.
using JsonStep = std::variant<std::string, size_t>;

struct TextPosition {
  int line = 0;    // 1-based; 0 when the value was not found
  int column = 0;  // 1-based, in bytes
};

class JsonLocator {
 public:
  explicit JsonLocator(std::string_view text) : text_(text) {}

  // Position of the value reached by following `steps` from the document's top value. With a repeated key the
  // last one counts (as the parser keeps the last). Text that is not valid JSON gives {0, 0}.
  TextPosition Find(const std::vector<JsonStep>& steps) const;
  // Line and column of a byte offset.
  TextPosition At(size_t offset) const;

 private:
  void SkipSpace(size_t& i) const;
  bool SkipValue(size_t& i, int depth) const;
  bool ReadString(size_t& i, std::string* out) const;

  std::string_view text_;
};

}  // namespace sky::content
