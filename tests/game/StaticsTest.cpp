// The game's statics go back to their program-start values through the one registry: every
// class with static state registers, a reset leaves nothing of a drive behind, and a drive
// scene starts a fresh level while the menu's choices and the last result carry over.
#include "engine/core/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/route/DoorsOpen.h"
#include "game/route/HumanMovement.h"
#include "game/route/SignalManager.h"
#include "game/route/StationScript.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/PluginManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/AITrainRunning.h"
#include "game/world/CalculateFrameRate.h"
#include "game/world/CameraManager.h"
#include "game/world/DummyTrainWalker.h"
#include "game/world/WeatherManager.h"
#include "tests/game/DriveRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

template <class T, size_t N> std::string list(const T (&a)[N]) {
    std::ostringstream o;
    for (const T& v : a)
        o << v << ' ';
    return o.str();
}

// Every static of every registered class, as text, by owner.
std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> s;
    auto put = [&](const char* owner, auto&&... v) {
        std::ostringstream o;
        ((o << v << ' '), ...);
        s[owner] = o.str();
    };
    put("Game", bool(Game::resourceManager), bool(Game::cameraManager), bool(Game::weatherManager),
        bool(Game::inputController), bool(Game::trainManager), bool(Game::throttleManager),
        bool(Game::speedManager), bool(Game::messageSystem), bool(Game::boundsManager),
        bool(Game::completionManager), bool(Game::penaltyManager), bool(Game::signalManager),
        bool(Game::aiTrainManager), bool(Game::timingManager), bool(Game::cabinManager),
        bool(Game::soundManager), bool(Game::selectLanguage), bool(Game::scriptObject),
        bool(Game::soundObject), Game::hint, Game::autohide, Game::tutorial, Game::unit, Game::braking,
        Game::route, Game::spline, Game::stCount, Game::stCamCount, Game::train, Game::startingStation,
        Game::endingStation, Game::totalStation, Game::tier, Game::scenario, Game::origSS, Game::origES,
        Game::stationDistance, Game::limitDistance, Game::freeRoamActive, Game::isRunning, Game::initialized);
    put("SplineWalker", list(SplineWalker::Speed), list(SplineWalker::mDir), SplineWalker::tempSpeed,
        SplineWalker::tempDir);
    put("CompletionManager", CompletionManager::accuracyScore, CompletionManager::timelinessScore,
        CompletionManager::successState, list(CompletionManager::timeliness),
        list(CompletionManager::accuracy), CompletionManager::stoppedOnce, CompletionManager::loadPeople,
        CompletionManager::timeSpinFlag, CompletionManager::finalStation);
    put("PenaltyManager", PenaltyManager::speedP, PenaltyManager::signalP, PenaltyManager::brakeP,
        PenaltyManager::stationP, PenaltyManager::totalPenalty);
    put("MessageSystem", MessageSystem::queue.size(), bool(MessageSystem::messageText),
        MessageSystem::messageDisplayed, MessageSystem::onScreen, MessageSystem::queued.size(),
        MessageSystem::shown.size(), MessageSystem::arrowPositions[0].x, MessageSystem::arrowPositions[8].y,
        MessageSystem::arrowAngles[3].z, bool(MessageSystem::arrowParent), bool(MessageSystem::HelpMenu),
        bool(MessageSystem::skipHelp), bool(MessageSystem::helpArrow), MessageSystem::arrowFlag,
        MessageSystem::helpRequired, MessageSystem::helpDisplayed[1], MessageSystem::helpDisplayed[11]);
    put("InputController", InputController::isOutPos);
    put("HumanMovement", HumanMovement::possibleTargets.size(), HumanMovement::traverseCoroutine.id);
    put("StationScript", StationScript::checkPeopleCall);
    put("CalculateFrameRate", CalculateFrameRate::average);
    put("CameraManager", CameraManager::startView.value_or(-99));
    put("WeatherManager", WeatherManager::forcedWeather, WeatherManager::forcedTime);
    put("MenuScript", MenuScript::gameType, MenuScript::loadedScene, MenuScript::menuState,
        MenuScript::previousState, MenuScript::menuEntry, MenuScript::tierUnlocked, MenuScript::routeCount,
        MenuScript::trainCount, MenuScript::carCount, MenuScript::fromCount, MenuScript::toCount,
        MenuScript::weatherCount, MenuScript::timeCount, MenuScript::roamCount);
    put("LevelManagement", LevelManagement::tier, LevelManagement::scenario);
    put("DriveResult", DriveResult::gameType, DriveResult::freeRoam, DriveResult::route, DriveResult::train,
        DriveResult::tier, DriveResult::scenario, DriveResult::startingStation, DriveResult::endingStation,
        DriveResult::outcomeName(DriveResult::result), DriveResult::stops.size());
    put("PluginManager", PluginManager::exceptionFlag, PluginManager::exceptionCount,
        PluginManager::firstException, PluginManager::shownMessages.size());
    put("AnalyticsService", AnalyticsService::events.size());
    put("AITrainManager", AITrainManager::waitFlag);
    put("AITrainRunning", AITrainRunning::present, AITrainRunning::passedPlayer);
    std::ostringstream taken;
    for (int i = 0; i < DummyTrainWalker::kSlots; ++i)
        taken << DummyTrainWalker::slotTaken(i);
    put("DummyTrainWalker", list(DummyTrainWalker::Speed), DummyTrainWalker::mDir, taken.str());
    return s;
}

// Taken before main, when every static still holds the value the program starts with (the
// statics' own initialisers in this file's headers run before this one).
const std::map<std::string, std::string> kAtProgramStart = snapshot();

// The registered owners that are classes of the game; authoring's (the menu's pictures) keep
// statics of their own.
std::vector<std::string> gameOwners(StaticsKind k) {
    std::vector<std::string> out;
    const auto root = std::filesystem::path(VELMORA_SOURCE_TREE) / "game";
    for (const std::string& o : Statics::owners(k))
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.path().filename() == o + ".h") {
                out.push_back(o);
                break;
            }
    return out;
}

std::set<std::string> registered() {
    std::set<std::string> all;
    for (StaticsKind k : {StaticsKind::Level, StaticsKind::Session})
        for (const std::string& o : gameOwners(k))
            all.insert(o);
    return all;
}

// One row a frame, written after the frame's game work.
class FrameTrace : public Component {
  public:
    std::vector<std::string>* rows = nullptr;
    void LateUpdate() override {
        if (!rows) return;
        std::ostringstream o;
        o << (Game::signalManager ? Game::signalManager->trainPos : 0) << ','
          << (Game::throttleManager ? Game::throttleManager->appliedSpeed : 0) << ','
          << (Game::throttleManager ? Game::throttleManager->accCounter : 0) << ',' << Game::stCount << ','
          << Game::stCamCount << ',' << Game::isRunning << ',' << Game::initialized << ','
          << MessageSystem::shown.size() << ',' << SceneManager::activeSceneName();
        rows->push_back(o.str());
    }
};

class StaticsTest : public gametest::DriveRun {
  protected:
    std::vector<std::string> rows;

    // A quick drive from station 1 to 2 of route 1, through the levers, up to the menu.
    void driveToTheMenu() {
        GameObject* g = GameObject::Create("Trace");
        DontDestroyOnLoad(g);
        g->AddComponent<FrameTrace>()->rows = &rows;
        startQuick(1, 1, 3, 1, 2);
        ASSERT_TRUE(driveToTarget(60));
        ASSERT_TRUE(world->stepUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 900));
        g->GetComponent<FrameTrace>()->rows = nullptr;
        ASSERT_EQ(DriveResult::result, DriveResult::Outcome::completed);
    }
};

} // namespace

// A header with static state and no registration would keep a drive's leftovers for ever.
TEST(StaticsRegistryTest, EveryGameClassWithStaticStateRegistersItsReset) {
    std::set<std::string> withStatics;
    const auto root = std::filesystem::path(VELMORA_SOURCE_TREE) / "game";
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".h") continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);)
            if (line.find("static inline ") != std::string::npos &&
                line.find("staticsRegistered_") == std::string::npos) {
                withStatics.insert(e.path().stem().string());
                break;
            }
    }
    EXPECT_EQ(registered(), withStatics);
    std::set<std::string> snapshotted;
    for (const auto& [owner, values] : kAtProgramStart)
        snapshotted.insert(owner);
    EXPECT_EQ(snapshotted, withStatics); // this test compares every one of them
}

TEST_F(StaticsTest, AfterAResetASecondDriveStartsAsTheFirstDid) {
    driveToTheMenu();
    const std::vector<std::string> first = rows;
    // What this drive left at its start values is set by hand, so that every reset is seen.
    PenaltyManager::speedP = 2;
    LevelManagement::scenario = 4;
    InputController::isOutPos = true;
    CameraManager::startView = 3;
    WeatherManager::forcedWeather = 4;
    PluginManager::handleException("test");
    AITrainManager::waitFlag = true;
    AITrainRunning::passedPlayer = 1;
    DummyTrainWalker::Speed[5] = 3;
    const auto afterDrive = snapshot();
    for (const auto& [owner, values] : kAtProgramStart) {
        SCOPED_TRACE(owner);
        EXPECT_NE(afterDrive.at(owner), values);
    }

    Statics::resetAll();
    const auto afterReset = snapshot();
    for (const auto& [owner, values] : kAtProgramStart) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(afterReset.at(owner), values);
    }

    // A fresh store and world: the second drive frame by frame as the first.
    PlayerPrefs::close();
    PlayerPrefs::open((dir / "second.sqlite").string());
    newWorld(1.0 / 30.0);
    LevelManagement::firstRunStep();
    prefs::helpCounter.setInt(10); // as the first store (DriveRun)
    rows.clear();
    driveToTheMenu();
    ASSERT_EQ(rows.size(), first.size());
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i], first[i]) << "frame " << i;
}

// The debriefing reads the last drive in the menu; the next drive scene clears the level's
// state as it is built, and the menu's choices and the last result are still there for it.
TEST_F(StaticsTest, ADriveSceneStartsAFreshLevelAndKeepsTheSession) {
    driveToTheMenu();
    EXPECT_EQ(Game::route, 1);
    EXPECT_EQ(CompletionManager::successState, 1);
    EXPECT_FALSE(MessageSystem::shown.empty());
    const auto inMenu = snapshot();

    world->loadScene("Route1");
    const auto built = snapshot();
    for (const std::string& owner : gameOwners(StaticsKind::Level)) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(built.at(owner), kAtProgramStart.at(owner));
    }
    for (const std::string& owner : gameOwners(StaticsKind::Session)) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(built.at(owner), inMenu.at(owner));
    }
    EXPECT_EQ(MenuScript::trainCount, 1);
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::completed);
}
