// The loading screen's frames make the put-off textures a little at a time, and only while a
// scene is loading; the frame at which the scene opens stays the same.
#include "platform/render/texture_warmer.h"

#include <gtest/gtest.h>

#include "platform/render/assets.h"
#include "platform/render/procedural.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

class TextureWarmerTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Assets::clear();
    warmer.budgetMs = 0;  // one texture a frame
    rt.addModule(&warmer);
    for (const char* name : {"A", "B", "C"})
      Assets::texture(name, [](Texture& t) { procedural::plain(t, Color::white()); });
  }
  int undrawn() const {
    int n = 0;
    for (auto& [name, t] : assetStore().textures) n += t->pendingDraw ? 1 : 0;
    return n;
  }
  TextureWarmer warmer{rt.scenes()};
};

TEST_F(TextureWarmerTest, DrawsOneTextureAFrameWhileASceneLoads) {
  frames(3);
  EXPECT_EQ(undrawn(), 3) << "nothing loading, nothing made";

  int steps = 0;
  rt.scenes().registerScene("Big", std::vector<SceneStep>(5, [&](Scene&) { ++steps; }));
  auto load = rt.scenes().loadSceneAsync("Big");
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_EQ(undrawn(), 2 - i);
  }
  frames(2);
  EXPECT_FALSE(load->isDone);
  frames(1);
  EXPECT_TRUE(load->isDone) << "opens in the frame after its last step, warmer or not";
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(assetStore().textures.at("A")->width, 4);
}

}  // namespace
}  // namespace zd
