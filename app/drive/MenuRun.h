#pragma once
// A run that goes through the menu. Every drive the menu launches gets the player's driver (a
// DriveSession attached to it, with a fresh autopilot when asked) and leaves one record: the
// drive report's fields and the debriefing's scores. With a menu script (--menu-script) it
// plays the script's lines on the menu and on the drives, and the run ends once the last line
// is done and the menu has settled. Lives on a "MenuRun" object kept across scene loads.
#include "app/drive/DriveSession.h"
#include "app/drive/MenuRunScript.h"
#include "app/drive/PlayerHand.h"
#include "engine/core/Component.h"
#include "game/control/ThrottleModel.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::app {

class MenuRun : public Component {
  public:
    // The driver of every launched drive (keyboard helpers); the script's `autopilot` lines
    // switch the autopilot. Its set-up, report and trace are not used.
    DriveRunOptions driveOptions;
    bool autopilot = false;
    MenuRunScript script;
    std::string scriptPath; // named in the messages of a line that fails
    bool scripted = false;  // a script plays: the run ends after its last line
    // Seconds of the run's clock that a wait-screen line, or the menu settling after the last
    // line, may take before the run ends as an error: room for the longest drive.
    double waitLimit = 4 * 3600;
    // Seconds of the run's clock the menu may take to take input at the start.
    double readyLimit = 120;
    // When the program started: the ready line says how long the menu took to take input.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();

    // The menu scene shows one screen (not the loading screen) and takes input: no panel, list,
    // train-page or count-up animation is under way.
    static bool menuReady();
    // Creates the run's object with the component, kept across scene loads.
    static MenuRun* create();

    // The script has been played and the menu has settled; never for a run without a script.
    bool done() const { return settled_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // Ends the run (and the drive under way) as an error; the first reason is kept.
    void fail(const std::string& reason);
    // The run (and the drive under way) ended by `signal`.
    void interrupt(int signal);
    // The drive under way, if any, ended now and recorded: the run is over.
    void endDrive();
    // Plays `script` from its first line again, once the menu takes input.
    void restartScript();
    int drivesRecorded() const { return static_cast<int>(drives_.size()); }
    // One object: "drives", one record per launched drive, and "menu", the menu's screen and the
    // stored career progress now.
    nlohmann::json report() const;
    static nlohmann::json menuRecord();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    PlayerHand* hand_ = nullptr;
    game::ThrottleModel levers_;
    std::unique_ptr<DriveSession> session_;
    std::vector<nlohmann::json> drives_;
    bool scoresPending_ = false; // the last record waits for its debriefing
    std::string lastScene_;
    bool readySeen_ = false;   // the menu took input once: the script may begin
    int readyFrames_ = 0;      // frames in a row the menu has taken input
    bool readyLogged_ = false; // this visit of the menu has said so
    size_t next_ = 0;          // script line under way or next
    bool lineStarted_ = false;
    double since_ = 0;  // run clock when the previous line was done
    double lineAt_ = 0; // run clock when this line started
    bool settled_ = false;
    std::string failure_;
    int signal_ = 0;

    void watchDrives();
    void recordEnd();
    void noteMenu();
    void playScript();
    // Begins the line's action; false when it failed at once.
    void beginLine(const MenuStep& s);
    bool lineDone(const MenuStep& s);
    std::string where(const MenuStep& s) const;
    void watchRoutines();
};

} // namespace velmora::app
