/*
 * Resolves sprite names to a frame and a texture, reading the sheet on the first lookup and each
 * picture on its first Find. Find also stamps the entry with the current drawn frame, and
 * EndDrawnFrame counts frames and drops the pictures whose stamp is too old. An entry outlives its
 * picture, so the frame stays available for layout.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace sky {

UiSprites::UiSprites(Engine& engine, std::filesystem::path folder) : engine_(engine), folder_(std::move(folder)) {}
UiSprites::~UiSprites() = default;

void UiSprites::EnsureSheet() {
  if (sheetRead_) return;
  // Set before the reading starts, so a missing or broken sheet is reported once and not tried
  // again at the next lookup.
  sheetRead_ = true;
  if (folder_.empty()) return;
  const auto file = folder_ / "sprites.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::Warn("UI: no sprite sheet at {}; images draw flat colours", file.string());
    return;
  }
  SpriteSheet sheet;
  try {
    // Filled into a local sheet, so a failure part way through leaves no entries behind.
    content::ReadStruct(engine_, StructInfoOf<SpriteSheet>(), &sheet, content::ReadFile(file, "sprites/sprites.json"),
                        "sprites/sprites.json");
  } catch (const ContentError& e) {
    // Found while drawing, where throwing would take the frame down: said as an error, images draw nothing.
    Log::Error("UI: the sprite sheet is broken: {}", e.what());
    return;
  }
  for (auto& e : sheet.sprites) {
    Entry entry;
    entry.info = e;
    entry.resolved.frame.pixelSize = e.size;
    entry.resolved.frame.border = e.border;
    // When the sheet repeats a name, the later entry replaces the earlier one.
    entries_[e.name] = std::move(entry);
  }
}

UiSprites::Entry* UiSprites::Lookup(std::string_view name) {
  EnsureSheet();
  auto it = entries_.find(name);
  if (it != entries_.end()) return &it->second;
  // A widget may ask for the same missing name every frame; the list keeps that to one log line
  // per name.
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    Log::Error("UI: unknown sprite \"{}\" (not in sprites/sprites.json)", name);
  }
  return nullptr;
}

bool UiSprites::Has(std::string_view name) {
  EnsureSheet();
  return entries_.find(name) != entries_.end();
}

const SpriteFrame* UiSprites::Frame(std::string_view name) {
  Entry* e = Lookup(name);
  return e ? &e->resolved.frame : nullptr;
}

const UiSprites::Resolved* UiSprites::Find(std::string_view name) {
  Entry* e = Lookup(name);
  if (!e) return nullptr;
  e->lastUsed = drawnFrame_;
  // A picture that fails to load is not read again at each Find; the entry is still returned, with
  // its frame and a null texture.
  if (!e->loadTried && !e->texture) {
    e->loadTried = true;
    render::Image image;
    std::string error;
    if (render::Image::LoadPng(folder_ / e->info.file, image, &error)) {
      e->texture = std::make_unique<render::Texture>(std::move(image));
    } else {
      Log::Error("UI: sprite \"{}\": {}", e->info.name, error);
    }
    e->resolved.texture = e->texture.get();
  }
  return &e->resolved;
}

int UiSprites::EndDrawnFrame() {
  ++drawnFrame_;
  int released = 0;
  for (auto& [name, e] : entries_) {
    // Only pictures read from the sheet's files can come back; those added from memory stay.
    if (!e.texture || e.info.file.empty() || drawnFrame_ - e.lastUsed <= std::uint64_t(kIdleFrames)) continue;
    e.texture.reset();
    e.resolved.texture = nullptr;
    // Lets the next Find read the file again; left set, the sprite would stay without its picture.
    e.loadTried = false;
    ++released;
  }
  return released;
}

int UiSprites::LoadedPictures() const {
  int n = 0;
  for (const auto& [name, e] : entries_) n += e.texture ? 1 : 0;
  return n;
}

void UiSprites::Add(std::string name, std::unique_ptr<render::Texture> texture, Vec4 border) {
  // The sheet is read first, so a sprite added here replaces the sheet's one of the same name and
  // is not overwritten by a later read.
  EnsureSheet();
  Entry entry;
  entry.info.name = name;
  if (texture) entry.info.size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  entry.info.border = border;
  entry.texture = std::move(texture);
  // Keeps Find from looking for a file when the sprite was added with a null texture.
  entry.loadTried = true;
  entry.resolved.texture = entry.texture.get();
  entry.resolved.frame.pixelSize = entry.info.size;
  entry.resolved.frame.border = border;
  entries_[name] = std::move(entry);
}

}  // namespace sky
