/*
 * Runs the frame loop and drives components from Awake to destruction. Components enter a registry
 * plus one list per callback; tick() walks those lists, steps the coroutines, then deletes what
 * was queued during the frame. Callbacks can add, remove or stop things in the middle of a pass,
 * so removals leave null slots, additions wait beyond a length fixed at the start, and deletion
 * and compaction come at the end of the tick. Flags on each component keep Awake, OnEnable, Start,
 * OnDisable and OnDestroy in step, and are set before the wake-up and start callbacks they record.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora {

namespace {
// A plain pointer: objects torn down during program exit may still ask whether it exists.
Engine* gEngine = nullptr;
// Small tolerance for game-time waits: time is summed in floating point.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// Creates the engine on first use, and a fresh one if called after shutdown(). Ask exists()
// instead where creating one would be wrong, as in a destructor.
Engine& Engine::instance() {
    if (!gEngine) gEngine = new Engine();
    return *gEngine;
}

bool Engine::exists() {
    return gEngine != nullptr;
}

void Engine::shutdown() {
    if (Engine* e = gEngine) {
        SceneManager::resetStatics(); // tears down every object while the engine still exists
        // A task holds bare coroutine handles, so clearing tasks_ alone would leave their frames
        // allocated.
        for (auto& t : e->tasks_)
            e->destroyHandles(*t);
        e->tasks_.clear();
        e->systems_.clear();
        // Cleared before the delete, so whatever is destroyed along with the engine already sees
        // exists() return false.
        gEngine = nullptr;
        delete e;
    }
    Time::resetStatics();
    Application::resetStatics();
    Input::resetStatics();
    Gamepad::resetStatics();
}

void Engine::reportException(const std::string& what, const std::string& where) {
    if (exceptionReporter)
        exceptionReporter(what, where);
    else
        Log::error("exception in " + where + ": " + what);
}

// Within each phase of a frame, systems are called in the order they were added.
void Engine::addSystem(std::unique_ptr<EngineSystem> s) {
    systems_.push_back(std::move(s));
}

void Engine::registerComponent(Component* c) {
    // The order is read once, here. Sorting uses this stored value, so a later change in what
    // executionOrder() returns has no effect.
    c->order_ = c->executionOrder();
    c->registryIndex_ = static_cast<int>(registry_.size());
    registry_.push_back(c);
    uint8_t cb = c->callbacks_;
    // Any callback puts the component in the start list, even without a Start of its own:
    // callUpdate and callOnGUI skip it until startPending has set started_.
    if (cb) listAdd(kStartList, c); // Start, and the first frame's wait before Update
    if (cb & Component::kUpdate) listAdd(kUpdateList, c);
    if (cb & Component::kLateUpdate) listAdd(kLateList, c);
    if (cb & Component::kOnGUI) listAdd(kGuiList, c);
}

// Appends in constant time and only notes whether order was broken. With orders 0 and 10 in the
// list, adding 10 keeps it sorted, while adding 5 sets unsorted_ and the next ordered() call
// sorts.
void Engine::listAdd(List l, Component* c) {
    auto& list = lists_[l];
    if (list.empty() || c->order_ >= highestOrder_[l])
        highestOrder_[l] = c->order_;
    else
        unsorted_[l] = true;
    c->listIndex_[l] = static_cast<int>(list.size());
    list.push_back(c);
}

std::vector<Component*>& Engine::sortList(List l) {
    auto& list = lists_[l];
    unsorted_[l] = false;
    // Called just before a pass over the list, never during one.
    std::erase(list, nullptr);
    // Stable: equal orders keep the order they were added in.
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // listRemove finds a component by its stored index, so every index must be rewritten after the
    // entries move.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->listIndex_[l] = static_cast<int>(i);
    // Removals do not lower this mark, so it may be too high until here. That costs at most a
    // needless sort, never a missed one.
    if (!list.empty()) highestOrder_[l] = list.back()->order_;
    return list;
}

// Empties the slot instead of erasing it, so a pass walking the list keeps its position. Comparing
// the slot with c makes a second removal, or one from a list it never joined, do nothing.
void Engine::listRemove(List l, Component* c) {
    int i = c->listIndex_[l];
    if (i >= 0 && i < static_cast<int>(lists_[l].size()) && lists_[l][i] == c) {
        lists_[l][i] = nullptr;
        listDirty_[l] = true;
    }
    c->listIndex_[l] = -1;
}

void Engine::unregisterComponent(Component* c) {
    int i = c->registryIndex_;
    if (i >= 0 && i < static_cast<int>(registry_.size()) && registry_[i] == c) {
        registry_[i] = nullptr;
        registryDirty_ = true;
    }
    c->registryIndex_ = -1;
    for (int l = 0; l < kListCount; ++l)
        listRemove(static_cast<List>(l), c);
    stopRoutinesOf(c);
}

void Engine::awakeComponent(Component* c) {
    if (c->awoken_ || c->pendingDestroy_) return;
    // Set before the call, so an Awake that leads back here for the same component does not run
    // twice.
    c->awoken_ = true;
    guarded(c, "Awake", [&] { c->Awake(); });
    // Tested after Awake, which may have disabled the component or deactivated its object. An
    // Awake that threw does not prevent OnEnable, as the result of guarded is ignored.
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject()->activeInHierarchy()) {
        c->enabledCalled_ = true;
        guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Engine::awakeTree(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    // Copy: an Awake may add components or children.
    std::vector<Component*> comps;
    for (auto& c : go.components_)
        comps.push_back(c.get());
    for (auto* c : comps)
        awakeComponent(c);
    // Walked by index with the size read anew each time, since an Awake may append children and
    // reallocate the vector. Children added that way are visited too; awakeComponent ignores those
    // already awake.
    for (size_t i = 0; i < go.children_.size(); ++i)
        awakeTree(*go.children_[i]);
}

// Differs from awakeTree in handling components that woke earlier: they get OnEnable again, but
// not Awake.
void Engine::activateTree(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    std::vector<Component*> comps;
    for (auto& c : go.components_)
        comps.push_back(c.get());
    for (auto* c : comps) {
        if (!c->awoken_) {
            awakeComponent(c);
        } else if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            guarded(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    for (size_t i = 0; i < go.children_.size(); ++i)
        activateTree(*go.children_[i]);
}

// awoken_ stays set, so a later activateTree sends only OnEnable. Components that had no OnEnable
// get no OnDisable, which makes a call on an already inactive branch harmless to the pairing.
void Engine::deactivateTree(GameObject& go) {
    for (auto& c : go.components_) {
        stopRoutinesOf(c.get());
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& ch : go.children_)
        deactivateTree(*ch);
}

// Children go first, so a parent's OnDestroy runs after those of its whole subtree. A component
// that never woke gets no OnDestroy.
void Engine::teardown(GameObject& go) {
    for (auto& ch : go.children_)
        teardown(*ch);
    for (auto& c : go.components_) {
        stopRoutinesOf(c.get());
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
        if (c->awoken_) guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        // Clearing awoken_ prevents a second OnDestroy, and pendingDestroy_ makes awakeComponent
        // and startRoutine refuse the component from now on.
        c->awoken_ = false;
        c->pendingDestroy_ = true;
    }
}

// ---------------------------------------------------------------- the frame

void Engine::tick(float dt) {
    Application::isPlaying = true;
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5, game time advances 0.01 and unscaled time 0.02. At timeScale
    // 0 waits in game seconds stand still, while those in real seconds go on.
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;

    Input::beginFrame();
    for (auto& s : systems_)
        s->beginFrame();
    startPending();
    callUpdate(false);
    for (auto& s : systems_)
        s->afterUpdate();
    stepRoutines();
    callUpdate(true);
    for (auto& s : systems_)
        s->afterLateUpdate();
    if (drawFrames)
        for (auto& s : systems_)
            s->render();
    destroyPending();
    if (SceneManager::applyPendingLoad())
        for (auto& s : systems_)
            s->sceneChanged();
    // Moves entries and changes indices, so it must come after every pass of the frame.
    compactRegistry();
}

// Advances no clock and runs no Update or routine, so the same state can be drawn repeatedly.
void Engine::drawOnly() {
    for (auto& s : systems_)
        s->render();
}

void Engine::runRealtime(const std::function<bool()>& keepGoing) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    // An empty keepGoing leaves quitRequested as the only way out. Both are checked between
    // frames, so a frame under way is completed.
    while (!Application::quitRequested && (!keepGoing || keepGoing())) {
        auto frameStart = clock::now();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // A long stall (a breakpoint, a dragged window) must not throw the train 10 s ahead.
        tick(std::min(dt, 0.1f));
        if (Application::targetFrameRate > 0) {
            // The deadline counts from the frame's start: at 50 frames per second it is 0.02 s
            // later, so a tick of 0.015 s sleeps about 0.005 s. After a slower tick the deadline
            // has passed and there is no sleep.
            auto budget = std::chrono::duration<double>(1.0 / Application::targetFrameRate);
            auto next = frameStart + std::chrono::duration_cast<clock::duration>(budget);
            std::this_thread::sleep_until(next);
        }
    }
}

void Engine::startPending() {
    auto& list = ordered(kStartList);
    // Fixed before the loop: a component added by a Start is left for the next frame, and
    // callUpdate skips it until then.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->started_ || !c->awoken_ || !c->enabled_ || c->pendingDestroy_) continue;
        // A component skipped here or above for being disabled or inactive keeps its place in the
        // list and is tried again next frame.
        if (!c->gameObject()->activeInHierarchy()) continue;
        // Marked and removed before the call, so a Start that throws is not repeated and the
        // component still gets its updates.
        c->started_ = true;
        listRemove(kStartList, c);
        if (c->callbacks_ & Component::kStart) guarded(c, "Start", [&] { c->Start(); });
    }
}

void Engine::callUpdate(bool late) {
    auto& list = ordered(late ? kLateList : kUpdateList);
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, because an Update may append to this list and reallocate it, or
        // null a slot still ahead.
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || c->pendingDestroy_) continue;
        if (!c->gameObject()->activeInHierarchy()) continue;
        if (late)
            guarded(c, "LateUpdate", [&] { c->LateUpdate(); });
        else
            guarded(c, "Update", [&] { c->Update(); });
    }
}

void Engine::callOnGUI() {
    auto& list = ordered(kGuiList);
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || c->pendingDestroy_) continue;
        if (!c->gameObject()->activeInHierarchy()) continue;
        guarded(c, "OnGUI", [&] { c->OnGUI(); });
    }
}

size_t Engine::componentCount() const {
    // Holes left by unregisterComponent are null and not counted, so the number is right even
    // before compaction.
    return static_cast<size_t>(std::count_if(registry_.begin(), registry_.end(), [](auto* c) { return c; }));
}

void Engine::compactRegistry() {
    // Only what has holes: a component that starts leaves one in the start list alone.
    if (registryDirty_) {
        registryDirty_ = false;
        size_t w = 0;
        // Slides live entries down in place, keeping their order: A, null, B becomes A at 0 and B
        // at 1, with size 2. The write position never passes the read position.
        for (size_t r = 0; r < registry_.size(); ++r)
            if (registry_[r]) {
                registry_[r]->registryIndex_ = static_cast<int>(w);
                registry_[w++] = registry_[r];
            }
        registry_.resize(w);
    }
    for (int l = 0; l < kListCount; ++l) {
        if (!listDirty_[l]) continue;
        listDirty_[l] = false;
        auto& list = lists_[l];
        size_t k = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[r]->listIndex_[l] = static_cast<int>(k);
                list[k++] = list[r];
            }
        list.resize(k);
    }
}

// ---------------------------------------------------------------- destruction

void Engine::markDestroy(GameObject* go) {
    if (!go || go->pendingDestroy_) return;
    // Only the object itself is flagged here, not its components or children; teardown flags
    // components when the object is actually destroyed.
    go->pendingDestroy_ = true;
    destroyObjects_.emplace_back(go);
}

void Engine::markDestroy(Component* c) {
    // Does not set the flag, so one component can be queued twice. destroyPending drops the
    // repeat, whose reference is empty by then.
    if (!c || c->pendingDestroy_) return;
    destroyComponents_.emplace_back(c);
}

void Engine::destroyPending() {
    // A component's OnDestroy may destroy more; loop until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is moved out first, so callbacks that destroy more fill the member queue and
        // not the vector being walked.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->pendingDestroy_) continue;
            stopRoutinesOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                guarded(c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->awoken_) guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->pendingDestroy_ = true;
            GameObject* owner = c->gameObject();
            auto& v = owner->components_;
            // Looked up only after the callbacks, which may have changed the component vector.
            // cloners_ runs parallel to it, so both must lose the same index.
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i].get() == c) {
                    v.erase(v.begin() + static_cast<long>(i));
                    owner->cloners_.erase(owner->cloners_.begin() + static_cast<long>(i));
                    break;
                }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            GameObject* go = ref.get();
            // Empty when an earlier entry of the batch already deleted this object, for example as
            // a child of a destroyed parent.
            if (!go) continue;
            // Callbacks run while the object is still attached to its parent; only then does
            // detach() hand over ownership for deletion.
            teardown(*go);
            std::unique_ptr<GameObject> owned = go->detach();
            owned.reset();
        }
    }
}

// ---------------------------------------------------------------- routines

Coroutine Engine::startRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner || owner->pendingDestroy_ || !owner->gameObject()->activeInHierarchy()) {
        Log::error("StartCoroutine on an inactive or destroyed object: " +
                   (owner ? owner->typeName() : std::string("none")));
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextRoutineId_++;
    task->owner = owner;
    // The shared token outlives the component, so stepRoutines can tell that the owner is gone
    // without touching the owner pointer.
    task->ownerLife = owner->lifeToken();
    Routine::Handle h = routine.release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    RoutineTask& t = *task;
    // Stored before its first run, so a stop request made from inside the routine finds it. The
    // reference t stays valid when tasks_ grows, because each task has its own allocation.
    tasks_.push_back(std::move(task));
    resume(t); // runs at once up to its first wait
    return Coroutine{t.id};
}

// Frees the innermost routine first and leaves the stack empty, so a repeated call does nothing.
void Engine::destroyHandles(RoutineTask& t) {
    while (!t.stack.empty()) {
        t.stack.back().destroy();
        t.stack.pop_back();
    }
}

void Engine::stopRoutine(unsigned id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->stopped) {
            t->stopped = true;
            // A coroutine may be destroyed only while suspended. One that stops itself is merely
            // flagged, and resume() frees its frames once control returns there.
            if (!t->running) destroyHandles(*t);
        }
}

void Engine::stopRoutinesOf(const Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->stopped) {
            t->stopped = true;
            if (!t->running) destroyHandles(*t);
        }
}

size_t Engine::liveRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

void Engine::resume(RoutineTask& t) {
    while (!t.stopped && !t.stack.empty()) {
        Routine::Handle h = t.stack.back();
        // Reset so that the value after resume() tells what happened: still None with the routine
        // unfinished means it pushed a nested one, anything else is a wait to sit out. If A awaits
        // B, B runs at once, and when B finishes A goes on in the same frame.
        t.wait = WaitKind::None;
        t.running = true;
        h.resume();
        t.running = false;
        if (t.stopped) break;
        if (h.done()) {
            // Copied out first, because the promise that holds the exception is destroyed with the
            // frame.
            std::exception_ptr ex = h.promise().exception;
            h.destroy();
            t.stack.pop_back();
            if (ex) {
                std::string what;
                try {
                    // Rethrown only because currentExceptionText() works inside a catch block.
                    std::rethrow_exception(ex);
                } catch (...) {
                    what = currentExceptionText();
                }
                Log::error("routine of " + t.owner->typeName() + " ended by an exception: " + what);
                std::string where = t.owner->typeName() + " routine";
                reportException(what, where);
                if (routineFailed) routineFailed(what, where);
                // An exception ends the whole task: routines awaiting the failed one are destroyed
                // without being resumed.
                t.stopped = true;
                break;
            }
            if (t.stack.empty()) t.stopped = true;
            continue; // the awaiting routine goes on at once
        }
        if (t.wait == WaitKind::None) continue; // a nested routine was pushed: run it now
        break;
    }
    if (t.stopped) destroyHandles(t);
}

void Engine::stepRoutines() {
    // Routines started during this pass have already run to their first wait in startRoutine, so
    // they are not stepped again until the next frame.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped) continue;
        // The token is tested first; the owner pointer may be followed only while it says alive.
        if (!t.ownerLife->alive || t.owner->pendingDestroy_) {
            t.stopped = true;
            destroyHandles(t);
            continue;
        }
        bool ready = false;
        switch (t.wait) {
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::NextFrame:
        case WaitKind::Frames:
            ready = Time::frameCount >= t.targetFrame;
            break;
        case WaitKind::GameSeconds:
            // With wakeTime 1.0 and a summed time of 0.9999995, the tolerance makes the wait end
            // now instead of a frame late.
            ready = Time::time + kTimeEpsilon >= t.wakeTime;
            break;
        case WaitKind::RealSeconds:
            ready = Time::unscaledTime + kTimeEpsilon >= t.wakeTime;
            break;
        case WaitKind::Until: {
            try {
                ready = !t.predicate || t.predicate();
            } catch (...) {
                ready = true; // let the routine see its own failure
            }
            break;
        }
        }
        if (ready) resume(t);
    }
    // Finished tasks are erased only after the loop, so its indices stay valid throughout.
    std::erase_if(tasks_, [](const auto& t) { return t->stopped && !t->running; });
}

} // namespace velmora
