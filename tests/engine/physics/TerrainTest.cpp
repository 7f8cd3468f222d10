#include "engine/physics/Terrain.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

class TerrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Terrain");
        go->transform.setPosition({100, 10, 200});
        t = go->AddComponent<Terrain>();
        t->size = {40, 50, 40};
        t->setHeightmapResolution(5); // a sample every 10 m
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x)
                t->setHeight(x, z, float(x + 10 * z));
    }
    HeadlessWorld world;
    Terrain* t = nullptr;
};

TEST_F(TerrainTest, SampleHeightIsBilinearAndClampedAtTheEdges) {
    struct {
        Vector3 at;
        float height;
    } cases[] = {
        {{100, 0, 200}, 0},      // first sample
        {{130, 0, 200}, 3},      // on a sample
        {{115, 0, 200}, 1.5f},   // between two along x
        {{100, 0, 215}, 15},     // between two along z
        {{115, 99, 215}, 16.5f}, // in a cell; the probe's own height does not matter
        {{90, 0, 190}, 0},       // before the map: its edge
        {{160, 0, 260}, 44},     // past the map: the far corner
    };
    for (auto& c : cases) {
        EXPECT_NEAR(t->SampleHeight(c.at), c.height, 1e-4) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(t->worldHeight(c.at), c.height + 10, 1e-4);
    }
}

TEST_F(TerrainTest, NormalLeansAwayFromTheSlope) {
    Vector3 n = t->normalAt({120, 0, 220});
    EXPECT_LT(n.x, 0); // heights rise along +x
    EXPECT_LT(n.z, 0);
    EXPECT_NEAR(glm::length(n), 1, 1e-5);
}

TEST_F(TerrainTest, HeightsAreSetInRowsAndAWrongCountIsRefused) {
    std::vector<float> flat(25, 7.0f);
    t->setHeights(flat);
    EXPECT_FLOAT_EQ(t->SampleHeight({123, 0, 231}), 7);
    uint64_t v = t->version;
    t->setHeights(std::vector<float>(24, 1.0f));
    EXPECT_EQ(t->version, v);
    EXPECT_FLOAT_EQ(t->height(4, 4), 7);
}

TEST_F(TerrainTest, AlphaMapsReadAndWriteCellsAndBlocks) {
    t->layerNames = {"Grass", "Gravel", "Transparent"};
    t->setAlphamaps(8, 3); // a cell every 5 m
    EXPECT_EQ(t->layerIndex("Transparent"), 2);
    EXPECT_EQ(t->layerIndex("Rock"), -1);
    EXPECT_FLOAT_EQ(t->alpha(3, 3, 0), 1);
    EXPECT_FLOAT_EQ(t->alpha(3, 3, 2), 0);

    std::vector<float> hole = {0, 0, 1, 0, 0, 1}; // two cells along x, all transparent
    t->SetAlphamaps(2, 5, 2, 1, hole);
    EXPECT_FLOAT_EQ(t->alpha(3, 5, 2), 1);
    EXPECT_FLOAT_EQ(t->alpha(3, 5, 0), 0);
    EXPECT_EQ(t->GetAlphamaps(2, 5, 2, 1), hole);
    auto edge = t->GetAlphamaps(7, 7, 2, 1); // half outside reads 0
    EXPECT_EQ(edge, (std::vector<float>{1, 0, 0, 0, 0, 0}));

    int x = -1, z = -1;
    ASSERT_TRUE(t->alphamapCell({100 + 17.9f, 0, 200 + 26}, x, z));
    EXPECT_EQ(x, 3); // 17.9 * 8 / 40 = 3.58
    EXPECT_EQ(z, 5);
    EXPECT_FALSE(t->alphamapCell({99, 0, 210}, x, z));
    EXPECT_FALSE(t->alphamapCell({140, 0, 210}, x, z));
}

} // namespace
