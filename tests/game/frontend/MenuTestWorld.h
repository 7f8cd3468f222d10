/*
 * Builds a headless world with the UI system, the main menu scene and three empty route scenes,
 * then loads the menu and finds its widgets by object name. The registering in newWorld has to
 * come before openMenu, which loads the scene by its name; SetUp does the first and leaves the
 * second to the derived fixture or test.
 */
#pragma once
// The real menu scene in a headless world, for the options and debriefing tests: the menu
// opened as a player meets it, widgets pressed by name, frames stepped.
#include "authoring/ui/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "tests/game/GameTestSupport.h"

#include <memory>
#include <string>

namespace velmora::gametest {

class MenuTestWorld : public PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    // Not owned: it points into the loaded scene, so after newWorld it is stale until openMenu
    // finds the script again.
    game::MenuScript* menu = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        newWorld();
        game::LevelManagement::firstRunStep();
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
    void newWorld() {
        // Frees the old world first; the assignment alone would build the new one while the old
        // still lived.
        world.reset();
        world = std::make_unique<HeadlessWorld>();
        installUISystem();
        authoring::registerMainMenuScene();
        for (int r = 1; r <= 3; ++r)
            SceneManager::registerBuilder("Route" + std::to_string(r), [](Scene&) {});
    }
    // The menu scene with its start-up run.
    void openMenu() {
        world->loadScene("MainMenu");
        world->step();
        menu = GameObject::FindObjectOfType<game::MenuScript>();
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(menu, nullptr);
    }
    template <class T> static T* widget(const std::string& name) {
        GameObject* g = findAny(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static std::string text(const std::string& name) {
        auto* t = widget<Text>(name);
        return t ? t->text : "<no " + name + ">";
    }
    static bool shown(const std::string& name) {
        GameObject* g = findAny(name);
        return g && g->activeInHierarchy();
    }
    // Active or not.
    static GameObject* findAny(const std::string& name) {
        GameObject* found = nullptr;
        SceneManager::forEachRoot([&](GameObject& root) {
            if (!found) found = findIn(root, name);
        });
        return found;
    }

  private:
    // Depth first, parent before children, so the first of several equal names wins.
    static GameObject* findIn(GameObject& g, const std::string& name) {
        if (g.name == name) return &g;
        for (const auto& c : g.children())
            if (GameObject* f = findIn(*c, name)) return f;
        return nullptr;
    }
};

} // namespace velmora::gametest
