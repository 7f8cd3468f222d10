/*
 * Steps a headless world and checks how an object drops through a terrain where the layer named
 * "Transparent" is painted strongly enough. A test paints cells of a small flat terrain, makes a
 * probe, moves it between cells, then reads the component's lists by terrain index and the ignore
 * flag between the ground's box and the probe's. Painting comes before the probe is made, because
 * the component copies the alpha maps when a terrain is registered. Loops over rows destroy the
 * probe and step once before the next row makes its own.
 */
#include "game/world/ObjectFallThrough.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

// A flat terrain 100 x 100 m at height 10, alpha cells of 10 m, layers "Grass" and "Transparent";
// the probe carries the component, a box of its own and a child's box.
class ObjectFallThroughTest : public ::testing::Test {
  protected:
    // googletest builds a new fixture for each test, so each gets its own world and SetUp sets the
    // pointers below afresh.
    HeadlessWorld world;
    GameObject* ground = nullptr;
    Terrain* terrain = nullptr;
    BoxCollider* groundBox = nullptr;
    GameObject* probe = nullptr;

    void SetUp() override {
        ground = GameObject::Create("Ground");
        terrain = ground->AddComponent<Terrain>();
        terrain->size = {100, 50, 100};
        terrain->setHeightmapResolution(11);
        for (int z = 0; z < 11; ++z)
            for (int x = 0; x < 11; ++x)
                terrain->setHeight(x, z, 10);
        // Ten cells along 100 m make each cell 10 m wide, the figure cell() multiplies by.
        terrain->setAlphamaps(10, 2);
        terrain->layerNames = {"Grass", "Transparent"};
        groundBox = ground->AddComponent<BoxCollider>();
        // With a height of 1 the box spans 9 to 10, so its top is level with the terrain's
        // surface.
        groundBox->center = {50, 9.5f, 50};
        groundBox->size = {100, 1, 100};
    }
    // Weight w of "Transparent" in cell (x, z), the rest "Grass".
    void paint(int x, int z, float w) {
        // The layer index follows layerNames: 1 is "Transparent", 0 is "Grass". The two weights
        // add up to 1.
        terrain->setAlpha(x, z, 1, w);
        terrain->setAlpha(x, z, 0, 1 - w);
    }
    // The middle of a cell, clear of its borders: cell(4, 4) is (45, 10, 45), on the surface.
    static Vector3 cell(int x, int z, float y = 10) { return {x * 10.0f + 5, y, z * 10.0f + 5}; }
    // With `known` false the terrain is not registered, so the component has to meet it by
    // collision. `probe` is overwritten, so a caller that loops destroys the old one first.
    ObjectFallThrough* makeProbe(Vector3 at, bool known = true) {
        probe = GameObject::Create("Probe");
        probe->transform.setPosition(at);
        probe->AddComponent<BoxCollider>()->size = {1, 1, 1};
        auto* f = probe->AddComponent<ObjectFallThrough>();
        if (known) f->addTerrain(ground);
        return f;
    }
};

TEST_F(ObjectFallThroughTest, DefaultsAreTheAuthoredOnes) {
    // Built without a GameObject, so only the initial field values are seen.
    ObjectFallThrough f;
    EXPECT_TRUE(f.m_autoAddTerrainObjects);
    EXPECT_FLOAT_EQ(f.m_fallThroughOpacity, 0.75f);
    EXPECT_EQ(f.m_fallThroughColliders, ObjectFallThrough::InThisObjectAndChildren);
    EXPECT_EQ(int(ObjectFallThrough::InThisObject), 0);
    EXPECT_EQ(int(ObjectFallThrough::InThisObjectAndChildren), 1);
    EXPECT_EQ(int(ObjectFallThrough::NoneOrManual), 2);
    EXPECT_TRUE(f.m_snapUpOnTerrainContact);
    EXPECT_FLOAT_EQ(f.m_snapUpDistanceOffset, 1);
    EXPECT_FLOAT_EQ(f.m_maxSnapUpDistance, 2);
    EXPECT_TRUE(f.m_terrainObjectList.empty());
}

struct OpacityRow {
    const char* what;
    float weight;  // of "Transparent" in cell (4, 4)
    Vector3 at;    // where the probe stands
    float cutoff;  // "_CutoutModeHideAlpha"; above 1: cut-out mode off
    float opacity; // expected
    bool fallen;   // expected after a frame
    // Only one row sets this: the second layer is then called "Gravel", and even full weight
    // leaves the ground solid.
    bool noLayer = false;
};

TEST_F(ObjectFallThroughTest, OpacityAndFallingThroughByCell) {
    const Vector3 in = cell(4, 4);
    // Without cut-out the opacity is 1 - w, and the probe falls when it is not above 0.75: w =
    // 0.25 gives 0.75 and falls, w = 0.2 gives 0.8 and stays. With cut-out the result is 1 or 0:
    // at a cut of 0.5, w = 0.4 leaves 0.6 and counts as solid, while w = 0.5 counts as a hole.
    const OpacityRow rows[] = {
        {"solid ground", 0, in, 9, 1, false},
        {"a quarter transparent", 0.25f, in, 9, 0.75f, true}, // opacity exactly at the threshold
        {"1 - 0.75 as computed", 1 - 0.75f, in, 9, 0.75f, true},
        {"just above the threshold", 0.2f, in, 9, 0.8f, false},
        {"fully transparent", 1, in, 9, 0, true},
        {"left of the map", 1, {-0.5f, 10, 45}, 9, 1, false},
        {"beyond the far edge", 1, {100, 10, 45}, 9, 1, false},
        {"no transparent layer", 1, in, 9, 1, false, true},
        {"cut-out, 1 - w above the cut", 0.4f, in, 0.5f, 1, false},
        {"cut-out, 1 - w at the cut", 0.5f, in, 0.5f, 0, true},
        {"cut-out, 1 - w below the cut", 0.6f, in, 0.5f, 0, true},
    };
    for (const OpacityRow& r : rows) {
        SCOPED_TRACE(r.what);
        paint(4, 4, r.weight);
        // The edge cells are painted too, so the rows just off the map would find a hole if their
        // position were clamped to the nearest cell, or if -0.05 were truncated to 0.
        paint(0, 4, r.weight);
        paint(9, 4, r.weight);
        terrain->layerNames = {"Grass", r.noLayer ? "Gravel" : "Transparent"};
        // The value is global and outlives a row, so each row sets it; 9 is above 1 and turns
        // cut-out off.
        RenderSettings::SetGlobalFloat("_CutoutModeHideAlpha", r.cutoff);
        ObjectFallThrough* f = makeProbe(r.at);
        const int res = terrain->alphamapResolution();
        // The function is checked by itself first, then the same numbers through the component
        // after a frame.
        EXPECT_FLOAT_EQ(ObjectFallThrough::opacityAt(*terrain, terrain->GetAlphamaps(0, 0, res, res), r.at,
                                                     r.cutoff <= 1, r.cutoff),
                        r.opacity);
        world.step();
        ASSERT_EQ(f->m_fallenThroughList.size(), 1u);
        EXPECT_EQ(f->m_fallenThroughList[0], r.fallen);
        EXPECT_EQ(Physics::GetIgnoreCollision(groundBox, probe->GetComponent<BoxCollider>()), r.fallen);
        Destroy(probe);
        world.step();
    }
}

// The copy holds weight 1, hence opacity 0 and a fall; reading the map live would give opacity 1
// and no fall.
TEST_F(ObjectFallThroughTest, TheAlphaMapsAreReadOnceWhenTheTerrainIsRegistered) {
    paint(4, 4, 1);
    ObjectFallThrough* f = makeProbe(cell(4, 4));
    paint(4, 4, 0); // painted over later: the copy still has the hole
    world.step();
    EXPECT_TRUE(f->m_fallenThroughList[0]);
}

struct SnapRow {
    const char* what;
    float leaveAt; // the probe's height when it leaves the hole (the surface is at 10)
    float maxSnap; // m_maxSnapUpDistance
    float endY;    // its height after the frame
    bool fallen;
};

// The lift is surface 10 + offset 1 - height, and must be strictly below the largest. From 8.5 it
// is 2.5: refused at 2, so the probe stays fallen where it is, but taken at 3, ending at 11.
TEST_F(ObjectFallThroughTest, LeavingAHoleLiftsOnlyWhenTheLiftIsBelowTheLargest) {
    const SnapRow rows[] = {
        {"1.5 below: a lift of 2.5 is above the default 2", 8.5f, 2, 8.5f, true},
        {"1.5 below with a largest lift of 3", 8.5f, 3, 11, false},
        {"a lift exactly the largest stays", 9, 2, 9, true},
        {"a lift of 0 only marks it", 11, 2, 11, false},
        {"above the surface: a negative lift only marks it", 12, 2, 12, false},
    };
    paint(4, 4, 1);
    for (const SnapRow& r : rows) {
        SCOPED_TRACE(r.what);
        // Starting at 6, under the surface but within the hole's cell, gets the probe marked as
        // fallen before it moves to solid cell (5, 4).
        ObjectFallThrough* f = makeProbe(cell(4, 4, 6));
        f->m_maxSnapUpDistance = r.maxSnap;
        world.step();
        ASSERT_TRUE(f->m_fallenThroughList[0]);
        probe->transform.setPosition(cell(5, 4, r.leaveAt));
        world.step();
        EXPECT_FLOAT_EQ(probe->transform.position().y, r.endY);
        EXPECT_EQ(f->m_fallenThroughList[0], r.fallen);
        EXPECT_EQ(Physics::GetIgnoreCollision(groundBox, probe->GetComponent<BoxCollider>()), r.fallen);
        Destroy(probe);
        world.step();
    }
}

// At height 9 the lift would be 2, which the test above shows refused with the mark kept. With
// snapping off that limit plays no part: the mark clears and the height stays.
TEST_F(ObjectFallThroughTest, WithoutSnappingUpLeavingTheHoleOnlyMarksIt) {
    paint(4, 4, 1);
    ObjectFallThrough* f = makeProbe(cell(4, 4, 6));
    f->m_snapUpOnTerrainContact = false;
    world.step();
    probe->transform.setPosition(cell(5, 4, 9));
    world.step();
    EXPECT_FALSE(f->m_fallenThroughList[0]);
    EXPECT_FLOAT_EQ(probe->transform.position().y, 9);
}

TEST_F(ObjectFallThroughTest, TerrainsMetByCollisionAreAddedWhenAsked) {
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>()->size = {1, 1, 1};
    wall->transform.setPosition(cell(6, 6, 20));
    for (bool autoAdd : {true, false}) {
        SCOPED_TRACE(autoAdd ? "auto-add" : "no auto-add");
        // Height 30 is clear of both the ground's box and the wall, so nothing is met in the first
        // frame.
        ObjectFallThrough* f = makeProbe(cell(4, 4, 30), false);
        f->m_autoAddTerrainObjects = autoAdd;
        world.step();
        EXPECT_EQ(f->indexOf(ground), -1);
        // The probe's box spans 9.1 to 10.1 here and overlaps the ground's, which spans 9 to 10.
        probe->transform.setPosition(cell(4, 4, 9.6f)); // into the ground's box
        world.step();
        world.step();
        EXPECT_EQ(f->indexOf(ground) >= 0, autoAdd);
        // The contact alone must not be enough: the wall has a collider but no Terrain, so the
        // list keeps its size.
        probe->transform.setPosition(cell(6, 6, 20)); // a box without a terrain
        world.step();
        world.step();
        EXPECT_EQ(f->indexOf(wall), -1);
        EXPECT_EQ(f->m_terrainObjectList.size(), autoAdd ? 1u : 0u);
        Destroy(probe);
        world.step();
    }
}

TEST_F(ObjectFallThroughTest, TerrainsGivenFromTheStartAreRegisteredAtCreation) {
    GameObject* holder = GameObject::Create("Holder");
    // While the holder is inactive the component does not wake, which leaves time to fill its list
    // first.
    holder->SetActive(false);
    auto* f = holder->AddComponent<ObjectFallThrough>();
    // The same terrain is given twice and must be registered once.
    f->m_terrainObjects = {Ref<GameObject>(ground), Ref<GameObject>(ground)};
    holder->SetActive(true); // wakes now
    ASSERT_EQ(f->m_terrainObjectList.size(), 1u);
    // One weight for each cell and layer: 10 x 10 x 2 = 200.
    EXPECT_EQ(f->m_terrainAlphamapsList[0].size(), 10u * 10u * 2u);
    EXPECT_FALSE(f->m_fallenThroughList[0]);
}

// The extra box sits on an unrelated object and is ignored in all three modes, so the mode governs
// just the probe's own and its child's boxes.
TEST_F(ObjectFallThroughTest, WhichCollidersStopMeetingTheTerrain) {
    GameObject* extraHolder = GameObject::Create("Extra");
    auto* extra = extraHolder->AddComponent<BoxCollider>();
    struct Row {
        ObjectFallThrough::FallThroughColliders which;
        bool own, child, extra;
    };
    // InThisObject takes the children's boxes too, as InThisObjectAndChildren does.
    const Row rows[] = {{ObjectFallThrough::InThisObject, true, true, true},
                        {ObjectFallThrough::InThisObjectAndChildren, true, true, true},
                        {ObjectFallThrough::NoneOrManual, false, false, true}};
    paint(4, 4, 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.which));
        ObjectFallThrough* f = makeProbe(cell(5, 4, 12));
        auto* own = probe->GetComponent<BoxCollider>();
        auto* child = GameObject::Create("Child", probe)->AddComponent<BoxCollider>();
        // Set after the terrain is registered but before the first frame; the choice still has to
        // count when the probe falls.
        f->m_fallThroughColliders = r.which;
        f->m_extraFallThroughColliders = {Ref<BoxCollider>(extra)};
        world.step();
        probe->transform.setPosition(cell(4, 4, 9));
        world.step();
        EXPECT_EQ(Physics::GetIgnoreCollision(groundBox, own), r.own);
        EXPECT_EQ(Physics::GetIgnoreCollision(groundBox, child), r.child);
        EXPECT_EQ(Physics::GetIgnoreCollision(groundBox, extra), r.extra);
        // The lift is 10 + 1 - 12 = -1, so the probe is not moved, yet all three boxes must meet
        // the ground again.
        probe->transform.setPosition(cell(5, 4, 12)); // out, above the surface: restored
        world.step();
        EXPECT_FALSE(Physics::GetIgnoreCollision(groundBox, own));
        EXPECT_FALSE(Physics::GetIgnoreCollision(groundBox, child));
        EXPECT_FALSE(Physics::GetIgnoreCollision(groundBox, extra));
        Destroy(probe);
        world.step();
    }
}

} // namespace
