// The sprite sheet: names to textures and nine-slice borders, read from content/sprites/sprites.json (written
// by the icon tool) on first use. Owned by UiSystem; images resolve their sprite through it when drawing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/ui/SpriteGeometry.h"

namespace sky {

class Engine;
namespace render {
class Texture;
}

struct SpriteSheetEntry {
  std::string name;
  std::string file;       // beside sprites.json
  Vec2 size{0.0f};        // pixels
  Vec4 border{0.0f};      // nine-slice insets in pixels: left, bottom, right, top

  static void Reflect(auto& r) {
    r.Field("name", &SpriteSheetEntry::name);
    r.Field("file", &SpriteSheetEntry::file);
    r.Field("size", &SpriteSheetEntry::size);
    r.Field("border", &SpriteSheetEntry::border);
  }
};

struct SpriteSheet {
  std::vector<SpriteSheetEntry> sprites;
  static void Reflect(auto& r) { r.Field("sprites", &SpriteSheet::sprites); }
};

class UiSprites {
 public:
  struct Resolved {
    const render::Texture* texture = nullptr;  // null: draw a flat colour
    SpriteFrame frame;
  };

  // `folder` holds sprites.json; nothing is read until the first lookup. An empty folder: no sheet.
  UiSprites(Engine& engine, std::filesystem::path folder);
  ~UiSprites();

  // Frame (always) and texture (loaded on first use) of a sprite; unknown names are reported once each.
  const Resolved* Find(std::string_view name);
  bool Has(std::string_view name);
  // Only the frame, without loading the picture (layout and tests).
  const SpriteFrame* Frame(std::string_view name);

  // Adds a sprite from memory (tests, generated pictures).
  void Add(std::string name, std::unique_ptr<render::Texture> texture, Vec4 border = Vec4(0.0f));

  // Once per drawn frame, with the GL context current: pictures of the sprite sheet no frame has used for
  // kIdleFrames drawn frames are let go (the menu's backgrounds while a level plays) and read again when next
  // drawn. Returns how many went.
  static constexpr int kIdleFrames = 180;
  int EndDrawnFrame();
  int LoadedPictures() const;

 private:
  struct Entry {
    SpriteSheetEntry info;
    std::unique_ptr<render::Texture> texture;
    bool loadTried = false;
    std::uint64_t lastUsed = 0;  // drawn frame of the last Find
    Resolved resolved;
  };
  void EnsureSheet();
  Entry* Lookup(std::string_view name);

  Engine& engine_;
  std::filesystem::path folder_;
  bool sheetRead_ = false;
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t drawnFrame_ = 0;
  std::vector<std::string> reported_;
};

}  // namespace sky
