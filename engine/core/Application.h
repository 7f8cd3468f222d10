#pragma once
// What the running program tells and is told: frame-rate cap, quitting, the data folder.
#include <string>

namespace velmora {

struct Application {
    static inline int targetFrameRate = 60;
    static inline bool isPlaying = false;
    static inline bool quitRequested = false;
    static inline bool screenNeverSleeps = false;
    static void Quit() { quitRequested = true; }
    // The program cannot go on (the display went away, ...): quits at the end of the frame and
    // keeps the reason, which the executable reports and turns into a failing exit status.
    static inline std::string fatalError;
    static void Fail(const std::string& reason) {
        if (fatalError.empty()) fatalError = reason;
        quitRequested = true;
    }

    // $XDG_DATA_HOME/velmora, else ~/.local/share/velmora; created on first use.
    static const std::string& persistentDataPath();
    // Tests and --data-dir point the data folder elsewhere.
    static void setPersistentDataPath(const std::string& path);
    static std::string version() { return VELMORA_VERSION; }
    static void resetStatics();

  private:
    static inline std::string dataPath_;
};

} // namespace velmora
