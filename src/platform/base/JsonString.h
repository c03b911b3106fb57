// Writes a string as a quoted JSON string: for the hand-written JSON of the save dump and the analytics log,
// which print their own layout rather than going through the JSON library.
#pragma once

#include <string>
#include <string_view>

namespace sky {

// Appends `s` to `out` in double quotes, escaping quotes, backslashes and control characters (the bytes of
// UTF-8 text pass through unchanged).
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace sky
