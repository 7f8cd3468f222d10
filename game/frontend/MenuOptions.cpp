/*
 * Keeps the settings on screen and the stored preferences in step, and runs the options screen's
 * actions. optionsStartUp finds the widgets, loads the stored values into them and opens page 0.
 * After that each control's handler writes its value to the store and updates what is shown. The
 * slider and view handlers work in both directions, with sliderFlag and angleFlag deciding whether
 * a call loads or saves. switchOption takes one number for both jobs: 0 to 6 choose a page, and
 * higher numbers choose an action.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/MenuWidgets.h"
#include "game/frontend/PrefKey.h"
#include "game/services/PluginManager.h"

#include <cmath>
#include <cstdio>

// The options screen (screen 6): seven pages, the two-way settings lit from the store, the two
// volume sliders, the camera views of the cycle, and the row of actions.
namespace velmora::game {
namespace {

using menu::findAny;
using menu::findAnyComponent;
using menu::findBelow;
using menu::partOf;
using menu::setText;

// Indexed by page from 0, while the names count from 1: page 0 is lit on "optionButton1".
constexpr const char* kPageTab[7] = {"optionButton1", "optionButton2", "optionButton3", "optionButton4",
                                     "optionButton5", "optionButton6", "optionButton7"};
constexpr Color kLabelDark = Color::bytes(10, 13, 22);
constexpr Color kLabelLight = Color::bytes(236, 240, 246);
constexpr Color kTabIdle = Color::bytes(22, 30, 46, 235);

// A slider's value as its text: whole values without a fraction, others to one place.
std::string sliderText(float v) {
    // The tolerance hides float noise, so 7.00001 reads "7" while 7.5 reads "7.5".
    if (std::fabs(v - std::round(v)) < 1e-4f) return std::to_string(static_cast<int>(std::lround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// A link that cannot be opened is only logged, and the menu carries on as if nothing had happened.
void openLink(std::string_view url) {
    if (!DeviceServices::OpenURL(std::string(url))) Log::error("could not open " + std::string(url));
}

} // namespace

// Each string is the name its handler is registered under, so the two must be kept in step with
// the controls that refer to them.
void MenuScript::registerOptionsBindings() {
    UIBindings::method<MenuScript>("MenuScript.switchOption", &MenuScript::switchOption);
    UIBindings::method<MenuScript>("MenuScript.optionToggleHint", &MenuScript::optionToggleHint);
    UIBindings::method<MenuScript>("MenuScript.optionToggleAutohide", &MenuScript::optionToggleAutohide);
    UIBindings::method<MenuScript>("MenuScript.optionToggleStopAid", &MenuScript::optionToggleStopAid);
    UIBindings::method<MenuScript>("MenuScript.optionToggleTutorial", &MenuScript::optionToggleTutorial);
    UIBindings::method<MenuScript>("MenuScript.optionToggleUnit", &MenuScript::optionToggleUnit);
    UIBindings::method<MenuScript>("MenuScript.optionToggleBraking", &MenuScript::optionToggleBraking);
    UIBindings::method<MenuScript>("MenuScript.optionToggleGraphics", &MenuScript::optionToggleGraphics);
    UIBindings::method<MenuScript>("MenuScript.optionTogglePlayService",
                                   &MenuScript::optionTogglePlayService);
    UIBindings::method<MenuScript>("MenuScript.OnSliderChange", &MenuScript::OnSliderChange);
    UIBindings::method<MenuScript>("MenuScript.OnAngleChange", &MenuScript::OnAngleChange);
    UIBindings::method<MenuScript>("MenuScript.showLangSelection", &MenuScript::showLangSelection);
    UIBindings::method<MenuScript>("MenuScript.hideLangSelection", &MenuScript::hideLangSelection);
}

// ------------------------------------------------------------------ set-up

void MenuScript::optionsStartUp() {
    for (size_t i = 0; i < optionMenu.size(); ++i)
        optionMenu[i] = findAny("optionMenu" + std::to_string(i));
    // Starts at 1 because the button names do, so slot 0 is not filled here.
    for (size_t i = 1; i < optionButton.size(); ++i)
        optionButton[i] = findAnyComponent<Button>("optionButton" + std::to_string(i));
    // The digit at the end of the name is also the value the button stores: "hint0" stands for 0
    // and "hint1" for 1.
    auto pair = [](OptionPair& p, const char* name) {
        for (int i = 0; i < 2; ++i)
            p[size_t(i)] = findAnyComponent<Button>(name + std::to_string(i));
    };
    pair(hint, "hint");
    pair(autohide, "autohide");
    pair(stopAid, "stopAid");
    pair(tutorial, "tutorial");
    pair(unit, "unit");
    pair(braking, "braking");
    pair(graphics, "graphics");
    pair(playService, "playService");
    engine = findAnyComponent<Slider>("engine");
    master = findAnyComponent<Slider>("master");
    engineV = findAnyComponent<Text>("engineValue");
    masterV = findAnyComponent<Text>("masterValue");
    for (size_t i = 0; i < angle.size(); ++i)
        angle[i] = findAnyComponent<Toggle>("angle" + std::to_string(i));
    languageMenu = findAny("LanguageMenu");

    // Both flags must be down before the two calls below. With either one up, its handler would
    // save whatever the widgets happen to hold over the stored settings.
    sliderFlag = false;
    angleFlag = false;
    OnSliderChange();
    OnAngleChange();
    optionButtonInit();
    switchOption(0);
}

// ------------------------------------------------------------------ the two-way settings

void MenuScript::buttonClickDown(OptionPair& b, int i) {
    // Lights button i and dims its partner. Any i other than 0 or 1 would leave both dim, and a
    // missing button is skipped.
    for (int k = 0; k < 2; ++k) {
        Button* button = b[size_t(k)];
        if (!button) continue;
        const bool lit = k == i;
        if (auto* im = button->gameObject()->GetComponent<Image>()) im->color = lit ? menuSel : pairOff;
        // The label reads dark on the lit button, light on the other.
        for (Text* t : button->gameObject()->GetComponentsInChildren<Text>(true))
            t->color = lit ? kLabelDark : kLabelLight;
    }
}

// Only lights the buttons from the store. It does not go through the toggle handlers, so loading
// writes nothing and does not start a sign-in.
void MenuScript::optionButtonInit() {
    buttonClickDown(hint, prefs::hint.getInt());
    buttonClickDown(autohide, prefs::autohide.getInt());
    buttonClickDown(stopAid, prefs::stopAid.getInt());
    buttonClickDown(tutorial, prefs::tutorial.getInt());
    buttonClickDown(unit, prefs::unit.getInt());
    buttonClickDown(braking, prefs::braking.getInt());
    buttonClickDown(graphics, prefs::graphics.getInt());
    buttonClickDown(playService, prefs::playService.getInt());
}

namespace {
// A pair's button stores its number; only 0 and 1 exist.
bool pairValue(int i) {
    // Handlers ask this before they touch anything, so a wrong number leaves both the store and
    // the lit button as they were.
    if (i == 0 || i == 1) return true;
    Log::error("an option pair has no button " + std::to_string(i));
    return false;
}
} // namespace

// The pattern of every pair: check the number, store it, then light the button to match the store.
void MenuScript::optionToggleHint(int i) {
    if (!pairValue(i)) return;
    prefs::hint.setInt(i);
    buttonClickDown(hint, i);
}
void MenuScript::optionToggleAutohide(int i) {
    if (!pairValue(i)) return;
    prefs::autohide.setInt(i);
    buttonClickDown(autohide, i);
}
void MenuScript::optionToggleStopAid(int i) {
    if (!pairValue(i)) return;
    prefs::stopAid.setInt(i);
    buttonClickDown(stopAid, i);
}
void MenuScript::optionToggleTutorial(int i) {
    if (!pairValue(i)) return;
    prefs::tutorial.setInt(i);
    buttonClickDown(tutorial, i);
}
void MenuScript::optionToggleUnit(int i) {
    if (!pairValue(i)) return;
    prefs::unit.setInt(i);
    buttonClickDown(unit, i);
}
void MenuScript::optionToggleBraking(int i) {
    if (!pairValue(i)) return;
    prefs::braking.setInt(i);
    buttonClickDown(braking, i);
}
void MenuScript::optionToggleGraphics(int i) {
    if (!pairValue(i)) return;
    prefs::graphics.setInt(i);
    buttonClickDown(graphics, i);
}
void MenuScript::optionTogglePlayService(int i) {
    if (!pairValue(i)) return;
    prefs::playService.setInt(i);
    buttonClickDown(playService, i);
    // In this pair 0 is the "on" button, so 1 is stored and lit and nothing more happens.
    if (i != 0) return;
    // Switched on: sign in at once unless already signed in.
    PluginManager::isconnect = true;
    // The sign-in runs as a coroutine of the PluginManager object and not of this menu. If that
    // object is not in the scene, only the isconnect flag is set.
    if (GameObject* g = GameObject::Find("PluginManager"))
        if (auto* services = g->GetComponent<PluginManager>())
            services->StartCoroutine(services->PrimaryInit(true));
}

// ------------------------------------------------------------------ sliders and views

void MenuScript::OnSliderChange() {
    // The first call after start-up loads the sliders from the store, and each later one saves
    // them. Both sliders are saved whichever one moved.
    if (!sliderFlag) {
        // Loaded without their change events: loading writes nothing back.
        if (engine) engine->setValueWithoutNotify(static_cast<float>(prefs::engineV.getInt()));
        if (master) master->setValueWithoutNotify(static_cast<float>(prefs::masterV.getInt()));
        sliderFlag = true;
    } else {
        if (engine) prefs::engineV.setSlider(engine->value());
        if (master) prefs::masterV.setSlider(master->value());
    }
    // The text is taken from the slider itself, so it shows the value the slider really holds
    // after either a load or a save.
    if (engine && engineV) engineV->text = sliderText(engine->value());
    if (master && masterV) masterV->text = sliderText(master->value());
}

void MenuScript::OnAngleChange() {
    // Works like the sliders: the first pass sets every toggle without raising its event, and
    // later passes store all of them, not just the one that changed. A missing toggle leaves its
    // stored value alone.
    for (size_t n = 0; n < angle.size(); ++n) {
        Toggle* t = angle[n];
        if (!t) continue;
        if (!angleFlag)
            t->setIsOnWithoutNotify(prefs::angleisOn.getInt(int(n)) != 0);
        else
            prefs::angleisOn.setInt(int(n), t->isOn() ? 1 : 0);
    }
    // Raised only after the loop, so that the first pass loads every view and does not begin
    // saving partway through.
    angleFlag = true;
}

// ------------------------------------------------------------------ pages and actions

void MenuScript::switchOption(int i) {
    // Stored for pages and actions alike. Several of the actions below set it back to 0 once they
    // are done.
    optionState = i;
    if (i >= 0 && i <= 6) {
        // All pages are hidden before one is shown, so two can never be visible together,
        // whichever was open before.
        for (auto& page : optionMenu)
            if (page) page->SetActive(false);
        if (optionMenu[size_t(i)]) optionMenu[size_t(i)]->SetActive(true);
        // The page's tab is lit.
        for (int p = 0; p < 7; ++p)
            if (auto* im = findAnyComponent<Image>(kPageTab[p])) {
                // Every tab is recoloured on each switch, so the previously lit one needs no
                // record of its own.
                im->color = p == i ? menuSel : kTabIdle;
                if (GameObject* g = im->gameObject())
                    for (Text* t : g->GetComponentsInChildren<Text>(true))
                        t->color = p == i ? kLabelDark : kLabelLight;
            }
        return;
    }
    // Only numbers outside 0 to 6 get this far. Apart from 17, these actions leave the visible
    // page and the lit tab as they are.
    switch (i) {
    case 7:
        showLangSelection();
        optionState = 0;
        break;
    case 8:
        openLink(rateUrl);
        optionState = 0;
        break;
    case 9:
        openLink(socialUrl);
        optionState = 0;
        break;
    case 10:
        openLink(otherGamesUrl[platform]);
        optionState = 0;
        break;
    case 11:
        openLink(issueReportMail());
        optionState = 0;
        break;
    case 12:
        // The menu has no screen 10 to go to: the screen is noted for a return and the options
        // stay on screen; Back then shows page 0.
        previousState = menuState;
        Log::info("options action 12: there is no screen 10, the options stay on screen");
        break;
    case 13:
        PluginManager::clearAccount();
        break;
    case 14:
        // Sends the stored career total and quick-mode count before the boards are opened, so this
        // does not depend on a drive having just ended.
        PluginManager::submitScore(std::string(leaderboardIDs[platform][1]), prefs::totalXPValue.getInt());
        PluginManager::submitScore(std::string(leaderboardIDs[platform][2]), prefs::playMeterValue.getInt());
        PluginManager::showLeaderboards();
        break;
    case 15:
        PluginManager::showAchievements();
        break;
    case 17:
        // Hides every page without opening another, and the tabs keep their colours.
        for (auto& page : optionMenu)
            if (page) page->SetActive(false);
        break;
    case 18:
        openLink(privacyUrl);
        optionState = 0;
        break;
    default: // 16 and anything else: nothing
        break;
    }
}

void MenuScript::showLangSelection() {
    if (languageMenu) languageMenu->SetActive(true);
}

void MenuScript::hideLangSelection() {
    if (languageMenu) languageMenu->SetActive(false);
}

// ------------------------------------------------------------------ the issue report

std::string MenuScript::MyEscapeURL(const std::string& text) {
    // Percent-encodes text for a link. Letters, digits and - _ . ~ pass unchanged, and every other
    // byte becomes % and two hex digits: a space gives %20 and a line break %0A. A UTF-8 character
    // of several bytes is encoded byte by byte.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte has to be unsigned. As a signed char, a value above 127 would turn negative and the
    // shift below would index outside the digit table.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half of the byte comes first: C3 gives 12 and then 3, written as "C3".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MenuScript::issueReportMail() {
    const DeviceInfo& d = DeviceServices::deviceInfo();
    // Stays 0 when there is no main camera, and the report is still written.
    float aspect = 0;
    if (GameObject* cam = GameObject::Find("Main Camera"))
        if (auto* c = cam->GetComponent<Camera>()) aspect = c->effectiveAspect();
    char aspectText[32];
    // Four significant digits are enough here: 1.77778 is written as "1.778".
    std::snprintf(aspectText, sizeof aspectText, "%.4g", static_cast<double>(aspect));
    // The line breaks at the end leave empty space below the device details for the player's own
    // words.
    const std::string body = "Game Version: " + Application::version() + "\nScreen Resoution: " + aspectText +
                             "\nDevice Model: " + d.deviceModel + "\nDevice OS: " + d.operatingSystem +
                             "\nGraphics Device Name: " + d.graphicsDeviceName +
                             "\nGraphics Memory Size: " + std::to_string(d.graphicsMemorySize) +
                             "\nSystem Memory Size: " + std::to_string(d.systemMemorySize) +
                             "\nProcessor Type: " + d.processorType + "\n\n\n\n\n\n";
    // Only the subject and the body are escaped. The ?, & and = around them must stay plain, since
    // they separate the parts of the link, while the same characters inside the body must not.
    return "mailto:" + std::string(supportAddress) + "?subject=" + MyEscapeURL("Reporting Issue in Velmora") +
           "&body=" + MyEscapeURL(body);
}

} // namespace velmora::game
