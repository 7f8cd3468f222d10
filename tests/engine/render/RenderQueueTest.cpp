/*
 * Checks which renderers are drawn, in how many draws and in what order, and which point lights
 * reach them. The counting tests build a scene with the fixture's helpers, step the world through
 * draw() and compare the statistics the render system kept for that frame. Where order or world
 * matrices matter, a test runs its own RenderQueue instead: gather() first, then build(), which
 * fills a CameraFrame for one camera. The light tests call static RenderQueue functions on plain
 * data and need neither engine nor scene.
 */
#include "RenderFixture.h"

#include "engine/render/RenderQueue.h"

using namespace velmora;
using namespace velmora::rendertest;

// What gets drawn, counted through the null backend (no GL needed).
class RenderQueueCounts : public HeadlessRenderFixture {
  protected:
    // Hands back a reference, not a copy, so read what is needed from it before drawing the next
    // frame.
    const RenderStats& draw() {
        world->step();
        return renderer->stats();
    }
};

TEST_F(RenderQueueCounts, RepeatedMeshAndMaterialShareOneDraw) {
    camera({0, 30, -40}, {0, 0, 0});
    struct Case {
        const char* name;
        bool distinctMeshes, twoMaterials, mirrorHalf;
        int drawCalls;
    };
    // Renderers share a draw only when mesh object, material and mirroring all agree. With 40
    // crates, two materials make two draws of 20, while a mesh each makes 40 draws.
    const Case cases[] = {
        {"one mesh, one material", false, false, false, 1},
        {"a mesh each", true, false, false, 40},
        {"two materials", false, true, false, 2},
        {"half of them mirrored", false, false, true, 2},
    };
    for (const Case& c : cases) {
        // Each case counts exactly 40 renderers, so crates of the case before must be gone. The
        // camera goes with them and is made again.
        SceneManager::resetStatics();
        camera({0, 30, -40}, {0, 0, 0});
        auto mesh = Mesh::box({1, 1, 1});
        auto a = Material::make(Color::white()), b = Material::make(Color(1, 0, 0));
        for (int i = 0; i < 40; ++i) {
            // Separately made boxes are equal in shape but are different mesh objects, which is
            // enough to keep them apart. The grid is 8 wide and 5 deep, x from -8 to 6 and z from
            // 0 to 8, all in view.
            auto* r = object("crate", c.distinctMeshes ? Mesh::box({1, 1, 1}) : mesh,
                             c.twoMaterials && i % 2 ? b : a, {float(i % 8) * 2 - 8, 0, float(i / 8) * 2});
            // A negative scale on one axis reverses the winding of the triangles, so mirrored
            // crates cannot go into the same draw as the others.
            if (c.mirrorHalf && i % 2) r->transform().setLocalScale({-1, 1, 1});
        }
        const RenderStats& s = draw();
        EXPECT_EQ(s.drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(s.visibleRenderers, 40) << c.name;
        EXPECT_EQ(s.triangles, 40 * 12) << c.name;
        // A draw holding a single instance does not count as an instanced batch: 40 draws of one
        // crate give 0, two draws of 20 give 2.
        EXPECT_EQ(s.instancedBatches, c.drawCalls == 40 ? 0 : c.drawCalls) << c.name;
    }
}

TEST_F(RenderQueueCounts, CullsWhatTheCameraCannotOrMayNotSee) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    cam->farClipPlane = 100;
    auto mesh = Mesh::box({1, 1, 1});
    auto mat = Material::make(Color::white());
    struct Case {
        const char* name;
        Vector3 position;
        float cullDistance;
        int layer;
        bool active, enabled;
        bool visible;
    };
    // Each row differs from the visible first one in what hides it. A cull distance of 0 means no
    // limit, and z 150 lies past the far plane set to 100 above.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, 0, true, true, true},
        {"behind", {0, 0, -10}, 0, 0, true, true, false},
        {"far to the side", {40, 0, 10}, 0, 0, true, true, false},
        {"past the far plane", {0, 0, 150}, 0, 0, true, true, false},
        {"within its cull distance", {0, 0, 30}, 40, 0, true, true, true},
        {"beyond its cull distance", {0, 0, 30}, 20, 0, true, true, false},
        {"layer not in the mask", {0, 0, 10}, 0, 4, true, true, false},
        {"inactive object", {0, 0, 10}, 0, 0, false, true, false},
        {"disabled renderer", {0, 0, 10}, 0, 0, true, false, false},
    };
    // Clears bit 4 alone, so only the row on layer 4 is masked out.
    cam->cullingMask = ~(1u << 4);
    for (const Case& c : cases) {
        auto* r = object(c.name, mesh, mat, c.position);
        r->cullDistance = c.cullDistance;
        r->gameObject()->layer = c.layer;
        r->setEnabled(c.enabled);
        r->gameObject()->SetActive(c.active);
        const RenderStats& s = draw();
        EXPECT_EQ(s.visibleRenderers, c.visible ? 1 : 0) << c.name;
        // The next case expects a count of 0 or 1, so this object has to be gone before it is
        // drawn.
        Destroy(r->gameObject());
        world->step();
    }
}

TEST_F(RenderQueueCounts, FarRenderersSwitchToTheirLevelOfDetail) {
    camera({0, 0, 0}, {0, 0, 1});
    auto* r = object("tree", Mesh::sphere(1, 16), Material::make(Color::white()), {0, 0, 20});
    r->lodMesh = Mesh::box({2, 2, 2});
    r->lodDistance = 50;
    const long fine = long(r->mesh->triangleCount());
    EXPECT_EQ(draw().triangles, fine);
    EXPECT_EQ(renderer->stats().lodSwitches, 0);
    // At z 20 the sphere was inside the switch distance of 50; at 80 it is beyond, and the box's
    // 12 triangles replace the sphere's.
    r->transform().setPosition({0, 0, 80});
    EXPECT_EQ(draw().triangles, 12);
    EXPECT_EQ(renderer->stats().lodSwitches, 1);
}

// World matrices come from the transforms, which keep theirs between frames: a move of the
// renderer or of any transform above it must show in the very next frame.
TEST_F(RenderQueueCounts, MovesAboveARendererShowInTheNextFrame) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    auto* r = object("lamp", Mesh::box({1, 1, 1}), Material::make(Color::white()), {0, 0, 0});
    GameObject* parent = GameObject::Create("Arm");
    GameObject* grandparent = GameObject::Create("Mast");
    parent->transform.SetParent(&grandparent->transform, false);
    r->transform().SetParent(&parent->transform, false);
    grandparent->transform.setPosition({0, 0, 10});
    struct Case {
        const char* name;
        Transform* moved;
        Vector3 localPosition;
        bool visible;
        float worldZ;
    };
    // The rows build on each other, because every move stays in force for the rows after it. World
    // z is the sum along the chain: mast at 10 plus arm at 5 puts the lamp at 15, and the last row
    // gives 10 + 0 + 2 = 12.
    const Case cases[] = {
        {"the grandparent out of view, behind the camera", &grandparent->transform, {0, 0, -10}, false, -10},
        {"the grandparent back", &grandparent->transform, {0, 0, 10}, true, 10},
        {"the parent, further ahead", &parent->transform, {0, 0, 5}, true, 15},
        {"the parent past the far plane", &parent->transform, {0, 0, 2000}, false, 2010},
        {"the parent back", &parent->transform, {0, 0, 0}, true, 10},
        {"the renderer itself, to the side", &r->transform(), {60, 0, 0}, false, 10},
        {"the renderer back", &r->transform(), {0, 0, 2}, true, 12},
    };
    RenderQueue queue;
    CameraFrame f;
    for (const Case& c : cases) {
        draw(); // a frame before the move: every world matrix has been asked for
        c.moved->setLocalPosition(c.localPosition);
        // No world step comes between the move and this, so a matrix kept from the frame above
        // would show the old place.
        queue.gather();
        queue.build(*cam, 320, 200, f);
        EXPECT_EQ(f.visibleRenderers, c.visible ? 1 : 0) << c.name;
        if (c.visible) {
            ASSERT_EQ(f.instances.size(), 1u) << c.name;
            // Element 3 of an instance matrix is its translation, so [3][2] is the world z.
            EXPECT_FLOAT_EQ(f.instances[0][3][2], c.worldZ) << c.name;
        }
        EXPECT_EQ(draw().visibleRenderers, c.visible ? 1 : 0) << c.name << " (the render system's own frame)";
    }
}

TEST_F(RenderQueueCounts, SubMeshesDrawWithTheirMaterialsOnly) {
    camera({0, 0, -5}, {0, 0, 0});
    auto mesh = Mesh::box({1, 1, 1});
    // A box has 12 triangles, 36 indices; each range of first index and count takes 18 of them, or
    // 6 triangles.
    mesh->subMeshes = {{0, 18}, {18, 18}};
    auto* r = object("two parts", mesh, nullptr);
    EXPECT_EQ(draw().triangles, 12) << "no materials: the whole mesh with the default material";
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    // One material covers only the first range, whereas an empty list above drew both.
    r->materials = {Material::make(Color::white())};
    EXPECT_EQ(draw().triangles, 6) << "a sub-mesh without its material is not drawn";
    r->materials.push_back(Material::make(Color(1, 0, 0)));
    EXPECT_EQ(draw().triangles, 12);
}

TEST_F(RenderQueueCounts, SkyIsOneDrawPerCameraAndCamerasAddUp) {
    Camera* a = camera({0, 0, 0}, {0, 0, 1}, CameraClear::Skybox);
    object("box", Mesh::box({1, 1, 1}), Material::make(Color::white()), {0, 0, 5});
    EXPECT_EQ(draw().drawCalls, 2);
    // The second camera draws the box again but no sky: 2 + 1 = 3 draws. The one box counts as
    // visible once per camera, hence 2.
    Camera* b = camera({0, 0, 0}, {0, 0, 1}, CameraClear::DepthOnly);
    b->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    const RenderStats& s = draw();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.visibleRenderers, 2);
    a->setEnabled(false);
    EXPECT_EQ(draw().cameras, 1);
}

TEST_F(RenderQueueCounts, TransparentDrawsFarthestFirstOpaqueNearestFirst) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    auto glass = Material::make(Color(1, 1, 1, 0.5f));
    glass->transparent = true;
    auto solid = Material::make(Color::white());
    auto pane = Mesh::box({1, 1, 0.1f});
    auto block = Mesh::box({1, 1, 1});
    // Made in neither ascending nor descending depth, so creation order cannot pass for sorted
    // order.
    for (float z : {5.0f, 20.0f, 10.0f}) {
        object("glass", pane, glass, {0, 0, z});
        object("block", block, solid, {2, 0, z});
    }
    // Farther than every block and with a mesh of its own, it forms the second opaque batch, which
    // must come last.
    auto* ball = object("ball", Mesh::sphere(0.5f), solid, {-2, 0, 30});
    (void)ball;
    RenderQueue queue;
    CameraFrame f;
    queue.gather();
    queue.build(*cam, kWidth, kHeight, f);
    ASSERT_EQ(f.transparent.size(), 1u) << "neighbours of one batch share a draw";
    ASSERT_EQ(f.transparent[0].instanceCount, 3u);
    auto z = [&](uint32_t i) { return f.instances[i][3].z; };
    // Sorting also holds inside a shared draw: its instances lie in a row from firstInstance, here
    // at z 20, 10, 5.
    uint32_t t0 = f.transparent[0].firstInstance;
    EXPECT_EQ(z(t0), 20);
    EXPECT_EQ(z(t0 + 1), 10);
    EXPECT_EQ(z(t0 + 2), 5);
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.opaque[0].mesh, block) << "the batch nearest the camera first";
    uint32_t o0 = f.opaque[0].firstInstance;
    EXPECT_LT(z(o0), z(o0 + 1));
    EXPECT_LT(z(o0 + 1), z(o0 + 2));
}

TEST(RenderQueueLights, PicksTheNearestReachesUpToTheLimitAndDropsFarOnes) {
    const Vector3 eye{0, 0, 0};
    struct Case {
        const char* what;
        std::vector<LightReach> lights;
        size_t max;
        std::vector<size_t> expected;
    };
    // The results follow from ranking by distance minus range, with anything below zero taken as
    // zero. In the first row the lamps score 3 - 1 = 2 and 20 - 30, so 0, which puts the second
    // first. A score of 160 - 10 = 150 just meets the farthest distance passed below; 150.5 does
    // not.
    const Case cases[] = {
        {"the eye inside a reach comes before a nearer lamp of short reach",
         {{{3, 0, 0}, 1}, {{20, 0, 0}, 30}},
         8,
         {1, 0}},
        {"exactly at the range counts as inside: tied with a lamp the eye stands in, kept in order",
         {{{10, 0, 0}, 10}, {{0, 5, 0}, 8}},
         8,
         {0, 1}},
        {"reach ending exactly at the farthest distance is kept", {{{160, 0, 0}, 10}}, 8, {0}},
        {"reach ending beyond the farthest distance is dropped", {{{160.5f, 0, 0}, 10}}, 8, {}},
        {"no range, no light", {{{1, 0, 0}, 0}}, 8, {}},
        {"only the nearest up to the limit",
         {{{40, 0, 0}, 5}, {{10, 0, 0}, 5}, {{25, 0, 0}, 5}, {{0, 0, 60}, 5}},
         2,
         {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderQueue::pickPointLights(c.lights, eye, c.max, 150), c.expected) << c.what;
}

// A renderer's draw takes only the point lights whose reach meets its box; a spot light reaches
// nothing wholly behind it.
TEST(RenderQueueLights, ABoxTakesOnlyTheLightsThatReachIt) {
    FrameLights lights;
    lights.pointCount = 3;
    // 0: a lamp at the origin, range 10; 1: a spot at x 50 shining along +x, range 30; 2: a lamp
    // far off.
    lights.pointPosition[0] = {0, 0, 0};
    lights.pointRange[0] = 10;
    // The pair holds cosines, outer edge first. No cosine is below -1, so this cone takes in every
    // direction and the lamp shines all round.
    lights.pointCone[0] = {-2, -1};
    lights.pointPosition[1] = {50, 0, 0};
    lights.pointRange[1] = 30;
    lights.pointDirection[1] = {1, 0, 0};
    lights.pointCone[1] = {0.9f, 0.95f};
    lights.pointPosition[2] = {0, 0, 500};
    lights.pointRange[2] = 10;
    lights.pointCone[2] = {-2, -1};
    struct Row {
        const char* what;
        Vector3 center, extents;
        uint32_t bits;
    };
    // Bit i stands for light i. What counts is the box's nearest point: 10.5 - 0.6 = 9.9 is within
    // range 10, but 11 - 1 = 10 is not, unlike in pickPointLights, where the range itself is
    // inside. The box at x 40 ends at 41, only 9 from the spot, yet lies wholly behind it.
    const Row rows[] = {
        {"around the lamp", {0, 0, 0}, {1, 1, 1}, 0b001},
        {"its face just inside the lamp's reach", {10.5f, 0, 0}, {0.6f, 1, 1}, 0b001},
        {"its face exactly at the lamp's reach", {11, 0, 0}, {1, 1, 1}, 0b000},
        {"in front of the spot", {70, 0, 0}, {1, 1, 1}, 0b010},
        {"behind the spot, within its range", {40, 0, 0}, {1, 1, 1}, 0b000},
        {"across the spot", {50, 0, 0}, {2, 2, 2}, 0b010},
        {"a long box under every lamp", {0, 0, 250}, {60, 1, 260}, 0b111},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RenderQueue::pointsReaching(lights, r.center, r.extents), r.bits) << r.what;
}
