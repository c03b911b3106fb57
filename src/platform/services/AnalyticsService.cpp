/*
 * Writes analytics events as JSON lines and delivers status, token and message callbacks, all from
 * one worker thread. Public methods capture what a task needs and push it through Enqueue;
 * WorkerLoop runs tasks one at a time in queue order, so log rotation and appends do not overlap.
 * mutex_ guards the queue, counters, in-memory lines and message handlers, and is released while a
 * task runs. Flush waits for the queue to drain, which OnInputPhase does under the virtual clock
 * so that results do not depend on thread timing.
 */
#include "platform/services/AnalyticsService.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/base/JsonString.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

constexpr std::string_view kTokenKey = "analytics.registrationToken";

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

AnalyticsService::AnalyticsService(Engine& engine) : engine_(engine), folder_(engine.DataDir()) {
  // The token stays the same across runs of one installation, as a push service's would.
  token_ = engine.GetPrefs().GetString(kTokenKey);
  if (token_.empty()) {
    // Used only when the preferences hold no token. Two 32-bit draws, each padded to 8 hex digits,
    // give 16 digits after the prefix.
    Random r(static_cast<std::uint64_t>(engine.GetClock().WallSeconds() * 1000.0) ^ 0x746f6b656eULL);
    token_ = fmt::format("skyhook-{:08x}{:08x}", r.NextU32(), r.NextU32());
    engine.GetPrefs().SetString(kTokenKey, token_);
  }
  worker_ = std::thread([this] { WorkerLoop(); });
}

AnalyticsService::~AnalyticsService() {
  {
    // WorkerLoop leaves only once the queue is empty, so tasks queued before this point still run
    // and the join waits for them.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void AnalyticsService::OnInputPhase() {
  if (engine_.GetClock().GetMode() == Clock::Mode::Virtual) Flush();
}

void AnalyticsService::SetFolder(std::optional<std::filesystem::path> folder) { folder_ = std::move(folder); }

void AnalyticsService::Enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = status_;
  Enqueue([done = std::move(done), status] {
    if (done) done(status);
  });
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool on) {
  std::lock_guard lock(mutex_);
  collecting_ = on;
}

bool AnalyticsService::CollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collecting_;
}

// Builds one JSON object without a newline. Time 12.5, event "level" and an integer parameter "n"
// of 3 give {"time":12.500,"event":"level","params":{"n":3}}; with no parameters the "params" key
// is left out.
std::string AnalyticsService::EventLine(double wallSeconds, std::string_view name,
                                        const std::vector<AnalyticsParameter>& parameters) {
  std::string line = fmt::format("{{\"time\":{:.3f},\"event\":", wallSeconds);
  AppendJsonString(line, name);
  if (!parameters.empty()) {
    line += ",\"params\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (i) line += ',';
      AppendJsonString(line, parameters[i].name);
      line += ':';
      const auto& v = parameters[i].value;
      if (const auto* n = std::get_if<std::int64_t>(&v)) line += fmt::format("{}", *n);
      else if (const auto* d = std::get_if<double>(&v)) line += std::isfinite(*d) ? fmt::format("{}", *d) : "null";
      else AppendJsonString(line, std::get<std::string>(v));
    }
    line += '}';
  }
  line += '}';
  return line;
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  {
    // The switch is read when the event is logged: turning collection off later does not stop
    // lines already queued. The lock ends with this block because Enqueue takes the same mutex.
    std::lock_guard lock(mutex_);
    if (!collecting_) {
      ++dropped_;
      return;
    }
  }
  std::string line = EventLine(engine_.GetClock().WallSeconds(), name, parameters);
  // The folder is copied into the task, so SetFolder affects only events logged after it.
  Enqueue([this, line = std::move(line), folder = folder_] {
    if (folder) {
      std::error_code ec;
      const std::filesystem::path file = *folder / std::string(kLogName);
      // If the log does not exist yet this sets `ec`, which skips the rotation. The + 1 below
      // counts the newline.
      const auto size = std::filesystem::file_size(file, ec);
      if (!ec && size + line.size() + 1 > kRotateBytes) {
        // Keep two old files: .1 (newer) and .2 (older); the one before is dropped.
        const std::filesystem::path one = file.string() + ".1", two = file.string() + ".2";
        // The order matters: .2 is removed, .1 becomes .2, then the current log becomes .1, so no
        // step overwrites a file still to be moved. A missing old file only sets `ec` and does not
        // throw.
        std::filesystem::remove(two, ec);
        std::filesystem::rename(one, two, ec);
        std::filesystem::rename(file, one, ec);
      }
      std::ofstream out(file, std::ios::app | std::ios::binary);
      out << line << '\n';
      std::lock_guard lock(mutex_);
      if (out) ++written_;
      else ++dropped_;
    } else {
      std::lock_guard lock(mutex_);
      memory_.push_back(line);
      ++written_;
    }
  });
}

std::uint64_t AnalyticsService::EventsWritten() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::uint64_t AnalyticsService::EventsDropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::vector<std::string> AnalyticsService::MemoryLines() const {
  std::lock_guard lock(mutex_);
  return memory_;
}

void AnalyticsService::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  Enqueue([handler = std::move(handler), token = token_] {
    if (handler) handler(token);
  });
}

void AnalyticsService::SubscribeMessageReceived(std::function<void(const std::string&, const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  messageHandlers_.push_back(std::move(handler));
}

void AnalyticsService::DeliverMessage(std::string from, std::string body) {
  Enqueue([this, from = std::move(from), body = std::move(body)] {
    std::vector<std::function<void(const std::string&, const std::string&)>> handlers;
    {
      // Handlers are copied under the lock and called without it, so a handler may subscribe or
      // log events itself. Those subscribed before the worker reaches this message receive it.
      std::lock_guard lock(mutex_);
      handlers = messageHandlers_;
    }
    for (auto& h : handlers)
      if (h) h(from, body);
  });
}

// Must not be called from a task: busy_ stays true until that task returns, so the wait would
// never end. Tasks queued in the meantime prolong it.
void AnalyticsService::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void AnalyticsService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
    if (tasks_.empty() && stop_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Set under the same lock that removed the task, so Flush cannot see an empty queue while that
    // task has yet to run.
    busy_ = true;
    lock.unlock();
    try {
      task();
    } catch (...) {
      // A handler that throws loses its own work only; the worker goes on.
    }
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace sky
