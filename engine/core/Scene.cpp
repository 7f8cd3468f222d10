/*
 * Holds an active scene that each load replaces and a persistent one that loads leave alone.
 * LoadScene only records a name; applyPendingLoad passes it to loadNow, which tears down the old
 * objects, runs the builder and then awakens the new ones. resetStatics drops both scenes but
 * keeps the registered builders.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace velmora {

Scene::~Scene() {
    roots_.clear();
}

void SceneManager::registerBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::hasBuilder(const std::string& name) {
    return builders_.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    // A second request before the load replaces the first.
    pending_ = name;
    hasPending_ = true;
}

Scene& SceneManager::activeScene() {
    if (!active_) active_ = std::make_unique<Scene>("");
    return *active_;
}

Scene& SceneManager::persistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    return *persistent_;
}

void SceneManager::forEachRoot(const std::function<void(GameObject&)>& fn) {
    // Index loops: a callback may create objects.
    if (active_)
        for (size_t i = 0; i < active_->roots_.size(); ++i)
            fn(*active_->roots_[i]);
    if (persistent_)
        for (size_t i = 0; i < persistent_->roots_.size(); ++i)
            fn(*persistent_->roots_[i]);
}

bool SceneManager::applyPendingLoad() {
    if (!hasPending_) return false;
    // Cleared before loading, so a request made while the new objects awake is kept for the next
    // call, and a builder that throws is not run again.
    hasPending_ = false;
    loadNow(pending_);
    return true;
}

void SceneManager::loadNow(const std::string& name) {
    Engine& e = Engine::instance();
    if (active_) {
        // Teardown runs over all roots while the scene still owns them; only then are they freed.
        for (auto& r : active_->roots_)
            e.teardown(*r);
        active_.reset();
    }
    active_ = std::make_unique<Scene>(name);
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::error("no scene is registered under the name " + name);
        // An unknown name leaves the new, empty scene active.
        return;
    }
    building_ = true;
    try {
        it->second(*active_);
    } catch (const std::exception& ex) {
        building_ = false;
        Log::error("building scene " + name + " failed: " + ex.what());
        throw;
    }
    building_ = false;
    // Awakening waits until the builder has finished, so objects find the whole scene in place.
    // Indexing against the current size also reaches roots added meanwhile.
    for (size_t i = 0; i < active_->roots_.size(); ++i)
        e.awakeTree(*active_->roots_[i]);
}

void SceneManager::resetStatics() {
    Engine& e = Engine::instance();
    if (active_)
        for (auto& r : active_->roots_)
            e.teardown(*r);
    if (persistent_)
        for (auto& r : persistent_->roots_)
            e.teardown(*r);
    // Neither scene is freed until both are torn down.
    active_.reset();
    persistent_.reset();
    hasPending_ = false;
    building_ = false;
    pending_.clear();
}

} // namespace velmora
