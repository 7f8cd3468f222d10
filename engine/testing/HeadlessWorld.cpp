/*
 * Plays the engine one fixed frame at a time. drag(), pressKey() and click() step after each input
 * event, so the game sees press, move and release in separate frames.
 */
#include "engine/testing/HeadlessWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace velmora {

HeadlessWorld::HeadlessWorld(double frameSeconds) : frame_(frameSeconds) {
    Engine::shutdown();
    Statics::resetAll(); // a new world starts as the program did
    Engine::instance();
}

HeadlessWorld::~HeadlessWorld() {
    Engine::shutdown();
}

void HeadlessWorld::loadScene(const std::string& name) {
    SceneManager::loadNow(name);
}

void HeadlessWorld::step(int frames) {
    for (int i = 0; i < frames; ++i)
        Engine::instance().tick(static_cast<float>(frame_));
}

void HeadlessWorld::advanceSeconds(double s) {
    // The nanosecond of slack keeps a sum of frame times that lands a hair short of the target
    // from costing an extra frame.
    double end = Time::time + s - 1e-9;
    // At time scale 0 the end might never come, so the loop gives up after one step.
    do {
        step();
    } while (Time::time < end && Time::timeScale > 0);
}

bool HeadlessWorld::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    // The last step may have made it true; with maxFrames 0 this is the only check.
    return pred();
}

void HeadlessWorld::drag(Vector2 from, Vector2 to, int steps) {
    pointerDown(from);
    step();
    for (int i = 1; i <= steps; ++i) {
        pointerMove(from + (to - from) * (float(i) / float(steps)));
        step();
    }
    pointerUp(to);
    step();
}

void HeadlessWorld::pressKey(KeyCode k) {
    Input::keyDown(k);
    step();
    Input::keyUp(k);
    step();
}

bool HeadlessWorld::click(const std::string& widgetName) {
    GameObject* go = GameObject::Find(widgetName);
    Vector2 at;
    // Calling an empty std::function throws, so widgetCenter is tested before it is used.
    if (!go || !widgetCenter || !widgetCenter(*go, at)) {
        Log::error("click: no clickable widget named " + widgetName);
        return false;
    }
    pointerDown(at);
    step();
    pointerUp(at);
    step();
    return true;
}

} // namespace velmora
