// Small scenes for level-flow tests, as inline JSON so each test states the set-up it needs: a base scene with
// the data handler, the progress view and the sound table, and a gameplay scene with the stand-in HUD, a
// test helicopter on a ground slab, three camera rigs, the run's bonus and one mission per level (timed ones when `duration`
// is above 0).
#pragma once

#include <string>

#include <fmt/format.h>

namespace sky::test {

struct LevelSetup {
  int levels = 8;  // as many as the default saved state has
  int selectedLevel = 0;
  int storedStars = 0;
  bool cleared = false;
  int chapters = 3;
  int selectedChapter = 0;
  int selectedHeli = 0;
  float duration = 0;  // > 0: every mission has a countdown of this length
  bool cutscene = false;  // every mission opens with a cutscene (a director under "Cutscene")
  bool airborne = false;  // every mission starts in the air with the engine on
};

// The saved state itself is the data handler's default (content/assets/DefaultGameData.json, in memory);
// LevelSim applies the set-up to it.
inline std::string BaseJson() {
  return R"({"nodes": [
    {"name": "Progress", "components": [{"type": "DataHandlerProgress"}]},
    {"name": "Sounds", "components": [{"type": "SoundManager", "sounds": [
      {"name": "MM", "voleume": 1, "pitch": 1}, {"name": "complete", "voleume": 1, "pitch": 1},
      {"name": "fail", "voleume": 1, "pitch": 1}, {"name": "button", "voleume": 1, "pitch": 1},
      {"name": "tick", "voleume": 1, "pitch": 1}]}]},
    {"name": "Ads", "components": [{"type": "AdsStandIn"}]},
    {"name": "DataHandler", "components": [{"type": "DataHandler"}]}
  ]})";
}

inline std::string LevelJson(const LevelSetup& s) {
  std::string chapterNodes, chapterRefs;
  for (int c = 0; c < s.chapters; ++c) {
    std::string missions, missionRefs;
    for (int l = 0; l < s.levels; ++l) {
      int id = 1000 + 100 * c + l;
      missionRefs += fmt::format(R"({}{{"ref": {}}})", l ? "," : "", id);
      missions += fmt::format(
          R"({}{{"id": {}, "name": "M{}", "active": false, "components": [{{"type": "Mission",
              "startPosition": {{"ref": 300}}, "breafingText": "Mission {}", "hasATimer": {}, "missionDuration": {}{}}}]}})",
          l ? "," : "", id, l, l, s.duration > 0 ? "true" : "false", s.duration,
          std::string(s.cutscene ? R"(, "_director": {"ref": 400})" : "") + (s.airborne ? R"(, "startAirborn": true)" : ""));
    }
    chapterRefs += fmt::format(R"({}{{"ref": {}}})", c ? "," : "", 100 + c);
    chapterNodes += fmt::format(
        R"({}{{"id": {}, "name": "C{}", "active": false, "components": [{{"type": "Chapter", "missions": [{}]}}],
            "children": [{}]}})",
        c ? "," : "", 100 + c, c, missionRefs, missions);
  }
  return fmt::format(R"({{"nodes": [
    {{"id": 1, "name": "Level", "components": [{{"type": "GameManager", "_Helicopters": [{{"ref": 20}}],
      "cams": [{{"ref": 31}}, {{"ref": 32}}, {{"ref": 33}}]}}]}},
    {{"id": 10, "name": "HUD", "components": [{{"type": "LevelHudStandIn", "gamePlay_UI": {{"ref": 11}},
      "Breafing_UI": {{"ref": 12}}, "timer_UI": {{"ref": 13}}, "gameOver_UI": {{"ref": 14}}}}],
     "children": [{{"id": 11, "name": "GamePlay"}}, {{"id": 12, "name": "Briefing", "active": false}},
       {{"id": 13, "name": "Timer", "active": false}},
       {{"id": 14, "name": "GameOver", "active": false, "children": [{{"name": "Failed", "active": false}},
         {{"name": "Completed", "active": false}}]}}]}},
    {{"id": 20, "name": "Heli", "template": "TestHeli"}},
    {{"name": "Ground", "components": [{{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}}]}},
    {{"name": "RunData", "components": [{{"type": "PlayerRunTimeData"}}]}},
    {{"id": 31, "name": "Cam0"}}, {{"id": 32, "name": "Cam1"}}, {{"id": 33, "name": "Cam2"}},
    {{"id": 300, "name": "Start", "transform": {{"position": [5, 1.3, 7]}}}},
    {{"name": "Cutscene", "children": [{{"id": 400, "name": "Director", "components": [
      {{"type": "TimelineDirector", "playOnAwake": false}}]}}]}},
    {{"name": "Missions", "components": [{{"type": "MissionManager", "chapters": [{}]}}], "children": [{}]}}
  ]}})",
                     chapterRefs, chapterNodes);
}

}  // namespace sky::test
