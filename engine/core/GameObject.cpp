/*
 * Keeps the tree of game objects: who owns whom, which are active, what they are called, and how
 * they are found, copied and removed. A parent owns its children and a scene owns its roots
 * through unique_ptr, so a move between them is a detach followed by a push into the new list. Two
 * derived values must follow such changes: the cached active-in-hierarchy flag and the index of
 * names, which each constructor, rename and destructor updates. Awake and the other activation
 * callbacks are left to the Engine, and are held back while a scene is being built or a copy is
 * under way.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace velmora {

// ---------------------------------------------------------------- the index of names

namespace {
// Together with std::equal_to<> this lets find() take a string_view without building a std::string
// for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Every live object by its name, in no order. Never destroyed: objects kept in statics may go
// after it at exit.
std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>& names() {
    static auto* index =
        new std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>();
    return *index;
}
} // namespace

// The slot is remembered so that removal needs no search through objects that share the name.
void GameObject::indexName() {
    auto& list = names()[name];
    nameSlot_ = list.size();
    list.push_back(this);
}

// Looks itself up by its current name, so it must run before the name changes. The last entry
// takes the freed slot: with four entries and slot 1 leaving, the entry from slot 3 moves to 1 and
// its nameSlot_ becomes 1. If this object is itself the last, the copy onto itself does no harm.
void GameObject::unindexName() {
    auto it = names().find(std::string_view(name));
    VELMORA_ASSERT(it != names().end() && nameSlot_ < it->second.size() && it->second[nameSlot_] == this,
                   "the index of names lost " + name);
    auto& list = it->second;
    list[nameSlot_] = list.back();
    list[nameSlot_]->nameSlot_ = nameSlot_;
    list.pop_back();
    // An emptied list goes too, so names no longer in use don't pile up in the index.
    if (list.empty()) names().erase(it);
}

void ObjectName::rename(std::string to) {
    // A name without an owner is a plain string and is not in the index.
    if (!owner_) {
        static_cast<std::string&>(*this) = std::move(to);
        return;
    }
    if (to == *this) return;
    owner_->unindexName();
    static_cast<std::string&>(*this) = std::move(to);
    owner_->indexName();
}

GameObject::GameObject(std::string n) : name(this, std::move(n)) {
    indexName();
}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives its object's subtree.
    children_.clear();
    components_.clear();
    // Last, because the lookup still needs the name, which is destroyed only after this body ends.
    unindexName();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->attach(std::move(go), parent);
    return raw;
}

// Only a root carries scene_; attach() clears it on children. The result is null for a tree that
// is detached.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return g->scene_;
}

// Unlike refreshHierarchy(), goes on to the children even if this object's own flag did not
// change. Each child may still stop early if its flag already agrees.
void GameObject::forceRefreshHierarchy() {
    inHierarchy_ = active_ && (!parent_ || parent_->inHierarchy_);
    for (auto& c : children_)
        c->refreshHierarchy();
}

// Reads the parent's cached flag, so the parent must be updated before its children.
void GameObject::refreshHierarchy() {
    bool now = active_ && (!parent_ || parent_->inHierarchy_);
    if (now == inHierarchy_) return; // the subtree below already agrees
    inHierarchy_ = now;
    for (auto& c : children_)
        c->refreshHierarchy();
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    // Taken before the change, since only a change of the effective state leads to callbacks.
    // Under an inactive parent active_ changes, but neither branch below runs.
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
    // cloners_ runs parallel to components_: Instantiate() reads both with the same index, so they
    // must grow and shrink together.
    cloners_.push_back(cloner);
    Engine& e = Engine::instance();
    e.registerComponent(raw);
    if (!SceneManager::isBuilding() && e.deferAwake == 0 && activeInHierarchy()) e.awakeComponent(raw);
    return raw;
}

// Hands ownership to the caller; dropping the result deletes the object and its subtree. It is
// null if no list held the object. The active flag is left as it was, so the caller must refresh
// it after placing the object.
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
    // Kept because self is empty once it has been moved into a list.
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
    me->transform.changed(); // a new parent, a new world
}

void GameObject::reparent(GameObject* newParent) {
    // A null parent counts as no change only for an object that is already a root of a scene.
    if (newParent == parent_ && (newParent || scene_)) return;
    // Climbs from the new parent to its root. Meeting this object on the way, or at once when it
    // is its own new parent, would make a cycle.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::error("SetParent: " + name + " cannot become a child of its own descendant");
            return;
        }
    bool wasActive = activeInHierarchy();
    // Must be read before detach(), which clears both parent_ and scene_.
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
        transform.changed();
    }
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) Engine::instance().deactivateTree(*this);
    if (!wasActive && nowActive) Engine::instance().activateTree(*this);
}

// Has no effect on roots. The index counts places after the object has been taken out: with four
// children three remain, so an index of 9 becomes 3 and puts it last.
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
// Depth first, parent before children. An inactive or dying object hides its whole subtree, so
// activeSelf() is enough here: the ancestors were checked on the way down.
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

namespace {
// Where Find's walk meets `g`: its scene (the active one first), then its place among the roots
// and among its parent's children, from the root down.
std::vector<size_t> walkPosition(const GameObject* g) {
    // Vectors compare element by element, which gives the walk's order. The second child of the
    // third root in the active scene is {0, 2, 1}; its parent, {0, 2}, is a prefix and so comes
    // first.
    std::vector<size_t> at;
    for (; g->parent(); g = g->parent()) {
        const auto& sib = g->parent()->children();
        at.push_back(size_t(std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == g; }) -
                            sib.begin()));
    }
    const Scene* s = g->scene();
    const auto& roots = s->rootObjects();
    at.push_back(size_t(std::find_if(roots.begin(), roots.end(), [&](auto& c) { return c.get() == g; }) -
                        roots.begin()));
    at.push_back(s == &SceneManager::activeScene() ? 0 : 1);
    std::reverse(at.begin(), at.end());
    return at;
}

// What the walk would find: active here and above, nothing on the way being destroyed, in a
// scene the walk visits.
bool findable(const GameObject* g) {
    // The cached flag already covers the ancestors, but pending destruction is not cached that way
    // and has to be checked at each level. The scene test also keeps detached trees out of
    // walkPosition(), which needs a scene.
    if (!g->activeInHierarchy()) return false;
    for (; g->parent(); g = g->parent())
        if (g->isPendingDestroy()) return false;
    if (g->isPendingDestroy()) return false;
    const Scene* s = g->scene();
    return s && (s == &SceneManager::activeScene() || s == &SceneManager::persistentScene());
}

GameObject* findByWalk(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::forEachRoot([&](GameObject& root) {
        if (!found) found = findIn(root, name);
    });
    return found;
}

// With a few of the name about, the index tells which the walk meets first; with many, the walk
// itself is as quick.
constexpr int kMostToOrder = 8;

GameObject* findByName(std::string_view name) {
    auto it = names().find(name);
    if (it == names().end()) return nullptr;
    GameObject* best = nullptr;
    int seen = 0;
    for (GameObject* g : it->second) {
        if (!findable(g)) continue;
        // Only findable objects count, so the ninth of them is what switches to the walk.
        if (++seen > kMostToOrder) return findByWalk(name);
        if (!best || walkPosition(g) < walkPosition(best)) best = g;
    }
    return best;
}
} // namespace

// For "Hud/Panel/Text", each root's tree is searched for its first "Hud", and "Panel/Text" is then
// resolved below it. If that fails the search moves on to the next root, not to another "Hud" in
// the same tree.
GameObject* GameObject::Find(std::string_view path) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = findByName(path);
        VELMORA_ASSERT(found == findByWalk(path),
                       "the index of names disagrees with the scene about " + std::string(path));
        return found;
    }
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

// Collects every match before taking the first, so it costs as much as the full search.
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
// Copies one object without its components or children; Instantiate() adds those. Only the top
// copy gets the suffix: "Orc" becomes "Orc(Clone)" while its children keep their names.
GameObject* cloneTree(const GameObject& src, GameObject* parent, bool isRoot) {
    GameObject* dst = GameObject::Create(isRoot ? src.name + "(Clone)" : std::string(src.name), parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->transform.copyLocalFrom(src.transform);
    // Done while the copy has no components yet, so none of them sees a deactivation.
    if (!src.activeSelf()) dst->SetActive(false);
    return dst;
}
} // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& e = Engine::instance();
    // Holds back Awake, so that no copied component runs before its siblings and children exist.
    e.deferAwake++;
    struct Job {
        const GameObject* src;
        GameObject* dst;
    };
    GameObject* root = cloneTree(original, parent, true);
    std::vector<Job> jobs{{&original, root}};
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Copied out by value, because the push_back below may reallocate jobs.
        auto [src, dst] = jobs[i];
        for (size_t k = 0; k < src->components_.size(); ++k) {
            const Component& c = *src->components_[k];
            if (c.pendingDestroy_) continue;
            if (auto cloner = src->cloners_[k]) {
                std::unique_ptr<Component> copy = cloner(c);
                // The cloner and callback flags go along, so the copy can itself be copied later.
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

// Only marks the object; it stays in the tree until the engine's end-of-frame step, which is why
// searches and copies test for pending destruction.
void Destroy(GameObject* obj) {
    Engine::instance().markDestroy(obj);
}
void Destroy(Component* c) {
    Engine::instance().markDestroy(c);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = &*obj;
    // Scenes own roots only, so the whole tree that holds the object is moved.
    while (root->parent_)
        root = root->parent_;
    Scene& keep = SceneManager::persistentScene();
    if (root->scene_ == &keep) return;
    auto self = root->detach();
    if (!self) return;
    // Set after detach(), which clears it. The active flags need no refresh, as the root has no
    // parent before or after the move.
    root->scene_ = &keep;
    keep.roots_.push_back(std::move(self));
}

} // namespace velmora
