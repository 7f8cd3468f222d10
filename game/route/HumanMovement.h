#pragma once
// One passenger figure on a platform. The station gives it a role: idle (stands at a point,
// perhaps on the phone), walking (strolls to and fro along a path of checkpoints) or seated.
// When the station starts boarding it sets `isloaded`; the figure then walks to the nearest door
// of the player's train and vanishes there. Movement is on the figure's transform; its
// `Animation` plays the named clips.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

#include <string>
#include <vector>

namespace velmora {
class Animation;
}

namespace velmora::game {

class HumanMovement : public Component {
  public:
    Ref<GameObject> path; // walking: its children "0", "1", ... are the checkpoints
    std::string playingAnim;
    std::string walk = "walk", sitdown = "sitting", standup = "standing", idle_man = "idle_man",
                idle_woman = "idle_woman", idle_phone = "idle_phone", idle_arms = "idle_arms";
    std::vector<Ref<GameObject>> checkpoints;
    int totalcp = 0, nextcp = 0;
    float speed = 2; // metres per second
    bool increment = true;
    bool isloaded = false; // set by the station when boarding starts
    int type = 3;          // 1 walking, 2 seated, 3 idle
    Ref<GameObject> target;
    // Every door leaf of the player's train, given by the train's door set-up.
    static inline std::vector<Ref<GameObject>> possibleTargets;
    Vector3 targetPos{0};
    float init_y = 0;
    Ref<GameObject> point; // idle and seated: where the figure stands or sits
    Ref<GameObject> phone; // the figure's "Phone"
    static inline Coroutine traverseCoroutine;

    // The role's set-up, once the station has given the role.
    void Start() override;

    Routine IdleHumanInit();
    void SittingHumanInit();
    void WalkingHumanInit();
    Routine Traverse(Ref<GameObject> from, Ref<GameObject> to);
    Routine MoveTowardsDoor();

    // The checkpoint after `cp` going to and fro along a path of `total`; turns `up` at the ends.
    static int stepAlong(int cp, bool& up, int total);
    // The nearest live door of `possibleTargets` to `from` (the first wins a tie), or none.
    static GameObject* nearestDoor(Vector3 from);
    static void resetStatics();

  private:
    void placeAt(const GameObject& where);
    bool play(const std::string& clip);
    bool animationRunning() const;
    Ref<Animation> anim_;

    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "HumanMovement", &HumanMovement::resetStatics);
};

} // namespace velmora::game
