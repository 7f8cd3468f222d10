/*
 * Checks that a plate shows, hides, resizes, moves and recolours itself to suit the message text
 * in front of it. The fixture loads a small scene in a headless world and keeps pointers to the
 * text and the plate. Each test then changes the text, steps the world so that MessagePlate can
 * react, and reads the plate's state; without the step the plate would still reflect the earlier
 * text.
 */
#include "authoring/drive/MessagePlate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/MessageSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using authoring::MessagePlate;

namespace {

// Weighted brightness as the eye sees it, green counting most. The weights add up to 1, so white
// gives 1 and black 0.
float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class MessagePlateTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    // These stay null until the scene builder runs inside loadScene; the objects belong to the
    // scene, not to the fixture.
    Text* text = nullptr;
    RectTransform* textRect = nullptr;
    GameObject* plate = nullptr;
    MessagePlate* m = nullptr;

    void SetUp() override {
        Screen::resetStatics();
        Font::registerBuiltins();
        // The builder captures the fixture to fill its pointers, and must be registered before
        // loadScene asks for it by name.
        SceneManager::registerBuilder("Plate", [this](Scene&) {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->stretch();
            GameObject* area = GameObject::Create("messageArea", canvas);
            area->AddComponent<RectTransform>()->stretch();
            plate = GameObject::Create("messagePlate", area);
            plate->AddComponent<RectTransform>()->place({0.5f, 0.9f}, {0, -200}, {100, 66});
            plate->AddComponent<Image>();
            plate->SetActive(false);
            GameObject* t = GameObject::Create("messageText", area);
            textRect = t->AddComponent<RectTransform>();
            textRect->place({0.5f, 0.9f}, {0, -200}, {1000, 60});
            text = t->AddComponent<Text>();
            text->fontSize = 34;
            // The component sits on the area rather than on the plate, whose active state it has
            // to switch on and off.
            m = area->AddComponent<MessagePlate>();
            m->message = text;
            m->plate = plate->GetComponent<RectTransform>();
        });
        world.loadScene("Plate");
    }
};

TEST_F(MessagePlateTest, ShowsOnlyBehindAMessageAndFollowsIt) {
    world.step();
    EXPECT_FALSE(plate->activeSelf());

    text->text = "GOOD GOING";
    world.step();
    ASSERT_TRUE(plate->activeSelf());
    auto* rt = plate->GetComponent<RectTransform>();
    const float width = text->preferredSize().x;
    // The plate was built 100 wide, so a wider text proves that the next check needs a real
    // resize.
    EXPECT_GT(width, 100);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, width + 2 * m->padding);
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, -200));
    // A single line fits within the minimum, so the height rests on that floor.
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, m->minHeight);

    // The message system moves the text lower for a reached station; the plate goes along.
    textRect->anchoredPosition = {0, -500};
    text->text = "REACHED";
    world.step();
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, -500));
    // The saved width belongs to the longer first message, so this shows that the plate also
    // shrinks.
    EXPECT_LT(rt->sizeDelta.x, width + 2 * m->padding);

    // A message too long for one line gets a plate as tall as its lines.
    text->text = "ALWAYS DRIVE WITHIN SPEED LIMITS TO AVOID DERAILMENT AND KEEP TO THE TIMETABLE";
    world.step();
    // Confirms first that the sample really outgrows the minimum height; otherwise the floor alone
    // could satisfy the next check.
    EXPECT_GT(text->preferredSize().y, m->minHeight);
    EXPECT_GT(rt->sizeDelta.y, text->preferredSize().y);

    text->text.clear();
    world.step();
    EXPECT_FALSE(plate->activeSelf());
}

// Every colour the message table uses stands out from its plate.
TEST_F(MessagePlateTest, EveryMessageColourContrastsWithItsPlate) {
    text->text = "MESSAGE";
    for (const Color& c : game::MessageSystem::colors) {
        text->color = c;
        world.step();
        const Color behind = plate->GetComponent<Image>()->color;
        // The absolute difference accepts a plate either darker or lighter than its text. White
        // text at 1 needs a plate below 0.65, while grey at 0.5 needs one below 0.15 or above
        // 0.85.
        EXPECT_GT(std::abs(luminance(c) - luminance(behind)), 0.35f)
            << "text " << c.r * 255 << "," << c.g * 255 << "," << c.b * 255;
    }
}

} // namespace
