#pragma once
// The engine driven headless at a fixed frame time: how tests (and --headless runs) play the
// game. One world at a time: it starts from the program's start state (the engine's and every
// registered static, see Statics); its destructor tears the engine down again.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <functional>
#include <string>

namespace velmora {

class GameObject;

class HeadlessWorld {
  public:
    explicit HeadlessWorld(double frameSeconds = 1.0 / 30.0);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    // Builds the scene at once; its objects have awoken, Start runs in the first step.
    void loadScene(const std::string& name);
    void step(int frames = 1);
    // Steps whole frames until `s` more game seconds have passed (at least one frame).
    void advanceSeconds(double s);
    // Steps until the predicate holds or `maxFrames` have run; true when it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 100000);
    double frameSeconds() const { return frame_; }

    // ---- input, applied from the next step on
    void pointerDown(Vector2 p) { Input::pointerDown(p); }
    void pointerMove(Vector2 p) { Input::pointerMove(p); }
    void pointerUp(Vector2 p) { Input::pointerUp(p); }
    // Press, move in `steps` frames to `to`, release; one frame per phase.
    void drag(Vector2 from, Vector2 to, int steps = 5);
    void pressKey(KeyCode k);

    // Clicks the UI widget of that name (a press and a release on its centre). False when no
    // active, clickable widget of that name is on screen.
    bool click(const std::string& widgetName);
    // Where the UI layer says a widget is on screen; set by the UI module.
    static inline std::function<bool(GameObject&, Vector2&)> widgetCenter;

  private:
    double frame_;
};

} // namespace velmora
