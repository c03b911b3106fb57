#include "core/GameDataRepair.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataSchema.h"

namespace sky {
namespace {

using schema::IfNull;
using schema::Stream;

// A copy of a record and of every record it holds, so the live state never shares one with the default.
template <class R>
std::shared_ptr<R> DeepCopy(const R& r) {
  auto out = std::make_shared<R>(r);
  schema::ForEachMember<R>([&](const auto& m) {
    using M = std::decay_t<decltype(m)>;
    auto& v = (*out).*m.field;
    if constexpr (M::kStream == Stream::Record) {
      if (v) v = DeepCopy(*v);
    } else if constexpr (M::kStream == Stream::RecordArray) {
      if (v) {
        for (auto& e : *v) e = e ? DeepCopy(*e) : nullptr;
      }
    }
  });
  return out;
}

template <class T>
const T* At(const NullableArray<std::shared_ptr<T>>* a, std::size_t i) {
  return a && *a && i < (*a)->size() ? (**a)[i].get() : nullptr;
}

// Puts in place of each null member of `r`, and of the records it holds, what its member table says: a copy
// of the default state's member (`def` is the default's record at the same place, or null) or a new empty one.
template <class R>
void FillNulls(R& r, const R* def, const std::string& path, std::vector<std::string>& fixed) {
  schema::ForEachMember<R>([&](const auto& m) {
    using M = std::decay_t<decltype(m)>;
    constexpr Stream s = M::kStream;
    if constexpr (s != Stream::Int32 && s != Stream::Single && s != Stream::Boolean && s != Stream::String) {
      auto& v = r.*m.field;
      const auto* d = def ? &(def->*m.field) : nullptr;
      const std::string name = path.empty() ? std::string(m.name) : fmt::format("{}.{}", path, m.name);
      if (!v && m.ifNull != IfNull::Keep) {
        const bool fromDefault = m.ifNull == IfNull::Default && d && *d;
        if constexpr (s == Stream::Record) {
          v = fromDefault ? DeepCopy(**d) : std::make_shared<typename M::Element>();
        } else if constexpr (s == Stream::RecordArray) {
          v.emplace();
          if (fromDefault) {
            for (const auto& e : **d) v->push_back(e ? DeepCopy(*e) : nullptr);
          }
        } else {
          if (fromDefault) {
            v = *d;
          } else {
            v.emplace();
          }
        }
        fixed.push_back(fmt::format("{} was null: {}", name, fromDefault ? "the default is used" : "a new empty one is used"));
      }
      if constexpr (s == Stream::Record) {
        if (v) FillNulls(*v, d && *d ? d->get() : nullptr, name, fixed);
      } else if constexpr (s == Stream::RecordArray) {
        if (v) {
          for (std::size_t i = 0; i < v->size(); ++i) {
            if ((*v)[i]) FillNulls(*(*v)[i], At(d, i), fmt::format("{}[{}]", name, i), fixed);
          }
        }
      }
    }
  });
}

std::shared_ptr<LevelData> FreshLevel(int index) {
  auto l = std::make_shared<LevelData>();
  l->l_name = fmt::format("Level{}", index + 1);
  l->l_id = index;
  l->l_stars = std::vector<std::int32_t>{0, 0, 0};
  return l;
}

// A copy of the default's record at `index` when it has one, else a fresh one from `make`.
template <class T, class Make>
std::shared_ptr<T> DefaultAt(const NullableArray<std::shared_ptr<T>>& defaults, std::size_t index, Make make) {
  if (const T* d = At(&defaults, index)) return DeepCopy(*d);
  return make();
}

}  // namespace

StringIntTable MakeStartCurrencies(const Statics& ids) {
  StringIntTable t;
  t.Set(ids.cash, kStartCash);
  t.Set(ids.gold, kStartGold);
  t.Set(ids.spins, kStartSpins);
  return t;
}

std::vector<std::string> RepairGameData(GameData& d, const GameData& defaults, const RuntimeResources* catalogue,
                                        const Statics& ids, const LevelSceneLayout* scene) {
  std::vector<std::string> fixed;
  auto note = [&](std::string line) { fixed.push_back(std::move(line)); };

  // null records and arrays the game walks: from the default state, or new and empty (the member tables say which)
  FillNulls(d, &defaults, "", fixed);

  // the currency table
  StringIntTable& table = *d.player->playerData;
  const std::pair<const std::string*, int> start[] = {{&ids.cash, kStartCash}, {&ids.gold, kStartGold},
                                                      {&ids.spins, kStartSpins}};
  for (auto [id, value] : start) {
    if (!table.Contains(*id)) {
      table.Set(*id, value);
      note(fmt::format("currency \"{}\" was missing: restored to {}", *id, value));
    }
  }
  for (const auto& [key, value] : std::vector<StringIntTable::Pair>(table.Pairs())) {
    if (value < 0) {
      table.Set(key, 0);
      note(fmt::format("currency \"{}\" was {}: set to 0", key, value));
    }
  }

  // helicopters: one record per catalogue helicopter, in hangar order
  auto& jets = *d.jets;
  for (std::size_t i = 0; i < jets.size(); ++i) {
    if (!jets[i]) {
      jets[i] = DefaultAt(defaults.jets, i, [] { return std::make_shared<JetData>(); });
      note(fmt::format("jets[{}] was null: the default record is used", i));
    }
  }
  if (catalogue) {
    for (std::size_t i = 0; i < catalogue->jets.size(); ++i) {
      const std::string& name = catalogue->jets[i].jetName;
      if (d.GetJetByID(name)) continue;
      std::shared_ptr<JetData> fromDefault = defaults.GetJetByID(name);
      auto jet = fromDefault ? DeepCopy(*fromDefault) : std::make_shared<JetData>();
      if (!fromDefault) {
        jet->ID = jet->jetName = name;
        jet->jetNumber = static_cast<std::int32_t>(i);
      }
      // At its hangar place, so the helicopter keeps its index; a selection past it moves along with its record.
      const std::size_t at = std::min(i, jets.size());
      jets.insert(jets.begin() + static_cast<std::ptrdiff_t>(at), jet);
      if (d.selectedHeliIndex >= 0 && static_cast<std::size_t>(d.selectedHeliIndex) >= at &&
          static_cast<std::size_t>(d.selectedHeliIndex) + 1 < jets.size()) {
        ++d.selectedHeliIndex;
      }
      note(fmt::format("helicopter \"{}\" of the catalogue had no record: added at index {}", name, at));
    }
  }

  // chapters and levels: at least as many as the catalogue (and the default) has
  auto& chapters = *d.chapters;
  std::size_t wantChapters = defaults.chapters ? defaults.chapters->size() : 0;
  if (catalogue) wantChapters = std::max(wantChapters, catalogue->chapters.size());
  for (std::size_t c = 0; c < std::max(wantChapters, chapters.size()); ++c) {
    if (c >= chapters.size() || !chapters[c]) {
      auto fresh = [c] {
        auto ch = std::make_shared<ChapterData>();
        ch->c_chapterName = fmt::format("Chapter{}", c + 1);
        ch->c_id = static_cast<std::int32_t>(c);
        ch->c_levels.emplace();
        return ch;
      };
      const ChapterData* def = At(&defaults.chapters, c);
      std::shared_ptr<ChapterData> ch = def ? DeepCopy(*def) : fresh();
      FillNulls(*ch, def, fmt::format("chapters[{}]", c), fixed);
      if (c >= chapters.size()) {
        chapters.push_back(ch);
        note(fmt::format("chapter {} had no record: added", c));
      } else {
        chapters[c] = ch;
        note(fmt::format("chapters[{}] was null: the default record is used", c));
      }
    }
    ChapterData& ch = *chapters[c];
    const ChapterData* defCh = At(&defaults.chapters, c);
    auto& levels = *ch.c_levels;
    std::size_t wantLevels = defCh && defCh->c_levels ? defCh->c_levels->size() : 0;
    if (catalogue && c < catalogue->chapters.size()) {
      wantLevels = std::max(wantLevels, catalogue->chapters[c].chapterLevels.size());
    }
    for (std::size_t l = 0; l < std::max(wantLevels, levels.size()); ++l) {
      if (l < levels.size() && levels[l]) continue;
      static const NullableArray<std::shared_ptr<LevelData>> kNone;
      std::shared_ptr<LevelData> lv =
          DefaultAt(defCh ? defCh->c_levels : kNone, l, [l] { return FreshLevel(static_cast<int>(l)); });
      if (l >= levels.size()) {
        levels.push_back(lv);
        note(fmt::format("chapter {} level {} had no record: added", c, l));
      } else {
        levels[l] = lv;
        note(fmt::format("chapters[{}].c_levels[{}] was null: the default record is used", c, l));
      }
    }
    for (std::size_t l = 0; l < levels.size(); ++l) {
      LevelData& lv = *levels[l];
      if (lv.stars < 0 || lv.stars > 3) {
        const int was = lv.stars;
        lv.stars = std::clamp(lv.stars, 0, 3);
        note(fmt::format("chapter {} level {}: stars {} set to {}", c, l, was, lv.stars));
      }
    }
  }

  // selections: only what the game can fly. A selection must name a record of the file, an entry of the
  // catalogue and, when the level scene's layout is given, a chapter and level object of that scene.
  auto limit = [](std::size_t a, std::optional<std::size_t> b) { return b ? std::min(a, *b) : a; };
  auto inRange = [&](std::int32_t& index, std::size_t count, const char* name) {
    if (count == 0 ? index != 0 : (index < 0 || static_cast<std::size_t>(index) >= count)) {
      note(fmt::format("{} {} is out of range (0..{}): set to 0", name, index, count == 0 ? 0 : count - 1));
      index = 0;
    }
  };
  std::optional<std::size_t> catalogueJets, catalogueChapters, sceneChapters;
  if (catalogue) {
    catalogueJets = catalogue->jets.size();
    catalogueChapters = catalogue->chapters.size();
  }
  if (scene) sceneChapters = scene->levelsPerChapter.size();
  inRange(d.selectedHeliIndex, limit(jets.size(), catalogueJets), "selectedHeliIndex");
  inRange(d.selectedChapterIndex, limit(limit(chapters.size(), catalogueChapters), sceneChapters),
          "selectedChapterIndex");
  const auto chapter = static_cast<std::size_t>(d.selectedChapterIndex);
  std::size_t levelCount = chapter < chapters.size() ? chapters[chapter]->c_levels->size() : 0;
  if (catalogue) {
    levelCount = chapter < catalogue->chapters.size() ? std::min(levelCount, catalogue->chapters[chapter].chapterLevels.size()) : 0;
  }
  if (scene) {
    levelCount = chapter < scene->levelsPerChapter.size() ? std::min(levelCount, scene->levelsPerChapter[chapter]) : 0;
  }
  inRange(d.selectedLevelIndex, levelCount, "selectedLevelIndex");
  return fixed;
}

}  // namespace sky
