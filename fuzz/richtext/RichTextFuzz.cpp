// Feeds arbitrary text to the rich-text parser. Whatever the markup, the parse ends, its runs are well formed,
// and the shown text is the source with well-formed tags removed (never longer than the source).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sky::RichText rich = sky::RichText::Parse(text);
  if (rich.PlainText().size() > text.size()) std::abort();
  for (const sky::RichTextRun& run : rich.runs) {
    if (run.size && (!std::isfinite(*run.size) || *run.size <= 0)) std::abort();
  }
  const sky::RichText plain = sky::RichText::Parse(text, false);
  if (plain.PlainText() != text) std::abort();
  glm::vec4 colour;
  sky::ParseColorValue(text, colour);
  return 0;
}
