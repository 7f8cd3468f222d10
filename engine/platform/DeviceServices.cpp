/*
 * Hands links to an external opener program and judges from the kernel's route tables whether a
 * network route exists. OpenURL passes each address through isOpenableURL before starting a
 * process. internetReachability reads the tables and leaves the decision to two text parsers, IPv4
 * first. No host is contacted, so 1 means a default route is there, not that a server answers.
 */
#include "engine/platform/DeviceServices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora {

bool DeviceServices::isOpenableURL(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        // A bare scheme such as "mailto:" with nothing after it is refused.
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("mailto:")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool DeviceServices::OpenURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        Log::error("OpenURL refused: " + url);
        return false;
    }
    // An argument vector, never a shell line: the URL cannot become a command.
    std::string prog = urlOpener;
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself, hence strerror(rc) rather
    // than errno.
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::error("OpenURL: " + prog + " could not be started: " + std::strerror(rc));
        return false;
    }
    // Reap the handler when it exits so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

int DeviceServices::reachabilityFromRouteTable(const std::string& table) {
    std::istringstream in(table);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, dest, gateway, flags;
        if (!(row >> iface >> dest >> gateway >> flags)) continue;
        if (iface == "lo") continue;
        // Flags are hexadecimal text: "0003" has bit 0x1 set, so a row with destination 00000000,
        // the default route, counts.
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        constexpr unsigned long kRouteUp = 0x1;
        if (dest == "00000000" && (f & kRouteUp)) return 1;
    }
    return 0;
}

int DeviceServices::reachabilityFromIpv6RouteTable(const std::string& table) {
    // dest, dest prefix, source, source prefix, next hop, metric, refs, use, flags, interface
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string dest, destLen, src, srcLen, hop, metric, refs, use, flags, iface;
        if (!(row >> dest >> destLen >> src >> srcLen >> hop >> metric >> refs >> use >> flags >> iface))
            continue;
        // The default route is the all-zero destination with prefix length 00; both are checked,
        // as a longer prefix can start from the same zeros.
        if (iface == "lo" || destLen != "00" || dest != std::string(32, '0')) continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        constexpr unsigned long kRouteUp = 0x1, kRouteReject = 0x200;
        // A default entry may exist just to reject traffic, so being up is not enough.
        if ((f & kRouteUp) && !(f & kRouteReject)) return 1;
    }
    return 0;
}

int DeviceServices::internetReachability() {
    auto read = [](const char* path) {
        std::ifstream f(path);
        std::stringstream ss;
        // A table that cannot be opened gives empty text, which both parsers answer with 0.
        if (f) ss << f.rdbuf();
        return ss.str();
    };
    if (reachabilityFromRouteTable(read("/proc/net/route"))) return 1;
    return reachabilityFromIpv6RouteTable(read("/proc/net/ipv6_route"));
}

} // namespace velmora
