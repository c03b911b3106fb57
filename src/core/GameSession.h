// The session the game is in. Written by the scene manager when a load starts and ends, and by panels that
// change session; kept in the data handler's currentSession. The values are stored as ints by callers.
#pragma once

namespace sky {

enum class GameSession : int { Loading = 0, MainMenu = 1, Story = 2, FreeRoam = 3, Pause = 4, Gameover = 5 };

// The value names as written ("Loading", "MainMenu", ...), for content and log lines; "?" for anything else.
constexpr const char* GameSessionName(GameSession s) {
  switch (s) {
    case GameSession::Loading: return "Loading";
    case GameSession::MainMenu: return "MainMenu";
    case GameSession::Story: return "Story";
    case GameSession::FreeRoam: return "FreeRoam";
    case GameSession::Pause: return "Pause";
    case GameSession::Gameover: return "Gameover";
  }
  return "?";
}

}  // namespace sky
