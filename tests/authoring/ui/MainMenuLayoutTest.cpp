// The menu's layouts: every file sound, and every screen, shown in turn, fitting the usual screen
// shapes with nothing covering anything else and every text inside its box.
#include "authoring/ui/MainMenuScene.h"
#include "authoring/ui/MenuSprites.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameData.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISystem.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

class MainMenuLayoutTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessWorld> world;
    MenuScript* menu = nullptr;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::setQuiet(true);
        Application::setPersistentDataPath(dir.string());
        PlayerPrefs::open((dir / "prefs.sqlite").string());
        world = std::make_unique<HeadlessWorld>();
        installUISystem();
        authoring::registerMainMenuScene();
        LevelManagement::firstRunStep();
    }
    void TearDown() override {
        world.reset();
        Screen::resetStatics();
        PlayerPrefs::close();
        PlayerPrefs::open("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void openMenu() {
        world->loadScene("MainMenu");
        world->step();
        menu = GameObject::FindObjectOfType<MenuScript>();
        ASSERT_NE(menu, nullptr);
    }
};

std::vector<std::string> menuLayoutFiles() {
    std::vector<std::string> out;
    const std::filesystem::path folder = std::filesystem::path(GameData::folder()) / "layouts";
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("Menu") && name.ends_with(".json")) out.push_back("layouts/" + name);
    }
    return out;
}

// The pictures' change paints these; a layout may name them before that change is in.
bool isPicture(const std::string& sprite) {
    for (const char* p : {"menuTrain", "menuRoute", "menuWeather"})
        if (sprite.starts_with(p)) return true;
    return false;
}

TEST_F(MainMenuLayoutTest, EveryMenuLayoutIsSoundAndEveryButtonIsBound) {
    // The scene registers every operation and sprite its layouts use, each screen's own included.
    openMenu();
    const std::vector<std::string> files = menuLayoutFiles();
    // The navigation's own files are there; the other screens' may come later.
    for (const char* own : {"layouts/MenuHome.json", "layouts/MenuFrame.json", "layouts/MenuStore.json",
                            "layouts/MenuLoading.json"})
        EXPECT_NE(std::find(files.begin(), files.end(), own), files.end()) << own;
    for (const std::string& f : files) {
        // Every menu file is loaded by the scene.
        EXPECT_NE(std::find(authoring::menuLayouts().begin(), authoring::menuLayouts().end(), f),
                  authoring::menuLayouts().end())
            << f << " is not among the menu's layouts";
        const UILayoutReport r = UILayout::check(f);
        EXPECT_TRUE(r.ok()) << f << ": " << r.summary();
        EXPECT_TRUE(r.missingFonts.empty()) << f << ": " << r.summary();
        for (const std::string& s : r.missingSprites)
            EXPECT_TRUE(isPicture(s)) << f << ": missing sprite " << s;
    }
}

TEST_F(MainMenuLayoutTest, EveryMenuSpriteIsPaintedAndRegistered) {
    authoring::MenuSprites::registerAll();
    ASSERT_FALSE(authoring::MenuSprites::names().empty());
    for (const std::string& n : authoring::MenuSprites::names()) {
        auto t = Resources::Load<Texture>(n);
        ASSERT_TRUE(t) << n;
        EXPECT_GT(t->width, 0) << n;
        // Not blank: something is painted, and (but for the backdrop) something is left clear.
        int opaque = 0, clear = 0;
        for (size_t i = 3; i < t->pixels.size(); i += 4) {
            if (t->pixels[i] > 200) ++opaque;
            if (t->pixels[i] < 20) ++clear;
        }
        EXPECT_GT(opaque, 0) << n;
        if (n != "menuBackground") {
            EXPECT_GT(clear, 0) << n;
        }
    }
}

struct Placed {
    GameObject* go;
    Rect box; // screen pixels
    Rect ink; // a text's letters; else the box
    bool text, button;
};

bool isUnder(const GameObject* g, const GameObject* above) {
    for (const GameObject* p = g->parent(); p; p = p->parent())
        if (p == above) return true;
    return false;
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f; // edges that touch do not count
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Where a text's letters are: its laid-out size placed in its box by its alignment. Two texts
// whose boxes overlap may still stand apart (a caption on the left, a value on the right).
Rect inkOf(const GameObject& g, const Text& t) {
    const WidgetPlacement p = RectTransform::placementOf(g);
    const Vector2 size = glm::min(t.preferredSize(), Vector2(p.local.width, p.local.height));
    const int a = static_cast<int>(t.alignment);
    const float across = float(a % 3) / 2, up = 1 - float(a / 3) / 2; // 0 left/bottom .. 1 right/top
    const float x = p.local.x + (p.local.width - size.x) * across;
    const float y = p.local.y + (p.local.height - size.y) * up;
    Vector2 lo{1e9f}, hi{-1e9f};
    for (Vector2 c :
         {Vector2(x, y), Vector2(x + size.x, y), Vector2(x, y + size.y), Vector2(x + size.x, y + size.y)}) {
        const Vector2 s = p.toScreenPoint(c);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Every text, image and button shown on the menu's canvas, as much of it as the masks above it
// (scrolled lists) let through. What is clipped away, or lies wholly off the screen (a train
// page slid aside), is not shown.
std::vector<Placed> shownWidgets(float width, float height) {
    std::vector<Placed> out;
    GameObject* canvas = GameObject::Find("MenuCanvas");
    if (!canvas) return out;
    const Rect screen{0, 0, width, height};
    std::vector<GameObject*> todo{canvas};
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->children())
            todo.push_back(c.get());
        auto* t = g->GetComponent<Text>();
        const bool text = t && !t->text.empty();
        const bool button = g->GetComponent<Button>() != nullptr;
        if (!text && !button && !g->GetComponent<Image>()) continue;
        Rect box = RectTransform::placementOf(*g).screenBounds();
        for (const GameObject* p = g->parent(); p; p = p->parent())
            if (p->GetComponent<RectMask>())
                box = intersect(box, RectTransform::placementOf(*p).screenBounds());
        const Rect onScreen = intersect(box, screen);
        if (box.width <= 0 || box.height <= 0 || onScreen.width <= 0 || onScreen.height <= 0) continue;
        out.push_back({g, box, text ? intersect(inkOf(*g, *t), box) : box, text, button});
    }
    return out;
}

struct ScreenShape {
    const char* name;
    int width, height;
};
constexpr ScreenShape kShapes[] = {
    {"1280x720", 1280, 720}, {"1920x1080", 1920, 1080}, {"2340x1080", 2340, 1080}};

// The longest texts the menu writes at run time, so the boxes are checked full.
void fillLongestTexts(int screen) {
    auto set = [](const char* name, const char* text) {
        if (GameObject* g = GameObject::Find(name))
            if (auto* t = g->GetComponent<Text>()) t->text = text;
    };
    set("LfromValue", "Paris-Gare de Lyon");
    set("LtoValue", "Paris-Gare de Lyon");
    set("LstationValue", "5");
    set("LtimeValue", "21:00");
    if (screen >= 1 && screen <= 6)
        set("bottomBarText", "PLAY THIS TRAIN BY UNLOCKING TIER 3 IN CAREER MODE");
    set("nextLabel", "DOWNLOAD");
}

TEST_F(MainMenuLayoutTest, EveryScreenFitsAndNothingCoversAnything) {
    // The largest values the top bar shows.
    prefs::careerLevel.setInt(240);
    prefs::previousTotal.setInt(9999);
    prefs::playMeterValue.setInt(9999);
    prefs::tierUnlocked.setInt(3);
    for (const ScreenShape& shape : kShapes) {
        Screen::width = shape.width;
        Screen::height = shape.height;
        for (int screen = 0; screen <= 10; ++screen) {
            // 10 stands for the home screen with the quit question over it.
            SCOPED_TRACE(testing::Message() << shape.name << ", screen " << screen);
            openMenu();
            menu->menuStateCheck(screen == 10 ? 0 : screen);
            if (screen >= 2 && screen <= 4) menu->showNext(true);
            if (screen == 10) menu->showQuitDialog(true);
            fillLongestTexts(screen);
            world->step();
            GameObject* dialog = GameObject::Find("quitDialog");
            const std::vector<Placed> shown = shownWidgets(float(shape.width), float(shape.height));
            for (const Placed& p : shown) {
                if (p.box.width >= float(shape.width) || p.box.height >= float(shape.height)) continue;
                EXPECT_GE(p.box.x, -0.5f) << p.go->name;
                EXPECT_GE(p.box.y, -0.5f) << p.go->name;
                EXPECT_LE(p.box.x + p.box.width, float(shape.width) + 0.5f) << p.go->name;
                EXPECT_LE(p.box.y + p.box.height, float(shape.height) + 0.5f) << p.go->name;
                if (p.text) {
                    const Text* t = p.go->GetComponent<Text>();
                    const Vector2 want = t->preferredSize();
                    const Vector2 have = p.go->GetComponent<RectTransform>()->size();
                    EXPECT_LE(want.x, have.x + 0.5f) << p.go->name << " \"" << t->text << "\" too wide";
                    EXPECT_LE(want.y, have.y + 0.5f) << p.go->name << " \"" << t->text << "\" too tall";
                }
            }
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const Placed &a = shown[i], &b = shown[j];
                    if (!(a.text || a.button) || !(b.text || b.button)) continue;
                    if (isUnder(a.go, b.go) || isUnder(b.go, a.go)) continue;
                    // The question covers the screen on purpose.
                    if (dialog && isUnder(a.go, dialog) != isUnder(b.go, dialog)) continue;
                    EXPECT_FALSE(overlap(a.ink, b.ink)) << a.go->name << " / " << b.go->name;
                }
        }
    }
}

} // namespace
