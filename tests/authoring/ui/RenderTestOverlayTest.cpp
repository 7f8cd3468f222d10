/*
 * Loads the RenderTest scene in a headless world and checks its overlay: the title, the frame
 * time, a button that pauses and resumes by switching Time::timeScale, and the draw list built
 * from it.
 */
#include "authoring/RenderTestScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;

TEST(RenderTestOverlay, TitleAndAPauseButtonOverTheScene) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("velmora-overlay-" + std::to_string(::getpid()));
    HeadlessWorld world;
    Application::setPersistentDataPath(dir.string());
    authoring::registerRenderTestScene();
    world.loadScene("RenderTest");
    world.step(2);

    GameObject* title = GameObject::Find("overlayTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetComponent<Text>()->text.find("RenderTest"), std::string::npos);
    // One frame of a thirtieth of a second, in milliseconds.
    EXPECT_EQ(GameObject::Find("frameTimeText")->GetComponent<Text>()->text, "33.3 ms");

    ASSERT_TRUE(world.click("pauseButton"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(GameObject::Find("pauseButton/Label")->GetComponent<Text>()->text, "RESUME");
    // This click has to work while timeScale is 0, or the game could not be resumed.
    ASSERT_TRUE(world.click("pauseButton"));
    EXPECT_EQ(Time::timeScale, 1);

    // The overlay is drawn: the title's letters and the button.
    UIDrawList list;
    list.buildFromScene();
    EXPECT_GT(list.stats.glyphs, 20u);
    EXPECT_LE(list.stats.drawCalls, 2u);
    std::filesystem::remove_all(dir);
}
