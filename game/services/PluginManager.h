#pragma once
// The game-services wrapper and the exception reporter every component reports to. For now the
// reporter logs and counts, and the message dialog is a log line; sign-in, leaderboards and the
// exception mail come with the services.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

#include <string>
#include <vector>

namespace velmora::game {

class PluginManager : public Component {
  public:
    static inline bool exceptionFlag = true;              // the next report is the run's first
    static inline int exceptionCount = 0;                 // reports received this run
    static inline std::string firstException;             // the first report, kept for the exception mail
    static inline std::vector<std::string> shownMessages; // every dialog text shown this run

    // The exception reporter: `s` is a stack trace or an error text.
    static void handleException(const std::string& s);
    // The message dialog; `title` is not shown.
    static void showMessage(const std::string& title, const std::string& message);
    // Routes exceptions that escape engine callbacks and routines here.
    static void connectEngineReporter();

    void Awake() override;
    static void resetStatics();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "PluginManager", &PluginManager::resetStatics);
};

} // namespace velmora::game
