// A helicopter on show in the hangar: the drawn parts of its flight template ("heli/<jetName>"), copied
// without the flight model, colliders, sounds or the rescue hook, so every helicopter the catalogue names
// shows its own model and a new model in the template shows up here unchanged. Built when it wakes (or when
// jetName changes through Build).
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sky {

class HangarModel final : public Component {
 public:
  std::string jetName;                   // the catalogue's helicopter id
  std::string templateFolder = "heli/";  // = "heli/", where the flight templates live
  // = "HookRest": a template node not shown, with all under it: the rescue hook hangs there, metres under the
  // skids, on a line the hangar does not draw. Empty: everything drawn is shown.
  std::string leaveOut = "HookRest";

  static void Reflect(auto& r) {
    r.Field("jetName", &HangarModel::jetName);
    r.Field("templateFolder", &HangarModel::templateFolder);
    r.Field("leaveOut", &HangarModel::leaveOut);
  }

  void OnWake();
  // Replaces the shown parts with those of `jetName`'s template. False (logged) when there is none.
  bool Build();
  int PartCount() const { return parts_; }
  // How many times the parts were built: tells a new set of parts from the last one.
  int Builds() const { return builds_; }

 private:
  int parts_ = 0;
  int builds_ = 0;
};

}  // namespace sky
