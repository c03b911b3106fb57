/*
 * Names the save file after the version in the data, decodes it at start-up and writes the encoded
 * state back with an atomic file write. SaveDefualtData comes first: it sets fileName, which
 * SaveDate and the LoadData without a name then use. Reads go through Read, which sorts the result
 * into a ReadKind and hands content that does not decode to MoveAside. The folder and fileName are
 * static, so a change to either redirects the reads and writes that follow.
 */
#include "core/save/SaveLoadManager.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "core/save/GameDataCodec.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace sky {
namespace {

std::filesystem::path& FolderStorage() {
  // A function-local static is built on first use, so the folder is ready even for a call made
  // during static initialisation. Until SetFolder runs it is the working directory.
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
  // fmt would print "nan" and "inf", so these spellings are set by hand.
  if (std::isnan(version)) {
    text = "NaN";
  } else if (std::isinf(version)) {
    text = version > 0 ? "Infinity" : "-Infinity";
  } else {
    text = fmt::format("{}", version);
    for (char& c : text) {
      // An exponent is written with a capital letter: 1e20 gives "1e+20" from fmt and "1E+20" in
      // the name.
      if (c == 'e') c = 'E';
    }
  }
  return "HeliData_" + text;
}

std::string SaveLoadManager::CommaLocaleName(float version) {
  std::string name = VersionedName(version);
  const std::size_t point = name.find('.');
  // A whole version has no point to replace (1 gives "HeliData_1"), so there is no second name to
  // look for.
  if (point == std::string::npos) return {};
  name[point] = ',';
  return name;
}

bool SaveLoadManager::MoveAside(const std::filesystem::path& path, const std::string& reason) {
  std::error_code ec;
  auto bad = [&](int n) {
    std::filesystem::path p = path;
    p += n == 0 ? std::string(".bad") : fmt::format(".bad.{}", n);
    return p;
  };
  // Makes room by shifting from the oldest down: with three kept, ".bad.2" is removed, ".bad.1"
  // becomes ".bad.2", then ".bad" becomes ".bad.1". Going the other way would rename onto copies
  // not yet moved. Errors in ec are ignored; only the final rename decides the result.
  std::filesystem::remove(bad(kKeptBadFiles - 1), ec);
  for (int n = kKeptBadFiles - 2; n >= 0; --n) {
    if (std::filesystem::exists(bad(n), ec)) std::filesystem::rename(bad(n), bad(n + 1), ec);
  }
  std::string error;
  if (!RenameFile(path, bad(0), &error)) {
    Log::Error("{}", fmt::format("Save file {} cannot be read ({}) and could not be moved aside ({}): it is left "
                                 "untouched",
                                 path.string(), reason, error));
    return false;
  }
  Log::Warn("{}", fmt::format("Save file {} cannot be read ({}); kept as {}, starting from the default state",
                              path.string(), reason, bad(0).string()));
  return true;
}

SaveLoadManager::ReadOutcome SaveLoadManager::Read(const std::string& name, bool logMissing, bool atStart) {
  const std::filesystem::path path = FilePath(name);
  ReadFileResult file = ReadFileLimited(path, kMaxSaveBytes);
  if (file.status == ReadStatus::Missing) {
    if (logMissing) Log::Error("No Data File Saved");
    return {ReadKind::Missing, std::nullopt};
  }
  std::string reason;
  if (file.status == ReadStatus::Ok) {
    // Content that was read but does not decode falls through to MoveAside whatever atStart says;
    // the flag matters only when the read itself failed.
    GameDataDecodeResult r = DecodeGameData(file.bytes);
    if (r) return {ReadKind::Ok, std::move(r.data)};
    reason = r.error.ToString();
  } else if (!atStart) {
    // Nothing is about to be written over it: a file that cannot be read now stays where it is.
    Log::Warn("{}", fmt::format("Save file cannot be read: {}; keeping the live state", file.error));
    return {ReadKind::Unusable, std::nullopt};
  } else {
    reason = file.status == ReadStatus::TooLarge ? fmt::format("{} bytes is too large for a save", file.size)
                                                 : file.error;
  }
  return {MoveAside(path, reason) ? ReadKind::KeptAside : ReadKind::Stuck, std::nullopt};
}

SaveStart SaveLoadManager::SaveDefualtData(GameData& data) {
  // Must precede the read and both SaveDate calls below, which take their path from fileName.
  fileName = VersionedName(data.version);
  const int stale = RemoveStaleTemporaries(FilePath(fileName));
  if (stale > 0) Log::Info("Removed {} temporary file(s) left by interrupted saves", stale);
  ReadOutcome read = Read(fileName, false, true);
  if (read.kind == ReadKind::Ok) {
    data = std::move(*read.data);
    return {SaveStartOutcome::Stored};
  }
  // Returns before any SaveDate, since writing the default here would replace the file that could
  // not be moved aside.
  if (read.kind == ReadKind::Stuck) {
    Log::Error("Running on the default state in memory: progress will not be saved this run");
    return {SaveStartOutcome::MemoryOnly};
  }
  if (read.kind == ReadKind::Missing) {
    // A device with a decimal comma named the file "HeliData_1,5"; take it over under the invariant name.
    const std::string comma = CommaLocaleName(data.version);
    if (!comma.empty()) {
      // With atStart false, a comma-named file that cannot be read now stays in place, and the
      // default is written under the invariant name.
      ReadOutcome old = Read(comma, false, false);
      if (old.kind == ReadKind::Ok) {
        Log::Info("Save file {} read; it is written as {} from now on", comma, fileName);
        data = std::move(*old.data);
        return {SaveDate(data) ? SaveStartOutcome::Stored : SaveStartOutcome::DefaultNotWritten};
      }
    }
  }
  // Reached after a file was kept aside, or when neither name gave a usable save; data still holds
  // the caller's default.
  return {SaveDate(data) ? SaveStartOutcome::WroteDefault : SaveStartOutcome::DefaultNotWritten};
}

bool SaveLoadManager::SaveDate(const GameData& data) {
  std::vector<std::uint8_t> bytes;
  nrbf::Error error;
  // Encoding finishes in memory before the disk is touched, so a failure here leaves the stored
  // file as it was.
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

std::optional<GameData> SaveLoadManager::LoadData() { return Read(fileName, true, false).data; }
// Unlike the overload above, a missing file is not logged here.
std::optional<GameData> SaveLoadManager::LoadData(const std::string& fileN) { return Read(fileN, false, false).data; }

}  // namespace sky
