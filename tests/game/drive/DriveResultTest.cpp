/*
 * Checks that a drive keeps the first outcome reported to its static record, that the record turns
 * into one exact JSON string, and that a reset empties it.
 */
#include "game/drive/DriveResult.h"

#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora::game;

namespace {

TEST(DriveResultTest, TheFirstEndWinsAndTheRecordReadsAsJson) {
    velmora::gametest::resetGameStatics();
    DriveResult::gameType = 2;
    DriveResult::route = 1;
    DriveResult::train = 12;
    DriveResult::startingStation = 2;
    DriveResult::endingStation = 5;
    // The values fill station, distance, accuracy, timeliness and time left, in that order; the
    // boarded count and both grades stay 0.
    DriveResult::recordStop({3, 4.25f, 95, 90, 10});
    DriveResult::finish(DriveResult::Outcome::failed);
    DriveResult::finish(DriveResult::Outcome::left); // leaving after the failure changes nothing
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::failed);
    // The whole string is compared, so a change in key order or number format fails here too.
    EXPECT_EQ(DriveResult::toJson(),
              "{\"mode\":\"quick\",\"route\":1,\"train\":12,\"from\":2,\"to\":5,\"result\":"
              "\"failed\",\"stops\":[{\"station\":3,\"distance\":4.25,\"accuracy\":95,"
              "\"timeliness\":90,\"timeLeft\":10,\"boarded\":0,\"accuracyGrade\":0,\"timelinessGrade\":0}],"
              "\"penalties\":{\"speed\":0,\"signal\":0,\"station\":0,\"emergencyBrake\":0,\"total\":0},"
              "\"messages\":[],\"successState\":0}");
    velmora::gametest::resetGameStatics();
    EXPECT_EQ(DriveResult::result, DriveResult::Outcome::none);
    EXPECT_TRUE(DriveResult::stops.empty());
}

} // namespace
