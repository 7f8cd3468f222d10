#include "authoring/drive/MainMenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/services/PluginManager.h"

#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;

std::string summary() {
    if (DriveResult::result == DriveResult::Outcome::none && MenuScript::menuEntry == 0) return "VELMORA";
    std::string s = std::string("LAST DRIVE: ") + DriveResult::outcomeName(DriveResult::result);
    s += " - route " + std::to_string(Game::route) + ", station " + std::to_string(Game::startingStation) +
         " to " + std::to_string(Game::endingStation) + ", " + std::to_string(DriveResult::stops.size()) +
         " stop" + (DriveResult::stops.size() == 1 ? "" : "s");
    return s;
}

void buildMainMenu(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::bytes(12, 16, 28);

    // One game-services wrapper for the whole run, kept across scene loads.
    if (!GameObject::Find("PluginManager")) {
        GameObject* services = GameObject::Create("PluginManager");
        services->AddComponent<PluginManager>();
        DontDestroyOnLoad(services);
    }
    GameObject::Create("LevelManagement")->AddComponent<LevelManagement>();

    GameObject* canvas = GameObject::Create("MenuCanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* label = GameObject::Create("lastDriveText", canvas);
    auto* rt = label->AddComponent<RectTransform>();
    rt->sizeDelta = {1100, 80};
    auto* t = label->AddComponent<Text>();
    t->text = summary();
    t->fontSize = 32;
}

} // namespace

void registerMainMenuScene() {
    SceneManager::registerBuilder("MainMenu", buildMainMenu);
}

} // namespace velmora::authoring
