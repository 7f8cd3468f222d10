/*
 * Manages ownership of coroutine frames and records on the RoutineTask what it waits for. Awaiting
 * a routine moves its frame onto the task's stack, while a wait stores its kind and the frame,
 * time or predicate that ends it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace velmora {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame is destroyed first, as overwriting its handle would leak it.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle awaiting) {
    RoutineTask* task = awaiting.promise().task;
    // release() empties this Routine, so its destructor leaves alone the frame now on the stack.
    Handle child = release();
    child.promise().task = task;
    task->stack.push_back(child);
    task->wait = WaitKind::None; // the scheduler runs the child at once
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    t->wait = kind;
    switch (kind) {
    case WaitKind::NextFrame:
        t->targetFrame = Time::frameCount + 1;
        break;
    case WaitKind::Frames:
        // At least one frame, even for frames(0).
        t->targetFrame = Time::frameCount + std::max(1L, long(amount));
        break;
    case WaitKind::GameSeconds:
        t->wakeTime = Time::time + amount;
        break;
    case WaitKind::RealSeconds:
        t->wakeTime = Time::unscaledTime + amount;
        break;
    case WaitKind::Until:
        t->predicate = predicate;
        break;
    case WaitKind::None:
        t->wait = WaitKind::NextFrame;
        t->targetFrame = Time::frameCount + 1;
        break;
    }
}

} // namespace velmora
