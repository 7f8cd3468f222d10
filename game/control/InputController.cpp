/*
 * Binds the driving HUD's texts and panels by name, refreshes them each frame and switches them
 * between driving, pause and free roam. Awake takes the loading screen; Initialize takes the rest,
 * fits the HUD camera and starts init, which hides panels and finishes a frame later. Update then
 * reads speed and limit from the throttle manager, while pauseCall and exitToMenu work on the
 * global time scale and listener volume. A lookup may come back null, so pointers are tested
 * before use.
 */
#include "game/control/InputController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/AutoHide.h"
#include "game/control/CabinManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/route/SignalManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Guard.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"

#include <cmath>
#include <string>

namespace velmora::game {
namespace {

Text* textNamed(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<Text>() : nullptr;
}

void show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// A missing object counts as hidden, so pauseCall will not mark it for showing again.
bool visible(GameObject* g) {
    return g && g->activeSelf();
}

// Scale 0 hides a text without touching its active flag. SpeedManager switches limitDistanceText's
// object on whenever the next limit is near, so deactivating it would not keep it out of sight in
// free roam.
void setScale(Text* t, float s) {
    if (t) t->gameObject()->transform.setLocalScale({s, s, s});
}

} // namespace

void InputController::Awake() {
    loadingMenu = GameObject::Find("loadingMenu");
    if (loadingMenu)
        if (Transform* t = loadingMenu->transform.Find("loadingText"))
            loadingText = t->gameObject()->GetComponent<Text>();
}

void InputController::Initialize() {
    guard(this, "Initialize", [&] {
        if (GameObject* cam = GameObject::Find("Camera HUD")) CameraHUD = cam->GetComponent<Camera>();
        distanceLabelPack = GameObject::Find("nextStationLabel");
        limitLabelPack = GameObject::Find("speedLimitLabel");
        if (Game::signalManager) Game::signalManager->signalDisplay(true);

        // Each text found gets "0" before the next is looked up.
        for (auto [name, field] : {std::pair{"signalText", &signalText},
                                   {"distanceText", &distanceText},
                                   {"timeText", &timeText},
                                   {"adTimeText", &adTimeText}}) {
            *field = textNamed(name);
            if (*field) (*field)->text = "0";
        }
        // Both are hidden after their lookup, because a search by name does not reach a hidden
        // object.
        if (adTimeText) show(adTimeText->gameObject(), false);
        if (timeText) show(timeText->gameObject(), false);

        trainSpeedText = textNamed("trainSpeedText");
        if (trainSpeedText) trainSpeedText->text = "0.0";
        for (auto [name, field] : {std::pair{"currentSpeedLimit", &currentLimitText},
                                   {"limitDistanceText", &limitDistanceText},
                                   {"nextLimitText", &nextLimitText}}) {
            *field = textNamed(name);
            if (*field) (*field)->text = "0";
        }
        // SpeedManager switches this on once the next change of limit is under 200 m away.
        if (limitDistanceText) show(limitDistanceText->gameObject(), false);

        accText = textNamed("accText");
        if (accText) accText->text = "0%";

        // Undoes the zero scale that setFreeRoamActive gives these three texts.
        setScale(currentLimitText, 1);
        setScale(distanceText, 1);
        setScale(limitDistanceText, 1);

        textBottom = GameObject::Find("textBottom");
        buttonRegion = GameObject::Find("ButtonRegion");
        show(buttonRegion, false);
        if (buttonRegion) autoHide = buttonRegion->GetComponent<AutoHide>();
        if (autoHide) autoHide->Initialize();

        stopAid = prefs::stopAid.getInt() == 1;
        // It starts hidden in the station card, out of reach of a search by name.
        if (distanceLabelPack)
            if (Transform* t = distanceLabelPack->transform.Find("stopAidText"))
                stopAidText = t->gameObject()->GetComponent<Text>();
        if (stopAidText) show(stopAidText->gameObject(), stopAid);

        StartCoroutine(init());
        aspectRatioInit();
        // Set last, so pauseCall and the read-outs in Update stay idle until the references above
        // are filled.
        initialized = true;
    });
}

// Each panel is looked up first and hidden afterwards. The last step also turns off the signal
// display that Initialize switched on.
Routine InputController::init() {
    TextMenu = GameObject::Find("textRegion");
    show(TextMenu, false);
    freeRoamExit = GameObject::Find("freeRoamExit");
    show(freeRoamExit, false);
    PauseMenu = GameObject::Find("PauseMenu");
    // The pause menu and HUD camera are left alone for one more frame. The camera is then switched
    // off, and a later resume shows it again only if it was on at the pause.
    co_await nextFrame();
    show(PauseMenu, false);
    if (CameraHUD) show(CameraHUD->gameObject(), false);
    if (Game::cabinManager) Game::cabinManager->doorFunction();
    if (Game::signalManager) Game::signalManager->signalDisplay(false);
}

// Narrower screens get a larger size. The bounds sit just above common ratios: 4:3 is 1.333 and
// takes 4, 16:9 is 1.778 and takes 3, and anything from 1.78 up takes 2.8.
float InputController::hudSizeFor(float a) {
    if (a < 1.26f) return 4.3f;
    if (a < 1.34f) return 4;
    if (a < 1.51f) return 3.55f;
    if (a < 1.61f) return 3.33f;
    if (a < 1.71f) return 3.15f;
    if (a < 1.78f) return 3;
    return 2.8f;
}

void InputController::aspectRatioInit() {
    Camera* main = Game::cameraManager ? Game::cameraManager->mainCamera.get() : nullptr;
    // A height of 0 gives aspect 1 instead of a division by zero. The main camera's own aspect,
    // when there is one, replaces the window's ratio.
    float a = Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1;
    if (main) a = main->effectiveAspect();
    if (CameraHUD) CameraHUD->orthographicSize = hudSizeFor(a);
    // Recorded even without a HUD camera, so Update does not call this again every frame for the
    // same size.
    fittedWidth_ = Screen::width;
    fittedHeight_ = Screen::height;
}

void InputController::Update() {
    guard(this, "Update", [&] {
        if (Input::GetMouseButton(0)) {
            const Vector2 p = Input::mousePosition();
            // The border bands in whole pixels, as the screen's size is.
            const int w = Screen::width, h = Screen::height;
            // At 1280 by 720 the inner area runs from x 128 to 1024 and from y 90 to 630, so the
            // right band is twice as wide as the left. With the button up nothing is recomputed,
            // and isOutPos keeps its last answer.
            const int right = w - w / 5, left = w / 10, bottom = h / 8, top = h - h / 8;
            isOutPos = p.x > static_cast<float>(right) || p.x < static_cast<float>(left) ||
                       p.y < static_cast<float>(bottom) || p.y > static_cast<float>(top);
        }
        // Comes ahead of the initialized test because pauseCall makes its own; Escape therefore
        // works without a throttle manager too.
        if (Input::GetKeyDown(KeyCode::Escape)) pauseCall();
        if (!initialized || !Game::throttleManager) return;
        // A window can change its shape mid-drive: the HUD camera follows it.
        if (Screen::width != fittedWidth_ || Screen::height != fittedHeight_) aspectRatioInit();
        if (stopAid) showStopAid();
        const int speed = Game::throttleManager->speed, limit = Game::throttleManager->limit;
        if (trainSpeedText) trainSpeedText->text = std::to_string(speed);
        if (currentLimitText) currentLimitText->text = std::to_string(limit);
        // Just amber and red are swapped, so a text in some other colour keeps it. A speed equal
        // to the limit is within it: 80 at a limit of 80 turns red back to amber.
        if (!Game::freeRoamActive && trainSpeedText) {
            Color& c = trainSpeedText->color;
            if (limit < speed && c == amber())
                c = red();
            else if (limit >= speed && c == red())
                c = amber();
        }
    });
}

// The distance is rounded before it is judged: -0.4 gives REST ON MARK, -12.6 gives REST 13 M
// SHORT and 1200 gives REST 999+ M PAST.
std::string InputController::stopAidWords(bool rests, float metres) {
    if (!rests) return "NOT STOPPING";
    const long m = std::lround(std::fabs(metres));
    if (m == 0) return "REST ON MARK";
    const std::string n = m > 999 ? "999+" : std::to_string(m);
    return "REST " + n + (metres < 0 ? " M SHORT" : " M PAST");
}

void InputController::showStopAid() {
    ThrottleManager* t = Game::throttleManager;
    if (!stopAidText || !t || !Game::signalManager) return;
    const ThrottleModel::State now{t->appliedSpeed, t->trainSpeed,   t->posFactor,
                                   t->accCounter,   t->brakeCounter, t->emergencyBrake};
    // Starts from a copy of the throttle's state, with the same braking flag and frame time that
    // speedChange passes to step.
    const ThrottleModel::Rest rest = t->model.runToRest(now, Game::braking != 1, Time::deltaTime);
    // Along the direction of travel: the reverse button runs the train back down its spline.
    const float dir = SplineWalker::mDir[2] < 0 ? -1.0f : 1.0f;
    const float restAt = Game::signalManager->trainPos + dir * rest.metres;
    // Multiplying by dir again makes positive mean beyond the mark in both directions. Running
    // backwards from 1000 with 200 m to rest gives 800; against a mark at 790 that is -10, ten
    // metres short.
    const float past = dir * (restAt - Game::markOf(Game::route, Game::spline, Game::stCount));
    stopAidText->text = stopAidWords(rest.rests, past);
    // Fifteen metres either side still counts as inside. A train that will not come to rest gets
    // the outside colour whatever the distance.
    stopAidText->color = rest.rests && std::fabs(past) <= 15 ? stopAidInWindow() : stopAidOutside();
}

// The time scale itself serves as the paused flag: 1 pauses, 0 resumes, and another value changes
// nothing.
void InputController::pauseCall() {
    if (!initialized) return;
    guard(this, "pauseCall", [&] {
        GameObject* hud = CameraHUD ? CameraHUD->gameObject() : nullptr;
        CabinManager* cab = Game::cabinManager;
        GameObject* door = cab && cab->doorB ? cab->doorB->gameObject() : nullptr;
        GameObject* rev = cab && cab->reverseB ? cab->reverseB->gameObject() : nullptr;
        const float master = Game::soundManager ? Game::soundManager->masterVolume : 1.0f;
        if (Time::timeScale == 1) {
            // Taken before the loop below hides the same objects; read afterwards, the flags would
            // all be false and a resume would bring nothing back.
            gm = visible(hud);
            tm = visible(TextMenu);
            fr = visible(freeRoamExit);
            db = visible(door);
            rb = visible(rev);
            br = visible(buttonRegion);
            Time::timeScale = 0;
            for (GameObject* g : {hud, TextMenu.get(), freeRoamExit.get(), door, rev, buttonRegion.get()})
                show(g, false);
            show(PauseMenu, true);
            AudioListener::volume = 0;
        } else if (Time::timeScale == 0) {
            Time::timeScale = 1;
            if (gm) show(hud, true);
            if (tm) show(TextMenu, true);
            if (fr) show(freeRoamExit, true);
            if (db) show(door, true);
            if (rb) show(rev, true);
            if (br) show(buttonRegion, true);
            show(PauseMenu, false);
            AudioListener::volume = master;
        }
    });
}

void InputController::setFreeRoamActive() {
    show(freeRoamExit, true);
    setScale(currentLimitText, 0);
    setScale(distanceText, 0);
    setScale(limitDistanceText, 0);
    // The next-stop card has nothing left to show; the next-limit card keeps its sign.
    if (distanceLabelPack) distanceLabelPack->transform.setLocalScale({0, 0, 0});
    if (Game::signalManager) Game::signalManager->signalDisplay(false);
}

// The value of k selects what is reported: 1 sends the analytics event and finishes the drive as
// left, -1 does neither, and other values just finish it as left.
void InputController::exitToMenu(int k) {
    show(loadingMenu, true);
    if (PauseMenu && k == 1) {
        AnalyticsService::DoubleParameter(
            "Game_Status", MenuScript::gameType == 1 ? "CareerExit" : "Quick ModeExit", "Game End");
    }
    if (k != -1) DriveResult::finish(DriveResult::Outcome::left); // -1: the drive ended itself
    // An exit from the pause menu arrives here with volume and time scale at 0, so both are
    // restored before the menu loads.
    AudioListener::volume = Game::soundManager ? Game::soundManager->masterVolume : 1.0f;
    Time::timeScale = 1;
    SceneManager::LoadScene("MainMenu");
}

} // namespace velmora::game
