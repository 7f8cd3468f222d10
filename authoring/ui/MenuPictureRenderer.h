#pragma once
// Draws the menu's train and route pictures from the game's own models and scenes, offscreen,
// into a cache folder: the work of `velmora --render-pictures FOLDER`, a program of its own that
// the menu starts (see MenuPictures). Trains stand in a studio (the leading car in a
// three-quarter view on a short track, soft light, a sky gradient); routes are seen from above a
// station with a train at the platform.
#include "authoring/ui/MenuPictures.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::authoring {

class MenuPictureRenderer {
  public:
    // Frames are drawn this many times larger and averaged down: smooth edges without
    // multisampling, which software GL does not offer offscreen.
    static constexpr int kSupersample = 2;

    // The whole run: takes the folder's lock (another holder: nothing to do, status 0), draws
    // every picture of `only` (names as "train3"; empty: all) whose file is missing, writes each
    // PNG whole, and clears out the caches of other builds. Starts and stops the engine itself
    // (offscreen GL). `keepGoing` is asked between pictures (a signal ends the run). Returns the
    // exit status: 0 done, 1 a picture could not be drawn or written, 2 a bad name in `only`.
    static int run(const std::string& folder, const std::vector<std::string>& only,
                   const std::function<bool()>& keepGoing = {});

    // The pictures of `only` (or all) without a file in `folder` yet; false for a bad name.
    static bool missing(const std::string& folder, const std::vector<std::string>& only,
                        std::vector<MenuPictures::Picture>& out, std::string& error);

    // With the engine running on offscreen GL of kWidth x kHeight times kSupersample: builds the
    // picture's scene, draws one frame and puts it, averaged down, into `out`.
    static bool draw(const MenuPictures::Picture& picture, Texture& out, std::string& error);
};

} // namespace velmora::authoring
