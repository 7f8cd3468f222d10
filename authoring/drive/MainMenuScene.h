#pragma once
// "MainMenu" for now: the first-run step of the stored preferences and one text that reports
// how the last drive ended. The menu screens replace it.
namespace velmora::authoring {

void registerMainMenuScene();

} // namespace velmora::authoring
