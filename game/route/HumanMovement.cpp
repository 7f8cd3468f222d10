/*
 * Plays one platform figure from waiting to boarding. Start chooses sitting, strolling or standing
 * by `type`, and all three end in MoveTowardsDoor, which holds the figure until `isloaded` is set
 * and the train has doors, then walks it to the nearest one and hides it. Strolling runs as a
 * chain of Traverse routines, one per checkpoint, which breaks off when `isloaded` is set. The
 * doors come from possibleTargets, which is filled from outside these methods.
 */
#include "game/route/HumanMovement.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/services/Guard.h"
#include "game/world/CameraManager.h"

#include <algorithm>
#include <string>

namespace velmora::game {
namespace {

// Searches depth first and starts with the object itself, so the first match in child order wins.
GameObject* findNamed(Transform& t, const std::string& name) {
    if (t.gameObject()->name == name) return t.gameObject();
    for (int i = 0; i < t.childCount(); ++i)
        if (GameObject* g = findNamed(*t.GetChild(i), name)) return g;
    return nullptr;
}

Quaternion facing(Vector3 from, Vector3 to, Quaternion otherwise) {
    Vector3 d = to - from;
    // Points closer than 0.0001 give no usable direction, so the caller's fallback rotation is
    // kept.
    return glm::length(d) < 1e-4f ? otherwise : math::lookRotation(d);
}

} // namespace

void HumanMovement::Start() {
    guard(this, "Start", [&] {
        speed = 2;
        anim_ = GetComponent<Animation>();
        // Hidden before the role's set-up: only the phone clip shows it.
        phone = findNamed(transform(), "Phone");
        if (phone) phone->SetActive(false);
        if (type == 1)
            WalkingHumanInit();
        else if (type == 2)
            SittingHumanInit();
        else
            StartCoroutine(IdleHumanInit());
    });
}

void HumanMovement::placeAt(const GameObject& where) {
    transform().setPosition(where.transform.position());
    transform().setRotation(where.transform.rotation());
}

bool HumanMovement::play(const std::string& clip) {
    return anim_ && anim_->Play(clip);
}

bool HumanMovement::animationRunning() const {
    return anim_ && anim_->isActiveAndEnabled();
}

Routine HumanMovement::IdleHumanInit() {
    // The figure takes its place before the random pause, so it does not jump when its clip
    // starts.
    if (point) placeAt(*point);
    const int a = Random::Range(0, 2);
    const float w = Random::Range(0.0f, 0.5f);
    co_await seconds(w);
    if (a == 0) {
        play(idle_woman);
    } else {
        play(idle_phone);
        playingAnim = idle_phone;
        if (phone) phone->SetActive(true);
    }
    // Not every figure shifts its weight in step with its neighbours.
    if (anim_ && anim_->GetClip(anim_->playingClip()))
        anim_->setTime(Random::Range(0.0f, anim_->GetClip(anim_->playingClip())->duration()));
    StartCoroutine(MoveTowardsDoor());
}

void HumanMovement::SittingHumanInit() {
    if (point) placeAt(*point);
    play(sitdown);
    StartCoroutine(MoveTowardsDoor());
}

void HumanMovement::WalkingHumanInit() {
    nextcp = 0;
    increment = true;
    // The checkpoints are the path's children numbered from 0 without a gap.
    checkpoints.clear();
    if (path)
        for (int i = 0;; ++i) {
            // The first absent number ends the list: with children 0, 1 and 3 the path has two
            // checkpoints.
            Transform* cp = path->transform.Find(std::to_string(i));
            if (!cp) break;
            checkpoints.emplace_back(cp->gameObject());
        }
    totalcp = static_cast<int>(checkpoints.size());
    if (totalcp == 0) {
        // Nowhere to stroll: the figure waits where it stands.
        play(idle_woman);
        StartCoroutine(MoveTowardsDoor());
        return;
    }
    // The stroll begins at the nearest checkpoint instead of number 0; on a tie the lower number
    // is kept.
    const Vector3 here = transform().position();
    float best = 0;
    for (int i = 0; i < totalcp; ++i) {
        float d = glm::distance(here, checkpoints[size_t(i)]->transform.position());
        if (i == 0 || d < best) {
            best = d;
            nextcp = i;
        }
    }
    traverseCoroutine = StartCoroutine(Traverse(gameObject(), checkpoints[size_t(nextcp)]));
}

int HumanMovement::stepAlong(int cp, bool& up, int total) {
    // The walk goes back and forth instead of round: three checkpoints give 0, 1, 2, 1, 0, 1. With
    // fewer than two there is no neighbour to step to, so 0 is returned.
    if (total < 2) return 0;
    if (up) {
        if (cp < total - 1) return cp + 1;
        up = false;
        return cp - 1;
    }
    if (cp > 0) return cp - 1;
    up = true;
    return cp + 1;
}

Routine HumanMovement::Traverse(Ref<GameObject> from, Ref<GameObject> to) {
    if (!from || !to) co_return;
    // This direction is fixed at the start of the leg and serves only for the turn; once t passes
    // 1 the figure is aimed at the checkpoint afresh each frame.
    const Quaternion targetRotation =
        facing(from->transform.position(), to->transform.position(), from->transform.rotation());
    float t = 0;
    while (from && to && glm::distance(from->transform.position(), to->transform.position()) > 1 &&
           !isloaded) {
        if (!animationRunning()) {
            // Culled by the station: the figure stands still until the train comes near.
            co_await nextFrame();
            continue;
        }
        if (!anim_->IsPlaying(walk)) {
            co_await seconds(Random::Range(0.0f, 0.5f));
            if (!from || !to) co_return;
            play(walk);
        }
        // The turn is counted in frames, not seconds: at 0.02 a frame it lasts about 50 frames.
        t += 0.02f;
        Transform& me = from->transform;
        me.setPosition(me.position() + me.forward() * (speed * Time::deltaTime));
        if (t > 1)
            me.setRotation(facing(me.position(), to->transform.position(), me.rotation()));
        else
            me.setRotation(glm::slerp(me.rotation(), targetRotation, t));
        co_await nextFrame();
    }
    // The loop also ends on arrival and on loading; only a figure or checkpoint that is gone stops
    // the chain here.
    if (!from || !to) co_return;
    nextcp = stepAlong(nextcp, increment, totalcp);
    if (isloaded) {
        StartCoroutine(MoveTowardsDoor());
    } else if (totalcp < 2) {
        // A path of one checkpoint has nowhere further to go.
        play(idle_woman);
        StartCoroutine(MoveTowardsDoor());
    } else {
        // A checkpoint within a metre of the last is reached at once: the next leg starts a frame
        // later, so a path folded onto itself cannot spin within one frame.
        co_await nextFrame();
        if (!to) co_return;
        traverseCoroutine = StartCoroutine(Traverse(gameObject(), checkpoints[size_t(nextcp)]));
    }
}

// Skips doors that no longer exist and returns null when none is left, which both callers' waits
// rely on.
GameObject* HumanMovement::nearestDoor(Vector3 from) {
    GameObject* best = nullptr;
    float bestD = 0;
    for (const Ref<GameObject>& d : possibleTargets) {
        if (!d) continue;
        float dist = glm::distance(from, d->transform.position());
        if (!best || dist < bestD) {
            best = d.get();
            bestD = dist;
        }
    }
    return best;
}

Routine HumanMovement::MoveTowardsDoor() {
    co_await until([this] { return isloaded; });
    // A train without doors keeps its passengers waiting on the platform.
    co_await until([this] {
        return Game::trainManager && Game::trainManager->totalDoors != 0 &&
               nearestDoor(transform().position());
    });
    if (type == 2) {
        play(standup);
        // The pause lets the figure rise before it starts to slide towards the door.
        co_await seconds(1.1);
    }
    // The door is chosen after the waits, from where the figure then stands. The loop keeps it and
    // picks another only if it disappears.
    target = nearestDoor(transform().position());
    while (true) {
        if (!target) {
            target = nearestDoor(transform().position());
            if (!target) {
                co_await nextFrame();
                continue;
            }
        }
        Transform& me = transform();
        const Vector3 here = me.position();
        targetPos = target->transform.position();
        // The door's height is ignored. Otherwise a door more than one unit above or below the
        // figure could never come within the stopping distance.
        targetPos.y = here.y;
        if (glm::distance(here, targetPos) <= 1) break;
        // The share of the turn made per frame grows with the frame time, 0.1 for a 0.02 s frame,
        // and the cap keeps frames over 0.2 s from turning past the door.
        me.setRotation(glm::slerp(me.rotation(), facing(here, targetPos, me.rotation()),
                                  std::min(1.0f, Time::deltaTime * 5)));
        Vector3 step = targetPos - here;
        float len = glm::length(step), most = speed * Time::deltaTime;
        // A step covers at most the speed times the frame time, 0.04 units at speed 2 and 0.02 s.
        // The division cannot be by zero, as the distance is over 1 after the test above.
        me.setPosition(len <= most ? targetPos : here + step * (most / len));
        if (anim_ && !anim_->IsPlaying(walk)) {
            play(walk);
            if (phone && phone->activeSelf()) phone->SetActive(false);
        }
        co_await nextFrame();
    }
    DriveResult::noteBoarded();
    // With stCamCount 3 and spline 1 the name is walkCamPerson31. A figure carrying an object of
    // that name switches the camera before it is hidden, since its children are hidden with it.
    const std::string cam = "walkCamPerson" + std::to_string(Game::stCamCount) + std::to_string(Game::spline);
    if (findNamed(transform(), cam) && Game::cameraManager) {
        Game::cameraManager->camCount = 6;
        Game::cameraManager->camRepos();
    }
    // Last: hiding the figure ends this routine.
    gameObject()->SetActive(false);
}

void HumanMovement::resetStatics() {
    // With the list empty nearestDoor finds nothing, so figures wait until doors are listed again.
    possibleTargets.clear();
    traverseCoroutine = Coroutine{};
}

} // namespace velmora::game
