/*
 * Checks how the menu's pictures get from files in a cache folder into the textures the menu
 * shows, and that the painted ones look right. The tests on the fixture put files, a held lock or
 * a shell script in place of the renderer, open the menu, let frames pass and then look at the
 * textures. The state of MenuPictures is static and outlasts a menu, so it is reset after such a
 * test, and also within one that needs a fresh start. The tests at the end need no world: they
 * paint pictures and compare brightness, contrast and colour as numbers.
 */
#include "authoring/ui/MenuPictures.h"

#include "authoring/ui/MenuPictureArt.h"
#include "authoring/ui/MenuPictureRenderer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/render/TextureFile.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace velmora;
using namespace velmora::authoring;
namespace fs = std::filesystem;
using Kind = MenuPictures::Kind;

namespace {

// Built from whole byte values, so a colour written to a PNG, which loses nothing, can be compared
// exactly after reading it back.
constexpr Color kRed = Color::bytes(200, 20, 20), kBlue = Color::bytes(20, 40, 210),
                kGreen = Color::bytes(30, 190, 60);

class MenuPicturesTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path cache;
    std::unique_ptr<HeadlessWorld> world;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders. Anything left under the same name is cleared before use.
        dir = fs::temp_directory_path() /
              ("velmora-pictures-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        cache = dir / "cache";
        fs::create_directories(cache);
        world = std::make_unique<HeadlessWorld>();
        Application::setPersistentDataPath((dir / "data").string());
        // Points the cache at this test's own folder before a menu opens, so pictures in the data
        // folder play no part.
        MenuPictures::setCacheFolder(cache.string());
    }
    void TearDown() override {
        // A stand-in renderer still running is waited for, so it writes nothing after the folder
        // is gone.
        for (int i = 0; i < 500 && MenuPictures::rendererPid() > 0; ++i) {
            MenuPictures::poll(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The order matters: the static state is dropped while the world still exists, and the
        // folder goes last, when neither needs it.
        MenuPictures::resetStatics();
        world.reset();
        fs::remove_all(dir);
    }

    fs::path fileOf(const std::string& picture) const { return cache / (picture + ".png"); }
    void writePicture(const std::string& picture, Color c, int w = MenuPictures::kWidth,
                      int h = MenuPictures::kHeight) {
        std::string error;
        ASSERT_TRUE(TextureFile::write(fileOf(picture).string(), Texture(w, h, c), error)) << error;
    }
    GameObject* openMenu() {
        GameObject* host = GameObject::Create("Menu");
        addMenuPictures(*host);
        return host;
    }
    // Steps frames (each a little real time, so the worker gets on) until `done` or 10 s.
    bool stepUntil(const std::function<bool()>& done) {
        // The sleep sits inside the condition, so it is taken each time the condition is asked.
        // 5000 tries of at least 2 ms make up the 10 s.
        return world->stepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return done();
            },
            5000);
    }
    // Leaves the weathers out: they are painted in the program and have no file to wait for.
    static bool allRendered() {
        for (const auto& p : MenuPictures::rendered())
            if (!MenuPictures::ready(p.kind, p.number)) return false;
        return true;
    }
    // A file that does not exist counts as 0 lines, because the first getline fails. The cases
    // that expect no renderer run rely on this.
    static int lines(const fs::path& p) {
        std::ifstream in(p);
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            ++n;
        return n;
    }
    // A stand-in for the renderer: one line in `count` per run, then `then`.
    void standInRenderer(const std::string& then = "exit 0") {
        // With sh -c, the word after the script becomes $0, so what MenuPictures adds to the
        // command starts at $1. Scripts passed in `then` use $1 as the cache folder. The count
        // line is written first, so a run is counted even if `then` fails.
        MenuPictures::rendererCommand = {
            "/bin/sh", "-c", "echo run >> '" + (dir / "count").string() + "'; " + then, "renderer"};
    }
};

// The sizes are compared as well, since 2x8 and 4x4 textures hold the same number of bytes.
bool samePixels(const Texture& a, const Texture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

} // namespace

TEST_F(MenuPicturesTest, EveryPictureIsAResourceAtOnceAndStaysTheSameTextureAcrossMenuVisits) {
    openMenu();
    struct Family {
        Kind kind;
        const char* prefix;
        int count;
    };
    // Filled in the order trains, routes, weathers, so front() is menuTrain1 and back() is
    // menuWeather5 when the second visit is compared.
    std::vector<TexturePtr> first;
    for (const Family& f : {Family{Kind::train, "menuTrain", 12}, Family{Kind::route, "menuRoute", 3},
                            Family{Kind::weather, "menuWeather", 5}})
        for (int n = 1; n <= f.count; ++n) {
            const std::string name = f.prefix + std::to_string(n);
            SCOPED_TRACE(name);
            TexturePtr t = Resources::Load<Texture>(name);
            ASSERT_TRUE(t);
            // The lookup by name and the lookup by kind and number must lead to one object.
            // Otherwise an update made through one would not show through the other.
            EXPECT_EQ(t, MenuPictures::texture(f.kind, n));
            // Something to draw from the first frame: a texture without pixels would show white.
            EXPECT_GT(t->width, 0);
            EXPECT_EQ(t->pixels.size(), size_t(t->width) * size_t(t->height) * 4);
            first.push_back(t);
        }
    // Numbers start at 1. 13 is one past the last train and 0 is below the first weather, and both
    // must give an empty pointer.
    EXPECT_FALSE(MenuPictures::texture(Kind::train, 13));
    EXPECT_FALSE(MenuPictures::texture(Kind::weather, 0));
    // The next visit: resources cleared by the scene change or not, the same objects again.
    Resources::resetStatics();
    openMenu();
    EXPECT_EQ(Resources::Load<Texture>("menuTrain1"), first.front());
    EXPECT_EQ(Resources::Load<Texture>("menuWeather5"), first.back());
}

TEST_F(MenuPicturesTest, ACachedPictureShowsItsFileAndAMissingOneThePlaceholder) {
    writePicture("train2", kRed);
    writePicture("route3", kBlue);
    openMenu();
    world->step(1);
    // The checks below read the result once, without a loop, so the first look at the cache has to
    // be over when this returns.
    MenuPictures::settle();

    TexturePtr train2 = MenuPictures::texture(Kind::train, 2), route3 = MenuPictures::texture(Kind::route, 3);
    EXPECT_TRUE(MenuPictures::ready(Kind::train, 2));
    EXPECT_EQ(train2->width, MenuPictures::kWidth);
    EXPECT_EQ(train2->getPixel(240, 135), kRed);
    EXPECT_EQ(route3->getPixel(5, 5), kBlue);

    EXPECT_FALSE(MenuPictures::ready(Kind::train, 1));
    EXPECT_FALSE(MenuPictures::ready(Kind::route, 1));
    EXPECT_TRUE(samePixels(*MenuPictures::texture(Kind::train, 1), MenuPictureArt::trainPlaceholder()));
    EXPECT_TRUE(samePixels(*MenuPictures::texture(Kind::train, 12), MenuPictureArt::trainPlaceholder()));
    EXPECT_TRUE(samePixels(*MenuPictures::texture(Kind::route, 1), MenuPictureArt::routePlaceholder()));
    for (int n = 1; n <= 5; ++n) {
        // Ready although no weather file was written: these pictures do not come from the cache.
        EXPECT_TRUE(MenuPictures::ready(Kind::weather, n));
        EXPECT_TRUE(samePixels(*MenuPictures::texture(Kind::weather, n), MenuPictureArt::weather(n)));
    }
}

TEST_F(MenuPicturesTest, APictureDrawnWhileTheMenuIsOpenGoesIntoTheTextureTheImagesShow) {
    openMenu();
    world->step(1);
    MenuPictures::settle();
    TexturePtr shown = Resources::Load<Texture>("menuTrain5");
    ASSERT_TRUE(shown);
    ASSERT_FALSE(MenuPictures::ready(Kind::train, 5));
    // Taken before the file is written. The texture object stays the same, so only a higher
    // version tells that its pixels have changed.
    const uint64_t version = shown->version;

    writePicture("train5", kGreen);
    // The watcher finds it on one of its looks, about a second apart.
    ASSERT_TRUE(stepUntil([] { return MenuPictures::ready(Kind::train, 5); }));
    EXPECT_EQ(Resources::Load<Texture>("menuTrain5"), shown);
    EXPECT_EQ(shown->width, MenuPictures::kWidth);
    EXPECT_EQ(shown->getPixel(10, 200), kGreen);
    EXPECT_GT(shown->version, version) << "the renderer uploads it again";
    // No file was written for train 6, so finding train 5 must not mark its neighbour as ready.
    EXPECT_FALSE(MenuPictures::ready(Kind::train, 6));
}

TEST_F(MenuPicturesTest, ADamagedFileIsRemovedAndDrawnAgainWhileThePlaceholderStays) {
    // A sound PNG, of which train2 gets only the first third: it starts like a picture but ends
    // too early. Together with plain text and an empty file, that makes three ways of being
    // unreadable.
    std::string png = TextureFile::encode(Texture(MenuPictures::kWidth, MenuPictures::kHeight, kRed));
    std::ofstream(fileOf("train1"), std::ios::binary) << "not a picture";
    std::ofstream(fileOf("train2"), std::ios::binary) << png.substr(0, png.size() / 3);
    std::ofstream(fileOf("train3"), std::ios::binary) << "";
    writePicture("route1", kRed, 64, 36); // a picture, but not of our size
    writePicture("route2", kRed);         // a good one beside them
    // Capture starts before the menu opens, because the damaged files are reported during the
    // first look.
    Log::startCapture();
    openMenu();
    world->step(1);
    MenuPictures::settle();
    Log::stopCapture();

    for (const char* name : {"train1", "train2", "train3", "route1"}) {
        SCOPED_TRACE(name);
        MenuPictures::Picture p;
        ASSERT_TRUE(MenuPictures::parse(name, p));
        EXPECT_FALSE(MenuPictures::ready(p.kind, p.number));
        EXPECT_FALSE(fs::exists(fileOf(name)));
        EXPECT_TRUE(Log::contains(std::string(name) + ".png")) << "the log names the file";
        const Texture placeholder =
            p.kind == Kind::train ? MenuPictureArt::trainPlaceholder() : MenuPictureArt::routePlaceholder();
        EXPECT_TRUE(samePixels(*MenuPictures::texture(p.kind, p.number), placeholder));
    }
    EXPECT_TRUE(MenuPictures::ready(Kind::route, 2));
    EXPECT_TRUE(fs::exists(fileOf("route2")));
}

TEST_F(MenuPicturesTest, TheRendererIsStartedForMissingPicturesAndWhatItWritesIsTakenIn) {
    // Blue, while the script below writes green, so the colour at the end tells whether this file
    // was left alone.
    writePicture("route2", kBlue);
    // Writes each missing picture as the real one does: whole, renamed into place.
    const fs::path source = dir / "source.png";
    std::string error;
    ASSERT_TRUE(TextureFile::write(source.string(),
                                   Texture(MenuPictures::kWidth, MenuPictures::kHeight, kGreen), error));
    std::string names;
    for (const auto& p : MenuPictures::rendered())
        names += " " + p.name();
    // Each picture is copied under a hidden .tmp name and then renamed within the same folder, so
    // the watcher cannot meet a half-written .png. The -e test skips those already there.
    standInRenderer("for f in" + names + "; do [ -e \"$1/$f.png\" ] || { cp '" + source.string() +
                    "' \"$1/.$f.tmp\" && mv \"$1/.$f.tmp\" \"$1/$f.png\"; }; done");
    // The world is headless, and the whenDrawing policy starts no renderer there, so the start has
    // to be forced.
    MenuPictures::rendererPolicy = MenuPictures::RendererPolicy::always;
    Log::startCapture();
    openMenu();
    ASSERT_TRUE(stepUntil(allRendered));
    Log::stopCapture();
    EXPECT_TRUE(Log::contains("drawing the missing pictures"));
    // One run serves all the missing pictures; it is not one run for each.
    EXPECT_EQ(lines(dir / "count"), 1);
    EXPECT_EQ(MenuPictures::texture(Kind::train, 7)->getPixel(0, 0), kGreen);
    EXPECT_EQ(MenuPictures::texture(Kind::route, 2)->getPixel(0, 0), kBlue)
        << "a cached one is not drawn again";
}

TEST_F(MenuPicturesTest, TheRendererStartsAtMostOncePerRunOnlyWhenAllowedAndNotBesideAnother) {
    // One situation and the number of renderer starts expected over two menu visits in it.
    struct Case {
        const char* what;
        MenuPictures::RendererPolicy policy;
        bool lockHeld;
        int runs;
        bool command = true; // false: a program that is not the game (no renderer named)
    };
    const Case cases[] = {
        {"a game that draws", MenuPictures::RendererPolicy::always, false, 1},
        {"headless (no GL)", MenuPictures::RendererPolicy::whenDrawing, false, 0},
        {"never", MenuPictures::RendererPolicy::never, false, 0},
        {"another game's renderer at work", MenuPictures::RendererPolicy::always, true, 0},
        {"a test program, which would start itself again", MenuPictures::RendererPolicy::always, false, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets that the case before may have used its one start. It must also clear the
        // command, since the last case sets none and expects no run. The cache folder is lost too
        // and is set again.
        MenuPictures::resetStatics();
        MenuPictures::setCacheFolder(cache.string());
        fs::remove(dir / "count");
        // A renderer that draws nothing: the pictures stay missing on every look.
        if (c.command) standInRenderer();
        MenuPictures::rendererPolicy = c.policy;
        FileLock other;
        std::string error;
        if (c.lockHeld) {
            ASSERT_TRUE(other.tryLock(MenuPictures::lockFile(cache.string()), error)) << error;
        }
        openMenu();
        // The watcher looks about once a second, so this gives it several looks with the pictures
        // still missing. A second start would add a second line to the count.
        world->advanceSeconds(5);
        // A second menu visit in the same run.
        Resources::resetStatics();
        openMenu();
        world->advanceSeconds(3);
        // Waits up to 3 s for a started renderer to end, so its line is in the file before the
        // lines are counted.
        for (int i = 0; i < 300 && MenuPictures::rendererPid() > 0; ++i) {
            MenuPictures::poll(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(lines(dir / "count"), c.runs);
    }
    // Once the other renderer lets go, a game still missing pictures starts its own.
    MenuPictures::resetStatics();
    MenuPictures::setCacheFolder(cache.string());
    MenuPictures::rendererPolicy = MenuPictures::RendererPolicy::always;
    standInRenderer();
    FileLock other;
    std::string error;
    ASSERT_TRUE(other.tryLock(MenuPictures::lockFile(cache.string()), error)) << error;
    openMenu();
    world->advanceSeconds(2);
    // Being turned away by the lock must not use up the one start allowed per run, or the start
    // expected after the release would never come.
    EXPECT_EQ(lines(dir / "count"), 0);
    other.release();
    EXPECT_TRUE(stepUntil([&] { return lines(dir / "count") == 1; }));
}

TEST_F(MenuPicturesTest, TheCacheIsAFolderOfThisBuildInTheDataFolder) {
    // Drops the folder set in SetUp, so that cacheFolder() has to work out its own from the data
    // path.
    MenuPictures::resetStatics();
    const fs::path folder = MenuPictures::cacheFolder();
    EXPECT_EQ(folder.parent_path(), dir / "data" / "pictures");
    const std::string name = folder.filename().string();
    const std::string version = Application::version() + "-";
    // The name is the version, a dash and 16 characters. A version of "1.2" would give the prefix
    // "1.2-" and a name of 4 + 16 = 20 characters.
    ASSERT_EQ(name.compare(0, version.size(), version), 0) << name;
    EXPECT_EQ(name.size(), version.size() + 16) << "a stamp of the program file: " << name;
    EXPECT_EQ(MenuPictures::cacheFolder(), folder.string()) << "the same all run";
    EXPECT_EQ(fs::path(MenuPictures::lockFile(folder.string())), folder / "render.lock");
}

TEST_F(MenuPicturesTest, TheRendererDrawsNothingWhileAnotherHoldsTheFolder) {
    FileLock other;
    std::string error;
    ASSERT_TRUE(other.tryLock(MenuPictures::lockFile(cache.string()), error)) << error;
    // No engine is started for it: the lock is looked at first.
    EXPECT_EQ(MenuPictureRenderer::run(cache.string(), {"train1"}), 0);
    EXPECT_FALSE(fs::exists(fileOf("train1")));
    EXPECT_EQ(MenuPictureRenderer::run(cache.string(), {"train1", "tram2"}), 2) << "a bad name is an error";
}

TEST_F(MenuPicturesTest, TheRendererListsOnlyThePicturesWithoutAFile) {
    writePicture("train4", kRed);
    std::vector<MenuPictures::Picture> todo;
    std::string error;
    ASSERT_TRUE(MenuPictureRenderer::missing(cache.string(), {}, todo, error));
    // An empty list of names asks for all rendered pictures: 12 trains and 3 routes, less the
    // cached train4, leaves 14.
    EXPECT_EQ(todo.size(), 14u);
    EXPECT_EQ(std::count(todo.begin(), todo.end(), MenuPictures::Picture{Kind::train, 4}), 0);
    // The cached train4 is left out and the doubled route3 is listed once. The 14 entries from the
    // call before are replaced, not added to.
    ASSERT_TRUE(MenuPictureRenderer::missing(cache.string(), {"route3", "train4", "route3"}, todo, error));
    ASSERT_EQ(todo.size(), 1u);
    EXPECT_EQ(todo[0].name(), "route3");
    // weather1 is a real picture but not one the renderer draws. The others are numbers outside 1
    // to 12, a missing number, a wrong capital and an empty name.
    for (const char* bad : {"weather1", "train0", "train13", "route", "Train1", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MenuPictureRenderer::missing(cache.string(), {bad}, todo, error));
        EXPECT_NE(error.find("no picture named"), std::string::npos);
    }
}

// ---- the painted pictures

namespace {

// What sets one picture apart from another, with channels from 0 to 1: mean brightness, its
// standard deviation, the brightest pixel, and how far blue exceeds red in the sky.
struct Measure {
    float luminance = 0, spread = 0, brightest = 0, skyBlue = 0;
};

Measure measure(const Texture& t) {
    Measure m;
    double sum = 0, sq = 0, blue = 0;
    const int n = t.width * t.height;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Color c = t.getPixel(x, y);
            // The weights add up to 1, so white gives 1 and black gives 0.
            const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            sum += l;
            sq += double(l) * l;
            m.brightest = std::max(m.brightest, l);
            // Sky means the tenth of the rows with the largest y. At a height of 64, 64 * 9 / 10
            // is 57, so rows 57 to 63 count. The division for skyBlue repeats this integer
            // expression so that the number of pixels matches.
            if (y >= t.height * 9 / 10) blue += c.b - c.r;
        }
    m.luminance = float(sum / n);
    // The mean of the squares less the square of the mean. Half black and half white gives 0.5 -
    // 0.25 = 0.25, and a spread of 0.5. On an even picture rounding can push the difference just
    // below 0, where sqrt would give NaN, hence the max.
    m.spread = float(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
    m.skyBlue = float(blue / (t.width * (t.height - t.height * 9 / 10)));
    return m;
}

// Mean difference per byte, from 0 to 1. Both textures must have the same size, as b is read at
// a's indices. Alpha counts too: three colour bytes 51 apart with equal alpha give 153 / 4 / 255 =
// 0.15.
float difference(const Texture& a, const Texture& b) {
    double d = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        d += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return float(d / double(a.pixels.size()) / 255);
}

} // namespace

TEST(MenuPictureArt, EachWeatherLooksItsOwn) {
    std::vector<Texture> w;
    std::vector<Measure> m;
    for (int n = 1; n <= 5; ++n) {
        w.push_back(MenuPictureArt::weather(n));
        m.push_back(measure(w.back()));
        EXPECT_EQ(w.back().width, MenuPictureArt::kWeatherWidth);
        EXPECT_EQ(w.back().height, MenuPictureArt::kWeatherHeight);
        for (size_t i = 3; i < w.back().pixels.size(); i += 4)
            ASSERT_EQ(w.back().pixels[i], 255) << "weather " << n << " is opaque";
    }
    // Compares each pair once. The limit of 0.04 is an average of about 10 steps out of 255 per
    // byte.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(difference(w[size_t(a)], w[size_t(b)]), 0.04f)
                << "weathers " << a + 1 << " and " << b + 1;
    // What tells them apart, so that two swapped pictures show: the clear sky is the bluest, the
    // storm the darkest with the brightest flash, fog the flattest, rain darker than overcast.
    for (int n : {2, 3, 4, 5})
        EXPECT_GT(m[0].skyBlue, m[size_t(n - 1)].skyBlue) << "weather " << n;
    // m starts at 0 and the weathers at 1, so m[2] is weather 3, the fog. Its own number is left
    // out of the list, as a value is never less than itself.
    for (int n : {1, 2, 4, 5})
        EXPECT_LT(m[2].spread, m[size_t(n - 1)].spread) << "weather " << n;
    for (int n = 1; n <= 4; ++n)
        EXPECT_LT(m[4].luminance, m[size_t(n - 1)].luminance) << "weather " << n;
    EXPECT_GT(m[4].brightest, 0.9f);
    // Weather 4, the rain, against weather 2, the overcast sky.
    EXPECT_LT(m[3].luminance, m[1].luminance);
    EXPECT_EQ(MenuPictureArt::weather(9).pixels, w[0].pixels) << "an unknown weather is clear";
}

TEST(MenuPictureArt, PlaceholdersAreDarkCardsWithDifferentOutlines) {
    const Texture train = MenuPictureArt::trainPlaceholder(), route = MenuPictureArt::routePlaceholder();
    for (const Texture* t : {&train, &route}) {
        // A 16:9 check in whole numbers, free of rounding: 480x270 gives 4320 on both sides.
        EXPECT_EQ(t->width * 9, t->height * 16) << "the pictures' shape";
        const Measure m = measure(*t);
        EXPECT_LT(m.luminance, 0.2f);
        EXPECT_GT(m.spread, 0.01f) << "an outline on the card";
    }
    EXPECT_GT(difference(train, route), 0.01f);
}
