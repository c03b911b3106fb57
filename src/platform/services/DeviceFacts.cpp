/*
 * Keeps a few device settings behind range checks and passes links on to a handler set from
 * outside. A link goes through IsOpenableLink first, is then recorded in opened_, and only after
 * that reaches opener_. The default memory override is shared by the whole process behind a mutex
 * and is copied into each object when it is constructed.
 */
#include "platform/services/DeviceFacts.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

extern char** environ;

namespace sky {
namespace {

std::mutex gDefaultMutex;
std::optional<std::int64_t> gDefaultMemory;

bool StartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = s[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

// A refused link is shown with its control characters masked, so it cannot forge console lines.
std::string Printable(std::string_view s) {
  std::string out(s.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

DeviceFacts::DeviceFacts(Engine& engine) : engine_(engine) {
  std::lock_guard lock(gDefaultMutex);
  // A copy, so a later SetDefaultMemoryOverrideMB leaves this object as it is.
  memoryOverride_ = gDefaultMemory;
}

void DeviceFacts::SetDefaultMemoryOverrideMB(std::optional<std::int64_t> megabytes) {
  std::lock_guard lock(gDefaultMutex);
  gDefaultMemory = megabytes;
}

std::int64_t DeviceFacts::OsMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened to 64 bits before the multiplication: 4194304 pages of 4096 bytes are 17179869184
  // bytes, which gives 16384.
  return static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
}

std::int64_t DeviceFacts::SystemMemoryMB() const { return memoryOverride_ ? *memoryOverride_ : OsMemoryMB(); }

void DeviceFacts::SetScreenSize(int width, int height) {
  // One bad side rejects the pair, so the last accepted size stays whole.
  if (width <= 0 || height <= 0) {
    Log::Warn("device: ignoring screen size {}x{}", width, height);
    return;
  }
  screenW_ = width;
  screenH_ = height;
}

void DeviceFacts::SetTargetFrameRate(int fps) {
  // Below 0 means "the front end's own rate", as 0 does; a rate beyond any screen is capped.
  targetFps_ = std::clamp(fps, 0, 240);
}

bool DeviceFacts::IsOpenableLink(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7f) return false;  // no spaces or control characters: one plain argument
  }
  return StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "mailto:");
}

bool DeviceFacts::OpenLink(std::string_view url) {
  if (!IsOpenableLink(url)) {
    Log::Warn("device: refusing to open link '{}' (only http, https and mailto links without spaces)", Printable(url));
    return false;
  }
  std::string link(url);
  // Recorded before the handler runs, so OpenedLinks() also holds links the handler then failed to
  // open.
  opened_.push_back(link);
  if (!opener_) {
    Log::Info("device: open link {}", link);
    return true;
  }
  const bool ok = opener_(link);
  if (!ok) Log::Warn("device: could not open link {}", link);
  return ok;
}

bool DeviceFacts::OpenWithXdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Success here means only that the process was started; whether a browser took the link is not
  // reported back.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the link to the browser and exits; reap it off the main thread so no zombie stays.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void DeviceFacts::Quit() {
  Log::Info("device: quit requested");
  engine_.RequestQuit();
}

}  // namespace sky
