#pragma once
// One drive started from the command line: chooses it as the menu would, loads its route, puts
// the chosen driver (autopilot, input script, keyboard helpers) on the player's hand, records the
// trace and writes the report when the drive is over.
#include "app/drive/DriveSetup.h"

#include <chrono>
#include <cstdio>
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

    bool start(const DriveRunOptions& options, std::string& error);
    // The drive has ended and the menu shows its result, or the time limit is reached.
    bool over() const;
    // Writes the report (once); false with a message when a file could not be written.
    bool finish(std::string& error);
    ~DriveSession();

  private:
    DriveRunOptions options_;
    double startTime_ = 0;
    long startFrame_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    std::FILE* trace_ = nullptr;
    bool finished_ = false;
};

} // namespace velmora::app
