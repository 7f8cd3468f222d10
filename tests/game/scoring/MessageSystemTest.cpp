#include "game/scoring/MessageSystem.h"

#include "authoring/ui/MainMenuScene.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/scoring/CompletionManager.h"
#include "game/services/PluginManager.h"
#include "game/world/SoundManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <set>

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
            GameObject* t = GameObject::Create("messageText");
            t->AddComponent<RectTransform>();
            text = t->AddComponent<Text>();
            GameObject* s = GameObject::Create("ScriptObject");
            messages = s->AddComponent<MessageSystem>();
            Game::completionManager = s->AddComponent<CompletionManager>();
        });
        world->loadScene("Messages");
        Game::messageSystem = messages;
        Game::isRunning = true;
        Game::hint = 1;
        prefs::helpCounter.setInt(10); // an installation past its help drives
        messages->StartCoroutine(messages->Initialize());
        ASSERT_TRUE(world->stepUntil([this] { return messages->initialized; }, 60));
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
    messages->messageQueue(45);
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
    world->step(); // the menu starts: a finished drive opens it on the debriefing
    EXPECT_EQ(MenuScript::menuState, 7);
    GameObject* label = GameObject::Find("debriefResult");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "DRIVE FAILED");
}

TEST_F(MessagesTest, CrashedIntoBufferEndsTheDriveAsCrashed) {
    messages->messageQueue(13);
    world->step();
    world->advanceSeconds(3.1);
    world->step(2);
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::crashed);
    EXPECT_EQ(CompletionManager::successState, 0);
}

std::vector<int> queueNow() {
    return {MessageSystem::queue.begin(), MessageSystem::queue.end()};
}

// What the queue holds after a message arrives, by the arriving message's priority, with a
// message on screen; medium and high blank the one on screen, low and help messages do not.
struct Arrival {
    const char* what;
    int arriving;
    std::vector<int> before, after;
    bool blanks;
};
const Arrival kArrivals[] = {
    {"low joins the queue", 12, {5, 14}, {5, 14, 12}, false},
    {"medium drops the low ones", 1, {5, 14, 19}, {5, 1}, true},
    {"medium drops queued help, which is low", 3, {33, 8}, {8, 3}, true},
    {"medium keeps medium and high", 9, {3, 8}, {3, 8, 9}, true},
    {"high empties the queue", 8, {5, 3, 14}, {8}, true},
    {"help skips the rules", 33, {14, 3}, {14, 3, 33}, false},
};

TEST_F(MessagesTest, APriorityRulesTheQueueAndBlanksTheMessageOnScreen) {
    for (const Arrival& a : kArrivals) {
        SCOPED_TRACE(a.what);
        MessageSystem::queue.clear();
        messages->messageQueue(4); // "NEXT STOP", 3 s, shown at once
        world->step();
        ASSERT_EQ(MessageSystem::onScreen, 4);
        ASSERT_FALSE(text->text.empty());
        MessageSystem::queue.assign(a.before.begin(), a.before.end());
        messages->messageQueue(a.arriving);
        EXPECT_EQ(queueNow(), a.after);
        EXPECT_EQ(text->text.empty(), a.blanks);
        EXPECT_EQ(MessageSystem::onScreen, 4); // blanked, it still holds the screen
        MessageSystem::queue.clear();
        world->advanceSeconds(3.1);
        ASSERT_EQ(MessageSystem::onScreen, 0);
    }
}

// With hints off, and in free roam, only the stop's "REACHED" and the two ends of a drive are
// left of the ordinary messages; the help still comes.
TEST_F(MessagesTest, HintsOffOrFreeRoamKeepFiveElevenAndThirteenOnly) {
    for (bool roam : {false, true}) {
        SCOPED_TRACE(roam ? "free roam" : "hints off");
        Game::hint = roam ? 1 : 0;
        Game::freeRoamActive = roam;
        MessageSystem::queued.clear();
        for (int q = 0; q <= 22; ++q)
            messages->messageQueue(q);
        EXPECT_EQ(MessageSystem::queued, (std::vector<int>{5, 11, 13}));
        MessageSystem::queued.clear();
        for (int q = 31; q <= 41; ++q)
            messages->messageQueue(q);
        EXPECT_EQ(MessageSystem::queued.size(), 11u);
    }
}

// Help messages come during the opening, before the drive runs; ordinary ones are dropped then.
TEST_F(MessagesTest, HelpMessagesAreQueuedBeforeTheDriveRuns) {
    Game::isRunning = false;
    messages->messageQueue(3);
    messages->messageQueue(31);
    messages->messageQueue(41);
    EXPECT_EQ(MessageSystem::queued, (std::vector<int>{31, 41}));
}

// Numbers without a message, at the edges of the table and past it, are never queued.
TEST_F(MessagesTest, NumbersWithoutAMessageAreNeverQueued) {
    for (int q : {-1, 0, 23, 30, 42, 50, 51, 1000})
        messages->messageQueue(q);
    EXPECT_TRUE(MessageSystem::queued.empty());
    EXPECT_EQ(PluginManager::exceptionCount, 0);
    for (int q : {1, 22, 31, 41})
        messages->messageQueue(q);
    EXPECT_EQ(MessageSystem::queued, (std::vector<int>{1, 22, 31, 41}));
}

// "NEXT STOP" names the station approached, "REACHED" the one just reached: the one before the
// target, or the target itself at the last station, where the target no longer moves on.
struct Named {
    int message, route, spline, stCount;
    bool finalStation;
    const char* text;
    float anchorY;
};
const Named kNamed[] = {
    {4, 1, 0, 2, false, "NEXT STOP : Calatayud", -200},
    {4, 2, 1, 6, false, "NEXT STOP : Munich", -200},
    {4, 3, 1, 3, false, "NEXT STOP : Chambéry", -200},
    {5, 1, 1, 2, false, "REACHED : Barcelona Sants", -500},
    {5, 2, 0, 3, false, "REACHED : Gröbenzell", -500},
    {5, 3, 0, 6, false, "REACHED : Lyon St Exupéry", -500},
    {5, 3, 0, 6, true, "REACHED : Paris-Gare de Lyon", -500},
    {5, 1, 1, 6, true, "REACHED : Madrid Atocha", -500},
    {4, 1, 0, 7, false, "NEXT STOP : Dockyard", -200}, // past the table: the depot's row
};

TEST_F(MessagesTest, NextStopAndReachedNameTheirStations) {
    for (const Named& n : kNamed) {
        SCOPED_TRACE(n.text);
        Game::route = n.route;
        Game::spline = n.spline;
        Game::stCount = n.stCount;
        CompletionManager::finalStation = n.finalStation;
        messages->messageQueue(n.message);
        world->step();
        EXPECT_EQ(text->text, n.text);
        EXPECT_EQ(text->gameObject()->GetComponent<RectTransform>()->anchoredPosition.y, n.anchorY);
        world->advanceSeconds(3.1);
        EXPECT_EQ(text->gameObject()->GetComponent<RectTransform>()->anchoredPosition.y, -200);
    }
}

// Every station name, with its accented letters, has a glyph in the game's fonts.
TEST(StationNamesTest, EveryNameDrawsInTheGamesFonts) {
    Font::registerBuiltins();
    std::set<std::string> names;
    for (const auto& route : MenuScript::stationName)
        for (const auto& dir : route)
            for (std::string_view n : dir)
                if (!n.empty()) names.insert(std::string(n));
    EXPECT_EQ(names.size(), 19u); // the depot and six stations a route
    EXPECT_TRUE(names.count("Gröbenzell") && names.count("Chambéry") && names.count("Lyon St Exupéry"));
    for (const char* font : {"TallLean", "PRST"}) {
        auto f = Resources::Load<Font>(font);
        ASSERT_TRUE(f) << font;
        for (const std::string& n : names)
            for (char32_t cp : utf8::decode(n))
                EXPECT_TRUE(cp == ' ' || f->hasGlyph(cp))
                    << font << ": " << n << " U+" << std::hex << int(cp);
    }
}

TEST(StationNamesTest, DirectionOneListsTheSameStationsFromTheOtherEnd) {
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(MenuScript::stationName[r][0][0], "Dockyard");
        EXPECT_EQ(MenuScript::stationName[r][1][0], "Dockyard");
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(MenuScript::stationName[r][1][k], MenuScript::stationName[r][0][7 - k])
                << r << ":" << k;
    }
    for (const auto& dir : MenuScript::stationName[0])
        for (std::string_view n : dir)
            EXPECT_TRUE(n.empty());
}

AudioClipPtr jingle() {
    auto c = std::make_shared<AudioClip>();
    c->name = "jingle";
    c->sampleRate = 8000;
    c->samples.assign(8000, 1000);
    return c;
}

// "CAUTION AHEAD", "OVERSPEEDING" and the help play the neutral jingle (source 2), every other
// message the negative one (source 1); the positive one (source 0) is not used by a message.
TEST_F(MessagesTest, EachMessagePlaysTheJingleOfItsPolarity) {
    GameObject* s = GameObject::Create("SoundObject");
    auto* sound = s->AddComponent<SoundManager>();
    for (int i = 0; i < 5; ++i) {
        auto* src = s->AddComponent<AudioSource>();
        src->clip = jingle();
        sound->addlAudioSources.push_back(src);
    }
    Game::soundManager = sound;
    const std::set<int> neutral = {1, 10, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    for (int q = 1; q <= 41; ++q) {
        if (!MessageSystem::known(q)) continue;
        SCOPED_TRACE(q);
        for (auto& src : sound->addlAudioSources)
            src->Stop();
        messages->showMessage(q);
        const int expected = neutral.count(q) ? 2 : 1;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sound->addlAudioSources[size_t(i)]->isPlaying(), i == expected) << "source " << i;
    }
}

} // namespace
