// skyhook-analytics: a summary of the game's local analytics log (event counts and the road from boot to a
// completed level). Reads the data folder's analytics.jsonl with its rotated files, or the files given.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "AnalyticsSummary.h"

int main(int argc, char** argv) {
  CLI::App app{"skyhook-analytics: event counts and the boot -> menu -> level start -> level complete funnel of "
               "Skyhook's local analytics log"};
  std::string dataDir;
  std::vector<std::string> files;
  app.add_option("--data-dir", dataDir, "The game's data folder (its analytics.jsonl and rotated .1 and .2)");
  app.add_option("files", files, "Log files to read instead, oldest first")->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  std::vector<std::filesystem::path> logs(files.begin(), files.end());
  if (logs.empty()) {
    if (dataDir.empty()) {
      std::cerr << "skyhook-analytics: give --data-dir FOLDER or log files (see --help)\n";
      return 2;
    }
    logs = sky::analytics::LogFiles(dataDir);
    if (logs.empty()) {
      std::cerr << "skyhook-analytics: no analytics.jsonl in " << dataDir << "\n";
      return 1;
    }
  }
  sky::analytics::Summary summary;
  for (const auto& path : logs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "skyhook-analytics: cannot read " << path.string() << "\n";
      return 1;
    }
    sky::analytics::AddLog(in, path.filename().string(), summary);
  }
  std::cout << sky::analytics::Report(summary);
  return 0;
}
