// What the game asks of the device: memory, network reachability, screen size, the never-sleep flag, the
// target frame rate, opening a link and quitting. An engine system (GetEngine().System<DeviceFacts>()); the
// front ends feed it the screen size and read the sleep flag and frame rate; nothing runs per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;

class DeviceFacts final : public EngineSystem {
 public:
  // Hands a checked link to the system's link handler; returns false when it could not be started.
  using LinkOpener = std::function<bool(const std::string& url)>;

  explicit DeviceFacts(Engine& engine);

  // System memory in megabytes: the override when set, else the OS's figure (0 when it cannot be read).
  std::int64_t SystemMemoryMB() const;
  void SetMemoryOverrideMB(std::optional<std::int64_t> megabytes) { memoryOverride_ = megabytes; }
  static std::int64_t OsMemoryMB();
  // The process-wide default override (the `--device-memory` option), taken by every DeviceFacts made later.
  static void SetDefaultMemoryOverrideMB(std::optional<std::int64_t> megabytes);

  // Offline model of the network: a setting, reachable unless told otherwise.
  bool IsNetworkReachable() const { return reachable_; }
  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

  // The drawable size in pixels, as the front end reports it (1280x720 until it does).
  int ScreenWidth() const { return screenW_; }
  int ScreenHeight() const { return screenH_; }
  void SetScreenSize(int width, int height);

  // Sleep time-out: true keeps the screen from dimming or locking while the game runs.
  bool NeverSleep() const { return neverSleep_; }
  void SetNeverSleep(bool never) { neverSleep_ = never; }

  // Frames per second the window front end paces to; 0 leaves the front end's own rate. Headless ignores it.
  int TargetFrameRate() const { return targetFps_; }
  void SetTargetFrameRate(int fps);

  // Opens an http, https or mailto link with the installed handler (by default: logged only). Anything else
  // (other schemes, control characters, a leading '-') is refused and logged, so a link from content never
  // reaches the handler as an option or a local file. Every accepted link is remembered in OpenedLinks().
  bool OpenLink(std::string_view url);
  void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
  const std::vector<std::string>& OpenedLinks() const { return opened_; }
  static bool IsOpenableLink(std::string_view url);
  // The desktop handler: starts xdg-open with the link as its one argument (no shell) and reaps it.
  static bool OpenWithXdgOpen(const std::string& url);

  // Asks the front end to end the loop after this frame.
  void Quit();

 private:
  Engine& engine_;
  std::optional<std::int64_t> memoryOverride_;
  bool reachable_ = true;
  int screenW_ = 1280, screenH_ = 720;
  bool neverSleep_ = false;
  int targetFps_ = 0;
  LinkOpener opener_;
  std::vector<std::string> opened_;
};

}  // namespace sky
