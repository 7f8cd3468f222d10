#pragma once
// Sprites of the career and quick-mode screens, painted at start-up in white for the layouts to
// tint: rounded cards made for nine-slicing, a shade for titles over pictures, and the icons
// (locked and playable scenario, completed mark, arrows, download, the panel symbols).
namespace velmora::authoring {

class MenuScreenSprites {
  public:
    // Registers every sprite as a Texture resource (again after the resources were reset);
    // painted once per run.
    static void registerAll();
};

} // namespace velmora::authoring
