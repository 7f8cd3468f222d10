#include "game/world/Instantiator.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frontend/MenuScript.h"
#include "game/services/Guard.h"

namespace velmora::game {

void Instantiator::Awake() {
    // At creation: the managers in the copies find each other from their Start on.
    StartCoroutine(assemble());
}

GameObject* Instantiator::instantiateAs(const std::string& templ, const std::string& name) {
    GameObject* original = Resources::Load(templ);
    if (!original) {
        // A scene without it still runs what it has; the log names what is missing.
        Log::error("no template \"" + templ + "\"");
        return nullptr;
    }
    GameObject* copy = Instantiate(*original);
    copy->name = name;
    return copy;
}

Routine Instantiator::assemble() {
    guard(this, "assemble", [&] {
        GameObject::Create("FetchedTrains");
        GameObject::Create("FetchedEnvironment");
        instantiateAs("Common Essentials", "Common Essentials");
        if (GameObject* hud = GameObject::Find("Canvas HUD")) hud->transform.SetParent(nullptr);
        const int route = MenuScript::loadedScene;
        instantiateAs(templateName(route), copyName(route));
    });
    co_await nextFrame();
    done = true;
}

} // namespace velmora::game
