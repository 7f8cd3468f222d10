/*
 * Turns message numbers into timed text on the driving HUD. messageQueue filters a number and
 * appends it; Update takes the front one whenever nothing is on screen and hands it to
 * showMessage, which writes the text and starts either hudMessage or helpArrowMove. That coroutine
 * clears messageDisplayed when it is done, and this is what lets the next message through.
 * helpSequence, run from Update, watches the drive and queues the help steps through the same
 * path. Queue, flags and widget references are static, so resetStatics has to drop them between
 * drives, and Update does nothing until Initialize has run to its end.
 */
#include "game/scoring/MessageSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/SelectLanguage.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/services/Guard.h"
#include "game/world/SoundManager.h"

#include <algorithm>
#include <string>

namespace velmora::game {
namespace {

using M = MessageSystem;

// Position, angle and direction keep their defaults, since hudMessage reads none of them.
M::Message ordinary(std::string_view phrase, int seconds, M::priorities p, M::color c, M::polarities pol) {
    return {.phrase = phrase,
            .duration = seconds,
            .category = M::signal,
            .polarity = pol,
            .color = c,
            .priority = p};
}

// The 3 seconds count when there is no arrow to swing, or when the help was skipped while this
// message waited. Being low, a waiting help message is dropped when a medium or high one is
// queued.
M::Message help(std::string_view phrase, int point, M::angles a, M::directions d) {
    return {.phrase = phrase,
            .duration = 3,
            .position = point,
            .category = M::tutorial,
            .polarity = M::neutral,
            .color = M::yellow,
            .angle = a,
            .direction = d,
            .priority = M::low};
}

// Slots left unassigned keep an empty phrase, which is how known() tells them from real messages.
// The phrases are views of string literals, so they outlive any use of the table.
std::array<M::Message, M::kTableSize> buildTable() {
    std::array<M::Message, M::kTableSize> k{};
    k[1] = ordinary("CAUTION AHEAD", 3, M::medium, M::yellow, M::neutral);
    k[2] = ordinary("BROKE SIGNAL", 3, M::medium, M::red, M::negative);
    k[3] = ordinary("GOOD GOING", 3, M::medium, M::green, M::negative);
    k[4] = ordinary("NEXT STOP", 3, M::medium, M::blue, M::negative);
    k[5] = ordinary("REACHED", 2, M::high, M::yellow, M::negative);
    k[6] = ordinary("HIGH SPEED ZONE BEGINS", 3, M::medium, M::green, M::negative);
    k[7] = ordinary("HIGH SPEED ZONE ENDS", 3, M::medium, M::red, M::negative);
    k[8] = ordinary("STATION MISSED", 3, M::high, M::grey, M::negative);
    k[9] = ordinary("WAIT FOR GREEN LIGHT", 3, M::medium, M::greener, M::negative);
    k[10] = ordinary("OVERSPEEDING", 3, M::low, M::orange, M::neutral);
    k[11] = ordinary("LEVEL FAILED", 3, M::high, M::red, M::negative);
    k[12] = ordinary("EMERGENCY BRAKE APPLIED", 2, M::low, M::red, M::negative);
    k[13] = ordinary("CRASHED INTO BUFFER", 3, M::low, M::red, M::negative);
    k[14] = ordinary("EXCELLENT ACCURACY", 2, M::low, M::greener, M::negative);
    k[15] = ordinary("GOOD ACCURACY", 2, M::low, M::greener, M::negative);
    k[16] = ordinary("AVERAGE ACCURACY", 2, M::low, M::greener, M::negative);
    k[17] = ordinary("EARLY ARRIVAL", 2, M::low, M::greener, M::negative);
    k[18] = ordinary("GOOD TIMING", 2, M::low, M::greener, M::negative);
    k[19] = ordinary("PERFECT TIMING", 2, M::low, M::greener, M::negative);
    // Same words as 18 under a separate number, so the two results stay distinct in queued and
    // shown.
    k[20] = ordinary("GOOD TIMING", 2, M::low, M::greener, M::negative);
    k[21] = ordinary("LATE ARRIVAL", 2, M::low, M::greener, M::negative);
    k[22] = ordinary("SCENARIO COMPLETED", 10, M::high, M::greener, M::negative);

    // The second argument indexes arrowPositions and must stay within 0-8; 40 and 41 share point
    // 8.
    k[31] = help("PRESS BUTTON TO OPEN DOORS", 0, M::right, M::vertical);
    k[32] = help("PRESS BUTTON TO CLOSE DOORS", 0, M::right, M::vertical);
    k[33] = help("PUSH ACCELERATOR UP TO MOVE TRAIN", 1, M::up, M::vertical);
    k[34] = help("YELLOW LIGHT DENOTES THAT UPCOMING SIGNAL IS RED", 2, M::left, M::vertical);
    k[35] = help("ALWAYS DRIVE WITHIN SPEED LIMITS TO AVOID DERAILMENT", 3, M::up, M::vertical);
    k[36] = help("NOT STOPPING AT RED SIGNAL WILL RESULT IN PENALTY", 4, M::left, M::vertical);
    k[37] = help("STOP THE TRAIN WHEN DISTANCE IS LESS THAN 15", 5, M::up, M::vertical);
    k[38] = help("REACH NEXT STATION IN TIME", 6, M::up, M::vertical);
    k[39] = help("USE OF EMERGENCY BRAKE RESULTS IN PENALTY", 7, M::left, M::horizontal);
    k[40] = help("TO REVERSE THE TRAIN STOP AND PRESS HERE", 8, M::right, M::vertical);
    k[41] = help("REVERSE THE TRAIN TO REACH THE MISSED STATION", 8, M::right, M::vertical);
    return k;
}

void anchor(Text* t, Vector2 at) {
    if (!t) return;
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = at;
}

void setActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// A station's display name during the drive, in the drive's own numbering.
std::string_view stationNameOf(int station) {
    // Outside the name table the result is empty, so the message ends after its colon instead of
    // reading past the array.
    if (Game::route < 0 || Game::route > 3 || Game::spline < 0 || Game::spline > 1) return {};
    return MenuScript::stationName[Game::route][Game::spline][Game::stationSlot(station)];
}

// The signal being approached; none while its slot is still empty.
Signal* currentSignal() {
    SignalManager* s = Game::signalManager;
    // The range test comes before the cast to size_t, which would turn a negative counter into a
    // huge index.
    if (!s || s->signalCounter < 0 || s->signalCounter >= int(s->routeSignal.size())) return nullptr;
    return s->routeSignal[size_t(s->signalCounter)];
}

} // namespace

const std::array<MessageSystem::Message, MessageSystem::kTableSize> MessageSystem::kind = buildTable();

// Finds the marker's pivot point and shifts the origin to the parent's centre. With a parent 400
// wide and a marker 40 wide at x 100 with pivot 0.5, x becomes 100 + 20 - 200 = -80. Without a
// RectTransform or a parent the plain local position is used.
Vector3 MessageSystem::localPositionOf(const GameObject& g) {
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt || !g.parent()) return g.transform.localPosition();
    const Rect r = rt->rect();
    const Rect parent = RectTransform::placementOf(*g.parent()).local;
    const Vector2 at{r.x + rt->pivot.x * r.width - parent.width * 0.5f,
                     r.y + rt->pivot.y * r.height - parent.height * 0.5f};
    return {at.x, at.y, g.transform.localPosition().z};
}

// Spreads the lookups over several frames. Widgets that are not found stay null and the later code
// skips them, so a HUD without help objects still shows plain messages.
Routine MessageSystem::Initialize() {
    if (GameObject* g = GameObject::Find("messageText")) messageText = g->GetComponent<Text>();
    co_await nextFrame();

    if (messageText) {
        messageText->text.clear();
        SelectLanguage::changeFont(*messageText);
    }
    // Anything queued before this point is discarded.
    messageDisplayed = false;
    onScreen = 0;
    queue.clear();
    queued.clear();
    shown.clear();
    co_await nextFrame();

    for (size_t i = 0; i < arrowPositions.size(); ++i) {
        // A missing point keeps the position it had, which is zero after resetStatics.
        if (GameObject* p = GameObject::Find("ArrowPoint" + std::to_string(i)))
            arrowPositions[i] = localPositionOf(*p);
        co_await nextFrame();
    }
    // Must follow the order of the angles enum: up 0, down 180, left 90, right 270 degrees about
    // z.
    arrowAngles = {Vector3(0, 0, 0), Vector3(0, 0, 180), Vector3(0, 0, 90), Vector3(0, 0, 270)};
    skipHelp = GameObject::Find("skipHelp");
    co_await nextFrame();

    setActive(skipHelp, false);
    HelpMenu = GameObject::Find("HelpMenu");
    GameObject* arrow = GameObject::Find("helpArrow");
    helpArrow = arrow ? arrow->GetComponent<RectTransform>() : nullptr;
    arrowParent = GameObject::Find("arrowParent");
    co_await nextFrame();

    // Hidden only after the arrow points, the arrow and its parent have been looked up.
    setActive(HelpMenu, false);
    // The first five drives of an installation show the help, and so does a drive that the
    // options asked it for (once).
    helpRequired = false;
    const int drives = prefs::helpCounter.getInt();
    // A stored 4 still gets the help and becomes 5, so the following drive gets none. The 10
    // written by removeHelp fails this test for good.
    if (drives <= 4) {
        prefs::helpCounter.setInt(drives + 1);
        helpRequired = true;
    }
    // Works even after the help was skipped, as it ignores the counter. Both the running value and
    // the stored one are cleared, or the request would come back in the next drive.
    if (Game::tutorial == 1) {
        Game::tutorial = 0;
        prefs::tutorial.setInt(0);
        helpRequired = true;
    }
    // True means the step is still due. Slot 0 is filled too, but the steps are numbered from 1.
    helpDisplayed.fill(helpRequired);
    initialized = true;
}

void MessageSystem::messageQueue(int q) {
    guard(this, "messageQueue", [&] {
        if (!known(q)) return;
        // Help numbers bypass the running check, the priority rules and the hint option; they go
        // straight to the end of the queue.
        if (q < firstHelp) {
            if (!Game::isRunning) return;
            const priorities p = kind[size_t(q)].priority;
            // Medium removes the waiting low messages and keeps other medium and high ones; high
            // empties the queue; low removes nothing.
            if (p == medium)
                std::erase_if(queue, [](int m) { return kind[size_t(m)].priority == low; });
            else if (p == high)
                queue.clear();
            // A message on screen is blanked at once; its time still runs out before the next.
            if ((p == medium || p == high) && messageDisplayed && messageText) messageText->text.clear();
            // With hints off or in free roam, just 5, 11 and 13 pass. 11 and 13 have to, because
            // hudMessage ends the drive after showing them.
            if ((Game::hint == 0 || Game::freeRoamActive) && q != 5 && q != 11 && q != 13) return;
        }
        queue.push_back(q);
        // Unlike queue, this record is not pruned: a number stays here even if a higher priority
        // later removes it unseen.
        queued.push_back(q);
        Log::info("message " + std::to_string(q) + " queued: " + std::string(kind[size_t(q)].phrase));
    });
}

// A help message already on screen finishes its swing. Those still waiting appear as plain HUD
// text, since showMessage tests helpRequired again.
void MessageSystem::removeHelp() {
    helpRequired = false;
    setActive(skipHelp, false);
    prefs::helpCounter.setInt(10);
}

void MessageSystem::Update() {
    if (!initialized) return;
    // One message at a time: showMessage sets messageDisplayed, and the queue then waits for the
    // coroutine to clear it.
    if (!queue.empty() && !messageDisplayed) {
        const int next = queue.front();
        queue.pop_front();
        showMessage(next);
    }
    // Runs after the queue was served, so a step fired now reaches the screen in a later Update at
    // the earliest.
    if (helpRequired) guard(this, "helpSequence", [&] { helpSequence(); });
}

void MessageSystem::fire(int step, int q) {
    // Marked as done before queueing; helpSequence runs in each Update and would otherwise queue
    // the same step again while its condition holds.
    helpDisplayed[size_t(step)] = false;
    messageQueue(q);
}

// Each step has its own condition and fires once. Several may fire in the same frame, and they
// then queue in step order.
void MessageSystem::helpSequence() {
    DoorsOpen* doors = Game::trainManager ? Game::trainManager->doorsOpen.get() : nullptr;
    if (!Game::initialized) {
        // The opening: open the doors, then close them.
        if (helpDisplayed[1] && doors && doors->doorState == -1) fire(1, 31);
        // Waits for step 1 as well as for the doors, so the closing hint cannot come before the
        // opening one.
        if (!helpDisplayed[1] && helpDisplayed[2] && doors && doors->doorState == 1) fire(2, 32);
        return;
    }
    SignalManager* signals = Game::signalManager;
    Signal* next = currentSignal();
    // For a signal at 1000 this holds from just past 850 onward. It also implies that next is not
    // null, which steps 4 and 6 rely on when they read its state.
    const bool nearSignal = signals && next && signals->trainPos > next->position - 150;
    // Fires on the first pass after the opening, with no further condition.
    if (helpDisplayed[3]) fire(3, 33);
    if (helpDisplayed[4] && nearSignal && next->currentState == Signal::yellow) fire(4, 34);
    if (helpDisplayed[5] && Game::throttleManager && Game::speedManager) {
        const int section = Game::speedManager->speedCounter;
        // Route, direction and section are checked first, so limitAt is not called with an index
        // outside these ranges.
        if (Game::route >= 0 && Game::route <= 3 && Game::spline >= 0 && Game::spline <= 1 && section >= 0 &&
            section < 19 &&
            Game::throttleManager->appliedSpeed >
                float(SpeedManager::limitAt(Game::route, Game::spline, section)))
            fire(5, 35);
    }
    if (helpDisplayed[6] && nearSignal && next->currentState == Signal::red) fire(6, 36);
    // Comes well before the 15 that the text names.
    if (helpDisplayed[7] && Game::stationDistance < 100) fire(7, 37);
    bool late = false;
    if (TimingManager* timing = Game::timingManager;
        timing && Game::route >= 0 && Game::route <= 3 && Game::spline >= 0 && Game::spline <= 1) {
        const float allowed = timing->travelTime[Game::route][Game::spline][Game::stationSlot(Game::stCount)];
        // The last third of the allowance, while some time remains: with 150 allowed, 49 counts,
        // but 50 and 0 do not. An allowance of 0 can't meet both conditions.
        late = timing->timeLeft > 0 && timing->timeLeft < allowed / 3;
    }
    if (helpDisplayed[8] && late) fire(8, 38);
    if (helpDisplayed[9] && PenaltyManager::brakeP > 0) fire(9, 39);
    if (helpDisplayed[10] && late) fire(10, 40);
    if (helpDisplayed[11] && signals && signals->MissedStation) fire(11, 41);
}

void MessageSystem::showMessage(int index) {
    if (!known(index)) return;
    const Message& m = kind[size_t(index)];
    if (messageText) {
        // The phrase alone is translated here; hudMessage appends a station name afterwards, as
        // stored.
        messageText->text = SelectLanguage::messageTranslate(std::string(m.phrase));
        messageText->color = colors[m.color];
    }
    if (Game::soundManager) Game::soundManager->playNotification(m.polarity);
    shown.push_back(index);
    onScreen = index;
    // A help number goes to the plain display once the help is off, because the help menu and its
    // arrow are no longer wanted.
    if (index < firstHelp || !helpRequired) {
        StartCoroutine(hudMessage(index));
    } else {
        setActive(HelpMenu, true);
        if (arrowParent) {
            arrowParent->transform.setLocalPosition(arrowPositions[size_t(m.position)]);
            arrowParent->transform.setLocalEulerAngles(arrowAngles[size_t(m.angle)]);
        }
        // Initialize has already counted this drive, so 2 means the drive that started with a
        // stored 1. The button then stays until removeHelp or the next Initialize hides it.
        if (prefs::helpCounter.getInt() == 2) setActive(skipHelp, true);
        StartCoroutine(helpArrowMove(m.direction));
    }
    // Both coroutines wait at least once before they clear this flag, so setting it after the
    // start does not undo their work.
    messageDisplayed = true;
}

// Shows the text for its duration, then frees the screen. The default place is -200; 5 and 13 move
// to -500, and the position is put back afterwards for the next message.
Routine MessageSystem::hudMessage(int a) {
    Text* text = messageText;
    anchor(text, {0, -200});
    if (a == 4 && text) text->text += " : " + std::string(stationNameOf(Game::stCount));
    if (a == 5) {
        anchor(text, {0, -500});
        // The station just reached: the target has already moved on, except at the last one.
        const int reached = CompletionManager::finalStation ? Game::stCount : Game::stCount - 1;
        if (text) text->text += " : " + std::string(stationNameOf(reached));
    }
    if (a == 11 || a == 13) {
        anchor(text, {0, a == 11 ? -200.0f : -500.0f});
        if (InputController* hud = Game::inputController) {
            if (hud->CameraHUD) hud->CameraHUD->gameObject()->SetActive(false);
            if (hud->TextMenu) hud->TextMenu->SetActive(false);
        }
    }
    co_await seconds(kind[size_t(a)].duration);
    // Reads messageText again instead of the local pointer, as resetStatics may have cleared it
    // during the wait.
    anchor(messageText, {0, -200});
    if (messageText) messageText->text.clear();
    messageDisplayed = false;
    onScreen = 0;
    // The screen is released before endGame runs, so the message system is already free when the
    // drive ends.
    if (a == 11 && Game::completionManager) Game::completionManager->endGame(2);
    if (a == 13 && Game::completionManager) Game::completionManager->endGame(3);
}

// Swings the arrow between -20 and +20 on one axis and ends at the fifteenth turn. At
// incrementValue 3 it covers 180 units a second, so 15 turns take a little over three seconds. The
// time depends on the swing, not on the message's duration.
Routine MessageSystem::helpArrowMove(int dir) {
    const int axis = dir == vertical ? 1 : 0;
    if (!helpArrow) {
        // No arrow in this HUD: the help text stays for a help message's time.
        co_await seconds(kind[size_t(firstHelp)].duration);
    } else {
        // The other axis starts from rest, so the last help message's swing does not push this
        // arrow off its widget.
        Vector3 rest = helpArrow->gameObject()->transform.localPosition();
        // With two axes, 1 - axis is the one that does not swing.
        rest[1 - axis] = 0;
        helpArrow->gameObject()->transform.setLocalPosition(rest);
        // The arrow is tested again after each wait, since it can go away in between.
        while (helpArrow && counter <= 14) {
            Transform& t = helpArrow->gameObject()->transform;
            Vector3 p = t.localPosition();
            // Scaled by the frame time, so the speed is the same at any frame rate: 3 units in a
            // frame of 1/60 second.
            const float step = incrementValue * 60 * Time::deltaTime;
            p[axis] += arrowFlag ? step : -step;
            if (arrowFlag && p[axis] >= 20) {
                // Clamped, so a long frame cannot carry the arrow beyond its range.
                p[axis] = 20;
                arrowFlag = false;
                ++counter;
            } else if (!arrowFlag && p[axis] <= -20) {
                p[axis] = -20;
                arrowFlag = true;
                ++counter;
            }
            t.setLocalPosition(p);
            // After the last turn there is no wait, and the cleanup follows in the same frame.
            if (counter <= 14) co_await nextFrame();
        }
    }
    // Without this the next help message would skip its swing and vanish at once. arrowFlag is
    // kept, so the next swing carries on in the direction left over.
    counter = 0;
    setActive(HelpMenu, false);
    if (messageText) messageText->text.clear();
    messageDisplayed = false;
    onScreen = 0;
    co_await nextFrame();
}

// Drops the references to the scene's widgets along with the messages. The stored help counter is
// untouched, as it has to last across drives.
void MessageSystem::resetStatics() {
    queue.clear();
    messageText = nullptr;
    messageDisplayed = false;
    onScreen = 0;
    queued.clear();
    shown.clear();
    arrowPositions = {};
    arrowAngles = {};
    arrowParent = HelpMenu = skipHelp = nullptr;
    helpArrow = nullptr;
    arrowFlag = true;
    helpRequired = false;
    helpDisplayed = {};
}

} // namespace velmora::game
