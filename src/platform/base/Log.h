// The game's console: information, warning and error lines. Everything in the engine and the game logs
// through here; tests capture the lines with LogCapture instead of reading stderr.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Info, Warn, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  static void Write(LogLevel level, std::string_view text);
  // Lines below this level are not printed (captures still see them). Default: Info.
  static void SetPrintLevel(LogLevel level);
  // Stops printing altogether (captures still see every line); benchmarks and quiet tests use it.
  static void SetPrinting(bool on);
};

// Records every line written while it lives (captures nest; the innermost and outer ones all record).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // True when some line of `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace sky
