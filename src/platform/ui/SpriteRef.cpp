#include "platform/ui/SpriteRef.h"

namespace sky {

bool StringField<SpriteRef>::FromString(SpriteRef& out, std::string_view text, std::string& error) {
  // Names are file stems written by the icon tool: letters, digits and underscores.
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) {
      error = "sprite name \"" + std::string(text) + "\" may hold only letters, digits, '_' and '-'";
      return false;
    }
  }
  out.name = std::string(text);
  return true;
}

}  // namespace sky
