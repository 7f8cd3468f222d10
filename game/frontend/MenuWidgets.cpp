/*
 * Looks objects up by name in two stages, the engine's own search and then a walk down each root's
 * tree, and sets texts through that lookup.
 */
#include "game/frontend/MenuWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace velmora::game::menu {

GameObject* findBelow(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    // Depth first: among duplicate names, an earlier sibling's whole subtree wins.
    for (const auto& c : root->children())
        if (GameObject* f = findBelow(c.get(), name)) return f;
    return nullptr;
}

GameObject* findAny(std::string_view name) {
    if (GameObject* g = GameObject::Find(name)) return g;
    GameObject* found = nullptr;
    SceneManager::forEachRoot([&](GameObject& root) {
        // The walk visits the remaining roots too; this test keeps the first match.
        if (!found) found = findBelow(&root, name);
    });
    return found;
}

void setText(std::string_view name, const std::string& text) {
    if (auto* t = findAnyComponent<Text>(name)) t->text = text;
}

} // namespace velmora::game::menu
