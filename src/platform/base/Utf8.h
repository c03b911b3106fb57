// UTF-8 decoding and encoding for text layout and the content loader: labels come from content files and the
// save, so bad bytes must never crash or stall the layout; each bad sequence becomes one replacement character.
#pragma once

#include <string>
#include <string_view>

namespace sky {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `text[pos]` and advances `pos` past it (at least one byte).
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Appends `cp` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace sky
