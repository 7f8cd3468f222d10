#pragma once
// Other programs started by the game: a helper that runs beside it (the menu's picture renderer)
// without the game ever waiting for it.
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class Process {
  public:
    struct Spawn {
        std::vector<std::string> argv; // argv[0] is the program's path
        // Set (or replaced) in the child's environment; the rest is the game's own.
        std::vector<std::pair<std::string, std::string>> env;
        // The child's stdout and stderr, appended to; "" keeps the game's.
        std::string outputFile;
    };

    // Starts the program and returns at once: in a session of its own (the terminal's Ctrl+C
    // stays with the game), stdin from /dev/null. The child's id, or -1 with the reason.
    static int spawnDetached(const Spawn& spawn, std::string& error);

    enum class State { running, exited, gone };
    // Whether a child of ours still runs; an ended one is reaped (no zombie stays) and its exit
    // status (128 + N when killed by signal N) is put in *status.
    static State poll(int pid, int* status = nullptr);

    // The running program's own file (/proc/self/exe); "" when it cannot be told.
    static std::string selfExecutable();
};

} // namespace velmora
