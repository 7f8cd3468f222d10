#pragma once
// The menu's pictures: one of every train ("menuTrain1".."menuTrain12") and route ("menuRoute1"..
// "menuRoute3"), and the five weathers ("menuWeather1".."menuWeather5"), Texture resources that
// the menu's images show.
//
// Train and route pictures are drawn from the game's own models and scenes by a renderer that
// runs as a program of its own (`velmora --render-pictures FOLDER`, MenuPictureRenderer), so the
// menu never waits for it. It writes PNG files into a cache folder of this build under the data
// folder; the menu shows a placeholder card for a picture not there yet, and when its file
// appears the file's pixels go into the same texture, so every image showing it changes at once.
// The weather pictures are painted (MenuPictureArt).
//
// Registering costs next to nothing: the textures start as a single pixel of the card's colour
// and everything else happens on worker threads (the paintings once per run, the files on each
// visit), the results taken in by poll(), which the watcher component calls.
#include "engine/core/Statics.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class MenuPictures {
  public:
    static constexpr int kTrains = 12, kRoutes = 3, kWeathers = 5;
    // The rendered pictures' size in pixels (16:9).
    static constexpr int kWidth = 480, kHeight = 270;

    enum class Kind { train, route, weather };
    struct Picture {
        Kind kind = Kind::train;
        int number = 1;
        // "train3", the cache's file "train3.png", the resource "menuTrain3".
        std::string name() const;
        std::string file() const { return name() + ".png"; }
        std::string resource() const;
        bool operator==(const Picture&) const = default;
    };
    // Every picture the renderer draws: trains 1-12, then routes 1-3.
    static std::vector<Picture> rendered();
    // "train3" / "route2" -> the picture; false for any other text.
    static bool parse(const std::string& name, Picture& out);

    // Registers the twenty textures as resources. The same texture objects on every menu visit
    // of the run (an image made before keeps showing the right picture).
    static void registerAll();
    static TexturePtr texture(Kind kind, int number);
    // Whether a picture shows its file (or, for a weather, its painting) yet.
    static bool ready(Kind kind, int number);

    // This build's cache: <data folder>/pictures/<version>-<build stamp>, so that a different
    // build (changed models) draws its pictures afresh. Tests point it elsewhere.
    static std::string cacheFolder();
    static void setCacheFolder(const std::string& folder);
    // The renderer's lock and log in a cache folder.
    static std::string lockFile(const std::string& folder);
    static std::string logFile(const std::string& folder);

    // When the renderer may be started for missing pictures: only when the game draws (a window
    // or offscreen GL), never for headless runs and tests, unless a test says so.
    enum class RendererPolicy { whenDrawing, never, always };
    static inline RendererPolicy rendererPolicy = RendererPolicy::whenDrawing;
    // The renderer's command line, the cache folder appended. Empty: no renderer, whatever the
    // policy. Only the game's executable names itself here (with --render-pictures): any other
    // program that builds the menu (a test binary) would start a copy of itself that ignores
    // the option and runs on. Tests put a stand-in here.
    static inline std::vector<std::string> rendererCommand;

    // ---- called by the watcher
    // Takes in what the worker finished (painted and read pictures, removing a damaged file so
    // it is drawn again); then, when `scan` is set, looks for new files, and once the first
    // look is done starts the renderer if pictures are missing (at most once per run).
    static void poll(bool scan);
    // Waits for the worker, then poll(true) until nothing is pending (tests).
    static void settle();
    // The renderer was started in this run (its process id, or -1).
    static int rendererPid();

    static void resetStatics();
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "MenuPictures", &MenuPictures::resetStatics);
};

// Registers the pictures, adds the watcher (MenuPictureWatcher) to `host` and so starts the
// renderer when pictures are missing. The menu scene's builder calls it.
void addMenuPictures(GameObject& host);

} // namespace velmora::authoring
