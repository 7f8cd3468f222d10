/*
 * Paints quick mode's train and conditions screens and hands their button presses to the quick::
 * functions. quickStartUp has to run first: it caches the widgets as pointers and loads the stored
 * selection, and the other methods repaint through those pointers. A press goes to quick:: first,
 * and the shared counts are then read back into the widgets. Both screens label Next from
 * dependency, the same value nextButton reads to go on, refuse or open the store. QRflag marks a
 * page slide in progress, during which no second slide starts and selecting a train leaves the
 * strip alone.
 */
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/Widgets.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/MenuWidgets.h"
#include "game/frontend/QuickPicker.h"
#include "game/frontend/SelectLanguage.h"

#include <string>
#include <string_view>

// Quick mode's screens: the train strip of four pages with its slide (screen 3) and the route
// buttons and minus/plus pickers of the conditions (screen 4).
namespace velmora::game {
namespace {

using menu::findAny;
using menu::findAnyComponent;
using menu::findBelow;
using menu::partOf;
using menu::setText;

// Handed to the quick:: functions as their availability test. isAssetAvailable ignores the id and
// answers true for every entry.
bool assetAvailable(int id) {
    return MenuScript::isAssetAvailable(id);
}

// Overload of the by-name menu::setText for a widget already looked up. A null pointer is skipped,
// so a scene lacking the widget still runs.
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

void setActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void showPicture(Image* im, const std::string& name) {
    if (!im) return;
    im->sprite = Resources::Load<Texture>(name);
    // White lets a loaded picture show in its own colours and clears the dark tint left by an
    // earlier failed load. Without a sprite the image becomes a plain dark panel.
    im->color = im->sprite ? Color::white() : Color::bytes(38, 50, 70);
}

// The tinted frame of a button is the button's own image; its face is a child.
void tintFrame(GameObject* button, Color c) {
    if (!button) return;
    if (auto* im = button->GetComponent<Image>()) im->color = c;
}

constexpr Color kRoamOn = Color::bytes(44, 216, 30, 255);
constexpr Color kRoamOff = Color::bytes(244, 5, 5, 255);
constexpr Color kDotOn = Color::bytes(255, 207, 0);
// Alpha 90 of 255 leaves the dots of the other pages about a third opaque.
constexpr Color kDotOff = Color::bytes(176, 188, 206, 90);
constexpr Color kReady = Color::bytes(134, 255, 0);
constexpr Color kDownload = Color::bytes(255, 207, 0);
constexpr Color kLocked = Color::bytes(236, 72, 56);

float stripX(const GameObject* strip) {
    return strip ? strip->transform.localPosition().x : 0;
}

void setStripX(GameObject* strip, float x) {
    if (!strip) return;
    const Vector3 p = strip->transform.localPosition();
    strip->transform.setLocalPosition({x, p.y, 0});
}

} // namespace

void MenuScript::registerQuickBindings() {
    UIBindings::method<MenuScript>("MenuScript.selectTrain", &MenuScript::selectTrain);
    UIBindings::method<MenuScript>("MenuScript.SeePreview", &MenuScript::SeePreview);
    UIBindings::method<MenuScript>("MenuScript.routeInit", &MenuScript::routeInit);
    UIBindings::method<MenuScript>("MenuScript.carNFunc", &MenuScript::carNFunc);
    UIBindings::method<MenuScript>("MenuScript.carPFunc", &MenuScript::carPFunc);
    UIBindings::method<MenuScript>("MenuScript.weatherNFunc", &MenuScript::weatherNFunc);
    UIBindings::method<MenuScript>("MenuScript.weatherPFunc", &MenuScript::weatherPFunc);
    UIBindings::method<MenuScript>("MenuScript.timeNFunc", &MenuScript::timeNFunc);
    UIBindings::method<MenuScript>("MenuScript.timePFunc", &MenuScript::timePFunc);
    UIBindings::method<MenuScript>("MenuScript.fromNFunc", &MenuScript::fromNFunc);
    UIBindings::method<MenuScript>("MenuScript.fromPFunc", &MenuScript::fromPFunc);
    UIBindings::method<MenuScript>("MenuScript.toNFunc", &MenuScript::toNFunc);
    UIBindings::method<MenuScript>("MenuScript.toPFunc", &MenuScript::toPFunc);
    UIBindings::method<MenuScript>("MenuScript.freeRoamFunc", &MenuScript::freeRoamFunc);
}

// Called once from startUp while every screen is active, before the first menuStateCheck hides all
// but one.
void MenuScript::quickStartUp() {
    trainButtonParent = findAny("trainButtonParent");
    trainN = findAny("trainN");
    trainP = findAny("trainP");
    MS3TierValue = findAnyComponent<Text>("trainTierValue");
    previewText = findAnyComponent<Text>("previewText");
    previewButton = findAny("previewButton");
    previewImage = findAnyComponent<Image>("previewImage");
    previewName = findAnyComponent<Text>("previewName");
    previewLock = findAny("previewLock");
    previewStatus = findAnyComponent<Text>("previewStatus");
    for (int p = 1; p <= 4; ++p)
        pageDot[size_t(p)] = findAnyComponent<Image>("pageDot" + std::to_string(p));
    for (int t = 1; t <= 12; ++t)
        trainButton[size_t(t)] = findAny("trainButton" + std::to_string(t));
    carValue = findAnyComponent<Text>("carValue");
    weatherValue = findAnyComponent<Text>("weatherValue");
    timeValue = findAnyComponent<Text>("timeValue");
    fromValue = findAnyComponent<Text>("fromValue");
    toValue = findAnyComponent<Text>("toValue");
    freeRoamLight = findAnyComponent<Image>("freeRoamLight");
    freeRoamState = findAnyComponent<Text>("freeRoamState");
    weatherImage = findAnyComponent<Image>("weatherImage");
    for (int r = 1; r <= 3; ++r)
        route[size_t(r)] = findAny("tier" + std::to_string(r));
    // Starts at 2 because only routes 2 and 3 have a lock widget to find; slot 1 is not filled
    // here.
    for (int n = 2; n <= 3; ++n)
        QRrouteLock[size_t(n)] = findAny("QRrouteLock" + std::to_string(n));

    quick::loadQuickSelection();
    // Page 1 rests at x 0 and each further page one width to the left: page 3 gives W - 3W = -2W.
    // The selection must be loaded before this, since trainPage is 0 after resetStatics and would
    // put the strip one width to the right.
    setStripX(trainButtonParent, trainPageWidth - trainPageWidth * float(trainPage));
    QRflag = false;
    showQuickSelection();
    refreshlockimage();
}

void MenuScript::showQuickSelection() {
    // The check operations store what they show: showing the held values stores them again.
    setText(carValue, quick::carCheck(carCount));
    setText(weatherValue, quick::weatherCheck(weatherCount));
    showPicture(weatherImage, "menuWeather" + std::to_string(weatherCount));
    setText(timeValue, quick::timeCheck(timeCount));
    setText(fromValue, quick::fromCheck(fromCount));
    setText(toValue, quick::toCheck(toCount));
    const bool roam = quick::frCheck(roamCount);
    if (freeRoamLight) freeRoamLight->color = roam ? kRoamOn : kRoamOff;
    setText(freeRoamState, SelectLanguage::messageTranslate(roam ? "ON" : "OFF"));
}

// ---- screen 3

void MenuScript::enterTrainScreen() {
    // A count outside 1 to 12, such as the 0 left by resetStatics, falls back to train 1, because
    // selectTrain ignores such numbers and would leave the screen unpainted.
    selectTrain(trainCount >= 1 && trainCount <= 12 ? trainCount : 1);
}

void MenuScript::selectTrain(int t) {
    if (t < 1 || t > 12) return;
    quick::selectTrain(t, assetAvailable);
    // The strip shows the chosen train's page unless a slide is carrying it there.
    if (!QRflag) setStripX(trainButtonParent, trainPageWidth - trainPageWidth * float(trainPage));
    for (int i = 1; i <= 12; ++i) {
        GameObject* b = trainButton[size_t(i)];
        tintFrame(b, i == t ? menuSel : menuUnselGrey);
        // The tile locks follow career progress through tierUnlocked, whereas the preview's lock
        // and status follow dependency.
        if (GameObject* lock = findBelow(b, "lock")) lock->SetActive(!quick::isTrainOpen(i, tierUnlocked));
    }
    showPicture(previewImage, "menuTrain" + std::to_string(t));
    setText(previewName, SelectLanguage::messageTranslate("TRAIN") + " " + std::to_string(t));
    MS3LockOrganize();
}

void MenuScript::MS3LockOrganize() {
    const quick::TrainView v = quick::trainView(assetAvailable);
    setBottomBar(v.bottomBarText);
    setActive(trainN, v.trainN);
    setActive(trainP, v.trainP);
    // Next stays visible for a locked train too: its label changes to LOCKED and nextButton
    // returns without leaving the screen.
    showNext(true);
    setText(MS3TierValue, v.pageTitle);
    setText(previewText, v.previewText);
    setActive(previewButton, v.previewButton);
    const bool locked = dependency == Dependency::locked;
    setActive(previewLock, locked);
    for (int p = 1; p <= 4; ++p)
        if (Image* dot = pageDot[size_t(p)]) dot->color = p == trainPage ? kDotOn : kDotOff;
    if (Text* s = previewStatus) {
        switch (dependency) {
        case Dependency::playable:
            s->text = SelectLanguage::messageTranslate("READY TO DRIVE");
            s->color = kReady;
            break;
        case Dependency::downloadable:
            s->text = SelectLanguage::messageTranslate("DOWNLOAD REQUIRED");
            s->color = kDownload;
            break;
        case Dependency::locked:
            s->text = SelectLanguage::messageTranslate("LOCKED");
            s->color = kLocked;
            break;
        }
    }
    // setNextLabel writes its text as given, unlike setBottomBar, which translates, so LOCKED is
    // translated here.
    setNextLabel(locked ? SelectLanguage::messageTranslate("LOCKED") : v.nextLabel);
}

void MenuScript::SeePreview() {
    // backButton leaves the store for previousState, so 3 brings the player back to the train
    // screen.
    previousState = 3;
    openStore(quick::trainStorePage(trainCount));
}

void MenuScript::trainPageSwipe(int step) {
    if (QRflag) return;
    // Read before the swipe changes the page, so the slide starts from where the strip stands now.
    const float from = stripX(trainButtonParent);
    const bool moved = step > 0 ? quick::swipeP(assetAvailable) : quick::swipeN(assetAvailable);
    // With no page to move to, QRflag is still clear and the next swipe is accepted.
    if (!moved) return;
    // Set before selectTrain below, which would otherwise put the strip straight onto the new page
    // and leave nothing to slide. origX likewise has to be set before the coroutine reads it.
    QRflag = true;
    origX = from;
    StartCoroutine(QRtrainSwitch(step > 0 ? 1 : -1));
    selectTrain(trainCount);
}

Routine MenuScript::QRtrainSwitch(int pos) {
    // From page 2, origX is -W; pos 1 gives -2W, the resting place of page 3, and pos -1 gives 0,
    // that of page 1.
    const float target = origX - float(pos) * trainPageWidth;
    for (;;) {
        GameObject* strip = trainButtonParent;
        // Leaves the loop rather than the coroutine, so QRflag is still cleared below; left set,
        // it would block every later swipe.
        if (!strip) break;
        const float x = stripX(strip);
        if (pos > 0 ? x <= target : x >= target) break;
        // One page width per second, whatever the frame rate: at 30 frames a second each step is
        // W/30 and the slide takes about a second.
        setStripX(strip, x - float(pos) * trainPageWidth * Time::deltaTime);
        co_await nextFrame();
    }
    // The last step can overshoot by part of a frame's travel. Landing exactly on the target keeps
    // the error out of the next slide, which starts from this position.
    setStripX(trainButtonParent, target);
    QRflag = false;
}

// ---- screen 4

namespace {

// Shared by entering the screen and pressing a route button. It ends in MS4lockCheck, so
// dependency and the Next label match the highlighted route.
void showRoute(MenuScript& m) {
    for (int r = 1; r <= 3; ++r)
        tintFrame(m.route[size_t(r)], r == MenuScript::routeCount ? m.menuSel : m.menuUnsel);
    // The station names follow the route.
    setText(m.fromValue, quick::fromCheck(MenuScript::fromCount));
    setText(m.toValue, quick::toCheck(MenuScript::toCount));
    m.MS4lockCheck();
}

} // namespace

void MenuScript::enterConditionsScreen() {
    quick::conditionsEntry(assetAvailable);
    showRoute(*this);
}

void MenuScript::routeInit(int r) {
    if (r < 1 || r > 3) return;
    quick::routeInit(r, assetAvailable);
    showRoute(*this);
}

void MenuScript::MS4lockCheck() {
    // dependency must be renewed before MS4LockOrganize, which only paints it, and before
    // nextButton uses it to launch, refuse or open the store.
    dependency = quick::routeDependency(routeCount, tierUnlocked, assetAvailable);
    MS4LockOrganize();
}

void MenuScript::MS4LockOrganize() {
    showNext(true);
    const quick::RouteView v = quick::routeView();
    setBottomBar(v.bottomBarText);
    const bool locked = dependency == Dependency::locked;
    setNextLabel(locked ? SelectLanguage::messageTranslate("LOCKED") : v.nextLabel);
}

void MenuScript::carNFunc() {
    // The step reports whether it took effect; on false the shown value stays as it is. carCheck
    // returns the text and also stores the value. The other pickers work the same way.
    if (quick::carNFunc()) setText(carValue, quick::carCheck(carCount));
}
void MenuScript::carPFunc() {
    if (quick::carPFunc()) setText(carValue, quick::carCheck(carCount));
}
void MenuScript::weatherNFunc() {
    if (!quick::weatherNFunc()) return;
    setText(weatherValue, quick::weatherCheck(weatherCount));
    // The picture is named after the count, so it has to be reloaded with the text: count 2 loads
    // menuWeather2.
    showPicture(weatherImage, "menuWeather" + std::to_string(weatherCount));
}
void MenuScript::weatherPFunc() {
    if (!quick::weatherPFunc()) return;
    setText(weatherValue, quick::weatherCheck(weatherCount));
    showPicture(weatherImage, "menuWeather" + std::to_string(weatherCount));
}
void MenuScript::timeNFunc() {
    if (quick::timeNFunc()) setText(timeValue, quick::timeCheck(timeCount));
}
void MenuScript::timePFunc() {
    if (quick::timePFunc()) setText(timeValue, quick::timeCheck(timeCount));
}
void MenuScript::fromNFunc() {
    if (quick::fromNFunc()) setText(fromValue, quick::fromCheck(fromCount));
}
void MenuScript::fromPFunc() {
    if (quick::fromPFunc()) setText(fromValue, quick::fromCheck(fromCount));
}
void MenuScript::toNFunc() {
    if (quick::toNFunc()) setText(toValue, quick::toCheck(toCount));
}
void MenuScript::toPFunc() {
    if (quick::toPFunc()) setText(toValue, quick::toCheck(toCount));
}

void MenuScript::freeRoamFunc() {
    // A toggle has no end to run into, so unlike the pickers it repaints on every press; a result
    // of 1 means on.
    const bool roam = quick::freeRoamFunc() == 1;
    if (freeRoamLight) freeRoamLight->color = roam ? kRoamOn : kRoamOff;
    setText(freeRoamState, SelectLanguage::messageTranslate(roam ? "ON" : "OFF"));
}

} // namespace velmora::game
