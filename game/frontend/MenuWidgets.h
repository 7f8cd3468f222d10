#pragma once
// Finding the menu's widgets by name, shown or not: the rooms look for them while most screens
// are hidden, where GameObject::Find sees only active objects.
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>

namespace velmora::game::menu {

// The object of that name at or below `root` (nullptr: none, or no root).
GameObject* findBelow(GameObject* root, std::string_view name);
// The object of that name in any scene, active or not.
GameObject* findAny(std::string_view name);

template <class T> T* findAnyComponent(std::string_view name) {
    GameObject* g = findAny(name);
    return g ? g->GetComponent<T>() : nullptr;
}

template <class T> T* partOf(GameObject* root, std::string_view name) {
    GameObject* g = findBelow(root, name);
    return g ? g->GetComponent<T>() : nullptr;
}

// The text of the widget of that name; nothing when there is none.
void setText(std::string_view name, const std::string& text);

} // namespace velmora::game::menu
