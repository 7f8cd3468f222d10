/*
 * Fills one platform with figures and takes them through boarding. Start places them and hands out
 * the roles, then Update watches CompletionManager::loadPeople and starts Loadppl when the stopped
 * train is at this platform. The state runs 0, 1, 3 while boarding, 2 until the train has passed
 * distanceTrigger, then 0 again. A separate repeating routine switches animations by distance, and
 * waitfortrigger keeps it from interfering between boarding and departure.
 */
#include "game/route/StationScript.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/HumanMovement.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/services/Guard.h"
#include "game/services/PluginManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora::game {
namespace {

GameObject* firstCar() {
    return Game::trainManager ? Game::trainManager->FirstCar.get() : nullptr;
}

// The result has `count` entries whatever is found, so index and name number agree: a missing
// child 3 leaves entry 3 null. Callers must test each entry before use.
std::vector<Ref<GameObject>> numbered(const Ref<GameObject>& parent, const std::string& prefix, int count) {
    std::vector<Ref<GameObject>> out(static_cast<size_t>(count));
    if (!parent) return out;
    for (int i = 0; i < count; ++i)
        if (Transform* t = parent->transform.Find(prefix + std::to_string(i)))
            out[size_t(i)] = t->gameObject();
    return out;
}

} // namespace

// Draws again whenever a number is already taken. Four from a length of 20 gives four different
// values in 1 to 19; four from a length of 3 gives 1 and 2 in some order, then -10 twice.
std::vector<int> StationScript::assignRandomPos(int ranLen, int pos_array_len) {
    std::vector<int> out(static_cast<size_t>(std::max(ranLen, 0)), -10);
    // Index 0 is never drawn: only pos_array_len - 1 different numbers exist.
    const int available = std::max(pos_array_len - 1, 0);
    // Without this cap the redraw loop below would never end once all the numbers were used up.
    if (ranLen > available) {
        Log::error(std::to_string(ranLen) + " different points asked of " + std::to_string(available) +
                   ": the others stay unset");
        ranLen = available;
    }
    try {
        for (int i = 0; i < ranLen; ++i) {
            int n = Random::Range(1, pos_array_len);
            // Searching the whole list is fine although it is partly unset: -10 can never equal a
            // draw, which is at least 1.
            while (std::find(out.begin(), out.end(), n) != out.end())
                n = Random::Range(1, pos_array_len);
            out[size_t(i)] = n;
        }
    } catch (const std::exception& e) {
        PluginManager::handleException(std::string("StationScript.assignRandomPos: ") + e.what());
    }
    return out;
}

void StationScript::Start() {
    try {
        people = numbered(peopleParent, "AI", 9);
        animations_.clear();
        for (const Ref<GameObject>& p : people)
            animations_.emplace_back(p ? p->GetComponent<Animation>() : nullptr);
        // One or two figures will stroll, none sit, and the rest of the four stay idle.
        peopleWalk = Random::Range(1, 3);
        peopleSitting = 0;
        totalPeople = 4;
        for (size_t i = size_t(totalPeople); i < people.size(); ++i)
            if (people[i]) people[i]->SetActive(false);
        type.assign(size_t(totalPeople), 0);
        randomPosition.assign(size_t(totalPeople), -10);
        randomSitPosition.assign(size_t(peopleSitting), -10);
        state = 0;
        distanceTrigger =
            Game::stationPos[std::clamp(Game::route, 0, 3)][spline == 1 ? 1 : 0][Game::stationSlot(station)];
        idlePos = numbered(idleParent, "cp", 20);
        sittingPos = numbered(sittingParent, "Sit", 20);

        randomPosition = assignRandomPos(totalPeople, static_cast<int>(idlePos.size()));
        randomSitPosition = assignRandomPos(peopleSitting, static_cast<int>(sittingPos.size()));

        for (int i = 0; i < totalPeople; ++i) {
            GameObject* figure = people[size_t(i)];
            const int at = randomPosition[size_t(i)];
            // A negative entry is the unset mark of assignRandomPos and must not be used as an
            // index.
            GameObject* point = at >= 0 ? idlePos[size_t(at)].get() : nullptr;
            if (!figure || !point) continue; // no figure or no point for it: one passenger fewer
            figure->transform.setPosition(point->transform.position());
            figure->transform.setRotation(point->transform.rotation());
            figure->SetActive(true);
            // Each placed figure starts as idle. The loops below may still change its role within
            // this same call, so the component's own set-up should find the final one.
            auto* h = figure->AddComponent<HumanMovement>();
            h->type = 3;
            h->point = point;
            // A figure skipped above keeps type 0, which shuts it out of the draws for walkers and
            // sitters.
            type[size_t(i)] = 3;
        }

        // The strollers take paths 1 and 2; a platform without such a path keeps them idle.
        int chosen = 0;
        const int candidates = static_cast<int>(std::count(type.begin(), type.end(), 3));
        // The draw below repeats until it hits a figure of type 3, so asking for more walkers than
        // there are such figures would loop forever.
        peopleWalk = std::min(peopleWalk, candidates);
        while (chosen < peopleWalk) {
            const int i = Random::Range(0, totalPeople);
            if (type[size_t(i)] != 3) continue;
            const size_t n = size_t(chosen) + 1;
            // Counted before the path is checked, so a missing path uses up its turn. With two
            // walkers and only path 1 present, one figure strolls and the other stays idle.
            ++chosen;
            GameObject* pathObject = n < walkingParent.size() ? walkingParent[n].get() : nullptr;
            if (!pathObject) continue;
            auto* h = people[size_t(i)]->GetComponent<HumanMovement>();
            type[size_t(i)] = 1;
            h->type = 1;
            h->path = pathObject;
        }
        for (int j = 0; j < peopleSitting;) {
            const int i = Random::Range(0, totalPeople);
            if (type[size_t(i)] != 3) continue;
            const int seat = randomSitPosition[size_t(j)];
            ++j;
            if (seat < 0 || !sittingPos[size_t(seat)]) continue;
            auto* h = people[size_t(i)]->GetComponent<HumanMovement>();
            type[size_t(i)] = 2;
            h->type = 2;
            h->point = sittingPos[size_t(seat)];
        }
        // The routine waits for the player's train itself: the train is built after the stations.
        StartCoroutine(checkPeople());
    } catch (...) {
        // A platform that cannot seat its crowd stays empty; the drive goes on.
    }
}

// Route 3 numbers its platforms from one end for both directions, so in reverse the count is
// mirrored: stop 2 is platform 5. Elsewhere the direction must match as well.
bool StationScript::isCurrentStation() const {
    if (Game::route == 3) return station == (Game::spline == 0 ? Game::stCamCount : 7 - Game::stCamCount);
    return station == Game::stCamCount && spline == Game::spline;
}

void StationScript::Update() {
    guard(this, "Update", [&] {
        if (state == 0 || state == 1) {
            state = 1;
            // loadPeople is shared by all platforms, so the station test is what keeps the others
            // from boarding too.
            if (isCurrentStation() && CompletionManager::loadPeople) {
                for (int i = 0; i < totalPeople && size_t(i) < people.size(); ++i)
                    if (people[size_t(i)])
                        if (auto* h = people[size_t(i)]->GetComponent<HumanMovement>()) h->isloaded = true;
                StartCoroutine(Loadppl());
            }
        } else if (state == 2) {
            // Only now may culling resume, since clearing waitfortrigger lets checkPeople act
            // again.
            if (Game::signalManager && Game::signalManager->trainPos > distanceTrigger) {
                state = 0;
                waitfortrigger = false;
            }
        }
    });
}

// Lasts as long as loadPeople stays true. State 3 has no branch in Update, so boarding is not
// started a second time meanwhile.
Routine StationScript::Loadppl() {
    waitfortrigger = true;
    state = 3;
    // The crowd walks in view of the stopped train, even if the last culling pass was earlier.
    for (int i = 0; i < totalPeople && size_t(i) < animations_.size(); ++i)
        if (Animation* a = animations_[size_t(i)].get(); a && !a->enabled()) a->setEnabled(true);
    while (CompletionManager::loadPeople)
        co_await seconds(0.1);
    // Hiding the parent removes whoever has not reached a door, all at once.
    if (peopleParent) peopleParent->SetActive(false);
    // Route 3's platforms serve both directions: the train leaves past the mark of its own.
    if (Game::route == 3)
        distanceTrigger = Game::stationPos[3][Game::spline == 1 ? 1 : 0]
                                          [Game::stationSlot(Game::spline == 0 ? station : 7 - station)];
    // Set after the mark is corrected, because Update compares the train with distanceTrigger from
    // here on. In reverse on route 3, platform 5 uses the slot of station 2.
    state = 2;
    for (int i = 0; i < totalPeople && size_t(i) < people.size(); ++i)
        if (people[size_t(i)])
            if (auto* h = people[size_t(i)]->GetComponent<HumanMovement>()) Destroy(h);
}

// Each pass of the culling ends by starting a fresh copy of itself.
void StationScript::restartCulling() {
    StartCoroutine(checkPeople());
}

// The first pass comes at least 5 s after the train exists. The car is fetched again after the
// wait, in case it has gone, and a skipped pass still schedules the next one.
Routine StationScript::checkPeople() {
    co_await until([] { return firstCar() != nullptr; });
    co_await seconds(cullInterval);
    GameObject* car = firstCar();
    if (!waitfortrigger && car && peopleParent) {
        // At exactly 300 m the animations are already off.
        const bool near =
            glm::distance(peopleParent->transform.position(), car->transform.position()) < cullDistance;
        for (const Ref<Animation>& a : animations_)
            if (a && a->enabled() != near) a->setEnabled(near);
    }
    restartCulling();
}

void StationScript::resetStatics() {
    checkPeopleCall = false;
}

} // namespace velmora::game
