/*
 * Hands each written line to the live captures first, then prints it to stderr through spdlog if
 * the print settings let it through. One shared state holds the capture list, the settings and the
 * logger, and its mutex is taken around each access. Captures add themselves on construction and
 * leave on destruction.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace sky {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  LogLevel printLevel = LogLevel::Info;
  bool printing = true;
  std::shared_ptr<spdlog::logger> logger;

  // Call with the mutex held, as Write does: spdlog throws if the same logger name is registered
  // twice, so creation must happen once.
  spdlog::logger& Logger() {
    if (!logger) {
      logger = spdlog::stderr_color_mt("skyhook");
      logger->set_pattern("[%l] %v");
      logger->set_level(spdlog::level::info);
    }
    return *logger;
  }
};

LogState& State() {
  // Built on first use, so static initialisers in other files can already log.
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (!s.printing || level < s.printLevel) return;
  switch (level) {
    case LogLevel::Info: s.Logger().info("{}", text); break;
    case LogLevel::Warn: s.Logger().warn("{}", text); break;
    case LogLevel::Error: s.Logger().error("{}", text); break;
  }
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().printLevel = level;
}

void Log::SetPrinting(bool on) {
  std::lock_guard lock(State().mutex);
  State().printing = on;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  auto& c = State().captures;
  // Removal is by address, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace sky
