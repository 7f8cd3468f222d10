/*
 * Shows the outcome of a finished drive and animates the progress it earned. enterDebriefing
 * writes the heading, draws the plot from the recorded samples and marks, then starts
 * xpValueCalculation, which works out the scores, reveals them with pauses, stores the progress
 * and hands the stored result to one of two meter routines. The debriefing flag is shared by all
 * of these: it is raised on entry and lowered when the meter ends, and the leaderboard and penalty
 * handlers ignore presses while it is up. debriefStartUp has to look up the widgets first, because
 * the meters and buttons are reached through the fields it fills.
 */
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILine.h"
#include "engine/ui/Widgets.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/MenuWidgets.h"
#include "game/frontend/PrefKey.h"
#include "game/scoring/CompletionManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Guard.h"
#include "game/services/PluginManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The debriefing (screen 7) and the penalty details (screen 8): the drive's scores counted up one
// by one, the career meter or the quick-mode meter, the plot of the drive, and the progress the
// drive earns (CareerProgress stores it; this room shows it).
namespace velmora::game {
namespace {

using menu::findAny;
using menu::findAnyComponent;
using menu::findBelow;
using menu::partOf;
using menu::setText;

using Scores = CareerProgress::Scores;

constexpr Color kCaption = Color::bytes(176, 188, 206);
constexpr Color kValue = Color::bytes(236, 240, 246);
constexpr Color kAmber = Color::bytes(255, 207, 0);
constexpr Color kGreen = Color::bytes(134, 255, 0);
constexpr Color kRed = Color::bytes(236, 72, 56);
constexpr Color kGrid = Color::bytes(255, 255, 255, 22);

// Overload that also sets the colour. A name with no Text is passed over silently.
void setText(std::string_view name, const std::string& text, Color color) {
    if (auto* t = findAnyComponent<Text>(name)) {
        t->text = text;
        t->color = color;
    }
}

void setActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// A meter's fill for `current` of `max`; a level that needs nothing shows a sliver.
float fillOf(float current, float max) {
    // The early return also keeps a max of 0 out of the division. Otherwise 299 of 400 gives
    // 0.7475, and a total above max is held at 1.
    if (max <= 0) return 0.01f;
    return std::clamp(current / max, 0.0f, 1.0f);
}

void setFill(Image* im, float amount) {
    if (im) im->fillAmount = amount;
}

// ---- the plot's widgets, made in code from the drive's samples
constexpr Color kSignal = Color::bytes(110, 170, 255);
constexpr Color kStation = Color::bytes(134, 255, 0, 150);

// Where the two anchors coincide, size is the widget's own size. Where they differ, the widget
// stretches between them and size is added to that stretch, so 0 follows the anchors exactly and a
// negative value insets it.
GameObject* widget(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                   Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
}

// The pivot is the centre, so a line's thickness lies half on each side of its anchor. The bar
// takes no raycasts, so it cannot catch a press meant for something behind it.
Image* bar(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
           Color c) {
    auto* im = widget(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, size)->AddComponent<Image>();
    im->color = c;
    im->raycastTarget = false;
    return im;
}

// One anchor point serves as both minimum and maximum, so size is absolute here. Wrapping is off,
// so a long text stays on one line even when it is wider than its box.
Text* label(const char* name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize, Color color, TextAnchor align) {
    auto* t = widget(name, parent, anchor, anchor, pivot, pos, size)->AddComponent<Text>();
    t->text = text;
    t->font = "PRST";
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->wrap = false;
    return t;
}

// The smallest step of `steps` that cuts `span` into at most `most` parts.
float niceStep(float span, std::initializer_list<float> steps, float most) {
    float last = 1;
    // The steps must be given in ascending order, since the first that fits is returned. For a
    // span of 80 and at most 5 parts, 10 gives 8 parts and is refused, and 20 gives 4 and is
    // taken.
    for (float s : steps) {
        last = s;
        if (span / s <= most) return s;
    }
    // No step was coarse enough, so the largest is used and the limit on parts is exceeded: a span
    // of 600 with a largest step of 100 gives 6 parts, not 5.
    return last;
}

// The tolerance absorbs the rounding error that builds up when grid steps are added together, so
// 2.9999 prints as "3" and not as "3.0".
std::string kmText(float km) {
    char buf[32];
    if (std::fabs(km - std::round(km)) < 1e-3f)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::lround(km)));
    else
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(km));
    return buf;
}

// "299 / 400 XP toward level 4"; the last level has no next one.
std::string xpDetail(int level, int total) {
    const std::string of =
        std::to_string(total) + " / " + std::to_string(CareerProgress::maxXP(level)) + " XP";
    if (level >= CareerProgress::lastLevel) return of + " at the last level";
    return of + " toward level " + std::to_string(level + 1);
}

// The texts blanked before the count-up, in the order in which the count-up fills them again.
constexpr const char* kResultTexts[] = {"scenarioValue", "finishValue",    "timelinessValue",
                                        "accuracyValue", "penaltiesValue", "tXPValue"};

} // namespace

// The strings are the names the handlers are registered under, so a renamed one must be changed
// wherever a control refers to it.
void MenuScript::registerDebriefBindings() {
    UIBindings::method<MenuScript>("MenuScript.leaderboardFunc", &MenuScript::leaderboardFunc);
    UIBindings::method<MenuScript>("MenuScript.penaltyBoxFunc", &MenuScript::penaltyBoxFunc);
    UIBindings::method<MenuScript>("MenuScript.penaltyBackFunc", &MenuScript::penaltyBackFunc);
}

// Looks the widgets up once, for the meters and buttons to use later. A widget that is not found
// is tolerated, since the code that uses these fields tests them for null first.
void MenuScript::debriefStartUp() {
    xpMeter = findAny("xpMeter");
    playMeter = findAny("playMeter");
    circleOld = findAnyComponent<Image>("CircleBar - Old");
    circleNew = findAnyComponent<Image>("CircleBar - New");
    playCircle = findAnyComponent<Image>("playCircle");
    continueButton = findAny("continueButton");
    penaltyButton = findAny("penaltyButton");
    leaderboardButton = findAny("leaderboardButton");
}

// ------------------------------------------------------------------ entry

void MenuScript::enterDebriefing() {
    // Raised before anything is drawn, so that a press on the penalty or leaderboard button is
    // ignored until the meter routine lowers it again.
    debriefing = true;
    showDebriefButtons(false);
    guard(this, "enterDebriefing", [&] {
        // What was driven and how it ended, over the scores.
        const bool success = CompletionManager::successState == 1;
        std::string what;
        // Tier and scenario are stored from 0 and shown from 1: tier 0 with scenario 2 reads "TIER
        // 1" and "SCENARIO 3".
        if (gameType == 1)
            what = "TIER " + std::to_string(LevelManagement::tier + 1) + "  \u00b7  SCENARIO " +
                   std::to_string(LevelManagement::scenario + 1);
        else
            what = DriveResult::freeRoam ? "QUICK DRIVE  \u00b7  FREE ROAM" : "QUICK DRIVE";
        // The clamps keep the indices inside the ranges used for stationName. A negative value
        // becomes 0, which counts as no name below.
        const int route = std::clamp(DriveResult::route, 0, 3), dir = std::clamp(Game::spline, 0, 1);
        const int from = std::clamp(DriveResult::startingStation, 0, 6);
        const int to = std::clamp(DriveResult::endingStation, 0, 6);
        // Route 0 or station 0 means there is nothing to name, so the heading then ends after the
        // mode. Both stations must be known, or neither is shown.
        if (route > 0 && from > 0 && to > 0)
            what += "  \u00b7  " + std::string(stationName[route][dir][from]) + "  \u2192  " +
                    std::string(stationName[route][dir][to]);
        setText("debriefRoute", what);
        const bool crashed = DriveResult::result == DriveResult::Outcome::crashed;
        // Success is tested first, so the crash text can only appear for a drive that did not
        // succeed.
        setText("debriefResult",
                success   ? "DRIVE COMPLETED"
                : crashed ? "CRASHED INTO THE BUFFER STOP"
                          : "DRIVE FAILED",
                success ? kGreen : kRed);
        drawDrivePlot();
    });
    // The coroutine carries on over many frames after this method has returned. It is what lowers
    // the debriefing flag and brings the buttons back.
    StartCoroutine(xpValueCalculation());
}

// Continue is hidden altogether, while the penalty and leaderboard buttons stay in view and only
// stop responding.
void MenuScript::showDebriefButtons(bool shown) {
    setActive(continueButton, shown);
    for (GameObject* g : {penaltyButton.get(), leaderboardButton.get()})
        if (g)
            if (auto* b = g->GetComponent<Button>()) b->interactable = shown;
}

// ------------------------------------------------------------------ the count-up

Routine MenuScript::xpValueCalculation() {
    // 1. Set-up: the meter of the drive's mode, the result texts emptied.
    const CareerProgress::DriveFigures figures = CareerProgress::DriveFigures::ofLastDrive();
    // The mode is read once, so that the whole count-up keeps to the same meter and the same
    // leaderboard across its waits.
    const bool career = gameType == 1;
    debriefScores = CareerProgress::scoresOf(figures);
    // A copy of the scores is kept beside the working one, and the flag records that it holds a
    // real drive.
    lastScores = debriefScores;
    lastScoresSet = true;
    if (career) {
        AnalyticsService::DoubleParameter("Game_Status", "Career Mode", "Game End");
        // The level and total from before this drive must be read here, ahead of the call to
        // debrief that stores the new ones. Read later, the meter would have no old position to
        // start from.
        previousTotal = prefs::previousTotal.getInt();
        careerLevel = prefs::careerLevel.getInt();
        setActive(xpMeter, true);
        setActive(playMeter, false);
        setText("xpMeterLevValue", std::to_string(careerLevel));
        circleOldMax = CareerProgress::maxXP(careerLevel);
        // The second ring is measured against the level above the current one, because it only
        // fills when this drive raises the level.
        circleNewMax = CareerProgress::maxXP(careerLevel + 1);
        setFill(circleNew, 0);
        circleOldCurrent = previousTotal;
        setFill(circleOld, fillOf(float(circleOldCurrent), float(circleOldMax)));
        // What the level still needs: a total of 299 with a maximum of 400 leaves 101.
        difference = circleOldMax - circleOldCurrent;
        setText("xpMeterDetail", xpDetail(careerLevel, previousTotal));
    } else {
        AnalyticsService::DoubleParameter("Game_Status", "Quick Mode", "Game End");
        setActive(xpMeter, false);
        setActive(playMeter, true);
        // This is the count before the drive. The new one replaces it only after the ring has gone
        // round.
        setText("playMeterValue", std::to_string(prefs::playMeterValue.getInt()));
        setFill(playCircle, 0);
    }
    for (const char* name : kResultTexts)
        setText(name, "");
    co_await seconds(0.3);

    // 2.-6. The scores one by one.
    const Scores& s = debriefScores;
    setText("scenarioValue", std::to_string(s.scenarioScore));
    co_await seconds(0.3);
    setText("finishValue", std::to_string(s.finishScore));
    co_await seconds(0.3);
    setText("timelinessValue", std::to_string(s.timeliScore));
    co_await seconds(0.3);
    setText("accuracyValue", std::to_string(s.accuracyScore));
    co_await seconds(0.3);
    setText("penaltiesValue", std::to_string(s.penaltyScore), s.penaltyScore > 0 ? kRed : kValue);
    // These texts belong to the penalty details. They are filled now, while the penalty button is
    // still disabled, so they are complete by the time it can be pressed. The *Value texts show
    // the drive's own figures and the *Total texts the points worked out from them.
    setText("speedValue", std::to_string(figures.speedP));
    setText("signalValue", std::to_string(figures.signalP));
    setText("stationValue", std::to_string(figures.stationP));
    setText("emBrakeValue", std::to_string(figures.brakeP));
    // Points taken off read red; none, plain.
    auto points = [](int v) { return v > 0 ? kRed : kValue; };
    setText("speedTotal", std::to_string(s.speedTotal), points(s.speedTotal));
    setText("signalTotal", std::to_string(s.signalTotal), points(s.signalTotal));
    setText("stationTotal", std::to_string(s.stationTotal), points(s.stationTotal));
    setText("emBrakeTotal", std::to_string(s.emBrakeTotal), points(s.emBrakeTotal));
    setText("penaltySumValue", std::to_string(s.penaltyScore), points(s.penaltyScore));
    co_await seconds(0.5);

    // 7. The total, and everything it earns stored at once.
    CareerProgress::Debriefing result;
    guard(this, "xpValueCalculation", [&] {
        // Progress is stored before the total and the meter are shown, so it does not depend on
        // the animation running to its end. Mode 1 is a career drive and mode 2 a quick one.
        result = CareerProgress::debrief(career ? 1 : 2, figures, LevelManagement::tier,
                                         LevelManagement::scenario);
        // Only a successful drive sends a score: the career XP total to board 1, or the quick-mode
        // count to board 2. Both are read after debrief has run.
        if (figures.successState == 1) {
            if (career)
                PluginManager::submitScore(std::string(leaderboardIDs[platform][1]),
                                           prefs::totalXPValue.getInt());
            else
                PluginManager::submitScore(std::string(leaderboardIDs[platform][2]), result.playMeterValue);
        }
    });
    setText("tXPValue", std::to_string(s.totalScore));
    co_await seconds(0.3);
    // 8. A negative total shows as 0.
    if (s.totalScore < 0) {
        // A total of -40 therefore stands as -40 for 0.3 seconds before it turns to 0. Only the
        // text changes, and debriefScores keeps the negative number.
        setText("tXPValue", "0");
        co_await seconds(0.3);
    }
    // 9. The meter.
    if (career)
        co_await xpMeterCalculation(result);
    else
        co_await playMeterCalculation(result);
}

// ------------------------------------------------------------------ the meters

Routine MenuScript::lerpMeter(Ref<Image> circle, float current, float target, float max) {
    // Fills one ring by two units a frame, so the time taken depends on the distance and the frame
    // rate: 299 to 400 needs 51 frames. The lerping flag is up for exactly as long as this runs.
    lerping = true;
    while (current < target) {
        current += 2;
        // The last step may overshoot, as from 399 to 401, so the smaller value is drawn. The ring
        // is tested on every frame because the coroutine gives up control between them.
        if (circle) circle->fillAmount = fillOf(std::min(current, target), max);
        co_await nextFrame();
    }
    // Sets the exact end value. When the target is not above the start the loop never runs, and
    // this line alone moves the ring, downwards if need be.
    if (circle) circle->fillAmount = fillOf(target, max);
    lerping = false;
}

// The result is taken by value, so the coroutine holds its own copy across all of its waits.
Routine MenuScript::xpMeterCalculation(CareerProgress::Debriefing result) {
    if (!result.meter.levelUp) {
        // Without a level-up the new total lies within the same level, so the first ring simply
        // runs on to it.
        const int target = result.meter.previousTotal;
        co_await lerpMeter(circleOld, float(circleOldCurrent), float(target), float(circleOldMax));
        circleOldCurrent = target;
    } else {
        // After a level-up previousTotal holds the part that counts towards the new level. From
        // 299 of 400 with 49 left over, the first ring runs from 299 to 400, and the second then
        // runs from 0 to 49 against the next level's maximum.
        overflow = result.meter.previousTotal;
        co_await lerpMeter(circleOld, float(circleOldCurrent), float(circleOldMax), float(circleOldMax));
        setText("xpMeterLevValue", std::to_string(result.meter.careerLevel));
        // The full old ring is emptied so that it does not cover or add to the new one as that
        // starts from 0.
        setFill(circleOld, 0);
        co_await lerpMeter(circleNew, 0, float(overflow), float(circleNewMax));
        co_await seconds(0.5);
    }
    // The fields take the new values only now, because the animation above still needed the old
    // position.
    careerLevel = result.meter.careerLevel;
    previousTotal = result.meter.previousTotal;
    setText("xpMeterDetail", xpDetail(careerLevel, previousTotal));
    // A tierOpened of 0 means the drive opened no tier, so no message is shown.
    if (result.tierOpened != 0) {
        const CareerProgress::Toast toast = CareerProgress::unlockToast(result.tierOpened);
        PluginManager::showMessage(toast.title, toast.text);
    }
    refreshlockimage();
    co_await seconds(0.1);
    // The flag drops in the same step that shows the buttons, with no wait between, so a button
    // that looks live is never ignored.
    debriefing = false;
    showDebriefButtons(true);
    co_await nextFrame();
}

Routine MenuScript::playMeterCalculation(CareerProgress::Debriefing result) {
    // The early exit must lower the flag and show the buttons itself, as the normal end does, or
    // the player could not leave the screen.
    if (debriefScores.finishScore == 0) {
        // A failed drive leaves the count where it was.
        debriefing = false;
        showDebriefButtons(true);
        co_return;
    }
    // Unlike the career meter this ring measures no amount. It makes one full turn for a finished
    // drive, 0.01 a frame, so about a hundred frames.
    float fill = 0.01f;
    setFill(playCircle, fill);
    while (fill < 1) {
        fill += 0.01f;
        setFill(playCircle, std::min(fill, 1.0f));
        co_await nextFrame();
    }
    // Repeated additions of 0.01 do not land exactly on 1, so the full ring is set outright before
    // the count changes.
    setFill(playCircle, 1);
    setText("playMeterValue", std::to_string(result.playMeterValue));
    co_await seconds(0.1);
    debriefing = false;
    showDebriefButtons(true);
}

// ------------------------------------------------------------------ progress

void MenuScript::unlockTier() {
    // Opens a tier outside the debriefing and announces it with the same message as the meter
    // routine. The lock images are refreshed below even when nothing was opened.
    const int opened = CareerProgress::unlockTier();
    if (opened != 0) {
        const CareerProgress::Toast toast = CareerProgress::unlockToast(opened);
        PluginManager::showMessage(toast.title, toast.text);
    }
    refreshlockimage();
}

// ------------------------------------------------------------------ buttons

void MenuScript::leaderboardFunc() {
    if (debriefing) return;
    // The same choice of board as when the scores are submitted: 1 for career and 2 for quick
    // mode.
    PluginManager::showLeaderboard(std::string(leaderboardIDs[platform][gameType == 1 ? 1 : 2]));
}

void MenuScript::penaltyBoxFunc() {
    if (debriefing) return;
    menuStateCheck(8);
}

void MenuScript::penaltyBackFunc() {
    // The screen being left is noted before the switch to the debriefing.
    previousState = menuState;
    menuStateCheck(7);
    // Lowered after the switch, so that the penalty and leaderboard buttons respond on return,
    // whatever the switch did to the flag.
    debriefing = false;
}

// ------------------------------------------------------------------ the plot of the drive

void MenuScript::drawDrivePlot() {
    // Rebuilds the whole plot on each call. Data positions become fractions from 0 to 1 that serve
    // as anchors, so the plot follows the size of its holder without being redrawn.
    GameObject* holder = findAny("drivePlot");
    if (!holder) return;
    if (GameObject* old = findBelow(holder, "plotContent")) {
        // The old content is renamed because Destroy may not remove it at once, and a search for
        // "plotContent" must not find the dying copy.
        old->name = "plotContentOld";
        Destroy(old);
    }
    GameObject* content = GameObject::Create("plotContent", holder);
    content->AddComponent<RectTransform>()->stretch();
    // The area inside the axes: room for the speed labels on the left, the distances below and
    // the station names above.
    GameObject* area = widget("plotArea", content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {16, 6}, {-92, -68});
    // With the area's offset of 16, 6 and inset of 92, 68, the margins are 62 on the left, 30 on
    // the right, 40 below and 28 above.
    auto* frame = area->AddComponent<Image>();
    frame->color = Color::bytes(255, 255, 255, 8);
    frame->raycastTarget = false;

    const auto& samples = DriveResult::samples;
    label("plotXAxis", content, {1, 0}, {1, 0}, {-16, 4}, {360, 18}, "DISTANCE FROM THE FIRST STATION (KM)",
          12, kCaption, TextAnchor::LowerRight);
    // A line needs two points. With fewer, only the axis caption and a notice are drawn, and the
    // grid, marks and legend are left out.
    if (samples.size() < 2) {
        label("plotEmpty", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 30}, "NO DRIVING RECORDED", 18,
              kCaption, TextAnchor::MiddleCenter);
        return;
    }

    // The distance shown: every sample and every station of the drive.
    float lo = samples.front().position, hi = lo;
    // Covers speeds and limits alike, so the limit line fits the scale even when the train ran far
    // below it.
    int top = 0;
    for (const auto& p : samples) {
        lo = std::min(lo, p.position);
        hi = std::max(hi, p.position);
        top = std::max({top, p.speed, p.limit});
    }
    for (const auto& m : DriveResult::stationMarks) {
        lo = std::min(lo, m.position);
        hi = std::max(hi, m.position);
    }
    // Kilometre 0 is the first station mark, or the lowest sample when there are no marks. It is
    // taken before the margin is added, which would otherwise shift every distance by 60 metres.
    const float origin = DriveResult::stationMarks.empty() ? lo : DriveResult::stationMarks.front().position;
    lo -= 60;
    hi += 60;
    const float span = std::max(hi - lo, 1.0f);
    // With a top of 80 the step is 20. The 8 percent of headroom makes 86.4, which rounds up to a
    // ymax of 100. With a top of 0 the step is 10 and ymax is 10, so fy never divides by 0.
    const float ystep = niceStep(float(std::max(top, 1)), {10, 20, 25, 50, 100}, 5);
    const float ymax = std::max(ystep, std::ceil(float(top) * 1.08f / ystep) * ystep);
    auto fx = [&](float metres) { return std::clamp((metres - lo) / span, 0.0f, 1.0f); };
    auto fy = [&](float v) { return std::clamp(v / ymax, 0.0f, 1.0f); };

    // Grid: speeds across, kilometres down.
    for (float v = 0; v <= ymax + 0.5f; v += ystep) {
        // The half unit of slack in the loop condition keeps the line at ymax itself from being
        // lost to rounding.
        bar("plotGridY", area, {0, fy(v)}, {1, fy(v)}, {0, 1}, kGrid);
        label("plotYLabel", area, {0, fy(v)}, {1, 0.5f}, {-8, 0}, {60, 18}, std::to_string(int(v)), 12,
              kCaption, TextAnchor::MiddleRight);
    }
    // A span of 8120 metres gives more than 9 parts at 0.25 and 0.5 km but 8.12 at 1 km, so there
    // is a line for each kilometre.
    const float kmStep = niceStep(span / 1000, {0.25f, 0.5f, 1, 2, 5}, 9);
    // Starts at the first multiple of the step that is not left of the plot. When the origin is
    // the lowest position, the edge lies at -0.06 km, which rounds up to 0.
    for (float km = std::ceil((lo - origin) / 1000 / kmStep) * kmStep; origin + km * 1000 <= hi;
         km += kmStep) {
        const float x = fx(origin + km * 1000);
        bar("plotGridX", area, {x, 0}, {x, 1}, {1, 0}, kGrid);
        label("plotXLabel", area, {x, 0}, {0.5f, 1}, {0, -4}, {60, 18}, kmText(km), 12, kCaption,
              TextAnchor::UpperCenter);
    }

    // Signals as ticks along the foot, stations as lines with their names above.
    for (const auto& sg : DriveResult::signalMarks) {
        // Signals did not widen the range, so some may lie outside it. Without this test fx would
        // clamp them and pile them up at the edge.
        if (sg.position < lo || sg.position > hi) continue;
        const float x = fx(sg.position);
        // The pivot is moved to the bottom so that the tick stands on the axis. With the centre
        // pivot bar gives it, half of it would hang below.
        bar("plotSignal", area, {x, 0}, {x, 0}, {4, 14}, kSignal)
            ->gameObject()
            ->GetComponent<RectTransform>()
            ->pivot = {0.5f, 0};
    }
    const int route = std::clamp(DriveResult::route, 0, 3), dir = std::clamp(Game::spline, 0, 1);
    for (const auto& m : DriveResult::stationMarks) {
        const float x = fx(m.position);
        bar("plotStation", area, {x, 0}, {x, 1}, {2, 0}, kStation);
        const std::string name = route > 0 ? std::string(stationName[route][dir][std::clamp(m.station, 0, 6)])
                                           : "STATION " + std::to_string(m.station);
        // Names at the ends are kept inside the plot.
        const bool left = x<0.08f, right = x> 0.92f;
        // Pivot and alignment change together: near the left edge the name starts at its line,
        // near the right edge it ends there, and elsewhere it is centred on it.
        label("plotStationName", area, {x, 1},
              {left    ? 0.0f
               : right ? 1.0f
                       : 0.5f,
               0},
              {0, 4}, {180, 18}, name, 12, kValue,
              left    ? TextAnchor::LowerLeft
              : right ? TextAnchor::LowerRight
                      : TextAnchor::LowerCenter);
    }

    // The limit in force as steps, the speed driven over it.
    auto* limit =
        widget("plotLimit", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<UILine>();
    limit->color = kRed;
    limit->width = 2;
    auto* speed =
        widget("plotSpeed", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<UILine>();
    speed->color = kAmber;
    speed->width = 3;
    for (size_t k = 0; k < samples.size(); ++k) {
        const Vector2 p{fx(samples[k].position), fy(float(samples[k].speed))};
        speed->points.push_back(p);
        const float y = fy(float(samples[k].limit));
        // Where the limit changes, the old limit is repeated at the new position first. A change
        // from 50 to 80 adds (x, 50) and then (x, 80), which draws an upright step and not a
        // slope.
        if (k > 0 && samples[k].limit != samples[k - 1].limit)
            limit->points.emplace_back(p.x, fy(float(samples[k - 1].limit)));
        limit->points.emplace_back(p.x, y);
    }

    // The legend, in the card's title row, right to left.
    struct Key {
        const char* name;
        const char* text;
        Color color;
        Vector2 size;
    };
    // The string needs a name of its own because the key table keeps only a pointer into it.
    const std::string speedKey = std::string("SPEED ") + (DriveResult::kmph ? "KM/H" : "MPH");
    const Key keys[] = {{"plotKeySpeed", speedKey.c_str(), kAmber, {18, 3}},
                        {"plotKeyLimit", "LIMIT", kRed, {18, 2}},
                        {"plotKeyStation", "STATION", kStation, {2, 14}},
                        {"plotKeySignal", "SIGNAL", kSignal, {4, 12}}};
    // x is the right edge of the next label, measured from the card's right side. The signal label
    // ends at -10 and is 64 wide, its swatch ends at -80, and the next label ends at -114.
    float x = -10;
    for (int k = 3; k >= 0; --k) {
        // The speed key gets more room because its text includes the unit.
        const float width = k == 0 ? 100 : 64;
        label(keys[k].name, content, {1, 1}, {1, 0.5f}, {x, 11}, {width, 18}, keys[k].text, 12, kCaption,
              TextAnchor::MiddleLeft);
        auto* swatch =
            widget("plotKeySwatch", content, {1, 1}, {1, 1}, {1, 0.5f}, {x - width - 6, 11}, keys[k].size)
                ->AddComponent<Image>();
        swatch->color = keys[k].color;
        swatch->raycastTarget = false;
        x -= width + 40;
    }
}

} // namespace velmora::game
