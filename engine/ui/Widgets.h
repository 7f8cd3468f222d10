#pragma once
// Screen-space user interface. A Canvas is the root of a widget tree; every widget object has a
// RectTransform. Pointer presses go to the topmost interactable widget under the pointer.
// Each class here has its own header/source pair; this header gathers them.
//
// A HUD built in code (a layout file under authoring/ does the same as data, see UILayout.h):
//
//   GameObject* hud = GameObject::Create("HUD");
//   hud->AddComponent<Canvas>()->sortingOrder = 1;            // 1280 x 720 reference pixels
//   GameObject* speed = GameObject::Create("trainSpeedText", hud);
//   speed->AddComponent<RectTransform>()->place({1, 1}, {-20, -20}, {200, 60}); // top right
//   auto* text = speed->AddComponent<Text>();
//   text->text = "0.0";
//   text->color = Color::bytes(255, 207, 0);
//   GameObject* pause = GameObject::Create("pauseButton", hud);
//   pause->AddComponent<RectTransform>()->place({0, 1}, {20, -20}, {96, 96});
//   pause->AddComponent<Image>()->sprite = Resources::Load<Texture>("pauseIcon");
//   pause->AddComponent<Button>()->onClick.push_back([this] { pauseCall(); });
//
// Widgets are found by name like any object (GameObject::Find("trainSpeedText")); hiding one is
// SetActive(false); tests press them with HeadlessWorld::click("pauseButton").
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILine.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
