#pragma once
// One platform's waiting passengers. At creation it places four of its nine figures at random
// standing points, sends one or two of them strolling along the walking paths and gives each its
// role. When the player's train stands here with its doors open the figures walk to the doors;
// when the doors close, whoever is left disappears for the rest of the drive. Every 5 s the
// figures' animation is switched off while the train is 300 m or more away.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

#include <vector>

namespace velmora {
class Animation;
}

namespace velmora::game {

class StationScript : public Component {
  public:
    bool walkCamPosSet = false;
    static inline bool checkPeopleCall = false; // the hub's stations are initialised
    Ref<GameObject> peopleParent;               // figures "AI0" ... "AI8"
    Ref<GameObject> idleParent;                 // standing points "cp0" ... "cp19"
    Ref<GameObject> sittingParent;              // seat points "Sit0" ... "Sit19"
    int station = 0;                            // 1-6
    int spline = 0;                             // direction served (route 3: both, numbered as 0)
    std::vector<Ref<GameObject>> walkingParent; // paths; [0] unused
    std::vector<Ref<GameObject>> idlePos, sittingPos, people;
    int peopleWalk = 0, peopleIdle = 0, peopleSitting = 0;
    std::vector<int> type;           // per figure in use: 1 walking, 2 seated, 3 idle
    std::vector<int> randomPosition; // standing point of each figure in use
    std::vector<int> randomSitPosition;
    int totalPeople = 4;
    int state = 0; // 0 new, 1 watching, 3 boarding, 2 boarded
    float distanceTrigger = 0;
    bool waitfortrigger = false; // boarding until the train has passed: no culling

    static constexpr float cullDistance = 300; // metres from the train's first car
    static constexpr double cullInterval = 5;  // seconds between two culling passes

    void Start() override;  // the set-up
    void Update() override; // the station watch
    int executionOrder() const override { return DriveOrder::readers; }

    // `ranLen` different whole numbers drawn from 1 to pos_array_len - 1.
    static std::vector<int> assignRandomPos(int ranLen, int pos_array_len);
    // The train last stopped at this platform, in the drive's direction.
    bool isCurrentStation() const;
    Routine Loadppl();
    Routine checkPeople();
    void restartCulling();

    static void resetStatics();

  private:
    std::vector<Ref<Animation>> animations_; // of `people`, found once
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "StationScript", &StationScript::resetStatics);
};

} // namespace velmora::game
