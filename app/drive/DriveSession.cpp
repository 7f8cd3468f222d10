/*
 * Carries one drive from its options to its report. start() checks the output paths, registers
 * content, sets the menu's statics and loads the route scene, after attach() has built a driver
 * object that survives scene changes and holds the hand, whatever moves it, and the recorder.
 * While the engine runs, the recorder writes trace rows and over() tells when to stop. Failures
 * and interruptions meet in the End record behind end_, where the first one stands. finish() then
 * commits the trace, removes the driver and writes the report; it has to run before the game's
 * statics are reused, and without it the outputs are not put in place.
 */
#include "app/drive/DriveSession.h"

#include "app/drive/Autopilot.h"
#include "app/drive/DriveProbe.h"
#include "app/drive/KeyboardLevers.h"
#include "app/drive/PlayerHand.h"
#include "app/drive/Printable.h"
#include "app/drive/ScriptPlayer.h"
#include "authoring/drive/HudSprites.h"
#include "authoring/routes/RouteScenes.h"
#include "authoring/sound/SoundBank.h"
#include "authoring/trains/TrainFactory.h"
#include "authoring/ui/MainMenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/world/AITrainManager.h"

#include <filesystem>

namespace velmora::app {

using namespace velmora::game;

namespace {
// After each frame's game work, before it is drawn: counts the frames that show the drive and
// writes one trace row, whole.
class DriveRecorderComponent : public Component {
  public:
    // onScreen() becomes true once this leaves zero.
    long framesShown = 0;
    // Shared with the session, which resets this copy to stop the rows. Null when no trace was
    // asked for.
    std::shared_ptr<AtomicFile> file;
    void LateUpdate() override {
        // The opening sequence is a routine, run after this frame's Update: the HUD shows it from
        // the next frame on.
        if (setUp_) {
            ++framesShown;
        } else if (!DriveProbe::loadingShown()) {
            // Asked only until the drive is first seen set up; after that the flag stays on. If
            // frame 100 sees it, frame 101 is the first one counted.
            DriveView v = DriveProbe::view();
            setUp_ = v.opening || v.running;
        }
        // Rows do not wait for setUp_, so the trace also covers the frames spent loading.
        if (!file || !file->isOpen()) return;
        const auto& cols = DriveProbe::traceColumns();
        std::string row;
        for (size_t i = 0; i < cols.size(); ++i) {
            row += cols[i].read();
            row += i + 1 < cols.size() ? ',' : '\n';
        }
        file->write(row);
    }

  private:
    bool setUp_ = false;
};

// Accepts null because the session has no driver before attach() or after finish().
DriveRecorderComponent* recorderOf(GameObject* driver) {
    return driver ? driver->GetComponent<DriveRecorderComponent>() : nullptr;
}

// weakly_canonical also works on paths that do not exist yet, so "out/a.json" and
// "out/../out/a.json" compare equal. If either path cannot be resolved, the plain strings are
// compared.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 ? ca == cb : a == b;
}
} // namespace

void DriveSession::registerContent() {
    // Each step registers only what is missing: an engine torn down (tests) gets it back.
    authoring::HudSprites::prepare();
    authoring::registerBuiltInSounds();
    authoring::registerBuiltInTrains();
    authoring::registerRouteScenes();
    authoring::registerMainMenuScene();
}

// Runs before anything is loaded, so a bad path ends the run at once and not after a whole drive.
// One shared path is refused because the report, written last, would take the trace's place.
bool DriveSession::checkOutputs(const DriveRunOptions& o, std::string& error) {
    if (!o.reportPath.empty() && !o.tracePath.empty() && sameFile(o.reportPath, o.tracePath)) {
        error = "--report and --trace name the same file " + printable(o.reportPath);
        return false;
    }
    for (auto [option, path] : {std::pair{"--report", &o.reportPath}, std::pair{"--trace", &o.tracePath}}) {
        // An empty path means that output was not asked for. Otherwise checkWritable leaves its
        // reason in error, which is then rewritten with the option's name in front.
        if (path->empty() || AtomicFile::checkWritable(*path, error)) continue;
        error = std::string(option) + ": " + printable(error);
        return false;
    }
    return true;
}

// DriveSetup counts tiers and scenarios from 1, the game's tables from 0: tier 2, scenario 3 reads
// route[1][2]. Both must already be in range, as nothing here checks them. In career mode the
// route comes from that table and the setup's own route is not used.
void DriveSession::chooseInMenu(const DriveSetup& d) {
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
}

// The reverse of chooseInMenu(). A career route is read back from loadedScene, where the choice
// left it, while train, cars and the other quick-drive fields keep their defaults. Any game type
// other than 1 is taken as a quick drive.
DriveSetup DriveSession::chosenInMenu() {
    DriveSetup d;
    d.gameType = MenuScript::gameType == 1 ? 1 : 2;
    if (d.gameType == 1) {
        d.tier = LevelManagement::tier + 1;
        d.scenario = LevelManagement::scenario + 1;
        d.route = MenuScript::loadedScene;
    } else {
        d.route = MenuScript::routeCount;
        d.train = MenuScript::trainCount;
        d.cars = MenuScript::carCount;
        d.from = MenuScript::fromCount;
        d.to = MenuScript::toCount;
        d.weather = MenuScript::weatherCount;
        d.time = MenuScript::timeCount;
        d.roam = MenuScript::roamCount == 1;
    }
    return d;
}

bool DriveSession::start(const DriveRunOptions& o, std::string& error) {
    if (!checkOutputs(o, error)) return false;
    registerContent();
    // The menu's first start: stored-preference defaults, then the choice.
    LevelManagement::firstRunStep();
    chooseInMenu(o.setup);
    o.setup.applyCamera();
    o.setup.applyWeather();
    // Built after the choice, since a career drive's route is known only once the table has been
    // read.
    const std::string scene = "Route" + std::to_string(MenuScript::loadedScene);
    if (!SceneManager::hasBuilder(scene)) {
        error = "no scene " + scene;
        return false;
    }
    // Comes before the scene load, so a bad input script or a trace that cannot be opened stops
    // the start with no route loading.
    if (!attach(o, error)) return false;
    Log::info("starting " + o.setup.describe());
    SceneManager::LoadScene(scene);
    return true;
}

bool DriveSession::attach(const DriveRunOptions& o, std::string& error) {
    options_ = o;
    InputScript script;
    // Parsed before the driver is created, so a failure here has nothing to undo.
    if (!o.inputScript.empty() && !InputScript::load(o.inputScript, script, error)) {
        error = "--input-script: " + error;
        return false;
    }

    // The player's hand and whoever moves it live across the scene change to the menu; each
    // drive has its own, so nothing a driver learnt carries into the next drive.
    GameObject* driver = GameObject::Create("PlayerDriver");
    driver_ = driver;
    DontDestroyOnLoad(driver);
    // Added ahead of the autopilot, whose Start() looks for a hand on this object and adds one
    // only if it finds none.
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
        // Captures copies of end_ and the path instead of this, so the callback does not depend on
        // the session object itself.
        sp->onFailure = [end = end_, path = o.inputScript](const std::string& reason) {
            end->fail(path + ": " + reason);
        };
    }
    // The autopilot takes precedence: both would be moving the same levers.
    if (o.keyboardLevers && !o.autopilot) {
        auto* k = driver->AddComponent<KeyboardLevers>();
        k->throttleCounter = [] { return DriveProbe::throttleCounter(); };
        k->brakeCounter = [] { return DriveProbe::brakeCounter(); };
    }
    // Present even without a trace, because onScreen() relies on its frame count.
    auto* rec = driver->AddComponent<DriveRecorderComponent>();
    if (!o.tracePath.empty()) {
        // Rows go into the temporary file as the drive runs; finish() puts it in place.
        trace_ = std::make_shared<AtomicFile>(o.tracePath);
        // A trace that will not open undoes the attachment: the file is dropped, and the driver is
        // destroyed and its pointer cleared.
        if (!trace_->open(error)) {
            error = "--trace: " + printable(error);
            trace_.reset();
            Destroy(driver);
            driver_ = nullptr;
            return false;
        }
        std::string header;
        const auto& cols = DriveProbe::traceColumns();
        for (size_t i = 0; i < cols.size(); ++i) {
            header += cols[i].name;
            header += i + 1 < cols.size() ? ',' : '\n';
        }
        trace_->write(header);
        rec->file = trace_;
    }
    // A game routine that an exception ended leaves the drive without its logic: it is over.
    Engine::routineFailed = [end = end_](const std::string& what, const std::string& where) {
        // Setting the end makes over() true at its next call.
        end->fail("exception in " + where + ": " + what);
    };

    // Three starting points for the report's durations; the game-time one also serves the time
    // limit.
    startTime_ = Time::time;
    startFrame_ = Time::frameCount;
    startWall_ = std::chrono::steady_clock::now();
    return true;
}

bool DriveSession::over() const {
    if (end_->set()) return true;
    // The limit is in game seconds, not wall time: started at 12.5 with a limit of 600, the drive
    // is over at 612.5. Zero or less means no limit.
    if (options_.maxSeconds > 0 && Time::time - startTime_ >= options_.maxSeconds) return true;
    // An outcome alone is not enough; the game must also have returned to its menu, so whatever it
    // shows between the two still plays.
    return DriveResult::result != DriveResult::Outcome::none && SceneManager::activeSceneName() == "MainMenu";
}

bool DriveSession::onScreen() const {
    DriveRecorderComponent* r = recorderOf(driver_.get());
    return r && r->framesShown > 0;
}

// Once the end is set, later reasons are dropped, so the report names the first cause and not what
// followed from it. An empty reason gets a text of its own because failed() recognises a failure
// by a non-empty error.
void DriveSession::End::fail(const std::string& reason) {
    if (!set()) error = printable(reason.empty() ? "unknown error" : reason);
}

void DriveSession::fail(const std::string& reason) {
    end_->fail(reason);
}

void DriveSession::interrupt(int signal) {
    if (!end_->set()) end_->signal = signal;
}

// An interruption ends the drive but is not a failure; only an error counts.
bool DriveSession::failed() const {
    return !end_->error.empty();
}

const std::string& DriveSession::failure() const {
    return end_->error;
}

// Works once; later calls return true without doing anything. The caller should pass an empty
// error, since a report failure is appended to whatever it already holds.
bool DriveSession::finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    end_->reported = true;
    bool ok = true;
    if (trace_) {
        // The recorder lets go of the file first, so no row can follow the commit.
        if (auto* r = recorderOf(driver_.get())) r->file.reset();
        std::string e;
        if (!trace_->commit(e)) {
            // A failed trace does not stop the report from being written; the result is false
            // either way.
            error = e;
            ok = false;
        }
        trace_.reset();
    }
    // The driver's work is done: the menu that follows is the player's again.
    if (driver_) Destroy(driver_.get());
    driver_ = nullptr;
    if (options_.reportPath.empty()) return ok;

    std::string e;
    if (!AtomicFile::writeWhole(options_.reportPath, record().dump(2) + "\n", e)) {
        // If the trace failed too, both reasons are kept, joined by "; ".
        error = error.empty() ? e : error + "; " + e;
        return false;
    }
    return ok;
}

// Mixes two sources: the setup tells what was asked for, the game's statics what took place. The
// statics are read at the moment of the call, so they must still belong to this drive.
nlohmann::json DriveSession::record() const {
    const DriveSetup& d = options_.setup;
    nlohmann::json j;
    j["mode"] = d.gameType == 1 ? "career" : "quick";
    if (d.gameType == 1) {
        j["tier"] = d.tier;
        j["scenario"] = d.scenario;
    }
    j["route"] = Game::route;
    j["train"] = Game::train;
    // A career setup need not carry a car count, so it is looked up by tier and scenario, again
    // shifted from 1-based to 0-based.
    j["cars"] = d.gameType == 1 ? LevelManagement::carCount[d.tier - 1][d.scenario - 1] : d.cars;
    j["direction"] = Game::spline;
    j["freeRoam"] = Game::freeRoamActive;
    j["firstStation"] = {{"chosen", Game::origSS}, {"travelled", Game::startingStation}};
    j["lastStation"] = {{"chosen", Game::origES}, {"travelled", Game::endingStation}};
    // A drive cut short by --max-seconds has not ended: it is "unfinished". An error or an
    // interruption ends it whatever the game's outcome would have been.
    const char* outcome = !end_->error.empty() ? "error"
                          : end_->signal != 0  ? "interrupted"
                          : DriveResult::result == DriveResult::Outcome::none
                              ? "unfinished"
                              : DriveResult::outcomeName(DriveResult::result);
    j["result"] = outcome;
    // The error and signal keys appear only when there is something to tell.
    if (!end_->error.empty()) j["error"] = end_->error;
    if (end_->signal != 0) j["signal"] = end_->signal;
    // Made an array explicitly, so a drive without stops reports [] and not null.
    nlohmann::json stops = nlohmann::json::array();
    for (const auto& s : DriveResult::stops)
        stops.push_back({{"station", s.station},
                         {"distance", s.distance},
                         {"accuracy", s.accuracy},
                         {"timeliness", s.timeliness},
                         {"timeLeft", s.timeLeft},
                         {"accuracyGrade", s.accuracyGrade},
                         {"timelinessGrade", s.timelinessGrade},
                         {"boarded", s.boarded}});
    j["stops"] = stops;
    j["penalties"] = {{"speed", PenaltyManager::speedP},
                      {"signal", PenaltyManager::signalP},
                      {"station", PenaltyManager::stationP},
                      {"emergencyBrake", PenaltyManager::brakeP},
                      {"total", PenaltyManager::totalPenalty}};
    j["messages"] = MessageSystem::shown;
    j["successState"] = CompletionManager::successState;
    j["aiTrainsMet"] = AITrainManager::trainsMet();
    j["gameSeconds"] = Time::time - startTime_;
    j["frames"] = Time::frameCount - startFrame_;
    // Taken from the steady clock, which changes to the system time do not disturb. Set against
    // gameSeconds it shows the pace: 600 game seconds in 60 wall seconds ran ten times faster than
    // real time.
    j["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();

    return j;
}

DriveSession::~DriveSession() {
    // A drive never finished leaves the old trace in place.
    if (auto* r = Engine::exists() ? recorderOf(driver_.get()) : nullptr) r->file.reset();
    // The hook is a single slot for the whole engine, so a session must be destroyed before the
    // next one attaches, or this would clear the newer one's handler.
    Engine::routineFailed = nullptr;
}

} // namespace velmora::app
