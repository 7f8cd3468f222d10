#pragma once
// The velmora command line.
#include "app/drive/DriveSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::app {

struct Options {
    bool help = false, version = false;
    bool headless = false; // no window: fixed 1/30 s frames, null audio
    bool mute = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string scene;      // --scene NAME: run that scene instead of a drive
    long frames = 0;        // --frames N: stop after N frames
    std::string screenshot; // --screenshot FILE.png: the last frame
    std::string dataDir;    // --data-dir DIR: instead of the XDG data folder
    uint32_t seed = 0;
    bool hasSeed = false;
    bool drive = false;     // a drive was asked for (--career / --quick / --autopilot)
    std::string menuScript; // --menu-script FILE: play the menu with it
    DriveRunOptions run;
    // Hidden: the menu starts `velmora --render-pictures FOLDER` to draw its pictures there;
    // --pictures train3,route1 draws only those.
    std::string renderPictures;
    std::vector<std::string> pictures;

    // False with a message for a bad command line.
    static bool parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static const char* usage();
};

} // namespace velmora::app
