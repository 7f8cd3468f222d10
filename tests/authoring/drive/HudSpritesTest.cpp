/*
 * Pins the painted HUD textures to known sizes and pixel hashes, so a change in the painting shows
 * up as a failed comparison. Both tests register the sprites and load them by name from Resources;
 * one checks them against a table, the other checks that the door and direction lookups return
 * those same textures. Resources is shared static state, so each test resets it before registering
 * and again at its end.
 */
#include "authoring/drive/HudSprites.h"

#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velmora;
using authoring::HudSprites;

namespace {

// FNV-1a over the size and every byte: one changed pixel anywhere changes it.
uint64_t pixelHash(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    // The order of the two steps matters: multiplying before the xor would give different hashes
    // and invalidate the whole table.
    auto mix = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    // Hashing the size first tells apart two textures with equal bytes but different shapes. Bytes
    // go in lowest first by shifting, whatever the machine's byte order: a width of 472 (0x1D8)
    // feeds D8, 01, 00, 00.
    for (int v : {t.width, t.height})
        for (int k = 0; k < 4; ++k)
            mix(static_cast<uint8_t>(unsigned(v) >> (8 * k)));
    for (uint8_t b : t.pixels)
        mix(b);
    return h;
}

struct Painted {
    const char* name;
    int width, height;
    uint64_t hash;
};

// The sprites as first painted, pixel for pixel; a faster painter must paint the same.
// clang-format off
constexpr Painted kPainted[] = {
    {"hudCard",          472, 132, 0x11a389bb17384b64ull},
    {"hudTimeCard",      336, 132, 0xf682875d73477c9cull},
    {"hudSpeedPanel",    800, 208, 0xc102441392a7a42eull},
    {"hudButton",        208, 112, 0x5bb0476a009a14abull},
    {"hudWideButton",    520, 128, 0x0d6f7f21f4c9a209ull},
    {"hudMenuPanel",     880, 800, 0xce22133fa4fdcd43ull},
    {"hudResultPanel",  1560, 840, 0x140219cdae89b954ull},
    {"hudThrottlePlate", 328, 580, 0xe53f35ec98cfe002ull},
    {"hudBrakePlate",    232, 580, 0xdd37b5a673fd804dull},
    {"hudBezel",          96,  96, 0xd68e702e328a95bbull},
    {"hudMessagePlate", 1024, 128, 0x24887036c40da25full},
    {"hudLimitSign",     192, 192, 0xdaaaffa512558c2bull},
    {"hudLamp",           96,  96, 0xf0e1a7df5492d8e3ull},
    {"hudDisc",           96,  96, 0x2d2f4844a0393f93ull},
    {"doorClosed",       320, 168, 0xa53cfbdc9081de5cull},
    {"doorMoving",       320, 168, 0xcb69c8e4207ff6e0ull},
    {"doorOpen",         320, 168, 0x1c0ab2b9d4f463a2ull},
    {"facingBack",       300, 136, 0x0dd805e21a538534ull},
    {"facingForward",    300, 136, 0x3bb9c0763fdad210ull},
};
// clang-format on

TEST(HudSprites, EverySpriteKeepsItsPixels) {
    Resources::resetStatics();
    HudSprites::registerAll();
    for (const Painted& p : kPainted) {
        TexturePtr t = Resources::Load<Texture>(p.name);
        // Stops here on a missing sprite, because the checks below dereference the texture.
        ASSERT_TRUE(t) << p.name;
        EXPECT_EQ(t->width, p.width) << p.name;
        EXPECT_EQ(t->height, p.height) << p.name;
        // Four bytes per pixel, so a 96 by 96 sprite must hold 36864 bytes.
        EXPECT_EQ(t->pixels.size(), size_t(p.width) * size_t(p.height) * 4) << p.name;
        // A mismatch prints the computed hash in hex, the same form the table uses.
        EXPECT_EQ(pixelHash(*t), p.hash) << p.name << " 0x" << std::hex << pixelHash(*t);
    }
    Resources::resetStatics();
}

TEST(HudSprites, DoorAndDirectionFacesAreTheRegisteredOnes) {
    Resources::resetStatics();
    HudSprites::registerAll();
    const char* doors[] = {"doorClosed", "doorMoving", "doorOpen"};
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(HudSprites::door(s), Resources::Load<Texture>(doors[s])) << s;
    // Indexes outside 0 to 2 clamp to the nearest end: -1 gives the closed face and 9 the open
    // one.
    EXPECT_EQ(HudSprites::door(-1), HudSprites::door(0));
    EXPECT_EQ(HudSprites::door(9), HudSprites::door(2));
    EXPECT_EQ(HudSprites::direction(0), Resources::Load<Texture>("facingBack"));
    EXPECT_EQ(HudSprites::direction(1), Resources::Load<Texture>("facingForward"));
    Resources::resetStatics();
}

} // namespace
