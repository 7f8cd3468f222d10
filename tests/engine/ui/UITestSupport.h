#pragma once
// A headless world with the UI system and helpers that build widgets in a few lines.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::uitest {

// The log file goes to a temporary data folder, never the real home.
struct TempDataHome {
    TempDataHome() {
        static const std::string dir = [] {
            auto d =
                std::filesystem::temp_directory_path() / ("velmora-ui-test-" + std::to_string(::getpid()));
            std::filesystem::create_directories(d);
            return d.string();
        }();
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
};

class UITest : public ::testing::Test {
  protected:
    TempDataHome home_;
    HeadlessWorld world;

    UITest() {
        Screen::resetStatics();
        installUISystem();
    }
    ~UITest() override {
        Engine::exceptionReporter = nullptr;
        Screen::resetStatics();
    }

    static GameObject* makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<RectTransform>();
        return go;
    }
    // A widget centred on `point` of its parent (anchors and pivot there), `pos` away from it.
    static GameObject* makeWidget(const std::string& name, GameObject* parent, Vector2 point, Vector2 pos,
                                  Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>()->place(point, pos, size);
        return go;
    }
    static Button* makeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                              int* clicks = nullptr) {
        GameObject* go = makeWidget(name, parent, {0.5f, 0.5f}, pos, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.push_back([clicks] { ++*clicks; });
        return b;
    }
    // Where the canvas (1280 x 720 reference, screen the same) puts a reference point.
    static Vector2 center(GameObject* go) { return go->GetComponent<RectTransform>()->screenRect().center(); }
};

} // namespace velmora::uitest
