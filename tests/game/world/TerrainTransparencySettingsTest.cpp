/*
 * Steps a headless world one frame per table row and reads back the two global thresholds the
 * component sets, along with the cutoff of a material that refers to the first of them by name.
 */
#include "game/world/TerrainTransparencySettings.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// Every frame the global thresholds follow the fields; a cut-out material that names the first
// one cuts where it says.
TEST(TerrainTransparencySettings, SetsTheGlobalThresholdsEachFrameByMode) {
    HeadlessWorld world;
    RenderSettings::resetStatics();
    auto* terrain = GameObject::Create("Terrain")->AddComponent<TerrainTransparencySettings>();
    EXPECT_TRUE(terrain->m_disableBasemap);
    EXPECT_TRUE(terrain->m_cutoutMode);
    EXPECT_FLOAT_EQ(terrain->m_cutoutModeHideAlpha, 0.5f);
    Material cut;
    cut.cutout = true;
    cut.cutoff = 0.2f;
    cut.cutoffGlobal = TerrainTransparencySettings::kHideAlpha;
    struct Row {
        bool cutoutMode;
        float hideAlpha;
        float expected1, expected2;
    };
    // With cut-out mode off the thresholds are 9 and -1, so the 0.5 in the third row must reach
    // neither of them.
    const Row rows[] = {
        {true, 0.5f, 0.5f, 0.5f}, {true, 0.75f, 0.75f, 0.75f}, {false, 0.5f, 9, -1}, {true, 0, 0, 0}};
    for (const Row& r : rows) {
        terrain->m_cutoutMode = r.cutoutMode;
        terrain->m_cutoutModeHideAlpha = r.hideAlpha;
        world.step();
        // The fallback of -100 matches no row, so a global that was never set fails here, even in
        // the row that expects 0.
        EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_CutoutModeHideAlpha", -100), r.expected1);
        EXPECT_FLOAT_EQ(RenderSettings::GetGlobalFloat("_CutoutModeHideAlpha2", -100), r.expected2);
        EXPECT_FLOAT_EQ(cut.effectiveCutoff(), r.expected1);
    }
    RenderSettings::resetStatics();
}

} // namespace
