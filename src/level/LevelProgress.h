// What completing a level changes in the saved progress: the next level and chapter unlocks, the cleared flags
// and the stored stars. Used by GameManager's completion sequence; a function over the saved-state records so the
// whole table is testable without a scene. Works on records held by value or by (smart) pointer, in arrays that
// may be null (std::optional), as the save file allows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>

namespace sky {

class LevelProgress {
 public:
  static constexpr int kMaxStars = 3;

  struct Completion {
    bool applied = false;          // false: bad indices, nothing was changed (see error)
    std::string error;
    bool firstCompletion = false;  // the level was not cleared before: the first-completion star was due
    int gainedStars = 0;           // the mission's stars after the first-completion star, 0..3
    bool chapterUnlocked = false;  // the second-to-last level opened the next chapter
    int unlockedChapter = -1;
    int unlockedLevel = -1;        // the level opened in the same chapter (wraps to 0 after the last)
  };

  // Applies one completion of level `l` of chapter `c` with the mission's `gainedStars` to `data` (a GameData).
  // The caller writes the file afterwards.
  template <class GameDataT>
  static Completion ApplyCompletion(GameDataT& data, int c, int l, int gainedStars) {
    Completion out;
    auto* chapters = Items(data.chapters);
    const int chapterCount = chapters ? static_cast<int>(std::size(*chapters)) : 0;
    if (c < 0 || c >= chapterCount || !Rec((*chapters)[c])) {
      out.error = "chapter index " + std::to_string(c) + " is outside the " + std::to_string(chapterCount) +
                  " saved chapters";
      return out;
    }
    auto& chapter = *Rec((*chapters)[c]);
    auto* levels = Items(chapter.c_levels);
    const int levelCount = levels ? static_cast<int>(std::size(*levels)) : 0;
    if (l < 0 || l >= levelCount || !Rec((*levels)[l])) {
      out.error = "level index " + std::to_string(l) + " is outside the " + std::to_string(levelCount) +
                  " saved levels of chapter " + std::to_string(c);
      return out;
    }
    out.applied = true;
    out.gainedStars = std::clamp(gainedStars, 0, kMaxStars);

    // The second-to-last level opens the next chapter (the last chapter wraps round to chapter 0).
    if (l == levelCount - 2) {
      int next = (c + 1) % chapterCount;
      if (auto* nextChapter = Rec((*chapters)[next])) {
        nextChapter->c_unlocked = true;
        out.chapterUnlocked = true;
        out.unlockedChapter = next;
      }
      chapter.c_cleared = true;
    }
    auto& level = *Rec((*levels)[l]);
    if (!level.l_cleared) {
      level.l_cleared = true;
      out.firstCompletion = true;
      if (out.gainedStars < kMaxStars) ++out.gainedStars;
    }
    int nextLevel = (l + 1) % levelCount;
    if (auto* next = Rec((*levels)[nextLevel])) {
      next->l_unlocked = true;
      out.unlockedLevel = nextLevel;
    }
    // The mission starts from the stored count, so the stored value only grows.
    level.stars = out.gainedStars;
    return out;
  }

 private:
  template <class C>
  static auto* Items(C& held) {
    if constexpr (requires { held.has_value(); }) {
      return held.has_value() ? &*held : nullptr;
    } else {
      return &held;
    }
  }
  template <class T>
  static auto* Rec(T& held) {
    if constexpr (std::is_pointer_v<T>) {
      return held;
    } else if constexpr (requires { held.get(); }) {
      return held.get();
    } else {
      return &held;
    }
  }
};

}  // namespace sky
