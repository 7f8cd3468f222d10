#pragma once
// "MainMenu": the menu camera, "ScriptObject" with the menu's controller, and the menu's widget
// tree built from the layout files under one canvas.
//
// The canvas "MenuCanvas" (reference 1280 x 720, expanding, so the whole box is always on screen)
// and its backdrop are made here; every layout file is then loaded as a child of it, in this
// order, later files drawn on top:
//   MenuHome.json, MenuCareer.json, MenuQuick.json, MenuStore.json, MenuOptions.json,
//   MenuDebrief.json, MenuLoading.json, MenuFrame.json (the bars, Back and Next, the quit dialog)
// Convention for a screen file: its root is a plain object (no canvas) stretched over the canvas
// and named after what it holds ("homeScreen", "careerScreens", "quickScreens", "storeScreen",
// "optionsScreen", "debriefScreens", "loadingScreen"); under it the screens "MenuState" + n,
// stretched over the canvas as well and inactive in the file. Keep a screen's content inside the
// middle 1280 x 720 box, clear of the top bar (the top 84 px) and of the bottom bar (the bottom
// 96 px) where the screen shows them. The menu's start-up shows every screen for its first step,
// so each room finds its widgets by name there, then shows the first screen alone.
// A file that is missing or fails to build is an error in the log; the other screens still work.
#include <string>
#include <vector>

namespace velmora::authoring {

// The layouts in load order, as game data paths ("layouts/MenuHome.json").
const std::vector<std::string>& menuLayouts();

void registerMainMenuScene();

} // namespace velmora::authoring
