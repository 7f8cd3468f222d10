#include "game/frontend/MenuScript.h"
#include "game/frontend/MenuWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UISystem.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/CareerLocks.h"
#include "game/frontend/CareerProgress.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/QuickPicker.h"
#include "game/frontend/SelectLanguage.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Guard.h"
#include "game/services/PluginManager.h"

#include <algorithm>
#include <string>

// Navigation and start-up: the screens and their transitions, the top bar, Back and Next, the
// home buttons, swipes, the Back key with the quit question, and the launch of a drive.
namespace velmora::game {
namespace {

using menu::findAny;
using menu::findAnyComponent;
using menu::findBelow;
using menu::partOf;
using menu::setText;

// Build setting: the sequel's page in the store.
constexpr const char* kSequelStorePage = "https://velmora.example.org/velmora2";

// A swipe is a drag of more than this many world units at depth 1 of the menu camera.
constexpr float kSwipeDistance = 2;

constexpr int kScreens = 10;

// A picture of the menu ("menuTrain" + n, "menuWeather" + n); a missing one leaves the image's
// own colour.
void setPicture(std::string_view name, const std::string& sprite) {
    if (auto* im = findAnyComponent<Image>(name)) im->sprite = Resources::Load<Texture>(sprite);
}

bool backShown(int state) {
    return state >= 1 && state <= 6;
}
bool nextShown(int state) {
    return state >= 2 && state <= 4;
}
bool topBarShown(int state) {
    return state < 7;
}

} // namespace

void MenuScript::resetStatics() {
    gameType = loadedScene = menuState = previousState = menuEntry = tierUnlocked = 0;
    dependency = Dependency::locked;
    routeCount = trainCount = trainPage = carCount = fromCount = toCount = weatherCount = timeCount =
        roamCount = 0;
    scaling = swiping = debriefing = false;
    lastScores = {};
    lastScoresSet = false;
}

bool MenuScript::isAssetAvailable(int) {
    return true;
}

void MenuScript::registerBindings() {
    registerNavigationBindings();
    registerCareerBindings();
    registerQuickBindings();
    registerOptionsBindings();
    registerDebriefBindings();
}

void MenuScript::registerNavigationBindings() {
    UIBindings::method<MenuScript>("MenuScript.homeScreenFunc", &MenuScript::homeScreenFunc);
    UIBindings::method<MenuScript>("MenuScript.backButton", &MenuScript::backButton);
    UIBindings::method<MenuScript>("MenuScript.nextButton", &MenuScript::nextButton);
    UIBindings::method<MenuScript>("MenuScript.buttonPressDown", &MenuScript::buttonPressDown);
    UIBindings::method<MenuScript>("MenuScript.buttonPressUp", &MenuScript::buttonPressUp);
    UIBindings::method<MenuScript>("MenuScript.swipeP", &MenuScript::swipeP);
    UIBindings::method<MenuScript>("MenuScript.swipeN", &MenuScript::swipeN);
    UIBindings::method<MenuScript>("MenuScript.velmora2func", &MenuScript::velmora2func);
    UIBindings::method<MenuScript>("MenuScript.quitYes", &MenuScript::quitYes);
    UIBindings::method<MenuScript>("MenuScript.quitNo", &MenuScript::quitNo);
}

void MenuScript::Awake() {
    inputFlag = true;
}

void MenuScript::Start() {
    StartCoroutine(startUp());
}

// ---- start-up: everything in its first step, then one frame
Routine MenuScript::startUp() {
    guard(this, "startUp", [&] {
        // 1. The long-lived service wrappers, made on the first visit and kept across scenes.
        if (!GameObject::Find("PluginManager")) {
            GameObject* services = GameObject::Create("PluginManager");
            services->AddComponent<PluginManager>();
            DontDestroyOnLoad(services);
        }
        if (!GameObject::Find("AnalyticsService")) {
            GameObject* analytics = GameObject::Create("AnalyticsService");
            analytics->AddComponent<AnalyticsService>();
            DontDestroyOnLoad(analytics);
        }
        // 2. How the device is connected.
        AnalyticsService::DoubleParameter(
            "Connectivity", "Menu", DeviceServices::internetReachability() != 0 ? "Connect" : "DisConnect");
        // 3. The store screen has no component of its own yet: Next keeps its flag here.
        previousState = 0;
        Application::targetFrameRate = 30;
        Application::screenNeverSleeps = true;
        // 4. The translations.
        if (GameObject* s = GameObject::Find("ScriptObject"))
            if (auto* lang = s->GetComponent<SelectLanguage>()) lang->Initialize();
        // 5, 6. The local content registry and the purge of outdated downloads come with
        // content delivery; every entry is built in until then.

        // 7. Every screen shown while the rooms find their widgets, then the stored set-ups.
        for (int i = 0; i < kScreens; ++i) {
            MenuState[size_t(i)] = findAny("MenuState" + std::to_string(i));
            if (MenuState[size_t(i)]) MenuState[size_t(i)]->SetActive(true);
        }
        if (GameObject* cam = GameObject::Find("Main Camera")) mainCam = cam->GetComponent<Camera>();
        TopBar = findAny("TopBar");
        bottomBarText = findAnyComponent<Text>("bottomBarText");
        for (int i = 0; i < 4; ++i)
            homeScreenButton[size_t(i)] = findAny("button" + std::to_string(i));
        back = findAnyComponent<Button>("backButton");
        next = findAnyComponent<Button>("nextButton");
        nextLabel = findAnyComponent<Text>("nextLabel");
        quitDialog = findAny("quitDialog");
        showQuitDialog(false);
        careerStartUp();
        quickStartUp();
        optionsStartUp();
        debriefStartUp();
        // 8. Career progress brought up to date (a tier opened by the last drive).
        unlockTier();
        // 9. Home, or the debriefing after a finished drive. The rating prompt's counter comes
        // with the prompts.
        menuStateCheck(menuEntry == 1 ? 7 : 0);
        // 10. The on-screen log lives as long as the services.
        if (GameObject* log = GameObject::Find("CanvasLog")) DontDestroyOnLoad(log);
        // 11. Game-services sign-in when the player has them on ("playService" 0).
        if (GameObject* g = GameObject::Find("PluginManager"))
            if (auto* services = g->GetComponent<PluginManager>())
                services->StartCoroutine(services->PrimaryInit(prefs::playService.getInt() == 0));
    });
    co_await nextFrame();
}

// ---- screens
void MenuScript::menuStateCheck(int state) {
    // Options action 12 asks for a screen 10, which there is not: the menu stays where it is.
    if (state < 0 || state >= kScreens) return;
    inputFlag = false;
    menuState = state;
    topBarSwitch(state);
    BackNextSwitch(state);
    for (auto& s : MenuState)
        if (s) s->SetActive(false);
    if (MenuState[size_t(state)]) MenuState[size_t(state)]->SetActive(true);
    switch (state) {
    case 1:
        setBottomBar("TIER SELECTION");
        break;
    case 2:
        gameType = 1;
        setBottomBar("SCENARIO SELECTION");
        enterScenarioScreen();
        break;
    case 3:
        setBottomBar("TRAIN SELECTION");
        enterTrainScreen();
        break;
    case 4:
        gameType = 2;
        setBottomBar("CONDITIONS SELECTION");
        enterConditionsScreen();
        break;
    case 5:
        setBottomBar("STORE");
        break;
    case 7:
        // Back from the penalty details shows the debriefing as it was.
        if (previousState != 8) enterDebriefing();
        break;
    default:
        break;
    }
    menuEntry = 0;
}

void MenuScript::topBarSwitch(int state) {
    if (!TopBar) return;
    TopBar->SetActive(topBarShown(state));
    setText("TierUnValue", std::to_string(prefs::tierUnlocked.getInt()));
    setText("SimCompletedValue", std::to_string(prefs::playMeterValue.getInt()));
    const int level = prefs::careerLevel.getInt();
    const int total = prefs::previousTotal.getInt();
    const int need = CareerProgress::maxXP(level);
    setText("CareerXPValue", std::to_string(level));
    // Level 0 asks for nothing: the first career drive reaches level 1 whatever it scores.
    setText("CareerXPDetail", need == 0 ? std::to_string(total) + " XP"
                                        : std::to_string(total) + " / " + std::to_string(need) + " XP");
    if (auto* fill = findAnyComponent<Image>("LevelProgressInner")) {
        fill->filled = true;
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillOrigin = 0;
        // Experience carried past a level's requirement shows as a full bar.
        fill->fillAmount = need == 0 ? 0.01f : std::clamp(float(total) / float(need), 0.0f, 1.0f);
    }
}

void MenuScript::BackNextSwitch(int state) {
    if (back) back->gameObject()->SetActive(backShown(state));
    showNext(nextShown(state));
    setBottomBar("");
}

void MenuScript::setBottomBar(const std::string& text) {
    if (bottomBarText) bottomBarText->text = text.empty() ? text : SelectLanguage::messageTranslate(text);
}

void MenuScript::setNextLabel(const std::string& text) {
    if (nextLabel) nextLabel->text = text;
}

void MenuScript::showNext(bool shown) {
    if (next) next->gameObject()->SetActive(shown);
}

// ---- buttons
void MenuScript::homeScreenFunc(int i) {
    // The built-in content is part of the program: there is nothing to wait for.
    static constexpr const char* screenNames[4] = {"Career Mode", "Quick Mode", "Store", "Setting"};
    switch (i) {
    case 0:
        menuStateCheck(1);
        break;
    case 1:
        menuStateCheck(3);
        break;
    case 2:
        previousState = menuState;
        autoDownload = false;
        menuStateCheck(5);
        break;
    case 3:
        menuStateCheck(6);
        break;
    default:
        return;
    }
    AnalyticsService::DoubleParameter("Menu_Selection", "Screen", screenNames[i]);
}

void MenuScript::buttonPressDown(int a) {
    if (a < 0 || a > 3 || !homeScreenButton[size_t(a)]) return;
    if (auto* im = homeScreenButton[size_t(a)]->GetComponent<Image>()) im->color = menuSel;
}

void MenuScript::buttonPressUp(int a) {
    if (a < 0 || a > 3 || !homeScreenButton[size_t(a)]) return;
    if (auto* im = homeScreenButton[size_t(a)]->GetComponent<Image>()) im->color = menuUnsel;
}

void MenuScript::backButton() {
    if (optionState != 0) {
        menuStateCheck(6);
        switchOption(0);
        return;
    }
    switch (menuState) {
    case 1:
    case 3:
    case 6:
        menuStateCheck(0);
        break;
    case 2:
        destroyButtons();
        menuStateCheck(1);
        break;
    case 4:
        menuStateCheck(3);
        break;
    case 5:
        // Nothing is ever downloading while every entry is built in.
        menuStateCheck(previousState);
        break;
    default:
        break;
    }
}

void MenuScript::openStore(int tab) {
    autoDownload = true;
    prefs::pressedStorePage.setInt(std::clamp(tab, 0, 3));
    menuStateCheck(5);
}

void MenuScript::nextButton() {
    autoDownload = false;
    switch (menuState) {
    case 2:
        // A tier still locked by career progress offers nothing.
        if (dependency == Dependency::locked) return;
        destroyButtons();
        previousState = 2;
        if (dependency == Dependency::playable)
            launchDrive();
        else
            openStore(LevelManagement::tier == 1 ? 1 : LevelManagement::tier == 2 ? 2 : 0);
        break;
    case 3:
        if (dependency == Dependency::locked) return;
        previousState = 3;
        if (dependency == Dependency::playable)
            menuStateCheck(4);
        else
            openStore(quick::trainStorePage(trainCount));
        break;
    case 4:
        if (dependency == Dependency::locked) return;
        previousState = 4;
        if (dependency == Dependency::playable)
            launchDrive();
        else
            openStore(routeCount == 2 ? 1 : routeCount == 3 ? 2 : 0);
        break;
    case 7:
        menuStateCheck(gameType == 1 ? 1 : 4);
        break;
    default:
        break;
    }
}

void MenuScript::swipeP(int state) {
    lastSwipe = 1;
    if (state == 2) careerSwipe(1);
    if (state == 3) trainPageSwipe(1);
}

void MenuScript::swipeN(int state) {
    lastSwipe = -1;
    if (state == 2) careerSwipe(-1);
    if (state == 3) trainPageSwipe(-1);
}

void MenuScript::velmora2func() {
    if (!DeviceServices::OpenURL(kSequelStorePage))
        Log::info("could not open " + std::string(kSequelStorePage));
}

// ---- quitting
void MenuScript::showQuitDialog(bool shown) {
    if (!quitDialog) return;
    quitDialog->SetActive(shown);
    // Return answers the question: No until the arrows move to Yes.
    if (UISystem* ui = UISystem::get()) {
        Selectable* no = shown ? findAnyComponent<Button>("quitNo") : nullptr;
        ui->focus().setFocus(no, no != nullptr);
    }
}

void MenuScript::quitYes() {
    // Every preference is already stored; the store is closed at exit.
    PlayerPrefs::Save();
    Application::Quit();
}

void MenuScript::quitNo() {
    showQuitDialog(false);
}

// ---- launching a drive
void MenuScript::loadReset(int type) {
    if (type == 1) {
        const career::ScenarioPanel p =
            career::loadScenarioData(LevelManagement::tier, LevelManagement::scenario);
        setText("LfromValue", p.fromValue);
        setText("LtoValue", p.toValue);
        setText("LtimeValue", p.timeValue);
        setText("LstationValue", p.stationValue);
        setPicture("LtrainImage", "menuTrain" + std::to_string(p.trainPicture));
        setPicture("LweatherImage", "menuWeather" + std::to_string(p.weatherPicture));
    } else {
        const quick::LoadingScreen l = quick::loadReset();
        setText("LfromValue", l.fromValue);
        setText("LtoValue", l.toValue);
        setText("LtimeValue", l.timeValue);
        setText("LstationValue", l.stationValue);
        setPicture("LtrainImage", "menuTrain" + std::to_string(l.trainPicture));
        setPicture("LweatherImage", "menuWeather" + std::to_string(l.weatherPicture));
    }
}

void MenuScript::launchDrive() {
    const bool careerDrive = gameType == 1;
    loadReset(careerDrive ? 1 : 2);
    menuStateCheck(9);
    loadedScene =
        careerDrive ? LevelManagement::route[size_t(LevelManagement::tier)][size_t(LevelManagement::scenario)]
                    : routeCount;
    // Content bundles held in memory come with content delivery.
    SceneManager::LoadScene("Route" + std::to_string(loadedScene));
}

// ---- each frame
void MenuScript::Update() {
    // The Back key acts once per press: held, it would walk back through every screen.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (quitDialog && quitDialog->activeSelf())
            showQuitDialog(false);
        else if (menuState == 0 && quitDialog)
            showQuitDialog(true);
        else
            backButton();
        return;
    }
    if (quitDialog && quitDialog->activeSelf()) return;
    if (menuState != 2 && menuState != 3) return;
    auto worldX = [&] {
        const Vector2 p = Input::mousePosition();
        return mainCam ? mainCam->ScreenToWorldPoint({p.x, p.y, 1}) : Vector3(p, 1);
    };
    if (Input::GetMouseButtonDown(0)) {
        diff = 0;
        point1 = worldX();
        inputFlag = true;
    }
    if (Input::GetMouseButton(0)) {
        point2 = worldX();
        diff = point2.x - point1.x;
    }
    if (Input::GetMouseButtonUp(0)) {
        inputFlag = false;
    } else if (inputFlag) {
        if (diff < -kSwipeDistance) {
            swipeP(menuState);
            inputFlag = false;
        } else if (diff > kSwipeDistance) {
            swipeN(menuState);
            inputFlag = false;
        }
    }
}

} // namespace velmora::game
