#pragma once
// Short texts in the middle of the driving HUD, named by number: warnings, stop results, the
// end of a drive. Messages queue with priorities; "LEVEL FAILED" (11) and "CRASHED INTO
// BUFFER" (13) end the drive once shown. The help sequence with its arrow, the message sounds
// and the station names come with the full message system.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

#include <deque>
#include <string_view>
#include <vector>

namespace velmora {
class Text;
}

namespace velmora::game {

class MessageSystem : public Component {
  public:
    enum priorities { low, medium, high };

    struct Message {
        std::string_view phrase;
        int duration; // seconds on screen
        priorities priority;
        int color; // index into `colors`
    };

    // clang-format off
    // The message table, by number; empty rows are never queued.
    static constexpr Message kind[23] = {
        {"", 0, low, 0},
        {"CAUTION AHEAD",           3, medium, 0}, //  1
        {"BROKE SIGNAL",            3, medium, 1}, //  2
        {"GOOD GOING",              3, medium, 2}, //  3
        {"NEXT STOP",               3, medium, 3}, //  4
        {"REACHED",                 2, high,   0}, //  5
        {"HIGH SPEED ZONE BEGINS",  3, medium, 2}, //  6
        {"HIGH SPEED ZONE ENDS",    3, medium, 1}, //  7
        {"STATION MISSED",          3, high,   5}, //  8
        {"WAIT FOR GREEN LIGHT",    3, medium, 6}, //  9
        {"OVERSPEEDING",            3, low,    7}, // 10
        {"LEVEL FAILED",            3, high,   1}, // 11
        {"EMERGENCY BRAKE APPLIED", 2, low,    1}, // 12
        {"CRASHED INTO BUFFER",     3, low,    1}, // 13
        {"EXCELLENT ACCURACY",      2, low,    6}, // 14
        {"GOOD ACCURACY",           2, low,    6}, // 15
        {"AVERAGE ACCURACY",        2, low,    6}, // 16
        {"EARLY ARRIVAL",           2, low,    6}, // 17
        {"GOOD TIMING",             2, low,    6}, // 18
        {"PERFECT TIMING",          2, low,    6}, // 19
        {"GOOD TIMING",             2, low,    6}, // 20
        {"LATE ARRIVAL",            2, low,    6}, // 21
        {"SCENARIO COMPLETED",     10, high,   6}, // 22
    };
    static constexpr Color colors[10] = {
        Color::bytes(255, 207, 0), Color::bytes(208, 16, 3),  Color::bytes(3, 240, 72),  Color::bytes(50, 83, 159),
        Color::bytes(22, 128, 143), Color::bytes(73, 73, 73), Color::bytes(39, 99, 141), Color::bytes(202, 93, 22),
        Color::bytes(0, 152, 1),   Color::bytes(202, 93, 22),
    };
    // clang-format on

    bool initialized = false;
    static inline std::deque<int> queue;
    static inline Ref<Text> messageText; // "messageText"
    static inline bool messageDisplayed = false;
    static inline int onScreen = 0; // number of the message on screen, 0 none
    // Every message accepted into the queue this drive, and every one shown, in order.
    static inline std::vector<int> queued, shown;

    // ---- called by the hub
    Routine Initialize();
    // ---- called by every manager that shows a message
    void messageQueue(int q);

    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    void showMessage(int index);
    Routine hudMessage(int a);

    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "MessageSystem", &MessageSystem::resetStatics);
};

} // namespace velmora::game
