/*
 * Shows the career's tiers and scenarios and lets the player pick one. Widgets are found once by
 * name, and later steps test them before use. A tier card stores its choice in LevelManagement;
 * entering the scenario screen or swiping then builds the button list, applies the tier's state
 * and calls tierSwitch, which checks the lock, selects a scenario and starts the list animation.
 * The rules come from the career functions, and the code here puts their results on widgets. Two
 * coroutines run the animations, and the swiping flag keeps a tier change from starting while the
 * list is moving.
 */
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/Widgets.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/CareerLocks.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/MenuWidgets.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/SelectLanguage.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Guard.h"

#include <algorithm>
#include <string>
#include <string_view>

// The career screens: the tier cards (screen 1) and the scenario screen (screen 2) with its
// tier lock, the scenario buttons built from a template, the scenario panel and their
// animations, and tier changes by swiping.
namespace velmora::game {
namespace {

using menu::findAny;
using menu::findAnyComponent;
using menu::findBelow;
using menu::partOf;
using menu::setText;

using L = LevelManagement;

bool assetAvailable(int id) {
    return MenuScript::isAssetAvailable(id);
}

// Sets z together with x and y, unlike stepScale, so a widget hidden with 0 is flat on all three
// axes until the next step puts z back to 1.
void setScale(GameObject* g, float s) {
    if (g) g->transform.setLocalScale({s, s, s});
}

// Shrinks or grows a widget's x and y scale by `delta`, z held at 1, never past 0.
void stepScale(GameObject* g, float delta) {
    if (!g) return;
    const Vector3 s = g->transform.localScale();
    g->transform.setLocalScale({std::max(0.0f, s.x + delta), std::max(0.0f, s.y + delta), 1});
}

// A picture by number ("menuTrain" + 3); without it the frame keeps a dark card colour.
void showPicture(Image* im, const std::string& name) {
    if (!im) return;
    im->sprite = Resources::Load<Texture>(name);
    // White also undoes the dark colour left by an earlier picture that failed to load.
    im->color = im->sprite ? Color::white() : Color::bytes(38, 50, 70);
}

void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Alpha 0 makes a button's frame invisible; the chosen button's frame is opaque green.
constexpr Color kNoTint{0, 0, 0, 0};
constexpr Color kChosenTint{0.31f, 0.8f, 0.31f, 1};
constexpr Color kValueColor = Color::bytes(236, 240, 246);
constexpr Color kLockedText = Color::bytes(112, 122, 140);
constexpr Color kPlayableIcon = Color::bytes(255, 207, 0);
constexpr Color kLockedIcon = Color::bytes(112, 122, 140);

} // namespace

void MenuScript::registerCareerBindings() {
    // The binding strings are independent of the C++ names, so renaming a method does not change
    // the name it is bound under.
    UIBindings::method<MenuScript>("MenuScript.tierSelect", &MenuScript::tierSelect);
    UIBindings::method<MenuScript>("MenuScript.scenarioSelected", &MenuScript::scenarioSelected);
}

void MenuScript::careerStartUp() {
    buttonSample = findAny("Sample Scenario");
    scenarioButtonsContent = findAny("ScenarioButtonsContent");
    const char* panels[4] = {"stationPanel", "trainPanel", "weatherPanel", "timePanel"};
    for (int i = 0; i < 4; ++i)
        scenarioPanels[size_t(i)] = findAny(panels[i]);
    panelLocked = findAny("panelLocked");
    panelUnlocked = findAny("panelUnlocked");
    lockMenu = findAny("lockMenu");
    downloadMenu = findAny("downloadMenu");
    ms2Scrollbar = findAny("ms2Scrollbar");
    tierName = findAnyComponent<Text>("tierName");
    tierValue = findAnyComponent<Text>("tierValue");
    panelLockedValue = findAnyComponent<Text>("panelLockedValue");
    CfromValue = findAnyComponent<Text>("CfromValue");
    CtoValue = findAnyComponent<Text>("CtoValue");
    CstationValue = findAnyComponent<Text>("CstationValue");
    CtimeValue = findAnyComponent<Text>("CtimeValue");
    CxpValue = findAnyComponent<Text>("CxpValue");
    CscenarioValue = findAnyComponent<Text>("CscenarioValue");
    CtrainImage = findAnyComponent<Image>("CtrainImage");
    CweatherImage = findAnyComponent<Image>("CweatherImage");
    CtrainText = findAnyComponent<Text>("CtrainText");
    CweatherText = findAnyComponent<Text>("CweatherText");
    // Indexed by tier number, so slots 0 and 1 are not filled here.
    for (int n = 2; n <= 3; ++n)
        CareerTierLock[size_t(n)] = findAny("CareerTierLock" + std::to_string(n));
    tierPrev = findAny("tierPrev");
    tierNext = findAny("tierNext");
    // The template itself stays hidden; ArrangeButtons switches each copy on.
    if (buttonSample) buttonSample->SetActive(false);
    // Must follow the lookup of the tier locks above, since it switches those very objects.
    refreshlockimage();
}

// ---- screen 1

void MenuScript::tierSelect(int tierPressed) {
    if (tierPressed < 0 || tierPressed > 2) return;
    L::tier = tierPressed;
    AnalyticsService::DoubleParameter("Career_Screen", "CareerSelection",
                                      "Tier" + std::to_string(tierPressed + 1));
    menuStateCheck(2);
}

// Reads the stored progress afresh and applies one rule to both the career tier and the quick-mode
// route of the same number.
void MenuScript::refreshlockimage() {
    const int unlocked = prefs::tierUnlocked.getInt();
    for (int n = 2; n <= 3; ++n) {
        const bool shown = career::tierLockShown(n, unlocked);
        if (GameObject* g = CareerTierLock[size_t(n)]) g->SetActive(shown);
        if (GameObject* g = QRrouteLock[size_t(n)]) g->SetActive(shown);
    }
}

// ---- screen 2

void MenuScript::enterScenarioScreen() {
    // An animation left running by an earlier visit would skip this visit's lock check.
    if (listRoutine_) StopCoroutine(listRoutine_);
    listRoutine_ = {};
    // The stopped coroutine can no longer clear this flag itself, and tierSwitch returns at once
    // while it is set.
    swiping = false;
    destroyButtons();
    tierCount = std::clamp(L::tier + 1, 1, 3);
    ArrangeButtons();
    career::enterTier(tierCount, assetAvailable);
    tierSwitch();
}

// Builds one button per scenario of L::tier, which must therefore be set beforehand. It appends to
// scenarioB, so callers empty the list with destroyButtons first. Without the template or the
// content object the list stays empty, and scenarioScaling then gives up.
void MenuScript::ArrangeButtons() {
    GameObject* content = scenarioButtonsContent;
    if (!buttonSample || !content) return;
    const int t = std::clamp(L::tier, 0, 2);
    Ref<MenuScript> self(this);
    for (int b = 1; b <= career::maxScenarios[t]; ++b) {
        GameObject* copy = Instantiate(*buttonSample, content);
        copy->name = "scenarioButton" + std::to_string(b);
        copy->transform.setLocalScale({1, 1, 1});
        copy->SetActive(true);
        ScenarioButtonData d;
        d.scenarioB = copy;
        d.scoreText = partOf<Text>(copy, "scoreText");
        d.scenarioName = partOf<Text>(copy, "scenarioName");
        d.icon = partOf<Image>(copy, "icon");
        d.completed = findBelow(copy, "completed");
        if (auto* button = copy->GetComponent<Button>()) {
            // Handlers already on the copy are dropped, so a click runs just the one added below.
            button->onClick.clear();
            // Button names count from 1 and scenarios from 0, so "scenarioButton1" selects
            // scenario 0. The index is captured by value, and the Ref is tested in case the menu
            // is gone when the click arrives.
            button->onClick.emplace_back([self, s = b - 1] {
                if (self) self->scenarioSelected(s);
            });
        }
        const career::ScenarioButton look = career::scenarioButton(t, b - 1);
        setText(d.scenarioName, look.name);
        if (d.scenarioName) d.scenarioName->color = look.playableIcon ? kValueColor : kLockedText;
        if (d.icon) {
            d.icon->sprite =
                Resources::Load<Texture>(look.playableIcon ? "menuPlayableIcon" : "menuLockedIcon");
            d.icon->color = look.playableIcon ? kPlayableIcon : kLockedIcon;
        }
        if (d.completed) d.completed->SetActive(look.completedMark);
        setText(d.scoreText, look.scoreText);
        if (auto* frame = copy->GetComponent<Image>()) frame->color = kNoTint;
        // Pushed in scenario order: scenarioSelected relies on a button's index being its scenario
        // number.
        scenarioB.push_back(d);
    }
}

// Destroys only the copies; the template is not in the list and remains for the next
// ArrangeButtons.
void MenuScript::destroyButtons() {
    for (const ScenarioButtonData& d : scenarioB)
        if (GameObject* g = d.scenarioB) Destroy(g);
    scenarioB.clear();
}

// Expects the buttons to be built already, since selecting the scenario tints one of them.
void MenuScript::tierSwitch() {
    if (swiping) return;
    MS2lockCheck();
    scenarioSelected(career::lastPressedScenario(L::tier));
    if (listRoutine_) StopCoroutine(listRoutine_);
    listRoutine_ = StartCoroutine(scenarioScaling());
}

void MenuScript::MS2lockCheck() {
    dependency = career::tierDependency(tierCount, tierUnlocked, assetAvailable);
    MS2LockOrganize();
}

// Shows one state of the tier at a time. A downloadable tier shows downloadMenu, with the list and
// both panels scaled to 0.
void MenuScript::MS2LockOrganize() {
    const career::TierView v = career::tierView(tierCount, dependency);
    showNext(true);
    setText(tierName, v.tierName);
    setText(tierValue, v.tierValue);
    if (GameObject* g = tierPrev) g->SetActive(tierCount > 1);
    if (GameObject* g = tierNext) g->SetActive(tierCount < 3);
    if (GameObject* bar = ms2Scrollbar)
        if (auto* s = bar->GetComponent<Scrollbar>()) s->setValue(1);
    // The list's ScrollRect is taken from the nearest ancestor that has one, so the content may be
    // nested at any depth below it.
    if (GameObject* content = scenarioButtonsContent)
        for (GameObject* g = content->parent(); g; g = g->parent())
            if (auto* view = g->GetComponent<ScrollRect>()) {
                view->setVerticalNormalizedPosition(1);
                break;
            }
    const bool locked = dependency == Dependency::locked;
    const bool playable = dependency == Dependency::playable;
    if (GameObject* g = lockMenu) g->SetActive(locked);
    if (GameObject* g = downloadMenu) g->SetActive(dependency == Dependency::downloadable);
    setText(panelLockedValue, v.lockedText);
    // The list is hidden through its container's scale, separate from the button scales that
    // scenarioScaling drives to 1, so that animation cannot reveal the list of a locked tier.
    setScale(scenarioButtonsContent, playable ? 1.0f : 0.0f);
    setScale(panelLocked, locked ? 1.0f : 0.0f);
    setScale(panelUnlocked, playable ? 1.0f : 0.0f);
    if (GameObject* bar = ms2Scrollbar) bar->SetActive(playable);
    // A locked tier keeps Next in its place, named for why; Next then does nothing.
    setNextLabel(locked ? SelectLanguage::messageTranslate("LOCKED") : v.nextLabel);
}

void MenuScript::scenarioSelected(int clickedScenario) {
    // The limit is the table size of the current tier; the next test turns away scenarios that are
    // not open, leaving tint and panel as they were.
    if (clickedScenario < 0 || clickedScenario >= career::maxScenarios[std::clamp(L::tier, 0, 2)]) return;
    if (!career::scenarioSelected(clickedScenario)) return;
    for (size_t i = 0; i < scenarioB.size(); ++i)
        if (GameObject* g = scenarioB[i].scenarioB)
            if (auto* frame = g->GetComponent<Image>())
                frame->color = int(i) == clickedScenario ? kChosenTint : kNoTint;
    // A new choice restarts the panel from where the last animation left it.
    if (panelRoutine_) StopCoroutine(panelRoutine_);
    panelRoutine_ = StartCoroutine(panelScaling());
}

void MenuScript::loadScenarioData(int a, int b) {
    const career::ScenarioPanel p = career::loadScenarioData(a, b);
    setText(CfromValue, p.fromValue);
    setText(CtoValue, p.toValue);
    setText(CstationValue, p.stationValue);
    setText(CtimeValue, p.timeValue);
    setText(CxpValue, p.xpValue);
    setText(CscenarioValue, p.scenarioValue);
    showPicture(CtrainImage, "menuTrain" + std::to_string(p.trainPicture));
    showPicture(CweatherImage, "menuWeather" + std::to_string(p.weatherPicture));
    setText(CtrainText, SelectLanguage::messageTranslate("TRAIN") + " " + std::to_string(p.trainPicture));
    // The picture number is also the index into weatherName, so it must stay within that array.
    setText(CweatherText, SelectLanguage::messageTranslate(std::string(weatherName[p.weatherPicture])));
}

// Loads the chosen scenario's values, then shrinks the four panels to 0 and grows them back to 1.
// The first panel's scale decides when each phase ends, and the others take the same steps.
Routine MenuScript::panelScaling() {
    loadScenarioData(L::tier, L::scenario);
    scaling = true;
    GameObject* lead = scenarioPanels[0];
    if (!lead) {
        scaling = false;
        co_return;
    }
    // Looks the panel up again on each call, because the coroutine spans many frames and the
    // object may change between them.
    auto leadX = [this] {
        GameObject* g = scenarioPanels[0];
        return g ? g->transform.localScale().x : 1.0f;
    };
    auto stepAll = [this](float delta) {
        for (const Ref<GameObject>& p : scenarioPanels)
            stepScale(p, delta);
    };
    auto setAll = [this](float s) {
        for (const Ref<GameObject>& p : scenarioPanels)
            setScale(p, s);
    };
    while (leadX() > 0.01f) {
        stepAll(-scaleFactor * Time::deltaTime);
        co_await nextFrame();
    }
    setAll(0);
    while (leadX() < 1) {
        stepAll(scaleFactor * Time::deltaTime);
        co_await nextFrame();
    }
    // The last step can overshoot, for example 0.9 + 0.2 = 1.1, so the scale is set exactly.
    setAll(1);
    scaling = false;
    panelRoutine_ = {};
}

// Turns the list over like the panels. swiping is set throughout and must be cleared on every way
// out, or careerSwipe would ignore later swipes.
Routine MenuScript::scenarioScaling() {
    swiping = true;
    // The second button leads: the list may have been rebuilt or removed meanwhile.
    auto leadX = [this]() -> float {
        if (scenarioB.size() < 2 || !scenarioB[1].scenarioB) return -1;
        return scenarioB[1].scenarioB->transform.localScale().x;
    };
    auto stepAll = [this](float delta) {
        for (const ScenarioButtonData& d : scenarioB)
            stepScale(d.scenarioB, delta);
    };
    auto setAll = [this](float s) {
        for (const ScenarioButtonData& d : scenarioB)
            setScale(d.scenarioB, s);
    };
    // A result of -1 means fewer than two buttons, or a second one that is gone: nothing to
    // animate.
    if (leadX() < 0) {
        swiping = false;
        listRoutine_ = {};
        co_return;
    }
    while (leadX() > 0.01f) {
        stepAll(-scaleFactor * Time::deltaTime);
        co_await nextFrame();
    }
    setAll(0);
    // The lower bound ends the loop if the list disappears midway, when leadX turns to -1.
    while (leadX() >= 0 && leadX() < 1) {
        stepAll(scaleFactor * Time::deltaTime);
        co_await nextFrame();
    }
    setAll(1);
    swiping = false;
    listRoutine_ = {};
}

void MenuScript::careerSwipe(int step) {
    // A swipe while the list is still turning over would show one tier's buttons under the
    // other's title and lock: it waits for the list to settle.
    if (swiping) return;
    const int to = step > 0 ? career::swipePTier(tierCount) : career::swipeNTier(tierCount);
    // Cleared before the end test, so a swipe past the first or last tier is used up too.
    inputFlag = false;
    if (to == tierCount) return;
    destroyButtons();
    tierCount = to;
    // Has to precede ArrangeButtons, which reads L::tier: moving to tierCount 3 sets it to 2.
    L::tier = tierCount - 1;
    ArrangeButtons();
    career::enterTier(tierCount, assetAvailable);
    tierSwitch();
}

} // namespace velmora::game
