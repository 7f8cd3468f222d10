/*
 * Slides a side bar by changing its local x from two coroutines that share one flag. Update counts
 * frames, restarts the count on a press at the left edge, and starts whichever slide is due.
 * Setting the flag at the start of one routine ends the loop of the other.
 */
#include "game/control/AutoHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/drive/Game.h"
#include "game/services/Guard.h"

namespace velmora::game {

void AutoHide::Initialize() {
    guard(this, "Initialize", [&] {
        setEnabled(Game::autohide != 0);
        isSidebarHiding = false;
        sidebarcount = 1;
    });
}

void AutoHide::Update() {
    sidebarcount += 1;
    // Whole pixels, as the HUD's border band measures them.
    const int edge = Screen::width / 8;
    if (Input::GetMouseButton(0) && Input::mousePosition().x < static_cast<float>(edge)) {
        sidebarcount = 1;
        if (isSidebarHiding) StartCoroutine(show());
    }
    // A press sets the count to 1, so hiding starts 99 updates later; the flag stops later
    // multiples from starting it again.
    if (sidebarcount % kIdleFrames == 0 && !isSidebarHiding) StartCoroutine(hide());
}

// Each routine gives way as soon as the other has flipped the flag.
Routine AutoHide::hide() {
    isSidebarHiding = true;
    // The last step may pass the limit by less than one step.
    while (x() > left && isSidebarHiding) {
        moveBy(-kSlideSpeed * Time::fixedDeltaTime);
        co_await nextFrame();
    }
}

Routine AutoHide::show() {
    isSidebarHiding = false;
    while (x() < right && !isSidebarHiding) {
        moveBy(kSlideSpeed * Time::fixedDeltaTime);
        co_await nextFrame();
    }
}

float AutoHide::x() const {
    return transform().localPosition().x;
}

void AutoHide::moveBy(float dx) {
    Vector3 p = transform().localPosition();
    p.x += dx;
    transform().setLocalPosition(p);
}

} // namespace velmora::game
