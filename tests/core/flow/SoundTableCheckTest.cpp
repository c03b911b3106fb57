/*
 * Damages a sound table one way at a time and compares the issues the checker reports with those
 * expected. Each case starts from a table built out of the checker's own list of names, which
 * passes as it stands, so what is reported comes from the one change. The entries carry just a
 * name, a volume and a pitch, so no scene or audio is needed.
 */
#include "core/SoundTableCheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sky {
namespace {

struct Entry {
  std::string name;
  // Both default to 1, so an entry given by name alone passes the volume and pitch checks.
  float voleume = 1;
  float pitch = 1;
};

std::vector<Entry> FullTable() {
  std::vector<Entry> t;
  for (auto n : SoundTableCheck::kGameSoundNames) t.push_back({std::string(n)});
  return t;
}

std::vector<SoundTableCheck::Id> Ids(const std::vector<Entry>& t) {
  std::vector<SoundTableCheck::Id> ids;
  for (auto& i : SoundTableCheck::Check(t)) ids.push_back(i.id);
  return ids;
}

TEST(SoundTableCheck, Cases) {
  using Id = SoundTableCheck::Id;
  struct Row {
    const char* what;
    // A plain function pointer, so the lambdas below must not capture anything.
    void (*change)(std::vector<Entry>&);
    std::vector<Id> want;
  };
  const Row rows[] = {
      {"the full table passes", [](std::vector<Entry>&) {}, {}},
      {"a missing name", [](std::vector<Entry>& t) { t.erase(t.begin() + 3); }, {Id::MissingName}},
      {"the trailing blank matters",
       [](std::vector<Entry>& t) { for (auto& e : t) if (e.name == "notenough ") e.name = "notenough"; },
       {Id::MissingName}},
      {"start-up music not first", [](std::vector<Entry>& t) { std::swap(t[0], t[1]); }, {Id::StartupMusicNotFirst}},
      {"silent entry", [](std::vector<Entry>& t) { t[2].voleume = 0; }, {Id::SilentVolume}},
      {"pitch left at 0", [](std::vector<Entry>& t) { t[4].pitch = 0; }, {Id::BadPitch}},
      {"duplicate is a warning", [](std::vector<Entry>& t) { t.push_back({"fail"}); }, {Id::DuplicateName}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto t = FullTable();
    r.change(t);
    // The whole list is compared, so an extra issue fails a case too.
    EXPECT_EQ(Ids(t), r.want);
  }
}

TEST(SoundTableCheck, MessagesNameTheEntry) {
  auto t = FullTable();
  // Entry 5 must stay "hwr" in the name list.
  t[5].voleume = -1;
  auto issues = SoundTableCheck::Check(t);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_TRUE(issues[0].error);
  EXPECT_NE(issues[0].message.find("sounds[5] \"hwr\""), std::string::npos) << issues[0].message;
}

}  // namespace
}  // namespace sky
