#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace velmora {

GameObject::~GameObject() {
    // Children first, then components, so no component outlives its object's subtree.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->attach(std::move(go), parent);
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return g->scene_;
}

void GameObject::forceRefreshHierarchy() {
    inHierarchy_ = active_ && (!parent_ || parent_->inHierarchy_);
    for (auto& c : children_)
        c->refreshHierarchy();
}

void GameObject::refreshHierarchy() {
    bool now = active_ && (!parent_ || parent_->inHierarchy_);
    if (now == inHierarchy_) return; // the subtree below already agrees
    inHierarchy_ = now;
    for (auto& c : children_)
        c->refreshHierarchy();
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    bool wasActive = activeInHierarchy();
    active_ = on;
    refreshHierarchy();
    if (wasActive && !on)
        Engine::instance().deactivateTree(*this);
    else if (!wasActive && activeInHierarchy() && !SceneManager::isBuilding() &&
             Engine::instance().deferAwake == 0)
        Engine::instance().activateTree(*this);
}

Component* GameObject::addComponentImpl(std::unique_ptr<Component> c, ComponentCloner cloner,
                                        uint8_t callbacks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    cloners_.push_back(cloner);
    Engine& e = Engine::instance();
    e.registerComponent(raw);
    if (!SceneManager::isBuilding() && e.deferAwake == 0 && activeInHierarchy()) e.awakeComponent(raw);
    return raw;
}

std::unique_ptr<GameObject> GameObject::detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    std::unique_ptr<GameObject> self;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
        if (it != list->end()) {
            self = std::move(*it);
            list->erase(it);
        }
    }
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::attach(std::unique_ptr<GameObject> self, GameObject* newParent) {
    GameObject* me = self.get();
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        Scene& s = SceneManager::activeScene();
        scene_ = &s;
        parent_ = nullptr;
        s.roots_.push_back(std::move(self));
    }
    me->forceRefreshHierarchy();
}

void GameObject::reparent(GameObject* newParent) {
    if (newParent == parent_ && (newParent || scene_)) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::error("SetParent: " + name + " cannot become a child of its own descendant");
            return;
        }
    bool wasActive = activeInHierarchy();
    Scene* keepScene = scene();
    auto self = detach();
    if (!self) return;
    if (newParent) {
        attach(std::move(self), newParent);
    } else {
        // Back to the root of the scene it was in.
        scene_ = keepScene ? keepScene : &SceneManager::activeScene();
        scene_->roots_.push_back(std::move(self));
        forceRefreshHierarchy();
    }
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) Engine::instance().deactivateTree(*this);
    if (!wasActive && nowActive) Engine::instance().activateTree(*this);
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
    if (it == v.end()) return;
    auto self = std::move(*it);
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

// ---------------------------------------------------------------- finding

namespace {
GameObject* findIn(GameObject& g, std::string_view name) {
    if (!g.activeSelf() || g.isPendingDestroy()) return nullptr;
    if (g.name == name) return &g;
    for (auto& c : g.children())
        if (auto* f = findIn(*c, name)) return f;
    return nullptr;
}
void collectTag(GameObject& g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g.activeSelf() || g.isPendingDestroy()) return;
    if (g.tag == tag) out.push_back(&g);
    for (auto& c : g.children())
        collectTag(*c, tag, out);
}
} // namespace

GameObject* GameObject::Find(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = slash == std::string_view::npos ? path : path.substr(0, slash);
    GameObject* found = nullptr;
    SceneManager::forEachRoot([&](GameObject& root) {
        if (found) return;
        if (slash == std::string_view::npos) {
            found = findIn(root, first);
        } else if (GameObject* base = findIn(root, first)) {
            Transform* t = base->transform.Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager::forEachRoot([&](GameObject& root) { collectTag(root, tag, out); });
    return out;
}

// ---------------------------------------------------------------- copies and destruction

namespace {
GameObject* cloneTree(const GameObject& src, GameObject* parent, bool isRoot) {
    GameObject* dst = GameObject::Create(isRoot ? src.name + "(Clone)" : src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->transform.copyLocalFrom(src.transform);
    if (!src.activeSelf()) dst->SetActive(false);
    return dst;
}
} // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& e = Engine::instance();
    e.deferAwake++;
    struct Job {
        const GameObject* src;
        GameObject* dst;
    };
    GameObject* root = cloneTree(original, parent, true);
    std::vector<Job> jobs{{&original, root}};
    for (size_t i = 0; i < jobs.size(); ++i) {
        auto [src, dst] = jobs[i];
        for (size_t k = 0; k < src->components_.size(); ++k) {
            const Component& c = *src->components_[k];
            if (c.pendingDestroy_) continue;
            if (auto cloner = src->cloners_[k]) {
                std::unique_ptr<Component> copy = cloner(c);
                dst->addComponentImpl(std::move(copy), cloner, c.callbacks_);
            } else {
                Log::error("Instantiate: " + c.typeName() + " cannot be copied");
            }
        }
        for (const auto& ch : src->children_)
            if (!ch->pendingDestroy_) jobs.push_back({ch.get(), cloneTree(*ch, dst, false)});
    }
    e.deferAwake--;
    if (e.deferAwake == 0 && !SceneManager::isBuilding()) e.awakeTree(*root);
    return root;
}

void Destroy(GameObject* obj) {
    Engine::instance().markDestroy(obj);
}
void Destroy(Component* c) {
    Engine::instance().markDestroy(c);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = &*obj;
    while (root->parent_)
        root = root->parent_;
    Scene& keep = SceneManager::persistentScene();
    if (root->scene_ == &keep) return;
    auto self = root->detach();
    if (!self) return;
    root->scene_ = &keep;
    keep.roots_.push_back(std::move(self));
}

} // namespace velmora
