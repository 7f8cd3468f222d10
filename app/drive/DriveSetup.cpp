/*
 * Turns the text of the drive options into a DriveSetup and hands the chosen view, weather and
 * time to the game. The parsers check their text before they write to `out`, so a refused option
 * leaves the earlier choice standing and sets `error`. Choosing a career or quick drive replaces
 * the whole struct except camera, forced weather and forced time, which are carried over. The
 * apply methods copy those three into static members of the camera and weather managers.
 */
#include "app/drive/DriveSetup.h"

#include "app/drive/Printable.h"
#include "game/world/CameraManager.h"
#include "game/world/WeatherManager.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace velmora::app {
namespace {

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, so "14x",
// " 14" and "+14" fail, as does a value too big for int. `out` may be written even on failure
// ("14x" leaves 14), which is why the callers pass a local.
bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// Every part, the empty ones too: "1:14:" is three parts.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
        parts.push_back(s.substr(from, at - from));
    // What follows the last separator, or the whole text if there is none, so the result has at
    // least one part.
    parts.push_back(s.substr(from));
    return parts;
}

std::string got(const std::string& text) {
    return " (got '" + printable(text) + "')";
}

} // namespace

bool DriveSetup::parseCareer(const std::string& text, DriveSetup& out, std::string& error) {
    auto parts = split(text, ':');
    int t = 0, s = 0;
    // The count is tested first, so both parts exist when they are read.
    if (parts.size() != 2 || !toInt(parts[0], t) || !toInt(parts[1], s)) {
        error = "--career needs TIER:SCENARIO, for example 1:14" + got(text);
        return false;
    }
    if (t < 1 || t > 3 || s < 1 || s > 15) {
        error = "--career: tier is 1 to 3 and scenario 1 to 15" + got(text);
        return false;
    }
    // The reset drops what an earlier quick choice set, such as roam or the stations, but must not
    // lose these three options.
    DriveSetup kept = out;
    out = DriveSetup{};
    out.camera = kept.camera;
    out.forcedWeather = kept.forcedWeather;
    out.forcedTime = kept.forcedTime;
    out.gameType = 1;
    out.tier = t;
    out.scenario = s;
    // The route follows from the tier: "2:7" gives tier 2, scenario 7, route 2.
    out.route = t;
    return true;
}

// Entries may come in any order and omitted ones keep their defaults: "route=2,from=3" is route 2,
// train 1, 3 cars, station 3 to 2. The work is done on a local copy, so an error halfway through
// changes nothing in `out`.
bool DriveSetup::parseQuick(const std::string& text, DriveSetup& out, std::string& error) {
    DriveSetup d;
    d.gameType = 2;
    struct Field {
        const char* name;
        int* value;
        int lo, hi;
    };
    // The pointers lead into `d`, so storing through a row fills in the setup itself.
    const Field fields[] = {{"route", &d.route, 1, 3}, {"train", &d.train, 1, 12},
                            {"cars", &d.cars, 1, 5},   {"from", &d.from, 1, 6},
                            {"to", &d.to, 1, 6},       {"weather", &d.weather, 1, 5},
                            {"time", &d.time, 1, 5}};
    const char* kUsage = " (use route=R,train=N,cars=C,from=A,to=B,weather=W,time=T[,roam])";
    if (text.empty()) {
        error = std::string("--quick needs at least one entry") + kUsage;
        return false;
    }
    // Tells a written "to=2" from the default 2, since free roam replaces only the default.
    bool seenTo = false;
    std::vector<std::string> seen;
    for (const std::string& part : split(text, ',')) {
        if (part.empty()) {
            error = "--quick: an empty entry (a comma too many)" + got(text);
            return false;
        }
        auto eq = part.find('=');
        // Without '=' the length is npos and the key is the whole entry, which is how a bare
        // "roam" is recognised.
        std::string key = part.substr(0, eq);
        for (const auto& k : seen)
            if (k == key) {
                error = "--quick: " + printable(key) + " is given twice" + got(text);
                return false;
            }
        seen.push_back(key);
        if (key == "roam") {
            if (eq != std::string::npos) {
                error = "--quick: roam takes no value" + got(part);
                return false;
            }
            d.roam = true;
            continue;
        }
        const Field* f = nullptr;
        for (const auto& cand : fields)
            if (key == cand.name) f = &cand;
        if (!f) {
            error = "--quick: unknown entry '" + printable(part) + "'" + kUsage;
            return false;
        }
        int v = 0;
        // The npos test must stay first: npos + 1 wraps to 0, and substr would return the whole
        // entry. "train=" leaves an empty value, which toInt refuses.
        if (eq == std::string::npos || !toInt(part.substr(eq + 1), v)) {
            error = std::string("--quick: ") + f->name + " needs a whole number" + got(part);
            return false;
        }
        if (v < f->lo || v > f->hi) {
            error = std::string("--quick: ") + f->name + " is " + std::to_string(f->lo) + " to " +
                    std::to_string(f->hi) + got(part);
            return false;
        }
        *f->value = v;
        if (key == "to") seenTo = true;
    }
    // Free roam runs to the end of the line the way the first station faces.
    if (d.roam && !seenTo) d.to = d.from == 6 ? 1 : 6;
    // Free roam too: a drive from a station to itself would have no way to go.
    if (d.from == d.to) {
        // The defaults count too: "from=2" alone fails because `to` is already 2, while
        // "from=2,roam" runs to 6.
        error = "--quick: from and to must be different stations";
        return false;
    }
    d.camera = out.camera;
    d.forcedWeather = out.forcedWeather;
    d.forcedTime = out.forcedTime;
    out = d;
    return true;
}

bool DriveSetup::parseCamera(const std::string& text, int& out, std::string& error) {
    int n = 0;
    if (!toInt(text, n) || !game::CameraManager::viewOfNumber(n)) {
        error = "--camera needs a view from 1 to 8 (1 cab, 2 close chase, 3 chase, 4 rear chase, 5 signal, "
                "6 overhead, 7 orbit, 8 station)" +
                got(text);
        return false;
    }
    out = n;
    return true;
}

// Writes even when no camera was chosen, replacing what an earlier call left in startView.
void DriveSetup::applyCamera() const {
    game::CameraManager::startView = game::CameraManager::viewOfNumber(camera);
}

// `option` only picks the message; the range is the same for both.
bool DriveSetup::parseWeatherOrTime(const std::string& option, const std::string& text, int& out,
                                    std::string& error) {
    int n = 0;
    if (!toInt(text, n) || n < 1 || n > 5) {
        error =
            option == "--weather"
                ? "--weather needs 1 to 5 (1 clear, 2 overcast, 3 fog, 4 rain, 5 thunderstorm)" + got(text)
                : "--time needs 1 to 5 (1 09:00, 2 12:00, 3 15:00, 4 18:00, 5 21:00)" + got(text);
        return false;
    }
    out = n;
    return true;
}

// Zeros are written as well, so a setup that forces nothing clears what an earlier one forced.
void DriveSetup::applyWeather() const {
    game::WeatherManager::forcedWeather = forcedWeather;
    game::WeatherManager::forcedTime = forcedTime;
}

std::string DriveSetup::describe() const {
    std::ostringstream s;
    if (gameType == 1)
        s << "career tier " << tier << " scenario " << scenario;
    else
        s << "quick drive on route " << route << " with train " << train << ", " << cars << " cars, station "
          << from << " to " << to << (roam ? " (free roam)" : "");
    return s.str();
}

} // namespace velmora::app
