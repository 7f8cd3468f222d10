#pragma once
// One route's data, line, track layout and ground, made as the route scene makes them, in a
// headless engine of the test's own: the fixture of the tests that build parts of a route.
#include "authoring/routes/Alignment.h"
#include "authoring/routes/RouteData.h"
#include "authoring/routes/RouteTerrain.h"
#include "authoring/routes/TrackLayout.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::authoring::routetest {

class RouteGroundTest : public ::testing::TestWithParam<int> {
  protected:
    std::unique_ptr<HeadlessWorld> world = std::make_unique<HeadlessWorld>();
    RouteData data = RouteData::load(GetParam());
    Alignment line{data};
    TrackLayout layout{data, line};
    RouteTerrain terrain{layout};
    void TearDown() override { world.reset(); }
};

} // namespace velmora::authoring::routetest
