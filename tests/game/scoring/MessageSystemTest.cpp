#include "game/scoring/MessageSystem.h"

#include "authoring/drive/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Text.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/CompletionManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

class MessagesTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    MessageSystem* messages = nullptr;
    Text* text = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        world = std::make_unique<HeadlessWorld>();
        authoring::registerMainMenuScene();
        SceneManager::registerBuilder("Messages", [this](Scene&) {
            text = GameObject::Create("messageText")->AddComponent<Text>();
            GameObject* s = GameObject::Create("ScriptObject");
            messages = s->AddComponent<MessageSystem>();
            Game::completionManager = s->AddComponent<CompletionManager>();
        });
        world->loadScene("Messages");
        Game::messageSystem = messages;
        Game::isRunning = true;
        Game::hint = 1;
        messages->StartCoroutine(messages->Initialize());
        world->step(2);
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
};

TEST_F(MessagesTest, AMessageShowsForItsTimeThenTheNext) {
    messages->messageQueue(3);  // "GOOD GOING", 3 s
    messages->messageQueue(10); // low: waits
    world->step();
    EXPECT_EQ(text->text, "GOOD GOING");
    world->advanceSeconds(2.9);
    EXPECT_EQ(text->text, "GOOD GOING");
    world->advanceSeconds(0.2);
    world->step();
    EXPECT_EQ(text->text, "OVERSPEEDING");
}

TEST_F(MessagesTest, PrioritiesClearTheQueue) {
    messages->messageQueue(5);  // high
    messages->messageQueue(14); // low
    messages->messageQueue(19); // low
    messages->messageQueue(3);  // medium: removes the two low ones
    EXPECT_EQ(std::vector<int>(MessageSystem::queue.begin(), MessageSystem::queue.end()),
              (std::vector<int>{5, 3}));
    messages->messageQueue(8); // high: empties the queue
    EXPECT_EQ(std::vector<int>(MessageSystem::queue.begin(), MessageSystem::queue.end()),
              (std::vector<int>{8}));
}

TEST_F(MessagesTest, ABlankedMessageStillTakesItsTime) {
    messages->messageQueue(1);
    world->step();
    EXPECT_EQ(text->text, "CAUTION AHEAD");
    messages->messageQueue(2); // medium: blanks the one on screen at once
    EXPECT_EQ(text->text, "");
    world->advanceSeconds(1);
    EXPECT_EQ(text->text, "");
    world->advanceSeconds(2.2);
    world->step();
    EXPECT_EQ(text->text, "BROKE SIGNAL");
}

TEST_F(MessagesTest, HintsOffKeepOnlyTheMessagesThatMatter) {
    Game::hint = 0;
    for (int m : {5, 14, 19, 22, 3, 11})
        messages->messageQueue(m);
    EXPECT_EQ(MessageSystem::queued, (std::vector<int>{5, 11}));
    Game::hint = 1;
    Game::freeRoamActive = true;
    messages->messageQueue(4);
    messages->messageQueue(13);
    EXPECT_EQ(MessageSystem::queued.back(), 13);
    EXPECT_EQ(MessageSystem::queued.size(), 3u);
}

TEST_F(MessagesTest, NothingIsQueuedWhileTheDriveIsNotRunning) {
    Game::isRunning = false;
    messages->messageQueue(11);
    messages->messageQueue(0);
    messages->messageQueue(40);
    EXPECT_TRUE(MessageSystem::queued.empty());
}

// The buffer crash queues 13 then 11: only "LEVEL FAILED" shows, and the drive ends failed.
TEST_F(MessagesTest, LevelFailedEndsTheDriveAsFailed) {
    messages->messageQueue(13);
    messages->messageQueue(11);
    world->step();
    EXPECT_EQ(text->text, "LEVEL FAILED");
    world->advanceSeconds(3.1);
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(MessageSystem::shown, (std::vector<int>{11}));
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::failed);
    EXPECT_EQ(MenuScript::menuEntry, 1);
    GameObject* label = GameObject::Find("lastDriveText");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetComponent<Text>()->text.find("failed"), std::string::npos);
}

TEST_F(MessagesTest, CrashedIntoBufferEndsTheDriveAsCrashed) {
    messages->messageQueue(13);
    world->step();
    world->advanceSeconds(3.1);
    world->step(2);
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::crashed);
    EXPECT_EQ(CompletionManager::successState, 0);
}

} // namespace
