#pragma once
// Short texts in the middle of the driving HUD, named by number: warnings from the signals and
// speed limits, stop results, the end of a drive, and the help for new players. Messages queue
// with priorities; "LEVEL FAILED" (11) and "CRASHED INTO BUFFER" (13) end the drive once shown.
// The help (31-41) comes once per step of the drive, with an arrow that swings at the widget
// it talks about; it runs in the first five drives of an installation and when the options ask
// for it, until the player skips it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

#include <array>
#include <deque>
#include <string_view>
#include <vector>

namespace velmora {
class Text;
class RectTransform;
} // namespace velmora

namespace velmora::game {

class MessageSystem : public Component {
  public:
    enum priorities { low, medium, high };
    enum directions { horizontal, vertical };
    enum color { yellow, red, green, blue, maroon, grey, greener, orange, white, lightBlue };
    enum categories { tutorial, speed, signal, station, trackChange, route, win, lose };
    enum polarities { positive, negative, neutral }; // also the notification source played
    enum angles { up, down, left, right };
    enum flashType { single, multiple, staged };

    struct Message {
        std::string_view phrase;
        int duration = 0; // seconds on screen (ordinary messages)
        int position = 0; // help: which arrow point
        categories category = tutorial;
        polarities polarity = positive;
        MessageSystem::color color = yellow;
        angles angle = up;
        directions direction = horizontal; // help: the arrow's swing axis
        priorities priority = low;
    };

    static constexpr int kTableSize = 51;
    static constexpr int firstHelp = 31; // numbers from here on are help messages

    // The message table by number; 0, 23-30 and 42-50 are empty and never queued.
    static const std::array<Message, kTableSize> kind;
    // clang-format off
    // Text colours by `color`.
    static constexpr Color colors[10] = {
        Color::bytes(255, 207, 0), Color::bytes(208, 16, 3),  Color::bytes(3, 240, 72),  Color::bytes(50, 83, 159),
        Color::bytes(22, 128, 143), Color::bytes(73, 73, 73), Color::bytes(39, 99, 141), Color::bytes(202, 93, 22),
        Color::bytes(0, 152, 1),   Color::bytes(202, 93, 22),
    };
    // clang-format on

    bool initialized = false;
    float incrementValue = 3; // arrow speed: x 60 units per second
    int counter = 0;          // arrow turns of the help message on screen

    static inline std::deque<int> queue;
    static inline Ref<Text> messageText; // "messageText"
    static inline bool messageDisplayed = false;
    static inline int onScreen = 0; // number of the message on screen, 0 none
    // Every message accepted into the queue this drive, and every one shown, in order.
    static inline std::vector<int> queued, shown;

    // ---- the help
    static inline std::array<Vector3, 9> arrowPositions{}; // "ArrowPoint" + i, in the help menu
    static inline std::array<Vector3, 4> arrowAngles{};    // by `angles`, degrees
    static inline Ref<GameObject> arrowParent, HelpMenu, skipHelp;
    static inline Ref<RectTransform> helpArrow;
    static inline bool arrowFlag = true; // the arrow is on its way to +20
    static inline bool helpRequired = false;
    static inline std::array<bool, 12> helpDisplayed{}; // [step]: still to come

    // ---- called by the hub
    Routine Initialize();
    // ---- called by every manager that shows a message
    void messageQueue(int q);
    // ---- bound to the help menu's skip button: no help in this drive or any later one
    void removeHelp();

    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    void showMessage(int index);
    Routine hudMessage(int a);
    Routine helpArrowMove(int dir);
    void helpSequence();

    // Where a marker stands in its parent, in reference pixels from the parent's centre (a widget's
    // anchors and offsets included), so that an object of the same parent placed there sits on it.
    static Vector3 localPositionOf(const GameObject& g);
    // A number with a message in the table.
    static bool known(int q) { return q >= 0 && q < kTableSize && !kind[size_t(q)].phrase.empty(); }

    static void resetStatics();

  private:
    void fire(int step, int q);
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "MessageSystem", &MessageSystem::resetStatics);
};

} // namespace velmora::game
