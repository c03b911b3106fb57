/*
 * Tallies event logs that hold one JSON object per line and prints the result as text. LogFiles
 * finds the logs in a folder, AddLog folds one stream into a Summary, and Report formats that
 * Summary. AddLog only adds to the Summary it is given, so several logs can share one.
 */
#include "AnalyticsSummary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace sky::analytics {

void AddLog(std::istream& in, const std::string& source, Summary& s) {
  std::string line;
  std::uint64_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Blank lines still advance the number, so reported positions match the file, but they count
    // neither as events nor as unreadable.
    if (line.empty()) continue;
    // With exceptions off, malformed text gives a discarded value, so one bad line doesn't end the
    // read.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    std::string why;
    if (j.is_discarded()) why = "not JSON";
    else if (!j.is_object() || !j.contains("event") || !j["event"].is_string()) why = "no \"event\" name";
    if (!why.empty()) {
      ++s.unreadable;
      // The cap of 10 spans all logs added to this Summary; unreadable keeps counting past it.
      if (s.problems.size() < 10) s.problems.push_back(fmt::format("{}:{}: {}", source, number, why));
      continue;
    }
    ++s.lines;
    ++s.counts[j["event"].get<std::string>()];
    if (j.contains("time") && j["time"].is_number()) {
      const double t = j["time"].get<double>();
      if (s.lines == 1 || t < s.firstTime) s.firstTime = t;
      s.lastTime = std::max(s.lastTime, t);
    }
  }
}

std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path current = folder / "analytics.jsonl";
  // Numbered copies come before the current log, and absent ones are skipped.
  for (const std::filesystem::path& p : {std::filesystem::path(current.string() + ".2"),
                                         std::filesystem::path(current.string() + ".1"), current})
    if (std::filesystem::is_regular_file(p)) out.push_back(p);
  return out;
}

std::string Report(const Summary& s) {
  std::string out = fmt::format("{} events", s.lines);
  if (s.lines > 0) out += fmt::format(" over {:.0f} s", s.lastTime - s.firstTime);
  if (s.unreadable > 0) out += fmt::format(", {} unreadable lines", s.unreadable);
  out += "\n\nEvents:\n";
  std::vector<std::pair<std::string, std::uint64_t>> byCount(s.counts.begin(), s.counts.end());
  // Stable, so events with equal counts keep the order they have in counts.
  std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, n] : byCount) out += fmt::format("  {:<28} {:>8}\n", name, n);
  out += "\nFunnel:\n";
  std::uint64_t previous = 0;
  bool first = true;
  // Each percentage is against the step just before, not the first: 200 then 50 prints 25.0%.
  // After a step with 0 a dash avoids dividing by zero.
  for (const char* step : kFunnel) {
    const auto it = s.counts.find(step);
    const std::uint64_t n = it == s.counts.end() ? 0 : it->second;
    if (first) out += fmt::format("  {:<16} {:>8}\n", step, n);
    else if (previous == 0) out += fmt::format("  {:<16} {:>8}       -\n", step, n);
    else out += fmt::format("  {:<16} {:>8}  {:>5.1f}%\n", step, n, 100.0 * static_cast<double>(n) / static_cast<double>(previous));
    previous = n;
    first = false;
  }
  for (const std::string& p : s.problems) out += "warning: " + p + "\n";
  return out;
}

}  // namespace sky::analytics
