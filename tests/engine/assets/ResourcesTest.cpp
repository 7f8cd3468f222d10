/*
 * Checks assets registered with a maker function: made on the first load, kept afterwards, found
 * only under their type, and replaced by a later registration. The tests share a cleared registry
 * holding one such asset, whose maker counts its runs in `made`.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace velmora;

namespace {

class LazyResources : public ::testing::Test {
  protected:
    int made = 0;
    void SetUp() override {
        Resources::resetStatics();
        Resources::RegisterLazy<std::string>("greeting", [this] {
            ++made;
            return std::make_shared<std::string>("hello");
        });
    }
    // The maker captures the fixture's `this`, so it must leave the static registry before the
    // fixture is destroyed.
    void TearDown() override { Resources::resetStatics(); }
};

TEST_F(LazyResources, IsMadeOnTheFirstLoadOnlyAndThenKept) {
    // Asking whether the asset exists must not run the maker.
    EXPECT_TRUE(Resources::Has("greeting"));
    EXPECT_EQ(made, 0);
    auto first = Resources::Load<std::string>("greeting");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "hello");
    EXPECT_EQ(Resources::Load<std::string>("greeting"), first);
    EXPECT_EQ(made, 1);
}

TEST_F(LazyResources, AnotherTypeFindsNothingAndMakesNothing) {
    EXPECT_FALSE(Resources::Load<int>("greeting"));
    EXPECT_EQ(made, 0);
}

TEST_F(LazyResources, AnAssetRegisteredLaterReplacesTheMaker) {
    auto other = std::make_shared<std::string>("other");
    Resources::Register<std::string>("greeting", other);
    EXPECT_EQ(Resources::Load<std::string>("greeting"), other);
    EXPECT_EQ(made, 0);
}

TEST_F(LazyResources, AMakerMayRegisterMoreWhileItRuns) {
    // Fifty registrations make the registry grow while Load is still waiting for this maker, so
    // Load cannot rely on a reference into its storage staying valid across the call.
    Resources::RegisterLazy<std::string>("pair", [] {
        for (int i = 0; i < 50; ++i)
            Resources::Register<std::string>("extra" + std::to_string(i), std::make_shared<std::string>("x"));
        return std::make_shared<std::string>("made");
    });
    auto p = Resources::Load<std::string>("pair");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, "made");
    EXPECT_EQ(Resources::Load<std::string>("pair"), p);
    EXPECT_TRUE(Resources::Load<std::string>("extra49"));
}

} // namespace
