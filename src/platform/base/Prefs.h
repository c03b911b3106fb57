// Persistent key-value preferences (int, float, string) in the data folder. Writes are atomic; a torn or
// unreadable file is kept aside under a ".broken" name, logged, and replaced by empty preferences.
// The engine flushes changed preferences at the end of each frame; Save() writes at once.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace sky {

class Prefs {
 public:
  Prefs() = default;  // in memory only until Open
  // Reads `file` (missing is fine: empty preferences).
  void Open(std::filesystem::path file);
  const std::filesystem::path& File() const { return file_; }

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes now when changed; returns false (and logs) when the write failed.
  bool Save();
  bool Dirty() const { return dirty_; }
  // The same keys with the same values (floats compared by their bits, so NaN equals NaN).
  bool SameValues(const Prefs& other) const;

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(std::string_view key, Value v);
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace sky
