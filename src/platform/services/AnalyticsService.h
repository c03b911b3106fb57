// The analytics and push-messaging layer: a dependency check, collection on and off, events appended as JSON
// lines to "analytics.jsonl" in the data folder (rotated at 1 MB into ".1" and ".2"; older lines are dropped),
// a registration token and incoming messages. Nothing leaves the machine.
//
// Like an outside SDK, its completions (dependency check, token, message) run on its worker thread; callers
// bring them onto the main loop themselves. File writes also happen on the worker, so an event never waits
// for the disk. Flush() waits until everything asked so far has run (tests, the tool, shutdown).
//
// Events logged while collection is off are dropped (and counted): nothing is recorded before the game has
// switched collection on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class AnalyticsService final : public EngineSystem {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  static constexpr std::string_view kLogName = "analytics.jsonl";

  explicit AnalyticsService(Engine& engine);
  ~AnalyticsService() override;

  // On the virtual clock a run must be the same every time (replays, tests): what the worker was asked before a
  // frame is done, its completions posted, before that frame's main-thread calls run.
  void OnInputPhase() override;

  // The log's folder (the engine's data folder by default; none: events are kept in memory only).
  void SetFolder(std::optional<std::filesystem::path> folder);
  const std::optional<std::filesystem::path>& Folder() const { return folder_; }

  // What the next dependency checks report (Available unless a test or device says otherwise).
  void SetDependencyStatus(DependencyStatus status) { status_ = status; }
  // Checks (and where possible fixes) the dependencies; `done` runs on the worker with the status.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

  void SetAnalyticsCollectionEnabled(bool on);
  bool CollectionEnabled() const;

  // Appends one event (name as given; the caller cleans it). Thread-safe.
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
  std::uint64_t EventsWritten() const;
  std::uint64_t EventsDropped() const;
  // The lines written when there is no folder (tests).
  std::vector<std::string> MemoryLines() const;

  // Messaging: handlers run on the worker. The token is made once per service and handed to every
  // subscriber when it subscribes; DeliverMessage stands for a message from outside.
  void SubscribeTokenReceived(std::function<void(const std::string& token)> handler);
  void SubscribeMessageReceived(std::function<void(const std::string& from, const std::string& body)> handler);
  void DeliverMessage(std::string from, std::string body);

  // Waits until the work asked so far (writes, completions) has run.
  void Flush();

  // One JSON line for an event (no newline), as written to the log.
  static std::string EventLine(double wallSeconds, std::string_view name, const std::vector<AnalyticsParameter>& parameters);

 private:
  void Enqueue(std::function<void()> task);
  void WorkerLoop();
  void Append(const std::string& line);  // worker only

  Engine& engine_;
  std::optional<std::filesystem::path> folder_;
  DependencyStatus status_ = DependencyStatus::Available;
  std::string token_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  bool collecting_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t dropped_ = 0;
  std::vector<std::string> memory_;
  std::vector<std::function<void(const std::string&, const std::string&)>> messageHandlers_;
  std::thread worker_;
};

}  // namespace sky
