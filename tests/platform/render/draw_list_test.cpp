// The draw list decides what the GPU is asked to draw and in which order; no GL needed.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/render_settings.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

// Builds small scenes, collects them as seen from the origin and checks what comes out. Each test
// hands draw a function that fills the scene; draw opens it, then runs collect and build, and the
// items, batches and instances are read after that. Tests that change something later call collect
// alone again and read only the solids or the light. The three materials are members because the
// renderers keep plain pointers to them. Depths are compared as squares, so a mesh at z 5 has
// depth 25.
class DrawListTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    opaque.name = "opaque";
    other.name = "other";
    glass.name = "glass";
    glass.transparent = true;
  }
  // Builds the scene, then collects it from a camera at the origin.
  void draw(const std::function<void(Scene&)>& build, float pixelsPerUnit = 600) {
    openScene("Draw", build);
    list.collect(rt.scenes(), {0, 0, 0}, pixelsPerUnit);
    list.build();
  }
  // Returns the renderer so a test can set a size, a shadow or a switch on it inside the build
  // function, before collect runs. The material is held by pointer and has to outlive the
  // collecting.
  static MeshRenderer& mesh(Scene& s, const std::string& name, MeshKind kind, Vec3 pos,
                            Material* m) {
    Object& o = s.createObject(name);
    o.setPosition(pos);
    auto* mr = o.addComponent<MeshRenderer>();
    mr->mesh = kind;
    mr->material = m;
    return *mr;
  }
  Material opaque, other, glass;
  DrawList list;
};

TEST_F(DrawListTest, SolidsBatchByMeshAndMaterialNearestBatchFirst) {
  // Added out of depth order on purpose, so the order that comes out can only be the list's own.
  draw([&](Scene& s) {
    mesh(s, "far", MeshKind::Box, {0, 0, 30}, &opaque);
    mesh(s, "near", MeshKind::Box, {0, 0, 5}, &opaque);
    mesh(s, "mid", MeshKind::Box, {0, 0, 10}, &opaque);
    mesh(s, "otherMaterial", MeshKind::Box, {0, 0, 3}, &other);
    mesh(s, "ball", MeshKind::Sphere, {0, 0, 20}, &opaque);
  });
  const auto& solid = list.solid();
  const auto& batches = list.batches();
  ASSERT_EQ(batches.size(), 3u);
  // Batches go by their nearest member: the other material at 9, the boxes at 25, the sphere at
  // 400. The far box at 900 still draws before the sphere, because it belongs to the boxes' batch.
  EXPECT_EQ(solid[batches[0].first].material, &other);
  EXPECT_EQ(batches[0].count, 1u);
  EXPECT_EQ(batches[1].count, 3u);  // the three boxes: one draw
  EXPECT_EQ(solid[batches[1].first].mesh.kind, MeshKind::Box);
  EXPECT_EQ(solid[batches[2].first].mesh.kind, MeshKind::Sphere);
  // Near to far inside the batch, and the instances follow the batches.
  const DrawBatch& boxes = batches[1];
  EXPECT_FLOAT_EQ(solid[boxes.first].depth, 25);
  EXPECT_FLOAT_EQ(solid[boxes.first + 2].depth, 900);
  ASSERT_EQ(list.instances().size(), 5u);
  // Element 14 of the column-major matrix is the z translation, which tells the instances apart.
  EXPECT_FLOAT_EQ(list.instances()[0].model[14], 3);  // the other material's box, first
  EXPECT_FLOAT_EQ(list.instances()[1].model[14], 5);
  EXPECT_FLOAT_EQ(list.instances()[3].model[14], 30);
  EXPECT_FLOAT_EQ(list.instances()[4].model[14], 20);
}

TEST_F(DrawListTest, SeeThroughMeshesDrawAfterTheSolidsFarthestFirst) {
  draw([&](Scene& s) {
    mesh(s, "solid", MeshKind::Box, {0, 0, 4}, &opaque);
    mesh(s, "nearGlass", MeshKind::Box, {0, 0, 2}, &glass);
    mesh(s, "farGlass", MeshKind::Box, {0, 0, 9}, &glass);
  });
  // Farthest first, the reverse of the solids, so that nearer glass mixes over what is already
  // behind it: 9 squared is 81, then 2 squared is 4.
  ASSERT_EQ(list.blended().size(), 2u);
  EXPECT_FLOAT_EQ(list.blended()[0].depth, 81);
  EXPECT_FLOAT_EQ(list.blended()[1].depth, 4);
  EXPECT_TRUE(list.blended()[0].cutout);
  // The one solid takes instance 0, so the see-through instances start at 1.
  EXPECT_EQ(list.blendedBase(), 1u);
  EXPECT_FLOAT_EQ(list.instances()[list.blendedBase()].model[14], 9);
}

TEST_F(DrawListTest, HiddenInactiveAndSwitchedOffMeshesAreLeftOut) {
  // All four boxes share a place, mesh and material, so only the three switches can make a
  // difference: one for the object's mesh, one for the whole object, one for the component.
  draw([&](Scene& s) {
    mesh(s, "shown", MeshKind::Box, {0, 0, 4}, &opaque);
    mesh(s, "hidden", MeshKind::Box, {0, 0, 4}, &opaque).object().meshVisible = false;
    mesh(s, "inactive", MeshKind::Box, {0, 0, 4}, &opaque).object().setActive(false);
    mesh(s, "off", MeshKind::Box, {0, 0, 4}, &opaque).setEnabled(false);
  });
  EXPECT_EQ(list.solid().size(), 1u);
  EXPECT_TRUE(list.blended().empty());
}

TEST_F(DrawListTest, ShadowsFadeWithHeightAndNoneFallsFromUnderTheGround) {
  draw([&](Scene& s) {
    mesh(s, "onGround", MeshKind::Box, {0, 0.5f, 4}, &opaque).castShadow = true;
    mesh(s, "high", MeshKind::Box, {3, 3.5f, 4}, &opaque).castShadow = true;
    mesh(s, "buried", MeshKind::Box, {6, -2, 4}, &opaque).castShadow = true;
    mesh(s, "noShadow", MeshKind::Box, {9, 0.5f, 4}, &opaque);
  });
  // Four boxes give two blobs: the buried one is below the ground and the last one never asked for
  // a shadow.
  ASSERT_EQ(list.blobs().size(), 2u);
  const DrawItem& ground = list.blobs()[0];
  const DrawItem& high = list.blobs()[1];
  EXPECT_TRUE(ground.shadow);
  EXPECT_FLOAT_EQ(ground.tint.a, RenderSettings::shadowStrength);
  EXPECT_LT(high.tint.a, ground.tint.a);
  EXPECT_GT(high.model.at(0, 0), ground.model.at(0, 0));  // a wider, softer blob
  // Row 1, column 3 is the height of the blob, lifted 0.01 off the ground so that the two surfaces
  // do not fight over the same depth.
  EXPECT_FLOAT_EQ(ground.model.at(1, 3), RenderSettings::shadowGroundY + 0.01f);
  // The two blobs are the last two instances.
  EXPECT_EQ(list.blobBase(), list.instances().size() - 2);
}

TEST_F(DrawListTest, TexturesThatCannotBeUploadedDrawWhiteAndSeeThroughOnesCutOut) {
  Texture broken, holes;
  broken.width = broken.height = 4;  // no pixels behind the size
  holes.width = holes.height = 1;
  holes.rgba = {255, 255, 255, 0};
  Material brokenMat, holeMat;
  brokenMat.mainTexture = &broken;
  holeMat.mainTexture = &holes;
  // The materials differ, so each box is its own batch, and nearest first puts the broken one at
  // index 0 and the one with holes at index 1.
  draw([&](Scene& s) {
    mesh(s, "broken", MeshKind::Box, {0, 0, 4}, &brokenMat);
    mesh(s, "holes", MeshKind::Box, {0, 0, 5}, &holeMat);
  });
  ASSERT_EQ(list.solid().size(), 2u);
  EXPECT_EQ(list.solid()[0].texture, nullptr);
  EXPECT_FALSE(list.solid()[0].cutout);
  EXPECT_EQ(list.solid()[1].texture, &holes);
  EXPECT_TRUE(list.solid()[1].cutout);
  // Painted opaque: the next frame sees the new pixels.
  holes.rgba[3] = 255;
  // Writing to rgba by hand does not announce the change, so the version has to be raised here;
  // the procedural generators do that themselves.
  ++holes.version;
  list.collect(rt.scenes(), {0, 0, 0}, 600);
  EXPECT_FALSE(list.solid()[1].cutout);
}

TEST_F(DrawListTest, RoundMeshesGetCoarserWithDistanceAndCapsulesKeepTheirShape) {
  struct Case {
    MeshKind kind;
    Vec3 pos;
    Vec3 size;
    int lod;
    int tenths;
  };
  // The level follows the size on screen, size times pixels per unit over distance: 1 * 600 / 5 =
  // 120 pixels, and 600 / 100 = 6. Capsules also carry height over width in tenths, so 3 gives 30,
  // while 50 would give 500 and is held at 200.
  const Case cases[] = {
      {MeshKind::Sphere, {0, 0, 5}, {1, 1, 1}, 0, 0},      // 120 pixels across
      {MeshKind::Sphere, {0, 0, 20}, {1, 1, 1}, 1, 0},     // 30
      {MeshKind::Sphere, {0, 0, 100}, {1, 1, 1}, 2, 0},    // 6
      {MeshKind::Box, {0, 0, 100}, {1, 1, 1}, 0, 0},       // boxes have one level
      {MeshKind::Capsule, {0, 0, 5}, {1, 3, 1}, 0, 30},    // three times as tall as wide
      {MeshKind::Capsule, {0, 0, 5}, {1, 50, 1}, 0, 200},  // clamped
  };
  draw([&](Scene& s) {
    for (const Case& c : cases) mesh(s, "m", c.kind, c.pos, &opaque).size = c.size;
  });
  ASSERT_EQ(list.solid().size(), std::size(cases));
  for (const Case& c : cases) {
    bool found = false;
    // Sorting has changed the order, so each case is looked up by kind, depth and height. Height
    // is needed because both capsules stand at z 5; without it they could not be told apart.
    for (const DrawItem& it : list.solid())
      if (it.mesh.kind == c.kind && std::abs(it.depth - c.pos.z * c.pos.z) < 1e-3f &&
          std::abs(it.model.at(1, 1) - c.size.y) < 1e-4f) {
        found = true;
        EXPECT_EQ(it.mesh.lod, c.lod) << "z " << c.pos.z;
        EXPECT_EQ(it.mesh.capsuleTenths, c.tenths) << "height " << c.size.y;
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(DrawListTest, AMirroredObjectIsMarkedSoItsTrianglesTurnOver) {
  draw([&](Scene& s) {
    mesh(s, "plain", MeshKind::Box, {0, 0, 4}, &opaque);
    // A negative scale on one axis reverses the winding of the triangles, so back-face culling
    // would remove the wrong side unless the item is marked.
    mesh(s, "mirrored", MeshKind::Box, {0, 0, 6}, &opaque).object().setLocalScale({-1, 1, 1});
    mesh(s, "quad", MeshKind::Quad, {0, 0, 8}, &opaque);
  });
  ASSERT_EQ(list.solid().size(), 3u);
  int mirrored = 0, twoSided = 0;
  for (const DrawItem& it : list.solid()) {
    mirrored += it.mirrored;
    twoSided += it.twoSided;
  }
  EXPECT_EQ(mirrored, 1);
  // Only the quad counts as two-sided; the boxes do not.
  EXPECT_EQ(twoSided, 1);
  EXPECT_EQ(list.batches().size(), 3u);  // a mirrored box cannot share the plain box's draw
}

TEST_F(DrawListTest, ASwitchedOnLightLightsTheFrameElseASoftLightFromAbove) {
  Light* light = nullptr;
  draw([&](Scene& s) {
    Object& sun = s.createObject("sun");
    sun.setEulerAngles({90, 0, 0});
    light = sun.addComponent<Light>();
    // Values unlike the fallback's intensity of 1, so the checks show which light was used.
    light->intensity = 2;
    light->ambient = 0.5f;
    light->setEnabled(false);
  });
  EXPECT_FLOAT_EQ(list.light().intensity, 1);
  EXPECT_NEAR(list.light().direction.x, DrawLight{}.direction.x, 1e-6f);
  light->setEnabled(true);
  // Collecting again is enough to pick up the light; the batches are not needed here.
  list.collect(rt.scenes(), {0, 0, 0}, 600);
  EXPECT_FLOAT_EQ(list.light().intensity, 2);
  EXPECT_FLOAT_EQ(list.light().ambient, 0.5f);
  // A pitch of 90 degrees turns the forward axis from +z to -y.
  EXPECT_NEAR(list.light().direction.y, -1, 1e-5f);  // pitched down: light falls straight
}

}  // namespace
}  // namespace zd
