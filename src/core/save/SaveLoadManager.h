// Reads and writes the save file "HeliData_<version>" in the data folder. Only the DataHandler calls it:
// once when it wakes (SaveDefualtData), then after every change (SaveDate, LoadData). Writes are atomic, a
// file that cannot be read is moved aside (kept as "<name>.bad", the last few of them) before anything is
// written in its place, and when even that fails the file is left alone and nothing is written this run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/save/GameData.h"

namespace sky {

// How the start-up read went.
enum class SaveStartOutcome {
  Stored,             // the file was read: `data` is its state
  WroteDefault,       // no usable file (missing, or moved aside): the default was written
  DefaultNotWritten,  // as WroteDefault, but the write failed (logged); later saves retry
  MemoryOnly,         // a file is there that can neither be read nor moved aside: it is left untouched and
                      // the game runs on the default in memory, saving nothing this run
};

struct SaveStart {
  SaveStartOutcome outcome = SaveStartOutcome::Stored;
  // True when the file on disk now holds the live state.
  explicit operator bool() const {
    return outcome == SaveStartOutcome::Stored || outcome == SaveStartOutcome::WroteDefault;
  }
};

class SaveLoadManager {
 public:
  // The file name in use; versioned by SaveDefualtData, used by every later read and write.
  static inline std::string fileName = "HeliData_";
  static constexpr int kKeptBadFiles = 3;
  static constexpr std::uintmax_t kMaxSaveBytes = 1u << 20;  // the stream reader's limit

  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();
  static std::filesystem::path FilePath(const std::string& name);

  // "HeliData_" and the version in its shortest form, always with "." (1 -> HeliData_1, 1.5 -> HeliData_1.5).
  static std::string VersionedName(float version);
  // The name a device with a decimal comma gave the same version ("HeliData_1,5"); empty when it is the same.
  static std::string CommaLocaleName(float version);

  // Names the versioned file from data.version; takes the stored state when the file reads, else keeps an
  // unreadable file aside and writes `data`. Stale temporaries of interrupted writes are removed first. A
  // save only found under the comma-locale name is read and written back under the invariant name. Never
  // throws.
  static SaveStart SaveDefualtData(GameData& data);
  // Writes `data` to fileName atomically. False (and a warning) when the write failed; the old file stays.
  static bool SaveDate(const GameData& data);
  // The state in fileName, or nothing: missing file (error "No Data File Saved"), damaged content (moved
  // aside, warning with the reason) or a file that cannot be read now (left in place, warning).
  static std::optional<GameData> LoadData();
  static std::optional<GameData> LoadData(const std::string& fileN);

 private:
  enum class ReadKind { Ok, Missing, Unusable, KeptAside, Stuck };
  struct ReadOutcome {
    ReadKind kind = ReadKind::Missing;
    std::optional<GameData> data;
  };
  // `atStart`: anything unusable is moved aside (the default is about to be written over it); later, a file
  // that cannot be read for now is left where it is.
  static ReadOutcome Read(const std::string& name, bool logMissing, bool atStart);
  static bool MoveAside(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace sky
