#pragma once
// The game-services wrapper and the exception reporter every component reports to. The services
// are the local provider's: an account on this device that the player signs in to or revokes,
// leaderboards that keep each board's best score, and a message dialog; the screens of the
// leaderboards and achievements are shown as message dialogs. The exception mail comes with the
// feedback mails.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::game {

class PluginManager : public Component {
  public:
    static inline bool exceptionFlag = true;              // the next report is the run's first
    static inline int exceptionCount = 0;                 // reports received this run
    static inline std::string firstException;             // the first report, kept for the exception mail
    static inline std::vector<std::string> shownMessages; // every dialog text shown this run
    static inline bool isconnect = false;                 // the player has just switched the services on
    static inline bool initFlag = true;                   // PrimaryInit has not run yet this run

    // ---- the local services' state
    static inline bool signedIn = false; // the device's account is signed in
    static inline int signIns = 0;       // sign-ins this run
    struct Submission {
        std::string board;
        int value = 0;
    };
    static inline std::vector<Submission> submitted; // every score a board received this run
    static inline std::map<std::string, int> best;   // each board's best score
    static inline int leaderboardScreens = 0, achievementScreens = 0;

    // The exception reporter: `s` is a stack trace or an error text.
    static void handleException(const std::string& s);
    // The message dialog; `title` is not shown.
    static void showMessage(const std::string& title, const std::string& message);
    // The toast: the message dialog with `messageValue` (kept in shownMessages and logged).
    static void MessageToast(const std::string& messageValue);
    // Routes exceptions that escape engine callbacks and routines here.
    static void connectEngineReporter();

    // ---- sign-in
    static bool isSignedIn() { return signedIn; }
    // At every menu start, and when the player switches the services on in the options: the
    // first run of the program signs in after 2 s when `isConnect`; later runs sign in at once
    // when `isconnect` was set. Never twice.
    Routine PrimaryInit(bool isConnect);
    Routine SignIn();
    static void disconnect();
    static void clearAccount(); // revokes the game's access to the account

    // ---- scores and screens (nothing while signed out)
    static void submitScore(const std::string& board, int value);
    static void showLeaderboard(const std::string& id); // the board is not singled out
    static void showLeaderboards();
    static void showAchievements();

    void Awake() override;
    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "PluginManager", &PluginManager::resetStatics);
};

} // namespace velmora::game
