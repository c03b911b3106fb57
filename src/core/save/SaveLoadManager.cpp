#include "core/save/SaveLoadManager.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "core/save/GameDataCodec.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace sky {
namespace {

constexpr std::uintmax_t kMaxSaveBytes = 1u << 20;  // the reader's limit

std::filesystem::path& FolderStorage() {
  static std::filesystem::path folder = ".";
  return folder;
}

}  // namespace

void SaveLoadManager::SetFolder(std::filesystem::path folder) { FolderStorage() = std::move(folder); }
const std::filesystem::path& SaveLoadManager::Folder() { return FolderStorage(); }
std::filesystem::path SaveLoadManager::FilePath(const std::string& name) { return Folder() / name; }

std::string SaveLoadManager::VersionedName(float version) {
  // fmt never follows the locale, so a device set to a decimal comma still gets "1.5".
  std::string text;
  if (std::isnan(version)) {
    text = "NaN";
  } else if (std::isinf(version)) {
    text = version > 0 ? "Infinity" : "-Infinity";
  } else {
    text = fmt::format("{}", version);
    for (char& c : text) {
      if (c == 'e') c = 'E';
    }
  }
  return "HeliData_" + text;
}

void SaveLoadManager::MoveAside(const std::filesystem::path& path, const std::string& reason) {
  std::error_code ec;
  auto bad = [&](int n) {
    std::filesystem::path p = path;
    p += n == 0 ? std::string(".bad") : fmt::format(".bad.{}", n);
    return p;
  };
  std::filesystem::remove(bad(kKeptBadFiles - 1), ec);
  for (int n = kKeptBadFiles - 2; n >= 0; --n) {
    if (std::filesystem::exists(bad(n), ec)) std::filesystem::rename(bad(n), bad(n + 1), ec);
  }
  std::filesystem::rename(path, bad(0), ec);
  if (ec) {
    Log::Warn("{}", fmt::format("Save file {} cannot be read ({}) and could not be moved aside: {}",
                                           path.string(), reason, ec.message()));
    return;
  }
  Log::Warn("{}", fmt::format("Save file {} cannot be read ({}); kept as {}, starting from the default state",
                                         path.string(), reason, bad(0).string()));
}

std::optional<GameData> SaveLoadManager::Read(const std::string& name, bool logMissing) {
  const std::filesystem::path path = FilePath(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (logMissing) Log::Error("No Data File Saved");
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("{}", fmt::format("Save file {} cannot be read: {}", path.string(), ec.message()));
    return std::nullopt;
  }
  if (size > kMaxSaveBytes) {
    MoveAside(path, fmt::format("{} bytes is too large for a save", size));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    // An I/O failure says nothing about the content: leave the file where it is.
    Log::Warn("{}", fmt::format("Save file {} cannot be read: I/O error", path.string()));
    return std::nullopt;
  }
  GameDataDecodeResult r = DecodeGameData(bytes);
  if (!r) {
    MoveAside(path, r.error.ToString());
    return std::nullopt;
  }
  return std::move(r.data);
}

bool SaveLoadManager::SaveDefualtData(GameData& data) {
  fileName = VersionedName(data.version);
  if (std::optional<GameData> stored = Read(fileName, false)) {
    data = std::move(*stored);
    return true;
  }
  return SaveDate(data);
}

bool SaveLoadManager::SaveDate(const GameData& data) {
  std::vector<std::uint8_t> bytes;
  nrbf::Error error;
  if (!EncodeGameData(data, bytes, &error)) {
    Log::Warn("{}", fmt::format("Save state cannot be encoded: {}", error.ToString()));
    return false;
  }
  const AtomicWriteResult w =
      WriteFileAtomic(FilePath(fileName), std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()),
                                                                     bytes.size()));
  if (!w) {
    Log::Warn("{}", fmt::format("Save file not written: {}", w.error));
    return false;
  }
  return true;
}

std::optional<GameData> SaveLoadManager::LoadData() { return Read(fileName, true); }
std::optional<GameData> SaveLoadManager::LoadData(const std::string& fileN) { return Read(fileN, false); }

}  // namespace sky
