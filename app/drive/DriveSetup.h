#pragma once
// A drive chosen on the command line, as the menu would choose it:
//   --career T:S                 tier 1-3, scenario 1-15 as the player sees them
//   --quick route=R,train=N,cars=C,from=A,to=B,weather=W,time=T[,roam]
//   --camera N                   the view to start in
//   --weather W, --time T        force the weather 1-5 and the time of day 1-5
#include <string>

namespace velmora::app {

struct DriveSetup {
    int gameType = 0; // 0 none, 1 career, 2 quick mode
    int tier = 1, scenario = 1;
    int route = 1, train = 1, cars = 3, from = 1, to = 2, weather = 1, time = 1;
    bool roam = false;
    int camera = 0;                        // --camera N: the view the drive starts in, 1-8; 0 the stored one
    int forcedWeather = 0, forcedTime = 0; // --weather W, --time T: 1-5; 0 the scenario's or the menu's

    // --camera's value: a view number 1-8.
    static bool parseCamera(const std::string& text, int& out, std::string& error);
    // Hands the chosen view to the cameras of the drive about to load.
    void applyCamera() const;
    // --weather's or --time's value (named by `option` in the message): 1-5.
    static bool parseWeatherOrTime(const std::string& option, const std::string& text, int& out,
                                   std::string& error);
    // Hands the forced weather and time to the drives about to load.
    void applyWeather() const;

    static bool parseCareer(const std::string& text, DriveSetup& out, std::string& error);
    static bool parseQuick(const std::string& text, DriveSetup& out, std::string& error);
    std::string describe() const;
};

} // namespace velmora::app
