#include "app/drive/MenuRun.h"

#include "app/drive/DriveProbe.h"
#include "app/drive/Printable.h"
#include "app/drive/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"

namespace velmora::app {

using game::MenuScript;

namespace {
constexpr double kEpsilon = 1e-9;

bool isRoute(const std::string& scene) {
    return scene.rfind("Route", 0) == 0;
}

std::string seconds(double s) {
    return std::to_string(static_cast<long>(s + 0.5)) + " s";
}
} // namespace

MenuRun* MenuRun::create() {
    GameObject* g = GameObject::Create("MenuRun");
    DontDestroyOnLoad(g);
    g->AddComponent<PlayerHand>();
    return g->AddComponent<MenuRun>();
}

bool MenuRun::menuReady() {
    if (SceneManager::activeSceneName() != "MainMenu" || MenuScript::menuState == 9) return false;
    if (MenuScript::scaling || MenuScript::swiping || MenuScript::debriefing) return false;
    GameObject* so = GameObject::Find("ScriptObject");
    MenuScript* menu = so ? so->GetComponent<MenuScript>() : nullptr;
    if (!menu || menu->QRflag) return false; // QRflag: a train page is sliding
    // The start-up has run: of the ten screens only the current one is shown.
    for (int i = 0; i < 10; ++i)
        if ((GameObject::Find("MenuState" + std::to_string(i)) != nullptr) != (i == MenuScript::menuState))
            return false;
    return true;
}

void MenuRun::Start() {
    hand_ = GetComponent<PlayerHand>();
    if (!hand_) hand_ = gameObject()->AddComponent<PlayerHand>();
    watchRoutines();
}

void MenuRun::watchRoutines() {
    // Between drives a routine that an exception ended leaves the menu without its logic.
    Engine::routineFailed = [self = Ref<Component>(this)](const std::string& what, const std::string& where) {
        if (auto* r = static_cast<MenuRun*>(self.get())) r->fail("exception in " + where + ": " + what);
    };
}

void MenuRun::OnDestroy() {
    if (!session_) Engine::routineFailed = nullptr;
}

void MenuRun::Update() {
    watchDrives();
    noteMenu();
    if (scripted && !failed() && !settled_) playScript();
}

void MenuRun::watchDrives() {
    const std::string& scene = SceneManager::activeSceneName();
    // The menu is the only way into a route once the run is in the menu.
    if (!session_ && isRoute(scene) && lastScene_ == "MainMenu") {
        DriveRunOptions o = driveOptions;
        o.setup = DriveSession::chosenInMenu();
        o.autopilot = autopilot;
        o.reportPath.clear();
        o.tracePath.clear();
        o.inputScript.clear();
        o.maxSeconds = 0;
        if (scoresPending_) scoresPending_ = false; // the previous drive had no debriefing
        MenuScript::lastScoresSet = false;
        session_ = std::make_unique<DriveSession>();
        std::string error;
        if (!session_->attach(o, error)) {
            session_.reset();
            fail(error);
        } else {
            Log::info("the menu launched " + o.setup.describe() + (o.autopilot ? " (autopilot)" : ""));
        }
    }
    lastScene_ = scene;
    if (session_ && session_->over()) recordEnd();
    if (scoresPending_ && MenuScript::lastScoresSet && !drives_.empty()) {
        const auto& s = MenuScript::lastScores;
        nlohmann::json& j = drives_.back();
        j["scenarioScore"] = s.scenarioScore;
        j["finishScore"] = s.finishScore;
        j["timeliScore"] = s.timeliScore;
        j["accuracyScore"] = s.accuracyScore;
        j["penaltyScore"] = s.penaltyScore;
        j["totalScore"] = s.totalScore;
        scoresPending_ = false;
    }
}

void MenuRun::recordEnd() {
    nlohmann::json j = session_->record();
    // Filled in when the debriefing has worked them out; a drive left for the home screen has none.
    for (const char* k :
         {"scenarioScore", "finishScore", "timeliScore", "accuracyScore", "penaltyScore", "totalScore"})
        j[k] = nullptr;
    drives_.push_back(std::move(j));
    scoresPending_ = true;
    const bool driveFailed = session_->failed();
    const std::string why = session_->failure();
    std::string error;
    if (!session_->finish(error)) Log::error(error);
    session_.reset();
    watchRoutines();
    if (driveFailed) fail(why);
}

void MenuRun::noteMenu() {
    if (SceneManager::activeSceneName() != "MainMenu") {
        readyFrames_ = 0;
        readyLogged_ = false;
        return;
    }
    readyFrames_ = menuReady() ? readyFrames_ + 1 : 0;
    // The frame before took input and has been drawn: the first such frame of each visit of the
    // menu is logged, and the first of the run is what the start-up bench waits for.
    if (readyFrames_ != 2 || readyLogged_) return;
    readyLogged_ = true;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt)
            .count();
    Log::info("menu ready: screen " + std::to_string(MenuScript::menuState) + " takes input, " +
              std::to_string(ms) + " ms after the start");
}

std::string MenuRun::where(const MenuStep& s) const {
    return (scriptPath.empty() ? std::string("menu script") : printable(scriptPath)) + ": line " +
           std::to_string(s.line) + ": ";
}

void MenuRun::playScript() {
    // The script's clock runs on through a paused drive: its seconds are the frames' own.
    const double now = Time::unscaledTime;
    if (!readySeen_) {
        if (!menuReady()) {
            if (now > readyLimit) fail("the menu did not take input within " + seconds(readyLimit));
            return;
        }
        readySeen_ = true;
        since_ = now;
    }
    while (next_ < script.steps.size()) {
        const MenuStep& s = script.steps[next_];
        if (!lineStarted_) {
            if (now - since_ + kEpsilon < s.delay) return;
            lineStarted_ = true;
            lineAt_ = now;
            beginLine(s);
        }
        if (failed() || !lineDone(s)) return;
        ++next_;
        lineStarted_ = false;
        since_ = now;
    }
    // The last line is done: the run ends once no drive runs and the menu has taken input again
    // (its debriefing count-up over) for a frame that has been drawn.
    if (!session_ && readyFrames_ >= 2) {
        settled_ = true;
    } else if (now - since_ > waitLimit) {
        fail("the menu did not settle within " + seconds(waitLimit) + " after the last line");
    }
}

void MenuRun::beginLine(const MenuStep& s) {
    // A widget that is hidden or cannot take a press is not found, as a player's finger would not.
    const std::string hint = s.kind == MenuStep::Input && s.input.kind == ScriptAction::Press
                                 ? " (missing, hidden or not pressable)"
                                 : "";
    auto onFail = [self = Ref<Component>(this), at = where(s), hint](const std::string& reason) {
        if (auto* r = static_cast<MenuRun*>(self.get())) r->fail(at + reason + hint);
    };
    switch (s.kind) {
    case MenuStep::Input:
        ScriptPlayer::play(*hand_, s.input, levers_, DriveProbe::throttleCounter(),
                           DriveProbe::brakeCounter(), onFail);
        break;
    case MenuStep::Autopilot:
        autopilot = s.on;
        break;
    case MenuStep::Swipe: {
        // Across most of the screen's width at mid height, held a few frames at the far end,
        // as a finger that means it; the menu reads a swipe while the finger is still down.
        const float w = static_cast<float>(Screen::width), y = Screen::height * 0.5f;
        const float from = s.direction < 0 ? w * 0.85f : w * 0.15f,
                    to = s.direction < 0 ? w * 0.15f : w * 0.85f;
        hand_->pointerDown({from, y});
        for (int i = 1; i <= 6; ++i)
            hand_->pointerMove({from + (to - from) * i / 6.0f, y});
        for (int i = 0; i < 3; ++i)
            hand_->pointerMove({to, y});
        hand_->pointerUp();
        break;
    }
    case MenuStep::WaitScreen:
        break;
    }
}

bool MenuRun::lineDone(const MenuStep& s) {
    switch (s.kind) {
    case MenuStep::Input:
    case MenuStep::Swipe:
        return hand_->idle();
    case MenuStep::Autopilot:
        return true;
    case MenuStep::WaitScreen:
        if (menuReady() && MenuScript::menuState == s.screen) return true;
        if (Time::unscaledTime - lineAt_ > waitLimit)
            fail(where(s) + "screen " + std::to_string(s.screen) + " was not shown within " +
                 seconds(waitLimit) + " (the menu is on screen " + std::to_string(MenuScript::menuState) +
                 ", scene " + SceneManager::activeSceneName() + ")");
        return false;
    }
    return false;
}

void MenuRun::fail(const std::string& reason) {
    if (!failure_.empty() || signal_ != 0) return;
    failure_ = printable(reason.empty() ? "unknown error" : reason);
    Log::error(failure_);
    if (session_) session_->fail(failure_);
}

void MenuRun::interrupt(int signal) {
    if (!failure_.empty() || signal_ != 0) return;
    signal_ = signal;
    if (session_) session_->interrupt(signal);
}

void MenuRun::restartScript() {
    next_ = 0;
    lineStarted_ = false;
    readySeen_ = false;
    settled_ = false;
}

void MenuRun::endDrive() {
    if (session_) recordEnd();
}

nlohmann::json MenuRun::menuRecord() {
    namespace prefs = game::prefs;
    nlohmann::json m;
    m["scene"] = SceneManager::activeSceneName();
    m["menuState"] = MenuScript::menuState;
    m["careerLevel"] = prefs::careerLevel.getInt();
    m["previousTotal"] = prefs::previousTotal.getInt();
    m["totalXPValue"] = prefs::totalXPValue.getInt();
    m["playMeterValue"] = prefs::playMeterValue.getInt();
    m["tierUnlocked"] = prefs::tierUnlocked.getInt();
    const auto& f = prefs::tierScenario;
    for (int t = 0; t < f.aCount; ++t)
        for (int s = 0; s < f.bCount; ++s)
            m[f.key(t, s)] = f.getInt(t, s);
    return m;
}

nlohmann::json MenuRun::report() const {
    nlohmann::json j;
    j["result"] = !failure_.empty() ? "error"
                  : signal_ != 0    ? "interrupted"
                  : settled_        ? "done"
                                    : "unfinished";
    if (!failure_.empty()) j["error"] = failure_;
    if (signal_ != 0) j["signal"] = signal_;
    j["scriptLinesDone"] = next_;
    j["drives"] = nlohmann::json::array();
    for (const auto& d : drives_)
        j["drives"].push_back(d);
    j["menu"] = menuRecord();
    return j;
}

} // namespace velmora::app
