/*
 * Checks the platform layer: SDL window and GL context, input translation, screenshots, opening
 * links, device and network probes, and engine start-up without a display. Fixture tests push
 * made-up SDL events through the same queue the window pumps, step Input by one frame and then
 * read the engine's static state. The parsers for system files get literal text instead, so their
 * results do not depend on the machine. Window, Screen, Input, Application and the Bootstrap hooks
 * are process-wide, and just one window may be open at a time. Each test therefore has to close
 * its window and undo its changes to shared state before the next begins.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

using namespace velmora;

namespace {

// One offscreen GL platform per test; skipped where no GL context can be made at all.
class OffscreenPlatform : public ::testing::Test {
  protected:
    // Clears input and application state left by earlier tests before the window opens. A skip
    // here keeps the test body from running, but gtest still calls TearDown, which then meets a
    // null platform.
    void SetUp() override {
        Input::resetStatics();
        Application::resetStatics();
        WindowConfig cfg;
        cfg.mode = WindowMode::Offscreen;
        cfg.width = 160;
        cfg.height = 90;
        platform = SdlWindow::create(cfg);
        if (!platform) GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    // The window goes first, since the next test cannot create one while this one is open. The
    // statics are reset after it, so nothing its destruction touches stays behind.
    void TearDown() override {
        platform.reset();
        Screen::resetStatics();
        Input::resetStatics();
        Application::resetStatics();
    }
    // Pushes an SDL event, pumps it into Input and applies it as the next frame would.
    void deliver(SDL_Event e) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. A failed ASSERT leaves this helper only, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        platform->pumpEvents();
        Input::beginFrame();
    }
    // Owns the open window; null when no GL context could be made.
    std::unique_ptr<SdlWindow> platform;
};

// Takes x and y in SDL window coordinates, which start at the top left and grow downwards.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // A real mouse: SDL marks mouse events it makes out of touches with SDL_TOUCH_MOUSEID instead.
    e.button.which = 0;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
// not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sets the keycode alone; the scancode stays zero, so the mapping under test has to work from the
// keycode.
SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

} // namespace

TEST_F(OffscreenPlatform, OpensAGL33CoreContextAndTellsTheScreenSize) {
    EXPECT_TRUE(platform->hasGL());
    EXPECT_EQ(Window::current(), platform.get());
    // epoxy encodes the version as 10 * major + minor, so 33 means 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_EQ(Screen::width, 160);
    EXPECT_EQ(Screen::height, 90);
    EXPECT_FALSE(DeviceInfo::current().graphicsDeviceName.empty());
    EXPECT_EQ(Window::create({}), nullptr) << "only one window may be open";
    EXPECT_EQ(SdlWindow::create({}), nullptr) << "only one window may be open";
}

TEST_F(OffscreenPlatform, CapturesAndSavesTheDrawnFrame) {
    glViewport(0, 0, 160, 90);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear respects the scissor box, so the second clear paints 10x10 pixels and leaves the
    // rest red.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10); // bottom-left corner green: rows run bottom to top
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    platform->present();

    Texture frame;
    ASSERT_TRUE(captureFrame(frame));
    ASSERT_EQ(frame.width, 160);
    ASSERT_EQ(frame.height, 90);
    // (2, 2) lies inside the green corner, which shows that row 0 of the texture is the bottom of
    // the picture.
    EXPECT_EQ(frame.getPixel(2, 2), Color(0, 1, 0, 1));
    EXPECT_EQ(frame.getPixel(100, 60), Color(1, 0, 0, 1));

    // The process id keeps test programs running at the same time from sharing a file.
    auto path =
        std::filesystem::temp_directory_path() / ("velmora-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(saveScreenshot(path.string()));
    int w = 0, h = 0, n = 0;
    // The last argument forces three bytes per pixel whatever the file stores, which the offset
    // below relies on; n receives the file's own channel count.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    // The PNG runs top to bottom: the green corner is in its last rows.
    const unsigned char* bottomLeft = png + (static_cast<size_t>(h - 3) * static_cast<size_t>(w) + 2) * 3;
    // Row 87 from the top is row 2 from the bottom (89 - 87), so this is the pixel read as (2, 2)
    // above, at byte (87 * 160 + 2) * 3 = 41766.
    EXPECT_EQ(bottomLeft[0], 0);
    EXPECT_EQ(bottomLeft[1], 255);
    // The first byte is the red of the top-left pixel; it would be 0 if the rows had been saved
    // unflipped.
    EXPECT_EQ(png[0], 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
    EXPECT_FALSE(saveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(OffscreenPlatform, MouseBecomesThePointerWithItsOriginAtTheBottomLeft) {
    deliver(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The flip is height - y, not height - 1 - y: 90 - 20 = 70.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 90 - 20));
    deliver(mouseButton(SDL_MOUSEBUTTONUP, 12, 80));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 10));
}

TEST_F(OffscreenPlatform, FingersAreTouchesInPixelsAndTheFirstDrivesThePointer) {
    deliver(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
    SDL_Event second = finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f);
    deliver(second);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.25 * 160 = 40 across, and (1 - 0.5) * 90 = 45 up from the bottom. SDL's id 1001 has become
    // the small id 0.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 45));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(120, 45));
    // The first finger went down a frame earlier, so the button is tested as held, not as newly
    // pressed.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 45)) << "only the first finger moves the pointer";

    // Pinch: both fingers move apart.
    deliver(finger(SDL_FINGERMOTION, 1001, 0.125f, 0.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (40, 45) to (0.125 * 160, 90) = (20, 90); SDL's y of 0 is the top edge,
    // hence the full height.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(-20, 45));
    EXPECT_EQ(Input::mousePosition(), Vector2(20, 90));

    deliver(finger(SDL_FINGERUP, 1001, 0.125f, 0.0f));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Another frame has to pass before the count, by which time the lifted finger has left the
    // list.
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The remaining finger moves to index 0 but keeps id 1, so a touch must be followed by
    // fingerId, not by index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    deliver(finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a freed touch id is reused";
}

TEST_F(OffscreenPlatform, KeysAreMappedAndWindowCloseQuits) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Keypad keys share the code of their main counterpart: keypad plus gives Plus and keypad
    // enter gives Return.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},  {SDLK_o, KeyCode::O},
                          {SDLK_3, KeyCode::Alpha3},       {SDLK_F5, KeyCode::F5},
                          {SDLK_KP_PLUS, KeyCode::Plus},   {SDLK_UP, KeyCode::Up},
                          {SDLK_KP_ENTER, KeyCode::Return}};
    // Press and release arrive in separate frames because GetKeyDown and GetKeyUp report changes
    // of the current frame. The release also leaves the key up for the next case.
    for (const Case& c : cases) {
        deliver(key(SDL_KEYDOWN, c.sdl));
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << keyName(c.key);
        deliver(key(SDL_KEYUP, c.sdl));
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << keyName(c.key);
    }
    // Escape was among the keys just pressed, so this also shows that it does not quit by itself.
    EXPECT_FALSE(Application::quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    deliver(quit);
    EXPECT_TRUE(Application::quitRequested);
}

TEST_F(OffscreenPlatform, ScreenFollowsTheWindowSize) {
    SDL_SetWindowSize(platform->sdlWindow(), 200, 120);
    // The new size reaches Screen through the event queue, so it is read after a pump.
    platform->pumpEvents();
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 120);
    EXPECT_EQ(platform->width(), 200);
    // Pointer positions flip against the new height.
    deliver(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 20));
    // 120 - 20 = 100; the old height of 90 would have given 70.
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 100));
}

TEST_F(OffscreenPlatform, EventListenersSeeRawEvents) {
    int seen = 0;
    SdlWindow::eventListeners.push_back([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
    deliver(key(SDL_KEYDOWN, SDLK_a));
    // The listener list is static and the lambda refers to the local counter, so it must be
    // emptied before this test returns.
    SdlWindow::eventListeners.clear();
    EXPECT_EQ(seen, 1);
}

TEST(PlatformUrl, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Schemes match in any letter case, a web link needs something after the slashes, and control
    // characters are refused. Text such as --help must fail too, or a handler could take it for an
    // option.
    const Case cases[] = {
        {"https://example.org/store", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Velmora%203.2.4", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"--help", false},
        {"https://example.org/\nrm -rf", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceServices::isOpenableURL(c.url), c.ok) << c.url;
}

TEST(PlatformUrl, StartsTheHandlerWithTheUrlAsOneArgument) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velmora-url-" + std::to_string(::getpid()));
    fs::create_directories(dir / "https:");
    fs::path cwd = fs::current_path();
    // The started program inherits the working directory, which is what makes the relative path
    // land in this folder.
    fs::current_path(dir);
    // `touch` stands in for the desktop's handler: it creates the file its argument names, so
    // the whole URL (with its ';' and blank) must arrive as one argument, not through a shell.
    DeviceServices::urlOpener = "touch";
    EXPECT_TRUE(DeviceServices::OpenURL("https://x;y z"));
    EXPECT_FALSE(DeviceServices::OpenURL("file:///etc/passwd"));
    // A program that cannot be started has to show up as false, even though the link itself is
    // acceptable.
    DeviceServices::urlOpener = "velmora-no-such-program";
    EXPECT_FALSE(DeviceServices::OpenURL("https://example.org"));
    DeviceServices::urlOpener = "xdg-open";
    // The handler runs as a separate process and may finish after OpenURL returns, so the file is
    // polled for up to 300 * 10 ms = 3 seconds.
    for (int i = 0; i < 300 && !fs::exists(dir / "https:" / "x;y z"); ++i)
        SDL_Delay(10);
    EXPECT_TRUE(fs::exists(dir / "https:" / "x;y z"));
    // The working directory belongs to the whole process; it is put back before the folder it
    // pointed to is deleted.
    fs::current_path(cwd);
    fs::remove_all(dir);
}

TEST(PlatformReachability, ReadsTheDefaultRouteOfAnInterfaceThatIsUp) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        std::string rows;
        int expected;
    };
    // A row counts when destination and mask are both zero, the interface is not loopback and the
    // hexadecimal flags include RTF_UP (1). 0003 is up plus gateway, while 0002 has the gateway
    // bit alone.
    const Case cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", 1},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", 0}, // a local network only
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", 0}, // route not up
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceServices::reachabilityFromRouteTable(header + c.rows), c.expected) << c.rows;
    EXPECT_EQ(DeviceServices::reachabilityFromRouteTable("garbage"), 0);

    // An IPv6 address is written here as 32 hex digits; all zeros with prefix length 00 is the
    // default route.
    const std::string zero(32, '0');
    const std::string v6[] = {
        zero + " 00 " + zero +
            " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n",
        zero + " 00 " + zero + " 00 " + zero +
            " ffffffff 00000001 00000000 00200200       lo\n", // unreachable
        zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200     eth0\n", // rejected
        "fe800000000000000000000000000000 40 " + zero + " 00 " + zero +
            " 00000100 00000002 00000000 00000001 eth0\n",
    };
    // Matched to the rows above by index. The first row has RTF_UP set; the next two have flags
    // 00200200, which include RTF_REJECT (0200) but not RTF_UP. The last is up but covers just the
    // fe80 link-local range.
    const int v6Expected[] = {1, 0, 0, 0};
    for (size_t i = 0; i < std::size(v6); ++i)
        EXPECT_EQ(DeviceServices::reachabilityFromIpv6RouteTable(v6[i]), v6Expected[i]) << v6[i];
    // The real answer depends on the machine, so just its range is checked.
    int live = DeviceServices::internetReachability();
    EXPECT_TRUE(live == 0 || live == 1);
}

TEST(PlatformDeviceInfo, ReadsTheSystemFiles) {
    // 16318616 kB / 1024 is 15936.1, and the fraction is dropped.
    EXPECT_EQ(DeviceInfo::memoryMBFromMeminfo("MemTotal:       16318616 kB\nMemFree: 1 kB\n"), 15936);
    EXPECT_EQ(DeviceInfo::memoryMBFromMeminfo("nothing"), 0);
    const std::string cpu =
        "processor\t: 0\nmodel name\t: Test CPU 9000\n\nprocessor\t: 1\nmodel name\t: Test CPU 9000\n";
    EXPECT_EQ(DeviceInfo::processorFromCpuinfo(cpu), "Test CPU 9000");
    // Counts the per-core "processor" entries, although the model name they repeat is returned
    // once.
    EXPECT_EQ(DeviceInfo::processorCountFromCpuinfo(cpu), 2);
    // With no "model name" line, as on ARM, the Hardware entry is preferred to the Processor one.
    EXPECT_EQ(DeviceInfo::processorFromCpuinfo("Processor : ARMv7\nHardware : Board X\n"), "Board X");

    const DeviceInfo& d = DeviceInfo::current();
    EXPECT_NE(d.operatingSystem.find("Linux"), std::string::npos);
    EXPECT_FALSE(d.deviceModel.empty());
    EXPECT_GT(d.systemMemorySize, 0);
    EXPECT_GT(d.processorCount, 0);
}

namespace {
// Writes its name to a shared log when rendered, which makes the order of systems visible. It
// keeps a reference, so the log must outlive the engine.
struct OrderProbe : EngineSystem {
    OrderProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void render() override { log_.push_back(name_); }
    std::vector<std::string>& log_;
    std::string name_;
};
} // namespace

TEST(Bootstrap, HeadlessStartAddsTheModulesSystemsInFrameOrder) {
    std::vector<std::string> log;
    // Registers a factory, not a system: the probe is built when the engine starts and receives
    // the options it was started with.
    Bootstrap::extraSystems.push_back(
        [&](const EngineOptions&) { return std::make_unique<OrderProbe>(log, "physics"); });
    Bootstrap::extraRenderSystems.push_back([&](const EngineOptions& o) {
        EXPECT_TRUE(o.headless);
        return std::make_unique<OrderProbe>(log, "ui");
    });
    EngineOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 360;
    ASSERT_TRUE(startEngine(o));
    EXPECT_NE(Window::current(), nullptr);
    // A headless engine still has a window object, which supplies the screen size, but no GL
    // behind it.
    EXPECT_FALSE(Window::current()->hasGL());
    EXPECT_EQ(Screen::width, 640);
    EXPECT_EQ(Screen::height, 360);
    // One tick renders each probe once, so the log must hold exactly two names, with extraSystems
    // ahead of extraRenderSystems.
    Engine::instance().tick(1.0f / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "ui"}));
    Texture t;
    EXPECT_FALSE(captureFrame(t)) << "no frame without GL";
    stopEngine();
    EXPECT_EQ(Window::current(), nullptr);
    // The hooks are static and their lambdas refer to the local log, so they must not survive into
    // another engine start.
    Bootstrap::extraSystems.clear();
    Bootstrap::extraRenderSystems.clear();
    Screen::resetStatics();
}

TEST(SdlWindowSize, AWindowLargerThanTheUsableAreaIsCutDownToIt) {
    struct Case {
        int w, h, usableW, usableH;
        int expectW, expectH;
        bool cut;
    };
    const Case cases[] = {
        {1280, 720, 1920, 1040, 1280, 720, false},   // fits
        {1920, 1040, 1920, 1040, 1920, 1040, false}, // exactly the usable area
        {99999, 99999, 800, 600, 800, 600, true},
        {1921, 720, 1920, 1040, 1920, 720, true},   // too wide only
        {1280, 1041, 1920, 1040, 1280, 1040, true}, // too tall only
        {1280, 720, 0, 0, 1280, 720, false},        // area unknown
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        // Width and height are changed in place, hence the copies. Each axis is limited
        // separately, the result tells whether either changed, and a usable size of 0 means no
        // limit.
        EXPECT_EQ(SdlWindow::fitToUsableArea(w, h, c.usableW, c.usableH), c.cut) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.expectW) << c.w << "x" << c.h << " in " << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.expectH) << c.w << "x" << c.h << " in " << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowMinimum, ASmallerSizeIsRaisedAxisByAxis) {
    struct Case {
        int w, h, minW, minH;
        int expectW, expectH;
        bool raised;
    };
    // An axis already at its minimum is left alone, and the other keeps its value when one is
    // raised: 1200x400 with a minimum of 800x600 becomes 1200x600. A minimum of 0 sets no limit.
    const Case cases[] = {
        {800, 600, 800, 600, 800, 600, false},  {799, 600, 800, 600, 800, 600, true},
        {1200, 400, 800, 600, 1200, 600, true}, {640, 720, 800, 600, 800, 720, true},
        {320, 240, 0, 0, 320, 240, false},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(Window::raiseToMinimum(w, h, c.minW, c.minH), c.raised) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.expectH) << c.w << "x" << c.h;
    }
}

TEST(WindowMinimum, TheNullWindowOpensAtTheMinimum) {
    WindowConfig cfg;
    cfg.mode = WindowMode::None;
    cfg.width = 1200;
    cfg.height = 400;
    cfg.minWidth = 800;
    cfg.minHeight = 600;
    auto w = Window::create(cfg);
    ASSERT_NE(w, nullptr);
    // The width is above its minimum and stays; the height alone goes from 400 to 600, and Screen
    // must report the raised value, not the requested one.
    EXPECT_EQ(w->width(), 1200);
    EXPECT_EQ(w->height(), 600);
    EXPECT_EQ(Screen::height, 600);
    w.reset();
    Screen::resetStatics();
}

// An offscreen window asked smaller opens at the minimum and cannot be made smaller after.
TEST(WindowMinimum, TheSdlWindowRefusesToBeSmaller) {
    WindowConfig cfg;
    cfg.mode = WindowMode::Offscreen;
    cfg.width = 640;
    cfg.height = 720;
    cfg.minWidth = 800;
    cfg.minHeight = 600;
    auto w = SdlWindow::create(cfg);
    if (!w) GTEST_SKIP() << "no offscreen GL context on this machine";
    // 640 is raised to 800, while 720 already exceeds the minimum height.
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 720);
    // Shrinking from code is held to the same minimum as opening: the requested height of 400 ends
    // up as 600 once the events are pumped.
    SDL_SetWindowSize(w->sdlWindow(), 1200, 400);
    w->pumpEvents();
    EXPECT_EQ(Screen::width, 1200);
    EXPECT_EQ(Screen::height, 600);
    w.reset();
    Screen::resetStatics();
}
