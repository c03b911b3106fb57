/*
 * Drives the game through its own screens as a state machine: once a frame OnEndOfFrame looks at
 * what is on show, taps what the current step needs and moves on, so no step blocks the engine.
 * Start has to come first, since the idle state does nothing. Prepare edits the save before the
 * first tap and notes the balances that the last step subtracts from. Menu waits and step limits
 * run on unscaled time, while the flight is measured in game time and flown by an ObjectivePilot.
 * Both good and bad endings go through Finish, which sets Done and asks the engine to quit.
 */
#include "qa/LevelQa.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/RuntimeResources.h"
#include "heli/HeliMainEngine.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "menu/JetSelection.h"
#include "menu/JetSelectionButton.h"
#include "menu/LevelSelection.h"
#include "menu/MenuPannel.h"
#include "menu/SwipeController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdsService.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/UiSystem.h"
#include "qa/ObjectivePilot.h"

namespace sky {
namespace {

constexpr double kSettle = 0.5;          // seconds for a panel's move or fade before the next tap
constexpr double kStepLimit = 120.0;     // seconds a menu step may take before the run gives up
constexpr double kStarsPatience = 20.0;  // seconds the completion screen may take to reveal its stars
constexpr double kAdPatience = 10.0;     // seconds a full-screen ad is watched before its close is tapped
const std::string kPages = "Menu/Levels/Window/Pages/";

// Chapter and level count from 0 here but from 1 in the node names: (0, 1) gives
// ".../Strip/Chapter1/Row/Level2".
std::string LevelButtonPath(int chapter, int level) {
  return fmt::format("{}Strip/Chapter{}/Row/Level{}", kPages, chapter + 1, level + 1);
}

// Looks the path up afresh in the loaded scenes on each call and takes the first match, so no node
// pointer is kept from one frame to the next while scenes come and go.
Node* FindNode(Engine& engine, const std::string& path) {
  for (Scene* s : engine.Scenes())
    if (Node* n = s->Find(path)) return n;
  return nullptr;
}

bool SceneLive(Engine& engine, const char* name) {
  Scene* s = engine.FindScene(name);
  return s && s->IsLive() && !s->IsUnloading();
}

}  // namespace

LevelQa::LevelQa(Engine& engine) : engine_(engine) {}
// Defined here because the header only forward-declares ObjectivePilot, and the unique_ptr needs
// the complete type to delete it.
LevelQa::~LevelQa() = default;

// Keeps only a pointer to the stream, so it must outlive the run. The result, the fuel measurement
// and the completion screen's counter are not reset here, so use a new object for each run.
void LevelQa::Start(int chapter, int level, std::ostream& out) {
  chapter_ = chapter;
  level_ = level;
  out_ = &out;
  state_ = State::Boot;
  stateSince_ = engine_.GetTime().UnscaledTime();
}

std::string LevelQa::Name() const { return fmt::format("level {}.{}", chapter_ + 1, level_ + 1); }

void LevelQa::Say(const std::string& line) {
  if (out_) *out_ << line << std::endl;
}

std::string LevelQa::Summary() const {
  if (result_.completed)
    return fmt::format("{}: completed in {:.0f} s, stars {}/3, cash +{}, gold +{}, fuel -{}", Name(), result_.seconds,
                       result_.stars, result_.cash, result_.gold, result_.fuelUsed);
  return fmt::format("{}: failed ({}) in {:.0f} s", Name(), result_.reason, result_.seconds);
}

bool LevelQa::Shown(const std::string& path) const {
  Node* n = FindNode(engine_, path);
  return n && n->ActiveInHierarchy();
}

// False when the node is absent or inactive, otherwise the UI system's own answer. Some callers
// fail the run on false, others ignore it and look again on a later frame.
bool LevelQa::Tap(const std::string& path) {
  Node* n = FindNode(engine_, path);
  if (!n || !n->ActiveInHierarchy()) return false;
  return engine_.System<UiSystem>().Tap(*n);
}

// A chapter or level the save does not hold counts as 0 stars, so callers need no check of their
// own.
int LevelQa::StoredStars() const {
  const auto& chapters = DataHandler::Instance()->data.chapters;
  if (!chapters || static_cast<int>(chapters->size()) <= chapter_) return 0;
  const auto& levels = (*chapters)[static_cast<size_t>(chapter_)]->c_levels;
  if (!levels || static_cast<int>(levels->size()) <= level_) return 0;
  return (*levels)[static_cast<size_t>(level_)]->stars;
}

int LevelQa::StarsShown() const {
  UI_Manager* hud = UI_Manager::instance.Get();
  if (!hud) return 0;
  int shown = 0;
  for (const auto& star : hud->stars)
    if (Node* n = star.Get(); n && n->ActiveInHierarchy()) ++shown;
  return shown;
}

// Unscaled time keeps these waits the same length when the game runs in slow motion.
void LevelQa::Wait(double seconds) { waitUntil_ = engine_.GetTime().UnscaledTime() + seconds; }
bool LevelQa::Waiting() const { return engine_.GetTime().UnscaledTime() < waitUntil_; }

// A content error prints neither the countdown nor the summary, because Fail has already said its
// line. The margin is the share of the countdown left: 30 s of 120 s gives 25%. A remaining time
// still at -1, never measured, is printed as 0.
void LevelQa::Finish(int exitCode) {
  exitCode_ = exitCode;
  state_ = State::Done;
  if (exitCode != kContentError && result_.countdown > 0)
    Say(fmt::format("  countdown {:.0f} s, {:.0f} s left ({:.0f}% margin)", result_.countdown,
                    std::max(result_.remaining, 0.0f), 100.0f * std::max(result_.remaining, 0.0f) / result_.countdown));
  if (exitCode != kContentError) Say(Summary());
  engine_.RequestQuit(exitCode);
}

// Ends the run through Finish but does not stop the caller, which must return straight after it.
void LevelQa::Fail(const std::string& reason) {
  // A menu step that cannot be taken is the content's fault (or the save's), not the flight's.
  Log::Error("level QA of {}: {}", Name(), reason);
  Say(fmt::format("{}: cannot be played: {}", Name(), reason));
  Finish(kContentError);
}

// Opens what a player would have opened before this level, gives the helicopter it needs and the fuel a
// flight costs, saying each.
void LevelQa::Prepare() {
  DataHandler& handler = *DataHandler::Instance();
  GameData& d = handler.data;
  auto resources = RuntimeResources::Instance();
  const LevelInfo* info = resources->LevelAt(chapter_, level_);
  // Also guards the indexing below, which reaches every chapter up to chapter_.
  if (!info || !d.chapters || static_cast<int>(d.chapters->size()) <= chapter_) {
    Fail("the catalogue or the save has no such level");
    return;
  }
  // Only a fresh save is opened up. With any other save a locked level stays locked, and the
  // hangar step reports it when the level's button opens nothing.
  if (handler.DefaultStateLoaded()) {
    int chaptersOpened = 0, levelsOpened = 0;
    for (int c = 0; c <= chapter_; ++c) {
      auto& chapter = *(*d.chapters)[static_cast<size_t>(c)];
      if (!chapter.c_unlocked) ++chaptersOpened;
      chapter.c_unlocked = true;
      if (!chapter.c_levels) continue;
      // Earlier chapters are opened whole, the target chapter only up to the level: for chapter_ 1
      // and level_ 2 that is all of chapter 0, then levels 0 to 2 of chapter 1.
      const int last = c < chapter_ ? static_cast<int>(chapter.c_levels->size()) - 1 : level_;
      for (int l = 0; l <= last && l < static_cast<int>(chapter.c_levels->size()); ++l) {
        auto& lv = *(*chapter.c_levels)[static_cast<size_t>(l)];
        if (!lv.l_unlocked) ++levelsOpened;
        lv.l_unlocked = true;
      }
    }
    if (chaptersOpened + levelsOpened > 0)
      Say(fmt::format("fresh save: opened {} chapter(s) and {} level(s) up to {}", chaptersOpened, levelsOpened,
                      Name()));
  }
  // The helicopter: any owned card of the level's type will do; else the card the hangar offers first.
  JetSelection* hangar = JetSelection::instance.Get();
  if (!hangar) {
    Fail("the menu has no hangar");
    return;
  }
  const JetType wanted = info->jetType;
  JetSelectionButton* offered = nullptr;
  bool owned = false;
  // Runs through all the cards without stopping early, as it needs both answers: whether any
  // fitting helicopter is owned, and which fitting card comes last.
  for (const auto& ref : hangar->jetButton) {
    JetSelectionButton* card = ref.Get();
    if (!card || (wanted != JetType::All && card->jetType != wanted)) continue;
    auto jet = d.GetJetByID(card->jetName);
    if (jet && jet->bought) owned = true;
    offered = card;  // the hangar centres the last card of the type
  }
  if (!offered) {
    Fail(fmt::format("no helicopter in the hangar is of the type the level needs ({})",
                     EnumNames<JetType>::names[static_cast<int>(wanted)]));
    return;
  }
  if (!owned) {
    auto jet = d.GetJetByID(offered->jetName);
    if (!jet) {
      Fail(fmt::format("the save has no helicopter '{}'", offered->jetName));
      return;
    }
    jet->bought = jet->unlocked = true;
    Say(fmt::format("gave the helicopter {} the level needs", offered->jetName));
  }
  RegeneratingValues& fuel = engine_.System<RegeneratingValues>();
  if (fuel.GetAmount(RegeneratingValues::kFuel) < 1) {
    fuel.Add(RegeneratingValues::kFuel, 1 - fuel.GetAmount(RegeneratingValues::kFuel));
    Say("topped the fuel up to 1");
  }
  // The balances are read after the top-up, so the fuel given here does not distort the fuel the
  // run reports as used.
  handler.Save();
  cash0_ = handler.GetData("cash");
  gold0_ = handler.GetData("gold");
  fuel0_ = fuel.GetAmount(RegeneratingValues::kFuel);
}

void LevelQa::OnEndOfFrame() {
  if (state_ == State::Idle || state_ == State::Done || Waiting()) return;
  const double now = engine_.GetTime().UnscaledTime();
  // Changes the state, restarts the step limit's clock and holds off the next look until the
  // screen has settled.
  auto enter = [&](State s, double settle = kSettle) {
    state_ = s;
    stateSince_ = now;
    Wait(settle);
  };
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  // An ad on show counts as loading, which also makes menuUp false, so the steps that test either
  // one hold still behind it.
  const bool loading = !scenes || scenes->IsLoading() || engine_.System<AdsService>().Presenting().has_value();
  const bool menuUp = SceneLive(engine_, "MainMenue") && !loading && MenuPannel::instance.Get();
  // A full-screen ad that waits for its close button (in the window) is closed as a player would, once it
  // has had its time; headless ones end by themselves first.
  if (engine_.System<AdsService>().Presenting()) {
    if (adSince_ < 0) adSince_ = now;
    // After a successful tap the ad gets its full time again before the next try; a tap that fails
    // is repeated on the next frame.
    if (now - adSince_ > kAdPatience && Tap("HouseAd/Screen/Close")) adSince_ = now;
  } else {
    adSince_ = -1;
  }
  // The flight is exempt because it has its own limits, in game time.
  if (state_ != State::Flying && now - stateSince_ > kStepLimit) {
    Fail(fmt::format("stuck in the menu road (step {})", static_cast<int>(state_)));
    return;
  }

  switch (state_) {
    case State::Boot:
      if (!menuUp) return;
      Prepare();
      // Prepare returns nothing, so a failure inside it shows only in the state.
      if (state_ == State::Done) return;
      if (!Tap("Menu/Main/PlayButton")) return Fail("the main menu's play button cannot be tapped");
      turns_ = 0;
      enter(State::Levels);
      return;
    case State::Levels: {
      SwipeController* pages = FindNode(engine_, kPages) ? FindNode(engine_, kPages)->Get<SwipeController>() : nullptr;
      // Pages count from 1: for chapter_ 2 the target is page 3, two taps on Next from page 1.
      // After ten turns the level's button is tapped wherever the pages stand, and the run fails
      // if that does not work.
      if (pages && pages->currentPage != chapter_ + 1 && turns_ < 10) {
        ++turns_;
        Tap(pages->currentPage < chapter_ + 1 ? "Menu/Levels/Window/Next" : "Menu/Levels/Window/Previous");
        Wait(kSettle);
        return;
      }
      if (!Tap(LevelButtonPath(chapter_, level_))) return Fail(fmt::format("the button of {} cannot be tapped", Name()));
      turns_ = 0;
      enter(State::Hangar);
      return;
    }
    case State::Hangar:
      if (MenuPannel::instance->Top() != JetSelection::instance.Get())
        return Fail(fmt::format("the level's button did not open the hangar (is {} locked?)", Name()));
      if (!Shown("Menu/Hangar/Actions/PlayButton")) {
        // The card on show is not owned: browse the offered cards for one that is, as a player would.
        const int cards = JetSelection::instance->carousel.Get()
                              ? static_cast<int>(JetSelection::instance->carousel->ShownCards().size())
                              : 1;
        // With 3 cards this goes Next three times, then Previous three times, and gives up on the
        // seventh look, so the whole row is tried in both directions.
        if (turns_ >= 2 * cards) return Fail("the hangar offers no owned helicopter to play");
        ++turns_;
        Tap(turns_ <= cards ? "Menu/Hangar/Next" : "Menu/Hangar/Previous");
        Wait(1.0);
        return;
      }
      Tap("Menu/Hangar/Actions/PlayButton");
      enter(State::Loading, 0.2);
      return;
    case State::Loading:
      // Taken at the first sight of loading, against the balance noted in Prepare, so that fuel
      // changes during the flight do not count. Below 0 means not measured yet.
      if (fuelSpent_ < 0 && loading) fuelSpent_ = fuel0_ - engine_.System<RegeneratingValues>().GetAmount(RegeneratingValues::kFuel);
      if (loading || !GameManager::instance.Get() || !Shown("HUD/Briefing/Panel/Go")) return;
      // Checked before Go is tapped, so a wrong level is reported and never flown.
      if (GameManager::instance->selectedChapter != chapter_ || GameManager::instance->selectedLevel != level_)
        return Fail(fmt::format("the gameplay scene has no level {} (it started {}.{} instead)", Name().substr(6),
                                GameManager::instance->selectedChapter + 1, GameManager::instance->selectedLevel + 1));
      Say(fmt::format("{}: flying", Name()));
      Tap("HUD/Briefing/Panel/Go");
      enter(State::Flying, 0.0);
      flightStart_ = engine_.GetTime().GameTime();
      pilot_ = std::make_unique<ObjectivePilot>(engine_, [this](const std::string& s) {
        Say(fmt::format("  {:6.1f} s  {}", engine_.GetTime().GameTime() - flightStart_, s));
      });
      return;
    case State::Flying: {
      GameManager* gm = GameManager::instance.Get();
      if (!gm) return Fail("the level went away during the flight");
      result_.seconds = engine_.GetTime().GameTime() - flightStart_;
      // The remaining time is refreshed only while the clock runs, so a clock that stops at
      // completion leaves its last reading for the margin.
      if (Mission* m = gm->TheMission(); m && m->hasATimer) {
        result_.countdown = m->missionDuration;
        if (m->Countdown().Running()) result_.remaining = m->Countdown().Remaining();
        if (m->Countdown().GetState() == CountdownClock::State::Ended) result_.remaining = 0;
      }
      if (gm->GetOutcome() == GameManager::Outcome::Completed) {
        result_.completed = true;
        // Lets the pilot report the goal it was on, since its Step does nothing once the level has
        // ended.
        pilot_->LevelCompleted();
        enter(State::Ending, 1.0);
        return;
      }
      if (gm->GetOutcome() == GameManager::Outcome::Failed) {
        const HeliMainEngine* heli = gm->PlayerEngine();
        // A crash takes precedence over the clock. Without a timer the remaining time stays at -1,
        // so it cannot pass for a time out.
        result_.reason = heli && heli->hasCrashed ? "crashed" : result_.remaining == 0 ? "time out" : "level failed";
        enter(State::Ending, 1.0);
        return;
      }
      if (!SceneLive(engine_, "Envoirnment_b") || loading) {
        result_.reason = "left the level";  // the way home
        enter(State::Leaving, 0.0);
        return;
      }
      if (result_.seconds > kFlightLimit || pilot_->SinceProgress() > kStuckLimit) {
        result_.reason = pilot_->Goal().empty() ? "no objective to fly to" : "stuck before " + pilot_->Goal();
        // If these taps do not lead home, the leaving step runs into the step limit and the run
        // ends as a content error.
        if (Tap("HUD/GamePlay/Pause")) Tap("HUD/Pause/Panel/Home");
        enter(State::Leaving, 0.0);
        return;
      }
      // The briefing comes again after an opening cutscene: go, as before.
      if (Shown("HUD/Briefing/Panel/Go")) Tap("HUD/Briefing/Panel/Go");
      pilot_->Step();
      return;
    }
    case State::Ending:
      if (result_.completed) {
        if (!Shown("HUD/GameOver/Completed/Panel/Continue")) return;
        // The counter takes the screen in three looks, each kSettle apart: 0 waits for the stars,
        // 1 calls the hook, 2 taps Continue. Should fewer stars appear than the save holds, the
        // wait ends after kStarsPatience.
        if (screenLooks_ == 0) {  // let its stars play in first (in slow motion), as a player watches them
          if (StarsShown() < StoredStars() && now - stateSince_ < kStarsPatience) return;
          ++screenLooks_;
          Wait(kSettle);
          return;
        }
        if (screenLooks_ == 1) {
          ++screenLooks_;
          if (completionHook_) completionHook_();
          Wait(kSettle);
          return;
        }
        Tap("HUD/GameOver/Completed/Panel/Continue");
      } else {
        if (!Shown("HUD/GameOver/Failed/Panel/Home")) return;
        Tap("HUD/GameOver/Failed/Panel/Home");
      }
      enter(State::Leaving, 0.2);
      return;
    case State::Leaving: {
      // The balances are compared only once the menu is back, and the exit code follows from the
      // flight's outcome.
      if (!menuUp) return;
      DataHandler& handler = *DataHandler::Instance();
      result_.cash = handler.GetData("cash") - cash0_;
      result_.gold = handler.GetData("gold") - gold0_;
      result_.fuelUsed = std::max(fuelSpent_, 0);
      result_.stars = StoredStars();
      Finish(result_.completed ? kCompleted : kFailed);
      return;
    }
    default:
      return;
  }
}

}  // namespace sky
