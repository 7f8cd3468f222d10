/*
 * Collects facts about the machine from uname and system files into one static record, filled on
 * first use. Both current() and setGraphicsDevice go through mutableCurrent, which does the
 * reading, while the parsers work on plain text and touch no shared state. The graphics fields
 * come from outside and survive a reread.
 */
#include "engine/platform/DeviceInfo.h"

#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace velmora {

namespace {

// A file that cannot be opened reads as empty, which the callers take as "not known" and answer
// with their next fallback.
std::string readFile(const char* path) {
    std::ifstream f(path);
    if (!f) return {};
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The value of "key : value" lines (cpuinfo, meminfo).
std::string fieldValue(const std::string& text, const std::string& key, int* count = nullptr) {
    // Keys are compared whole and case-sensitively after trimming, so the padding before the colon
    // does not matter. The first match gives the value; later ones are only counted.
    std::istringstream in(text);
    std::string line, first;
    int n = 0;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos || trim(line.substr(0, colon)) != key) continue;
        if (n++ == 0) first = trim(line.substr(colon + 1));
    }
    if (count) *count = n;
    return first;
}

bool gLoaded = false;

} // namespace

int DeviceInfo::memoryMBFromMeminfo(const std::string& meminfo) {
    std::string v = fieldValue(meminfo, "MemTotal"); // "16318616 kB"
    if (v.empty()) return 0;
    // atoll stops at the space before the unit, and the division rounds down: "16318616 kB"
    // becomes 15936 MB.
    long long kb = std::atoll(v.c_str());
    return static_cast<int>(kb / 1024);
}

std::string DeviceInfo::processorFromCpuinfo(const std::string& cpuinfo) {
    std::string v = fieldValue(cpuinfo, "model name");
    if (v.empty()) v = fieldValue(cpuinfo, "Hardware"); // ARM boards
    if (v.empty()) v = fieldValue(cpuinfo, "Processor");
    return v;
}

int DeviceInfo::processorCountFromCpuinfo(const std::string& cpuinfo) {
    int n = 0;
    // cpuinfo on Linux has one "processor" line per logical CPU, so the count of lines is wanted
    // here, not the value.
    fieldValue(cpuinfo, "processor", &n);
    return n;
}

DeviceInfo& DeviceInfo::mutableCurrent() {
    static DeviceInfo info;
    if (!gLoaded) {
        gLoaded = true;
        DeviceInfo fresh;
        utsname u{};
        std::string machine;
        if (uname(&u) == 0) {
            fresh.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
            fresh.deviceName = u.nodename;
            machine = u.machine;
        }
        std::string vendor = trim(readFile("/sys/class/dmi/id/sys_vendor"));
        std::string product = trim(readFile("/sys/class/dmi/id/product_name"));
        // The outer trim removes the joining space when either part is missing, and leaves an
        // empty string when both are, which starts the fallbacks below.
        fresh.deviceModel = trim(vendor + " " + product);
        if (fresh.deviceModel.empty()) fresh.deviceModel = trim(readFile("/proc/device-tree/model"));
        if (fresh.deviceModel.empty()) fresh.deviceModel = machine.empty() ? "unknown" : machine;
        std::string cpu = readFile("/proc/cpuinfo");
        fresh.processorType = processorFromCpuinfo(cpu);
        fresh.processorCount = processorCountFromCpuinfo(cpu);
        // For a cpuinfo that could not be read or has no such lines.
        if (fresh.processorCount == 0)
            fresh.processorCount = static_cast<int>(std::thread::hardware_concurrency());
        fresh.systemMemorySize = memoryMBFromMeminfo(readFile("/proc/meminfo"));
        // Keep what a GL context already told.
        fresh.graphicsDeviceName = info.graphicsDeviceName;
        fresh.graphicsDeviceVersion = info.graphicsDeviceVersion;
        fresh.graphicsMemorySize = info.graphicsMemorySize;
        // Assigned into the same static object, so references handed out earlier stay valid and
        // see the new values.
        info = fresh;
    }
    return info;
}

const DeviceInfo& DeviceInfo::current() {
    return mutableCurrent();
}

void DeviceInfo::setGraphicsDevice(const std::string& name, const std::string& version, int memoryMB) {
    // Triggers the first read if none has happened, so the values set next are not overwritten by
    // it.
    DeviceInfo& d = mutableCurrent();
    d.graphicsDeviceName = name;
    d.graphicsDeviceVersion = version;
    d.graphicsMemorySize = memoryMB;
}

void DeviceInfo::resetStatics() {
    // Only marks the record as stale; the next access reads the system again.
    gLoaded = false;
}

} // namespace velmora
