/*
 * Holds one texture for each menu picture and improves it in place: a plain colour first, then a
 * painted placeholder or weather, then the picture read from the cache folder. Painting and file
 * reading run as async jobs that work on their own values; the shared State has no lock and is
 * changed only by the calls that collect their results. poll drives everything once textures
 * exist: it takes in finished work, looks for new files, and starts a separate renderer process
 * when some are missing. Because texture objects are never swapped while State lasts, images that
 * already show them need no rewiring.
 */
#include "authoring/ui/MenuPictures.h"

#include "authoring/ui/MenuPictureArt.h"
#include "authoring/ui/MenuPictureWatcher.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Process.h"
#include "engine/platform/Window.h"
#include "engine/render/TextureFile.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

namespace velmora::authoring {
namespace {

namespace fs = std::filesystem;
using Picture = MenuPictures::Picture;
using Kind = MenuPictures::Kind;

// Slots run trains, routes, weathers. slotOf and pictureOf both rely on this order and are each
// other's inverse.
constexpr int kSlots = MenuPictures::kTrains + MenuPictures::kRoutes + MenuPictures::kWeathers;
// What a picture shows before anything is painted: the menu's card colour.
constexpr Color kCardColour = Color::bytes(22, 30, 46);
constexpr Color kSkyColour = Color::bytes(120, 150, 186);

// With 12 trains and 3 routes, train 1 is slot 0, route 2 is slot 13 and weather 1 is slot 15.
// Numbers outside a kind's range give -1, which callers have to check before indexing.
int slotOf(Kind kind, int number) {
    switch (kind) {
    case Kind::train:
        return number >= 1 && number <= MenuPictures::kTrains ? number - 1 : -1;
    case Kind::route:
        return number >= 1 && number <= MenuPictures::kRoutes ? MenuPictures::kTrains + number - 1 : -1;
    case Kind::weather:
        return number >= 1 && number <= MenuPictures::kWeathers
                   ? MenuPictures::kTrains + MenuPictures::kRoutes + number - 1
                   : -1;
    }
    return -1;
}

// Expects a slot from 0 to kSlots - 1; anything past the routes is taken as a weather.
Picture pictureOf(int slot) {
    if (slot < MenuPictures::kTrains) return {Kind::train, slot + 1};
    if (slot < MenuPictures::kTrains + MenuPictures::kRoutes)
        return {Kind::route, slot - MenuPictures::kTrains + 1};
    return {Kind::weather, slot - MenuPictures::kTrains - MenuPictures::kRoutes + 1};
}

// Result type of both painting jobs. Each fills only its own part, so train and route are blank in
// the weather job's result.
struct Painted {
    Texture train, route;
    std::vector<Texture> weather;
};

// The placeholders first: the cards are on screen from the first frames, the weathers later.
Painted paintPlaceholders() {
    return {MenuPictureArt::trainPlaceholder(), MenuPictureArt::routePlaceholder(), {}};
}

Painted paintWeathers() {
    Painted p;
    for (int n = 1; n <= MenuPictures::kWeathers; ++n)
        p.weather.push_back(MenuPictureArt::weather(n));
    return p;
}

// Painted once per run, on first use, whatever the menu visits and resets in between.
const std::shared_future<Painted>& placeholderArt() {
    // The job sits in a function static rather than in State, so resetStatics does not lose it. A
    // shared future can be read again and again, which lets the textures made after a reset take
    // the same painting.
    static const std::shared_future<Painted> job = std::async(std::launch::async, paintPlaceholders).share();
    return job;
}

const std::shared_future<Painted>& weatherArt() {
    static const std::shared_future<Painted> job = std::async(std::launch::async, paintWeathers).share();
    return job;
}

// Request and answer in one: the caller fills in slot and path, the worker the rest.
struct Read {
    int slot = -1;
    std::string path;
    bool ok = false;
    Texture picture;
    std::string error;
};

// Takes and returns the list by value, so the worker shares nothing with State.
std::vector<Read> readFiles(std::vector<Read> files) {
    for (Read& r : files) {
        r.ok = TextureFile::read(r.path, r.picture, r.error);
        // A picture of another size is not one of ours (or an old renderer's): drawn again.
        if (r.ok && (r.picture.width != MenuPictures::kWidth || r.picture.height != MenuPictures::kHeight)) {
            // A wrong size is handled just like an unreadable file, so takeFiles needs only one
            // failure path.
            r.ok = false;
            r.error = r.path + ": " + std::to_string(r.picture.width) + "x" +
                      std::to_string(r.picture.height) + " pixels, not " +
                      std::to_string(MenuPictures::kWidth) + "x" + std::to_string(MenuPictures::kHeight);
        }
    }
    return files;
}

struct Slot {
    TexturePtr texture;
    bool ready = false;   // shows its file or painting
    bool reading = false; // its file is with the worker
};

// Not guarded by a lock, so the functions using it belong on one thread.
struct State {
    std::array<Slot, kSlots> slots;
    bool made = false;
    std::string folder; // "" until asked for or set
    bool placeholdersIn = false, weathersIn = false;
    std::future<std::vector<Read>> reading;
    bool looked = false; // the first look at the folder is done and its files are read
    // Above 0 only while a started renderer has not been seen to end.
    int rendererPid = -1;
    // Stays set after the renderer ends or fails to start, so a picture that cannot be drawn does
    // not launch one process after another. Only resetStatics clears it.
    bool rendererStarted = false;
};

State& state() {
    static State s;
    return s;
}

bool isReady(const std::future<std::vector<Read>>& f) {
    // Waiting on a future without a job is undefined, so valid is asked first. get empties the
    // future again, which is how poll can tell that no read is under way.
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void makeTextures() {
    State& s = state();
    // Later calls do nothing, so textures already handed out remain the ones in use.
    if (s.made) return;
    s.made = true;
    for (int i = 0; i < kSlots; ++i) {
        const Picture p = pictureOf(i);
        // One pixel is enough to give images an object to hold on to; the real size comes with
        // replacePixels.
        auto t = std::make_shared<Texture>(1, 1, p.kind == Kind::weather ? kSkyColour : kCardColour);
        t->name = p.resource();
        t->repeat = false;
        s.slots[i].texture = std::move(t);
    }
    // Called only to start both jobs now, so the painting runs while the menu is being built.
    placeholderArt();
    weatherArt();
}

// Pixels into a texture that images may already show: same object, new version.
void replacePixels(Texture& t, Texture&& from) {
    // Size and pixels have to change together, or the pixel count would no longer match the
    // dimensions.
    t.width = from.width;
    t.height = from.height;
    t.pixels = std::move(from.pixels);
    t.touch();
}

bool finished(const std::shared_future<Painted>& f, bool wait) {
    if (wait) f.wait();
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void takePainting(bool wait) {
    State& s = state();
    if (!s.placeholdersIn && finished(placeholderArt(), wait)) {
        s.placeholdersIn = true;
        const Painted& p = placeholderArt().get();
        for (int i = 0; i < kSlots; ++i) {
            const Picture pic = pictureOf(i);
            // A file may have been read before the placeholder was finished; the better picture
            // must not be overwritten.
            if (s.slots[i].ready || pic.kind == Kind::weather) continue;
            // Copied because several slots share one painting and a later reset needs it again.
            Texture copy = pic.kind == Kind::train ? p.train : p.route;
            replacePixels(*s.slots[i].texture, std::move(copy));
        }
    }
    if (!s.weathersIn && finished(weatherArt(), wait)) {
        s.weathersIn = true;
        const Painted& p = weatherArt().get();
        for (int n = 1; n <= MenuPictures::kWeathers; ++n) {
            Slot& slot = s.slots[slotOf(Kind::weather, n)];
            Texture copy = p.weather[size_t(n - 1)];
            replacePixels(*slot.texture, std::move(copy));
            // For weathers the painting is the final picture, while a train or route with its
            // placeholder is still not ready.
            slot.ready = true;
        }
    }
}

void takeFiles() {
    State& s = state();
    if (!isReady(s.reading)) return;
    for (Read& r : s.reading.get()) {
        Slot& slot = s.slots[r.slot];
        // Cleared for failures as well, or lookForFiles would skip this slot from then on.
        slot.reading = false;
        if (r.ok) {
            replacePixels(*slot.texture, std::move(r.picture));
            slot.ready = true;
            continue;
        }
        // Drawn again by the renderer; till then the placeholder stays.
        std::error_code ec;
        // Removing the file makes the picture count as missing, which is what lets anyMissing ask
        // for a new one.
        fs::remove(r.path, ec);
        Log::error("pictures: " + r.error + "; the file is removed and the picture will be drawn again");
    }
    // Set only after bad files are gone, so the decision to start a renderer sees the true state
    // of the folder.
    s.looked = true;
}

// Starts reading the pictures whose files have appeared; false when there were none.
bool lookForFiles() {
    State& s = state();
    std::vector<Read> files;
    std::error_code ec;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = s.slots[i];
        const Picture p = pictureOf(i);
        // Skips weathers, which have no file, and pictures already shown or being read.
        if (p.kind == Kind::weather || slot.ready || slot.reading) continue;
        const fs::path path = fs::path(MenuPictures::cacheFolder()) / p.file();
        if (!fs::is_regular_file(path, ec)) continue;
        slot.reading = true;
        files.push_back({i, path.string()});
    }
    if (files.empty()) return false;
    // The caller makes sure no earlier read is pending: assigning over an unfinished async future
    // would block until it ends and lose its results.
    s.reading = std::async(std::launch::async, readFiles, std::move(files));
    return true;
}

bool anyMissing() {
    const State& s = state();
    std::error_code ec;
    for (int i = 0; i < kSlots; ++i) {
        const Picture p = pictureOf(i);
        if (p.kind == Kind::weather || s.slots[i].ready) continue;
        // A file that exists but has not been read yet is not missing.
        if (!fs::exists(fs::path(MenuPictures::cacheFolder()) / p.file(), ec)) return true;
    }
    return false;
}

bool mayStartRenderer() {
    switch (MenuPictures::rendererPolicy) {
    case MenuPictures::RendererPolicy::never:
        return false;
    case MenuPictures::RendererPolicy::always:
        return true;
    case MenuPictures::RendererPolicy::whenDrawing:
        break;
    }
    // By default a renderer is started only if this process has a GL window itself, so a run
    // without one spawns nothing.
    const Window* w = Window::current();
    return w && w->hasGL();
}

void startRenderer() {
    State& s = state();
    const std::string folder = MenuPictures::cacheFolder();
    // Another game's renderer is at work on this cache: its files will turn up here as well.
    if (FileLock::isHeld(MenuPictures::lockFile(folder))) return;
    if (MenuPictures::rendererCommand.empty()) return;
    // Set before the spawn, so a failed start is reported once and not repeated at each scan.
    s.rendererStarted = true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    Process::Spawn spawn;
    spawn.argv = MenuPictures::rendererCommand;
    // The folder goes last, as the argument of whatever the command ends with.
    spawn.argv.push_back(folder);
    // SDL's offscreen driver and OpenAL Soft's null device keep the child from opening a window or
    // making a sound.
    spawn.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}};
    spawn.outputFile = MenuPictures::logFile(folder);
    std::string error;
    s.rendererPid = Process::spawnDetached(spawn, error);
    if (s.rendererPid < 0)
        Log::error("pictures: the renderer could not be started: " + error);
    else
        Log::info("pictures: drawing the missing pictures in the background (process " +
                  std::to_string(s.rendererPid) + ", log " + spawn.outputFile + ")");
}

void watchRenderer() {
    State& s = state();
    if (s.rendererPid <= 0) return;
    int status = 0;
    // Asked without waiting for the child to end, so this can run each frame.
    if (Process::poll(s.rendererPid, &status) == Process::State::running) return;
    if (status != 0)
        Log::error("pictures: the renderer ended with status " + std::to_string(status) + " (see " +
                   MenuPictures::logFile(MenuPictures::cacheFolder()) + ")");
    s.rendererPid = -1;
}

// Size and time of the program file: a new build is a new file.
std::string buildStamp() {
    std::error_code ec;
    const std::string exe = Process::selfExecutable();
    // If the program's path is unknown, size and time fall back to fixed values and the stamp is
    // the same each time.
    const auto size = exe.empty() ? 0 : fs::file_size(exe, ec);
    const auto time = exe.empty() ? fs::file_time_type() : fs::last_write_time(exe, ec);
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v : {uint64_t(size), uint64_t(time.time_since_epoch().count())}) {
        // Mixing by xor and multiply makes the order count, so size and time cannot simply cancel
        // out.
        h ^= v;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace

std::string MenuPictures::Picture::name() const {
    switch (kind) {
    case Kind::train:
        return "train" + std::to_string(number);
    case Kind::route:
        return "route" + std::to_string(number);
    case Kind::weather:
        return "weather" + std::to_string(number);
    }
    return "";
}

// A separate prefix from name keeps the registered resource names apart from the names used on the
// command line.
std::string MenuPictures::Picture::resource() const {
    switch (kind) {
    case Kind::train:
        return "menuTrain" + std::to_string(number);
    case Kind::route:
        return "menuRoute" + std::to_string(number);
    case Kind::weather:
        return "menuWeather" + std::to_string(number);
    }
    return "";
}

// Weathers are left out, so parse rejects their names too.
std::vector<MenuPictures::Picture> MenuPictures::rendered() {
    std::vector<Picture> all;
    for (int n = 1; n <= kTrains; ++n)
        all.push_back({Kind::train, n});
    for (int n = 1; n <= kRoutes; ++n)
        all.push_back({Kind::route, n});
    return all;
}

bool MenuPictures::parse(const std::string& name, Picture& out) {
    // Only exact names match: "train3" is found, "train03" is not, and out then stays unchanged.
    for (const Picture& p : rendered())
        if (p.name() == name) {
            out = p;
            return true;
        }
    return false;
}

void MenuPictures::registerAll() {
    // The textures have to exist before they can be registered under their names.
    makeTextures();
    for (const Slot& slot : state().slots)
        Resources::Register<Texture>(slot.texture->name, slot.texture);
}

// Works before registerAll, since it makes the textures on demand. The pointer may still show a
// plain colour, and its pixels change later.
TexturePtr MenuPictures::texture(Kind kind, int number) {
    makeTextures();
    const int i = slotOf(kind, number);
    return i < 0 ? nullptr : state().slots[i].texture;
}

bool MenuPictures::ready(Kind kind, int number) {
    const int i = slotOf(kind, number);
    // Does not create the textures: before they exist the answer is simply false.
    return i >= 0 && state().made && state().slots[i].ready;
}

std::string MenuPictures::cacheFolder() {
    State& s = state();
    if (s.folder.empty()) {
        // The stamp is computed once per process, even if the folder is cleared and asked for
        // again.
        static const std::string stamp = buildStamp();
        s.folder = (fs::path(Application::persistentDataPath()) / "pictures" /
                    (Application::version() + "-" + stamp))
                       .string();
    }
    return s.folder;
}

void MenuPictures::setCacheFolder(const std::string& folder) {
    // An empty string brings back the default folder at the next cacheFolder call. Pictures
    // already shown are not read again.
    state().folder = folder;
}

std::string MenuPictures::lockFile(const std::string& folder) {
    return (fs::path(folder) / "render.lock").string();
}

std::string MenuPictures::logFile(const std::string& folder) {
    return (fs::path(folder) / "render.log").string();
}

// Finished work is collected on every call; only the look at the folder depends on scan. The order
// matters, since takeFiles frees the reading slot that the scan may fill again.
void MenuPictures::poll(bool scan) {
    State& s = state();
    if (!s.made) return;
    takePainting(false);
    takeFiles();
    watchRenderer();
    // Only one batch is read at a time; files that appear meanwhile wait for a later scan.
    if (!scan || s.reading.valid()) return;
    // With no files there is nothing to wait for, so the first look is complete at once. Otherwise
    // takeFiles marks it when the batch is in, and a renderer is started no earlier than that.
    if (!lookForFiles()) s.looked = true;
    if (s.looked && !s.reading.valid() && !s.rendererStarted && anyMissing() && mayStartRenderer())
        startRenderer();
}

// Blocks until the paintings and the files present are in. It does not wait for a renderer, though
// its scans may start one as poll does.
void MenuPictures::settle() {
    State& s = state();
    if (!s.made) return;
    takePainting(true);
    // Each round finishes the pending batch and scans again, so files that turned up during a read
    // are caught as well. The count is bounded so that files still arriving cannot hold the caller
    // here.
    for (int i = 0; i < 4; ++i) {
        if (s.reading.valid()) s.reading.wait();
        poll(true);
    }
    if (s.reading.valid()) s.reading.wait();
    poll(false);
}

int MenuPictures::rendererPid() {
    return state().rendererPid;
}

void MenuPictures::resetStatics() {
    State& s = state();
    // The worker is finished first, so that no read is left running when the state is replaced.
    if (s.reading.valid()) s.reading.wait();
    // Last chance to note that the renderer has ended, as its process number is dropped next. One
    // still running is left to finish.
    watchRenderer();
    s = State{};
    rendererPolicy = RendererPolicy::whenDrawing;
    rendererCommand.clear();
}

void addMenuPictures(GameObject& host) {
    // Comes first because poll does nothing until the textures are made.
    MenuPictures::registerAll();
    // A host that already has a watcher keeps it, so calling this twice does not double the
    // polling.
    if (!host.GetComponent<MenuPictureWatcher>()) host.AddComponent<MenuPictureWatcher>();
}

} // namespace velmora::authoring
