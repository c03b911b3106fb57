// Golden pictures of the menu as the player sees it, 3D hangar and screens together: the main screen, the
// hangar and the level selection at 16:9 and 4:3. Drawn offscreen on the software renderer and compared with
// stored PNGs within a tolerance; SKYHOOK_UPDATE_GOLDENS=1 rewrites them after an intended change (then look
// at them). Skips without GL.
#include <functional>

#include <gtest/gtest.h>

#include "MenuGame.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "support/GoldenPicture.h"

namespace sky::menutest {
namespace {

struct MenuPicture {
  const char* name;
  int width, height;
  std::function<void(MenuGame&)> setUp;
};

class MenuGolden : public ::testing::TestWithParam<MenuPicture> {};

TEST_P(MenuGolden, MatchesStoredPicture) {
  SKYHOOK_REQUIRE_GL();
  const MenuPicture& c = GetParam();
  DataFolder folder;
  MenuGame g(folder.path, c.width, c.height);
  if (c.setUp) c.setUp(g);
  g.sim->GameSeconds(1.0);
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
  auto target = render::RenderTarget::Create(c.width, c.height, render::RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  RenderSystem& rs = g.sim->engine().System<RenderSystem>();
  rs.Attach(&renderer, target.get());
  g.sim->engine().SetRenderEnabled(true);
  g.sim->Frames(1);
  g.sim->engine().SetRenderEnabled(false);
  rs.Detach();
  golden::ExpectMatchesGolden(target->ReadPixels(),
                              std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "menu" / (std::string(c.name) + ".png"),
                              SKYHOOK_MENU_OUTPUT_DIR);
}

void Hangar(MenuGame& g) {
  g.Tap("Menu/Main/HangarButton");
  g.Settle();
  g.Tap("Menu/Hangar/Next");
}

void HangarForALevel(MenuGame& g) {
  (*(*g.handler().data.chapters)[0]->c_levels)[1]->l_unlocked = true;
  g.Tap("Menu/Main/PlayButton");
  g.Settle();
  g.Tap("Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level2");
}

void Levels(MenuGame& g) {
  auto& levels = *(*g.handler().data.chapters)[0]->c_levels;
  levels[0]->stars = 3;
  levels[1]->l_unlocked = true;
  levels[1]->stars = 1;
  levels[2]->l_unlocked = true;
  g.Tap("Menu/Main/PlayButton");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuGolden,
                         ::testing::Values(MenuPicture{"main_16x9", 480, 270, nullptr},
                                           MenuPicture{"main_4x3", 360, 270, nullptr},
                                           MenuPicture{"hangar_16x9", 480, 270, Hangar},
                                           MenuPicture{"hangar_4x3", 360, 270, Hangar},
                                           MenuPicture{"hangar_for_level_16x9", 480, 270, HangarForALevel},
                                           MenuPicture{"levels_16x9", 480, 270, Levels},
                                           MenuPicture{"levels_4x3", 360, 270, Levels}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::menutest
