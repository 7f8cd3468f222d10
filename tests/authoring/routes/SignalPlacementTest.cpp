// Where every route's signals stand, held to the rules of the line: a caution signal far
// enough before the signal it warns of for the train to stop from the limit in force, the
// line's own signals clear of tunnel mouths and platforms, and each station signal far enough
// past its stopping mark that a train standing in the stop window never passes it.
#include "authoring/routes/RouteData.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleModel.h"
#include "game/drive/Game.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace velmora;
using namespace velmora::authoring;

namespace {

constexpr float kStopWindow = 15;     // metres either side of the mark a stop counts
constexpr float kPastStopWindow = 10; // a station signal's margin beyond the window
constexpr float kTunnelMargin = 40;   // a signal this close to a tunnel mouth is hidden in its shadow
constexpr float kPlatformMargin = 15;
constexpr float kReactionSeconds = 2; // from the caution signal's aspect to the closed throttle
constexpr float kBrakingMargin = 20;

// Metres the train rolls from `v` with the throttle closed (simple braking, 30 frames a second).
float brakingDistance(float v) {
    const float dt = 1.0f / 30;
    const game::ThrottleModel law;
    game::ThrottleModel::State s;
    s.appliedSpeed = v;
    float d = 0;
    for (int i = 0; i < 100000 && s.appliedSpeed >= 0.01f; ++i) {
        s = law.step(s, false, dt);
        d += s.appliedSpeed * dt;
    }
    return d;
}

// The highest limit in force anywhere from `from` to `to` along a direction's spline.
int highestLimit(int route, int dir, float from, float to) {
    int best = 0;
    for (int k = 1; k <= 18; ++k) {
        const float begins = float(game::SpeedManager::distanceAt(route, dir, k - 1));
        const float ends = float(game::SpeedManager::distanceAt(route, dir, k));
        if (ends >= from && begins <= to) best = std::max(best, game::SpeedManager::limitAt(route, dir, k));
    }
    return best;
}

struct Place {
    const RouteData& data;
    int dir;
    int index; // 0-17
    const SignalRow& row() const { return data.signals[dir][index]; }
    // Along the line (direction 0's metres).
    float u() const { return dir == 0 ? row().position : data.spline1Start - row().position; }
    // The train never passes the front buffer stop: signals beyond it are never approached.
    bool reached() const { return row().position < game::SignalManager::bufferLimits[data.route][dir].front; }
};

struct Rule {
    const char* name;
    // An empty text when the signal keeps the rule, else what is wrong.
    std::function<std::string(const Place&)> check;
};

const Rule kRules[] = {
    {"station signals at the counters a drive starts from",
     [](const Place& p) -> std::string {
         const bool atCounter = std::find(std::begin(game::SignalManager::initCounter) + 1,
                                          std::end(game::SignalManager::initCounter),
                                          p.index + 1) != std::end(game::SignalManager::initCounter);
         return atCounter == (p.row().role == game::Signal::station) ? "" : "role does not match its counter";
     }},
    {"in order along the spline",
     [](const Place& p) -> std::string {
         return p.index == 0 || p.row().position > p.data.signals[p.dir][p.index - 1].position
                    ? ""
                    : "before the last";
     }},
    {"a station signal beyond its stop window",
     [](const Place& p) -> std::string {
         if (p.row().role != game::Signal::station) return "";
         const int station = int(std::find(std::begin(game::SignalManager::initCounter),
                                           std::end(game::SignalManager::initCounter), p.index + 1) -
                                 std::begin(game::SignalManager::initCounter));
         const float mark = game::Game::markOf(p.data.route, p.dir, station);
         return p.row().position > mark + kStopWindow + kPastStopWindow
                    ? ""
                    : "only " + std::to_string(p.row().position - mark) + " m past the mark";
     }},
    {"the line's signals clear of tunnel mouths",
     [](const Place& p) -> std::string {
         if (p.row().role == game::Signal::station || !p.reached()) return "";
         for (const Range& t : p.data.tunnels)
             if (Range{t.from - kTunnelMargin, t.to + kTunnelMargin}.contains(p.u()))
                 return "in the tunnel " + std::to_string(t.from) + "-" + std::to_string(t.to);
         return "";
     }},
    {"the line's signals clear of platforms",
     [](const Place& p) -> std::string {
         if (p.row().role == game::Signal::station || !p.reached()) return "";
         for (const StationData& s : p.data.stations)
             if (Range{s.platform.from - kPlatformMargin, s.platform.to + kPlatformMargin}.contains(p.u()))
                 return "on the platform of " + s.name;
         return "";
     }},
    {"a caution signal a braking distance before the next signal",
     [](const Place& p) -> std::string {
         if (p.row().role != game::Signal::caution || p.index == 17) return "";
         const Place next{p.data, p.dir, p.index + 1};
         if (!next.reached()) return "";
         const float v = float(highestLimit(p.data.route, p.dir, p.row().position, next.row().position));
         const float needed = brakingDistance(v) + kReactionSeconds * v + kBrakingMargin;
         const float gap = next.row().position - p.row().position;
         return gap >= needed ? ""
                              : std::to_string(gap) + " m to the next signal, " + std::to_string(needed) +
                                    " m needed from " + std::to_string(int(v));
     }},
};

TEST(SignalPlacement, EveryRoutesSignalsKeepTheRulesOfTheLine) {
    for (int route = 1; route <= 3; ++route) {
        const RouteData data = RouteData::load(route);
        for (int dir = 0; dir < 2; ++dir)
            for (int i = 0; i < 18; ++i) {
                const Place p{data, dir, i};
                for (const Rule& rule : kRules) {
                    const std::string wrong = rule.check(p);
                    EXPECT_TRUE(wrong.empty()) << "route " << route << " direction " << dir << " signal "
                                               << i + 1 << ": " << rule.name << ": " << wrong;
                }
            }
    }
}

// The rules themselves: a 50 limit needs most of a kilometre, a 20 limit little.
TEST(SignalPlacement, TheBrakingRuleGrowsWithTheLimit) {
    EXPECT_GT(brakingDistance(50), 600);
    EXPECT_LT(brakingDistance(50), 800);
    EXPECT_LT(brakingDistance(20), 150);
    EXPECT_EQ(highestLimit(1, 0, 3000, 3500), 50); // 20 until 2500, 50 from there to 4084
}

} // namespace
