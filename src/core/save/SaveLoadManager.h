// Reads and writes the save file "HeliData_<version>" in the data folder. Only the DataHandler calls it:
// once when it wakes (SaveDefualtData), then after every change (SaveDate, LoadData). Writes are atomic and
// a file that cannot be read is moved aside (kept as "<name>.bad", the last few of them) rather than lost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/save/GameData.h"

namespace sky {

class SaveLoadManager {
 public:
  // The file name in use; versioned by SaveDefualtData, used by every later read and write.
  static inline std::string fileName = "HeliData_";
  static constexpr int kKeptBadFiles = 3;

  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();
  static std::filesystem::path FilePath(const std::string& name);

  // "HeliData_" and the version in its shortest form, always with "." (1 -> HeliData_1, 1.5 -> HeliData_1.5).
  static std::string VersionedName(float version);

  // Names the versioned file from data.version; takes the stored state when the file reads, else writes
  // `data` (an unreadable file is moved aside first). Never throws; false when nothing could be written.
  static bool SaveDefualtData(GameData& data);
  // Writes `data` to fileName atomically. False (and a warning) when the write failed; the old file stays.
  static bool SaveDate(const GameData& data);
  // The state in fileName, or nothing: missing file (error "No Data File Saved"), or unreadable (moved aside,
  // warning with the reason).
  static std::optional<GameData> LoadData();
  static std::optional<GameData> LoadData(const std::string& fileN);

 private:
  static std::optional<GameData> Read(const std::string& name, bool logMissing);
  static void MoveAside(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace sky
