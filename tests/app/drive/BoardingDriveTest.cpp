// The autopilot's drives with the waiting passengers: at every stop where the doors open, some
// of the platform's crowd walks to the doors and boards.
#include "app/drive/DriveSession.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/drive/DriveResult.h"
#include "game/services/PluginManager.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::app;

namespace {

class BoardingDrive : public ::testing::TestWithParam<const char*> {
  protected:
    apptest::DriveDataFolder data;
    void SetUp() override { data.open("boarding"); }
    void TearDown() override { data.close(); }
};

} // namespace

// The last stop ends the drive without opening the doors: nobody boards there.
TEST_P(BoardingDrive, PassengersBoardAtEveryStopWithOpenDoors) {
    HeadlessWorld world;
    installUISystem();
    game::DriveResult::resetStatics();
    Random::InitState(11);
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick(GetParam(), o.setup, err)) << err;
    o.autopilot = true;
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, 30 * 3600));
    ASSERT_TRUE(session.finish(err)) << err;
    ASSERT_EQ(game::DriveResult::result, game::DriveResult::Outcome::completed);
    const auto& stops = game::DriveResult::stops;
    ASSERT_EQ(stops.size(), 3u);
    int atStops = 0;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        EXPECT_GT(stops[i].boarded, 0) << "station " << stops[i].station;
        EXPECT_LE(stops[i].boarded, 4) << "station " << stops[i].station;
        atStops += stops[i].boarded;
    }
    EXPECT_EQ(stops.back().boarded, 0);
    // The opening at the first station boards too, before any stop is recorded.
    EXPECT_GT(game::DriveResult::boarded, atStops);
    EXPECT_EQ(game::PluginManager::exceptionCount, 0) << game::PluginManager::firstException;
}

INSTANTIATE_TEST_SUITE_P(Routes, BoardingDrive,
                         ::testing::Values("route=2,train=2,cars=3,from=1,to=4",
                                           "route=3,train=12,cars=3,from=5,to=2"),
                         [](const auto& info) {
                             return std::string(info.param[6] == '2' ? "route2" : "route3_backwards");
                         });
