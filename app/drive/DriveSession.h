#pragma once
// One drive started from the command line: chooses it as the menu would, loads its route, puts
// the chosen driver (autopilot, input script, keyboard helpers) on the player's hand, records the
// trace and writes the report when the drive is over.
#include "app/drive/DriveSetup.h"
#include "engine/core/AtomicFile.h"

#include <chrono>
#include <memory>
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

    bool start(const DriveRunOptions& options, std::string& error);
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
    // Writes the trace and the report (once), each whole or not at all; false with a message
    // when a file could not be written.
    bool finish(std::string& error);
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
    std::string scene_;
    double startTime_ = 0;
    long startFrame_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    // Shared with the callbacks that end the drive, which may outlive the session.
    std::shared_ptr<End> end_ = std::make_shared<End>();
    std::shared_ptr<AtomicFile> trace_;
    bool finished_ = false;
};

} // namespace velmora::app
