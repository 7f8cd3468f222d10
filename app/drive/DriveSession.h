#pragma once
// One drive with the player's driver on it: chosen on the command line (start: set as the menu
// would set it, then its route loaded) or launched by the menu (attach). It puts the chosen
// driver (autopilot, input script, keyboard helpers) on the player's hand, records the trace and
// makes the drive's record, written as the report when the drive is over.
#include "app/drive/DriveSetup.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora::app {

struct DriveRunOptions {
    DriveSetup setup;
    bool autopilot = false;
    std::string inputScript; // path, or empty
    std::string reportPath;  // --report FILE.json
    std::string tracePath;   // --trace FILE.csv
    double maxSeconds = 0;   // game seconds; 0: until the drive ends
    bool keyboardLevers = true;
};

class DriveSession {
  public:
    // Registers the scenes and built-in content that are not registered yet.
    static void registerContent();
    // Whether the report and trace can be written where asked, before anything runs; false with
    // the reason.
    static bool checkOutputs(const DriveRunOptions& options, std::string& error);

    // The menu selection state set for `setup`, as the menu's screens would set it.
    static void chooseInMenu(const DriveSetup& setup);
    // The drive the menu selection state chooses.
    static DriveSetup chosenInMenu();

    // A drive from the command line: the choice made, the driver attached, the route loaded.
    bool start(const DriveRunOptions& options, std::string& error);
    // The driver put on a drive whose route is loading or loaded (the menu launched it);
    // `options.setup` says what the record calls it. False with the reason.
    bool attach(const DriveRunOptions& options, std::string& error);
    // The drive has ended and the menu shows its result, the time limit is reached, or the drive
    // was ended by an error or an interruption.
    bool over() const;
    // The drive's route scene is loaded and has been drawn at least once.
    bool onScreen() const;
    // Ends the drive with result "error" and the reason (a routine of the game ended by an
    // exception, a scripted action could not be played, the display went away). The first end
    // reason is kept.
    void fail(const std::string& reason);
    // Ends the drive with result "interrupted" (the player or the system sent `signal`).
    void interrupt(int signal);
    bool failed() const;
    const std::string& failure() const;
    // Writes the trace and the report (once), each whole or not at all, and takes the driver off
    // the player's hand; false with a message when a file could not be written.
    bool finish(std::string& error);
    // What the report holds: set-up, result, stops, penalties, messages, time taken.
    nlohmann::json record() const;
    ~DriveSession();

  private:
    struct End {
        std::string error; // the reason of an error
        int signal = 0;
        bool reported = false; // the report is written: what comes after changes nothing
        bool set() const { return !error.empty() || signal != 0 || reported; }
        void fail(const std::string& reason);
    };
    DriveRunOptions options_;
    Ref<GameObject> driver_; // "PlayerDriver": the hand and whoever moves it
    double startTime_ = 0;
    long startFrame_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    // Shared with the callbacks that end the drive, which may outlive the session.
    std::shared_ptr<End> end_ = std::make_shared<End>();
    std::shared_ptr<AtomicFile> trace_;
    bool finished_ = false;
};

} // namespace velmora::app
