#pragma once
// The frame loop. One Engine::tick() is, in this order:
//   1. platform events -> Input (systems' beginFrame)
//   2. Start of components that have not started (Awake ran when they were created)
//   3. Update; then the systems' afterUpdate (physics contacts)
//   4. routines waiting for the next frame or whose wait has run out
//   5. LateUpdate; then the systems' afterLateUpdate (audio follows its objects)
//   6. render (systems' render; OnGUI is called from there); nothing in headless mode
//   7. end-of-frame destruction, then a pending scene change
// Within steps 2, 3, 5 and 6 components run by their executionOrder(), lower first, and in the
// order they were added where it is equal.
// Awake and OnEnable run when a component is added to an active object, except while a scene
// or a copy is being built: then they run once the whole tree exists, as a game engine does.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}
    virtual void afterUpdate() {}
    virtual void afterLateUpdate() {}
    virtual void render() {}
    virtual void sceneChanged() {}
};

struct RoutineTask {
    unsigned id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::vector<Routine::Handle> stack; // innermost routine last
    WaitKind wait = WaitKind::None;
    long targetFrame = 0;
    double wakeTime = 0;
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;
};

class Engine {
  public:
    static Engine& instance();
    static bool exists();
    // Destroys every scene, system and routine and resets the engine's statics (tests).
    static void shutdown();

    void tick(float frameSeconds);
    // False: frames are stepped without being drawn (a run that only keeps its last picture).
    bool drawFrames = true;
    // Draws the current state again without stepping the frame.
    void drawOnly();
    // Real-time loop capped at Application::targetFrameRate until Application::Quit().
    void runRealtime(const std::function<bool()>& keepGoing = {});

    void addSystem(std::unique_ptr<EngineSystem> system);
    template <class T> T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Called by the render system between its GUI frame's begin and end.
    void callOnGUI();

    // An exception that escapes a component callback or a routine: (exception text, where).
    // The game connects its exception reporter; the default logs it.
    static inline std::function<void(const std::string&, const std::string&)> exceptionReporter;
    static void reportException(const std::string& what, const std::string& where);
    // Told of each routine an exception ended, after the reporter: (exception text, where). The
    // executable ends its drive on it; the engine itself goes on.
    static inline std::function<void(const std::string&, const std::string&)> routineFailed;

    size_t liveRoutineCount() const;
    size_t componentCount() const;

    // ---- used by the core classes
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void awakeComponent(Component* c);
    void activateTree(GameObject& go);   // Awake/OnEnable for what became active
    void deactivateTree(GameObject& go); // OnDisable and routines stopped
    void awakeTree(GameObject& go);
    Coroutine startRoutine(Component* owner, Routine routine);
    void stopRoutine(unsigned id);
    void stopRoutinesOf(const Component* owner);
    void markDestroy(GameObject* go);
    void markDestroy(Component* c);
    void teardown(GameObject& go); // OnDisable/OnDestroy of a subtree about to be deleted
    int deferAwake = 0;

  private:
    Engine() = default;
    void startPending();
    void callUpdate(bool late);
    void stepRoutines();
    void resume(RoutineTask& t);
    void destroyHandles(RoutineTask& t);
    void destroyPending();
    void compactRegistry();

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> registry_;
    // Components waiting for Start, and those with Update, LateUpdate, OnGUI, by execution
    // order; a removed entry is null until the list is next compacted.
    enum List { kStartList, kUpdateList, kLateList, kGuiList, kListCount };
    std::vector<Component*> lists_[kListCount];
    // A list is appended to and put back in order only before its next pass, when a component
    // came in below the highest order it holds; the passes themselves only walk it.
    bool unsorted_[kListCount] = {};
    int highestOrder_[kListCount] = {};
    void listAdd(List l, Component* c);
    void listRemove(List l, Component* c);
    std::vector<Component*>& ordered(List l) { return unsorted_[l] ? sortList(l) : lists_[l]; }
    std::vector<Component*>& sortList(List l);
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    unsigned nextRoutineId_ = 1;
    bool registryDirty_ = false;      // the registry has holes
    bool listDirty_[kListCount] = {}; // that list has holes
};

} // namespace velmora
