#include "app/drive/DriveSession.h"

#include "app/drive/Autopilot.h"
#include "app/drive/DriveProbe.h"
#include "app/drive/KeyboardLevers.h"
#include "app/drive/PlayerHand.h"
#include "app/drive/ScriptPlayer.h"
#include "authoring/drive/MainMenuScene.h"
#include "authoring/routes/RouteScenes.h"
#include "authoring/sound/SoundBank.h"
#include "authoring/trains/TrainFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace velmora::app {

using namespace velmora::game;

namespace {
// Writes one trace row per frame, after the frame's game work.
class DriveRecorderComponent : public Component {
  public:
    std::FILE* file = nullptr;
    void LateUpdate() override {
        if (!file) return;
        const auto& cols = DriveProbe::traceColumns();
        for (size_t i = 0; i < cols.size(); ++i) {
            std::fputs(cols[i].read().c_str(), file);
            std::fputc(i + 1 < cols.size() ? ',' : '\n', file);
        }
    }
};
} // namespace

void DriveSession::registerContent() {
    // Each step registers only what is missing: an engine torn down (tests) gets it back.
    authoring::registerBuiltInSounds();
    authoring::registerBuiltInTrains();
    authoring::registerRouteScenes();
    authoring::registerMainMenuScene();
}

bool DriveSession::start(const DriveRunOptions& o, std::string& error) {
    options_ = o;
    registerContent();
    const DriveSetup& d = o.setup;

    // The menu's first start: stored-preference defaults, then the choice.
    LevelManagement::firstRunStep();
    MenuScript::gameType = d.gameType;
    if (d.gameType == 1) {
        LevelManagement::tier = d.tier - 1;
        LevelManagement::scenario = d.scenario - 1;
        MenuScript::loadedScene = LevelManagement::route[d.tier - 1][d.scenario - 1];
    } else {
        MenuScript::routeCount = d.route;
        MenuScript::trainCount = d.train;
        MenuScript::carCount = d.cars;
        MenuScript::fromCount = d.from;
        MenuScript::toCount = d.to;
        MenuScript::weatherCount = d.weather;
        MenuScript::timeCount = d.time;
        MenuScript::roamCount = d.roam ? 1 : 0;
        MenuScript::loadedScene = d.route;
    }
    std::string scene = "Route" + std::to_string(MenuScript::loadedScene);
    if (!SceneManager::hasBuilder(scene)) {
        error = "no scene " + scene;
        return false;
    }

    InputScript script;
    if (!o.inputScript.empty() && !InputScript::load(o.inputScript, script, error)) return false;

    // The player's hand and whoever moves it live across the scene change to the menu.
    GameObject* driver = GameObject::Create("PlayerDriver");
    DontDestroyOnLoad(driver);
    driver->AddComponent<PlayerHand>();
    if (o.autopilot) {
        auto* a = driver->AddComponent<Autopilot>();
        a->view = [] { return DriveProbe::view(); };
    }
    if (!o.inputScript.empty()) {
        auto* sp = driver->AddComponent<ScriptPlayer>();
        sp->script = std::move(script);
        sp->startTime = Time::time;
        sp->throttleCounter = [] { return DriveProbe::throttleCounter(); };
        sp->brakeCounter = [] { return DriveProbe::brakeCounter(); };
    }
    if (o.keyboardLevers && !o.autopilot) {
        auto* k = driver->AddComponent<KeyboardLevers>();
        k->throttleCounter = [] { return DriveProbe::throttleCounter(); };
        k->brakeCounter = [] { return DriveProbe::brakeCounter(); };
    }
    if (!o.tracePath.empty()) {
        trace_ = std::fopen(o.tracePath.c_str(), "w");
        if (!trace_) {
            error = "cannot write " + o.tracePath;
            return false;
        }
        const auto& cols = DriveProbe::traceColumns();
        for (size_t i = 0; i < cols.size(); ++i) {
            std::fputs(cols[i].name, trace_);
            std::fputc(i + 1 < cols.size() ? ',' : '\n', trace_);
        }
        driver->AddComponent<DriveRecorderComponent>()->file = trace_;
    }

    startTime_ = Time::time;
    startFrame_ = Time::frameCount;
    startWall_ = std::chrono::steady_clock::now();
    Log::info("starting " + d.describe());
    SceneManager::LoadScene(scene);
    return true;
}

bool DriveSession::over() const {
    if (options_.maxSeconds > 0 && Time::time - startTime_ >= options_.maxSeconds) return true;
    return DriveResult::result != DriveResult::Outcome::none && SceneManager::activeSceneName() == "MainMenu";
}

bool DriveSession::finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    if (trace_) {
        if (GameObject* d = GameObject::Find("PlayerDriver"))
            if (auto* r = d->GetComponent<DriveRecorderComponent>()) r->file = nullptr;
        std::fclose(trace_);
        trace_ = nullptr;
    }
    if (options_.reportPath.empty()) return true;

    const DriveSetup& d = options_.setup;
    nlohmann::json j;
    j["mode"] = d.gameType == 1 ? "career" : "quick";
    if (d.gameType == 1) {
        j["tier"] = d.tier;
        j["scenario"] = d.scenario;
    }
    j["route"] = Game::route;
    j["train"] = Game::train;
    j["cars"] = d.gameType == 1 ? LevelManagement::carCount[d.tier - 1][d.scenario - 1] : d.cars;
    j["direction"] = Game::spline;
    j["freeRoam"] = Game::freeRoamActive;
    j["firstStation"] = {{"chosen", Game::origSS}, {"travelled", Game::startingStation}};
    j["lastStation"] = {{"chosen", Game::origES}, {"travelled", Game::endingStation}};
    // A drive cut short by --max-seconds has not ended: it is "unfinished".
    const char* outcome = DriveResult::result == DriveResult::Outcome::none
                              ? "unfinished"
                              : DriveResult::outcomeName(DriveResult::result);
    j["result"] = outcome;
    nlohmann::json stops = nlohmann::json::array();
    for (const auto& s : DriveResult::stops)
        stops.push_back({{"station", s.station},
                         {"distance", s.distance},
                         {"accuracy", s.accuracy},
                         {"timeliness", s.timeliness},
                         {"timeLeft", s.timeLeft}});
    j["stops"] = stops;
    j["gameSeconds"] = Time::time - startTime_;
    j["frames"] = Time::frameCount - startFrame_;
    j["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();

    std::ofstream f(options_.reportPath);
    if (!f) {
        error = "cannot write " + options_.reportPath;
        return false;
    }
    f << j.dump(2) << "\n";
    return bool(f);
}

DriveSession::~DriveSession() {
    if (trace_) std::fclose(trace_);
}

} // namespace velmora::app
