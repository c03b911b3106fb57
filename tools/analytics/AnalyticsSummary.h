// Reads the game's analytics log (JSON lines, the newest file plus its rotated ".1" and ".2") and sums it up:
// how often each event was recorded, and the players' road boot -> menu -> level start -> level complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace sky::analytics {

struct Summary {
  std::map<std::string, std::uint64_t> counts;  // event name -> times recorded
  std::uint64_t lines = 0;                      // event lines read
  std::uint64_t unreadable = 0;                 // lines that were not an event
  std::vector<std::string> problems;            // "file:line: what", the first few
  double firstTime = 0, lastTime = 0;           // wall seconds of the first and last event
};

inline constexpr const char* kFunnel[] = {"boot", "menu", "level_start", "level_complete"};

// Adds the events of one log to `summary`; `source` names it in problems.
void AddLog(std::istream& in, const std::string& source, Summary& summary);
// The log files of a data folder, oldest first (missing ones left out).
std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& folder);
// The report: counts by name, then the funnel with each step's share of the one before.
std::string Report(const Summary& summary);

}  // namespace sky::analytics
