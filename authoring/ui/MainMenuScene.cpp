#include "authoring/ui/MainMenuScene.h"

#include "authoring/drive/HudSprites.h"
#include "authoring/ui/MenuPictures.h"
#include "authoring/ui/MenuScreenSprites.h"
#include "authoring/ui/MenuSprites.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/Widgets.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/SelectLanguage.h"

#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;
// A layout that is missing or fails to build leaves its screens out, said in the log: the rest of
// the menu still works.
void loadMenuLayout(const std::string& path, GameObject* canvas) {
    std::string error;
    if (!UILayout::load(path, canvas, &error))
        Log::error("menu layout " + path + " failed to build: " + error);
}

void buildMainMenu(Scene&) {
    // Orthographic, 10 world units high: a swipe of 2 world units is a fifth of the screen's
    // height, whatever its pixels.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.setPosition({0, 0, -10});
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::bytes(10, 13, 22);

    // The on-screen log, kept for the whole run once the menu has made it.
    if (!GameObject::Find("CanvasLog")) GameObject::Create("CanvasLog");

    MenuSprites::registerAll();
    MenuPictures::registerAll();
    MenuScreenSprites::registerAll();
    HudSprites::registerAll();
    MenuScript::registerBindings();

    GameObject* canvas = GameObject::Create("MenuCanvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->referenceResolution = {1280, 720};
    c->expand = true;
    c->keyboardNavigation = true;
    canvas->AddComponent<RectTransform>();
    GameObject* backdrop = GameObject::Create("menuBackground", canvas);
    backdrop->AddComponent<RectTransform>()->stretch();
    auto* bg = backdrop->AddComponent<Image>();
    bg->sprite = Resources::Load<Texture>("menuBackground");
    bg->raycastTarget = false;

    for (const std::string& path : menuLayouts())
        loadMenuLayout(path, canvas);

    // The controller last: its start-up finds everything above.
    GameObject* script = GameObject::Create("ScriptObject");
    script->AddComponent<LevelManagement>();
    script->AddComponent<SelectLanguage>();
    script->AddComponent<MenuScript>();
    addMenuPictures(*script);
}

} // namespace

const std::vector<std::string>& menuLayouts() {
    static const std::vector<std::string> paths = {"layouts/MenuHome.json",    "layouts/MenuCareer.json",
                                                   "layouts/MenuQuick.json",   "layouts/MenuStore.json",
                                                   "layouts/MenuOptions.json", "layouts/MenuDebrief.json",
                                                   "layouts/MenuLoading.json", "layouts/MenuFrame.json"};
    return paths;
}

void registerMainMenuScene() {
    SceneManager::registerBuilder("MainMenu", buildMainMenu);
}

} // namespace velmora::authoring
