/*
 * Builds the main menu scene, which also reports the last drive. registerMainMenuScene hands
 * buildMainMenu to the scene manager; when run, it creates the camera, the services and level
 * objects and a canvas, then a headline, a summary line and, after a drive, a results card. The
 * figures come from static fields of DriveResult and PenaltyManager, so these must still hold the
 * drive's values at that moment; the texts are not refreshed here later. Widgets are placed from
 * their parent's centre, y upwards.
 */
#include "authoring/drive/MainMenuScene.h"

#include "authoring/drive/HudSprites.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/drive/DriveResult.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/PenaltyManager.h"
#include "game/services/PluginManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace velmora::authoring {
namespace {

using namespace velmora::game;
using Outcome = DriveResult::Outcome;

constexpr Color kCaption = Color::bytes(176, 188, 206);
constexpr Color kValue = Color::bytes(236, 240, 246);
constexpr Color kAmber = Color::bytes(255, 207, 0);
constexpr Color kGreen = Color::bytes(134, 255, 0);
constexpr Color kRed = Color::bytes(236, 72, 56);

// Decides between the plain title and the drive report. A nonzero menuEntry counts even while the
// result is none, so the card can also appear under the VELMORA headline.
bool hadDrive() {
    return DriveResult::result != Outcome::none || MenuScript::menuEntry != 0;
}

struct Headline {
    const char* text;
    Color color;
};

Headline headline(Outcome o) {
    switch (o) {
    case Outcome::completed:
        return {"SCENARIO COMPLETED", kGreen};
    case Outcome::failed:
        return {"LEVEL FAILED", kRed};
    case Outcome::crashed:
        return {"CRASHED INTO BUFFER", kRed};
    case Outcome::left:
        return {"DRIVE LEFT", kValue};
    case Outcome::none:
        break;
    }
    return {"VELMORA", kAmber};
}

// One line under the headline: what was driven and how it ended.
std::string summary() {
    if (!hadDrive()) return "";
    std::string s = DriveResult::gameType == 1 ? "Career drive " : "Quick drive ";
    s += DriveResult::outcomeName(DriveResult::result);
    // Tier and scenario are stored from zero and shown from one: tier 0, scenario 2 reads as tier
    // 1, scenario 3. Route, train and stations are printed as stored.
    if (DriveResult::gameType == 1)
        s += " - tier " + std::to_string(DriveResult::tier + 1) + ", scenario " +
             std::to_string(DriveResult::scenario + 1);
    s += " - route " + std::to_string(DriveResult::route) + ", train " + std::to_string(DriveResult::train) +
         ", station " + std::to_string(DriveResult::startingStation) + " to " +
         std::to_string(DriveResult::endingStation);
    if (DriveResult::freeRoam) s += ", free roam";
    const size_t n = DriveResult::stops.size();
    s += " - " + std::to_string(n) + " stop" + (n == 1 ? "" : "s");
    return s;
}

GameObject* widget(const char* name, GameObject* parent, Vector2 point, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->place(point, pos, size);
    return g;
}

Text* label(const char* name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text,
            int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = widget(name, parent, {0.5f, 0.5f}, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

void rule(GameObject* parent, float y, float width) {
    auto* im = widget("rule", parent, {0.5f, 0.5f}, {0, y}, {width, 2})->AddComponent<Image>();
    im->color = Color::bytes(255, 255, 255, 40);
    im->raycastTarget = false;
}

// Fixed-point text: 12.34 with one decimal gives 12.3. snprintf cuts a result longer than 31
// characters instead of running past the buffer.
std::string number(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

constexpr size_t kRows = 5; // a leg of six stations has at most five stops
constexpr float kRow = 44, kHead = 64, kFoot = 84, kCardY = -70;

// Counts at least one row, for the line shown when there are no stops, and at most kRows: no stops
// give 64 + 44 + 84 = 192, three give 280, five or more 368. buildMainMenu places the headline by
// the same height, so a change here moves both.
float cardHeight() {
    return kHead + kRow * float(std::clamp<size_t>(DriveResult::stops.size(), 1, kRows)) + kFoot;
}

// The results card: one row per completed stop, then the penalties; as tall as its rows.
void buildResults(GameObject* canvas) {
    const auto& stops = DriveResult::stops;
    const float height = cardHeight();
    GameObject* card = widget("resultsPanel", canvas, {0.5f, 0.5f}, {0, kCardY}, {780, height});
    auto* bg = card->AddComponent<Image>();
    bg->sprite = Resources::Load<Texture>("hudResultPanel");
    bg->color = Color::bytes(22, 30, 46, 240);
    bg->raycastTarget = false;

    // Columns: station, metres from the mark, accuracy, timing, seconds left.
    constexpr float x[] = {-250, -95, 40, 160, 280};
    // x, heads and each row's cells share the column index, so a new column has to go into all
    // three and into the loop bounds.
    constexpr const char* heads[] = {"STATION", "FROM MARK", "ACCURACY", "TIMING", "TIME LEFT"};
    // Heights count from the card's centre. With two stops the card is 236 high, so top is 88, the
    // rule lies at 68 and the rows at 42 and -2.
    const float top = height / 2 - 30;
    for (int c = 0; c < 5; ++c)
        label("resultHead", card, {x[c], top}, {150, 24}, heads[c], 14, kCaption);
    rule(card, top - 20, 720);

    if (stops.empty())
        label("resultNone", card, {0, top - 46}, {700, 34}, "NO STATION STOP COMPLETED", 22, kCaption);
    // Stops past kRows are not drawn, as the card has no room for them, though summary still
    // counts them.
    for (size_t i = 0; i < stops.size() && i < kRows; ++i) {
        const DriveResult::Stop& s = stops[i];
        const float y = top - 46 - kRow * float(i);
        const std::string cells[] = {"STATION " + std::to_string(s.station), number(s.distance, 1) + " M",
                                     std::to_string(s.accuracy), std::to_string(s.timeliness),
                                     std::to_string(s.timeLeft) + " S"};
        // Red marks a negative time left; accuracy and timing are amber, the rest plain.
        for (int c = 0; c < 5; ++c)
            label("resultCell", card, {x[c], y}, {150, 34}, cells[c], 22,
                  c == 4 && s.timeLeft < 0 ? kRed : (c == 2 || c == 3 ? kAmber : kValue));
    }

    // Measured up from the lower edge, so the penalties keep their distance from it however many
    // rows there are: the text 38 above the edge, the rule 72.
    const float bottom = -height / 2 + 38;
    rule(card, bottom + 34, 720);
    label("penaltyHead", card, {-250, bottom}, {150, 24}, "PENALTIES", 14, kCaption);
    const std::string kinds = "SIGNAL " + std::to_string(PenaltyManager::signalP) + "    STATION " +
                              std::to_string(PenaltyManager::stationP) + "    SPEED " +
                              std::to_string(PenaltyManager::speedP) + "    EMERGENCY " +
                              std::to_string(PenaltyManager::brakeP);
    label("penaltyKinds", card, {40, bottom}, {440, 30}, kinds, 16, kValue);
    // A positive total is shown with a minus, 15 as -15; zero or less shows as a plain 0.
    const int total = PenaltyManager::totalPenalty;
    label("penaltyTotal", card, {280, bottom}, {150, 34}, total > 0 ? "-" + std::to_string(total) : "0", 24,
          total > 0 ? kRed : kValue);
}

void buildMainMenu(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::bytes(10, 13, 22);

    // One game-services wrapper for the whole run, kept across scene loads.
    if (!GameObject::Find("PluginManager")) {
        GameObject* services = GameObject::Create("PluginManager");
        services->AddComponent<PluginManager>();
        DontDestroyOnLoad(services);
    }
    GameObject::Create("LevelManagement")->AddComponent<LevelManagement>();

    // Comes before the canvas is filled, because buildResults loads its panel by resource name.
    HudSprites::registerAll();
    GameObject* canvas = GameObject::Create("MenuCanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();

    const Headline h = headline(hadDrive() ? DriveResult::result : Outcome::none);
    // The headline stands over the results card, the two centred together.
    const float titleY = hadDrive() ? kCardY + cardHeight() / 2 + 120 : 30;
    // With one row titleY is -70 + 96 + 120 = 146, which is 120 above the card's top edge at 26;
    // the accent line and the summary fit between them.
    label("resultTitle", canvas, {0, titleY}, {1100, 80}, h.text, hadDrive() ? 54 : 84, h.color);
    auto* accent =
        widget("titleRule", canvas, {0.5f, 0.5f}, {0, titleY - (hadDrive() ? 46.0f : 64.0f)}, {320, 3})
            ->AddComponent<Image>();
    accent->color = Color(h.color.r, h.color.g, h.color.b, 0.6f);
    accent->raycastTarget = false;
    label("lastDriveText", canvas, {0, titleY - 76}, {1160, 34}, summary(), 20, kCaption);
    if (hadDrive()) buildResults(canvas);
}

} // namespace

void registerMainMenuScene() {
    SceneManager::registerBuilder("MainMenu", buildMainMenu);
}

} // namespace velmora::authoring
