/*
 * Starts a program with posix_spawn and asks after it with a non-blocking waitpid, so neither step
 * waits for the child to end. They share no state: the caller keeps the pid from spawnDetached and
 * passes it to poll. Once poll has answered exited, the child is reaped and the system may reuse
 * the number, so that pid must not be polled again.
 */
#include "engine/platform/Process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora {

int Process::spawnDetached(const Spawn& s, std::string& error) {
    if (s.argv.empty() || s.argv[0].empty()) {
        error = "no program to start";
        return -1;
    }
    std::vector<std::string> env;
    // Inherited entries whose key is in s.env are left out, so the child does not see an old value
    // beside the new one.
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [k, v] : s.env)
            replaced = replaced || k == key;
        if (!replaced) env.push_back(std::move(entry));
    }
    for (const auto& [k, v] : s.env)
        env.push_back(k + "=" + v);

    // These pointers reach into args and env, so neither may change before posix_spawn returns.
    std::vector<char*> argv, envp;
    std::vector<std::string> args = s.argv; // posix_spawn takes non-const strings
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (!s.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&files, 1, s.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        // File actions run in the order added: stderr copies descriptor 1 only after it points at
        // the output file.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // None of the game's own files (its preference store, its log) stays open in the child.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Default signal handling in the child, whatever the game installed or blocked.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // argv[0] is used as a path, with no PATH search; the error number is returned, not left in
    // errno.
    const int rc = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        error = "cannot start " + s.argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

Process::State Process::poll(int pid, int* status) {
    if (pid <= 0) return State::gone;
    int st = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &st, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return State::running;
    if (r < 0) return State::gone; // not our child, or reaped before
    // Exit code 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    return State::exited;
}

std::string Process::selfExecutable() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

} // namespace velmora
