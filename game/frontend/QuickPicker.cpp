/*
 * Turns choices on the train and conditions screens into a selection, and derives lock states and
 * screen texts from it. The selection lives in the shared MenuScript statics: the check, select
 * and route functions write it together with the preferences, while trainView, routeView and
 * loadReset only read it. Both views read the same M::dependency, which selectTrain and routeInit
 * each overwrite, so the matching one has to run before its view is built. loadQuickSelection
 * leaves the route and the dependency alone; conditionsEntry brings the stored route back.
 */
#include "game/frontend/QuickPicker.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/SelectLanguage.h"

#include <cstdlib>

namespace velmora::game::quick {
namespace {

using M = MenuScript;

std::string tr(std::string_view english) {
    return SelectLanguage::messageTranslate(std::string(english));
}

void assertTrain(int train) {
    VELMORA_ASSERT(train >= 1 && train <= 12, "train " + std::to_string(train) + " asked for");
}
void assertRoute(int route) {
    VELMORA_ASSERT(route >= 1 && route <= 3, "route " + std::to_string(route) + " asked for");
}

// A stored value the pickers could not have written: the key's first-run value instead.
int storedInRange(const PrefKey& key, int lo, int hi) {
    const int v = key.getInt();
    if (v >= lo && v <= hi) return v;
    Log::error("stored " + std::string(key.key) + " " + std::to_string(v) + " is outside " +
               std::to_string(lo) + "-" + std::to_string(hi) + ": " + std::to_string(key.firstRun) +
               " instead");
    // The fallback is only returned here. The stored value is put right when the caller passes the
    // result to a check function, routeInit or setInt.
    return key.firstRun;
}

// One step of a minus/plus picker; `other` is the station the value may not land on (0: none).
bool step(int& value, int dir, int lo, int hi, int other, std::string (*check)(int)) {
    // Nothing is written before the final value is known to be in range. With the other station at
    // 4, a plus from 3 lands on 5; if 4 is also the upper end, the step is refused and the value
    // stays 3.
    int next = value + dir;
    if (next < lo || next > hi) return false;
    if (next == other) {
        next += dir;
        if (next < lo || next > hi) return false;
    }
    // The step never assigns `value` itself: it refers to the MenuScript field that the check
    // function sets and stores.
    check(next);
    return true;
}

std::string stationOfRoute(int station) {
    // Before a route is chosen the selection holds route 0, whose names are empty.
    const int route = M::routeCount >= 0 && M::routeCount <= 3 ? M::routeCount : 0;
    // Station 0 passes here although the check functions start at 1, because the table has an
    // entry for index 0.
    VELMORA_ASSERT(station >= 0 && station <= M::totalStations, "station " + std::to_string(station));
    return std::string(M::stationName[route][0][station]);
}

// The stored first and last station, never one and the same.
void readStations() {
    const int from = storedInRange(prefs::fromQR, 1, M::totalStations);
    int to = storedInRange(prefs::toQR, 1, M::totalStations);
    if (to == from) {
        // The last station moves one up, or one down when the first is already the end of the
        // line. Both results stay in range as long as the line has two stations.
        to = from == M::totalStations ? from - 1 : from + 1;
        Log::error("stored first and last station are both " + std::to_string(from) + ": the last is now " +
                   std::to_string(to));
    }
    // The returned names are dropped; the calls are made to set both fields and to write corrected
    // values back to the store.
    fromCheck(from);
    toCheck(to);
}

} // namespace

// ---- trains

int getTrainPage(int train) {
    // Trains 1-2 are on page 1, 3-6 on page 2, 7-11 on page 3 and 12 on page 4. The first numbers
    // in firstTrainOfPage have to follow these limits.
    if (train > 11) return 4;
    if (train >= 7) return 3;
    if (train < 3) return 1;
    return 2;
}

int firstTrainOfPage(int page) {
    VELMORA_ASSERT(page >= 1 && page <= 4, "train page " + std::to_string(page));
    // Index 0 is padding, so that a page number can be used as the index directly.
    constexpr int first[5] = {0, 1, 3, 7, 12};
    return first[page];
}

int getTrainAssetID(int train) {
    assertTrain(train);
    if (train >= 3 && train <= 6) return 2;
    // Trains 10 and 11 share content 3 with trains 7-9 but have no tier lock in isTrainOpen, so
    // they can be downloadable yet never locked.
    if (train >= 7 && train <= 11) return 3;
    return -1;
}

bool isTrainOpen(int train, int tierUnlocked) {
    assertTrain(train);
    if (train >= 3 && train <= 6) return tierUnlocked >= 2;
    if (train >= 7 && train <= 9) return tierUnlocked >= 3;
    return true;
}

bool isTrainPreviewAvailable(int train, const AssetAvailable& available) {
    const int id = getTrainAssetID(train);
    return id < 0 || available(id);
}

Dependency trainDependency(int train, int tierUnlocked, const AssetAvailable& available) {
    // The lock is tested before the content: a locked train whose content is also absent reports
    // locked, not downloadable.
    if (!isTrainOpen(train, tierUnlocked)) return Dependency::locked;
    return isTrainPreviewAvailable(train, available) ? Dependency::playable : Dependency::downloadable;
}

int trainStorePage(int train) {
    // Store tabs do not follow the train pages: trains 7-11 share page 3, but 7-9 are sold on tab
    // 2 and 10-11 on tab 3.
    assertTrain(train);
    if (train >= 3 && train <= 6) return 1;
    if (train >= 7 && train <= 9) return 2;
    if (train == 10 || train == 11) return 3;
    return 0;
}

void selectTrain(int t, const AssetAvailable& available) {
    assertTrain(t);
    M::trainCount = t;
    M::trainPage = getTrainPage(t);
    M::dependency = trainDependency(t, M::tierUnlocked, available);
    prefs::trainQR.setInt(t);
}

bool swipeP(const AssetAvailable& available) {
    if (M::trainPage >= 4) return false;
    M::trainPage += 1;
    // Moving to a page also selects its first train, so a swipe from page 2 selects train 7.
    // selectTrain then works the page out again from that train, which keeps the two in agreement.
    selectTrain(firstTrainOfPage(M::trainPage), available);
    return true;
}

bool swipeN(const AssetAvailable& available) {
    if (M::trainPage <= 1) return false;
    M::trainPage -= 1;
    selectTrain(firstTrainOfPage(M::trainPage), available);
    return true;
}

TrainView trainView(const AssetAvailable& available) {
    TrainView v;
    const int page = M::trainPage;
    v.pageTitle = page == 4 ? tr("Additional Trains") : tr("Tier") + " " + std::to_string(page);
    // This text stays for a downloadable train; the other two cases replace or clear it.
    v.bottomBarText = tr("Select Train");
    v.trainN = page != 1;
    v.trainP = page != 4;
    switch (M::dependency) {
    case Dependency::downloadable:
        v.nextLabel = tr("Download");
        break;
    case Dependency::playable:
        v.bottomBarText.clear();
        v.nextLabel = tr("Select");
        break;
    case Dependency::locked:
        // The page number can stand for the tier here because the trains that can be locked are
        // 3-6, on page 2 with tier 2, and 7-9, on page 3 with tier 3.
        v.bottomBarText =
            tr("PLAY THIS TRAIN BY UNLOCKING TIER") + " " + std::to_string(page) + " " + tr("IN CAREER MODE");
        break;
    }
    // The preview depends on content alone, so a locked train offers the button too when its
    // content is absent.
    if (!isTrainPreviewAvailable(M::trainCount, available)) {
        v.previewText = "Press to see preview";
        v.previewButton = true;
    }
    return v;
}

// ---- route

Dependency routeDependency(int route, int tierUnlocked, const AssetAvailable& available) {
    // Route n is the ground of career tier n and opens with it.
    return career::tierDependency(route, tierUnlocked, available);
}

void routeInit(int r, const AssetAvailable& available) {
    assertRoute(r);
    // The route has to be set before readStations, since the station limit and names may only be
    // used for the chosen route.
    M::routeCount = r;
    prefs::routeQR.setInt(r);
    readStations();
    M::dependency = routeDependency(r, M::tierUnlocked, available);
}

void conditionsEntry(const AssetAvailable& available) {
    routeInit(storedInRange(prefs::routeQR, 1, 3), available);
}

RouteView routeView() {
    RouteView v;
    switch (M::dependency) {
    case Dependency::downloadable:
        v.bottomBarText = "DOWNLOAD ADDITIONAL FILES FIRST";
        v.nextLabel = tr("DOWNLOAD");
        break;
    case Dependency::playable:
        v.nextLabel = tr("Play");
        break;
    case Dependency::locked:
        v.bottomBarText = tr("PLAY THIS ROUTE BY UNLOCKING TIER") + " " + std::to_string(M::routeCount) +
                          " " + tr("IN CAREER MODE");
        break;
    }
    return v;
}

// ---- pickers

bool carNFunc() {
    // The 0 for the other station switches the skip off: the range starts at 1, so no step can
    // land on 0.
    return step(M::carCount, -1, 1, 5, 0, carCheck);
}
bool carPFunc() {
    return step(M::carCount, +1, 1, 5, 0, carCheck);
}
bool weatherNFunc() {
    return step(M::weatherCount, -1, 1, 5, 0, weatherCheck);
}
bool weatherPFunc() {
    return step(M::weatherCount, +1, 1, 5, 0, weatherCheck);
}
bool timeNFunc() {
    return step(M::timeCount, -1, 1, 5, 0, timeCheck);
}
bool timePFunc() {
    return step(M::timeCount, +1, 1, 5, 0, timeCheck);
}
bool fromNFunc() {
    // The opposite station is read at each press, so the skip follows its latest value.
    return step(M::fromCount, -1, 1, M::totalStations, M::toCount, fromCheck);
}
bool fromPFunc() {
    return step(M::fromCount, +1, 1, M::totalStations, M::toCount, fromCheck);
}
bool toNFunc() {
    return step(M::toCount, -1, 1, M::totalStations, M::fromCount, toCheck);
}
bool toPFunc() {
    return step(M::toCount, +1, 1, M::totalStations, M::fromCount, toCheck);
}

int freeRoamFunc() {
    // Any value other than 0 switches off.
    frCheck(M::roamCount == 0 ? 1 : 0);
    return M::roamCount;
}

// ---- check operations

std::string carCheck(int state) {
    VELMORA_ASSERT(state >= 1 && state <= 5, "cars " + std::to_string(state));
    M::carCount = state;
    prefs::carQR.setInt(state);
    return std::to_string(state);
}

std::string weatherCheck(int state) {
    VELMORA_ASSERT(state >= 1 && state <= 5, "weather " + std::to_string(state));
    M::weatherCount = state;
    prefs::weatherQR.setInt(state);
    return tr(M::weatherName[state]);
}

std::string timeCheck(int state) {
    VELMORA_ASSERT(state >= 1 && state <= 5, "time of day " + std::to_string(state));
    M::timeCount = state;
    prefs::timeQR.setInt(state);
    return tr(M::timeName[state]);
}

std::string fromCheck(int state) {
    VELMORA_ASSERT(state >= 1 && state <= M::totalStations, "first station " + std::to_string(state));
    M::fromCount = state;
    prefs::fromQR.setInt(state);
    return stationOfRoute(state);
}

std::string toCheck(int state) {
    VELMORA_ASSERT(state >= 1 && state <= M::totalStations, "last station " + std::to_string(state));
    M::toCount = state;
    prefs::toQR.setInt(state);
    return stationOfRoute(state);
}

bool frCheck(int state) {
    // Only 1 switches free roam on; every other number is stored as 0.
    M::roamCount = state == 1 ? 1 : 0;
    prefs::roamCount.setInt(M::roamCount);
    return M::roamCount == 1;
}

void loadQuickSelection() {
    // The train is set directly instead of through selectTrain, which needs the content check to
    // work out the dependency. That field is therefore still to be set when the train screen
    // opens.
    M::trainCount = storedInRange(prefs::trainQR, 1, 12);
    M::trainPage = getTrainPage(M::trainCount);
    prefs::trainQR.setInt(M::trainCount);
    carCheck(storedInRange(prefs::carQR, 1, 5));
    frCheck(storedInRange(prefs::roamCount, 0, 1));
    weatherCheck(storedInRange(prefs::weatherQR, 1, 5));
    timeCheck(storedInRange(prefs::timeQR, 1, 5));
    readStations();
}

// ---- launching

int lastStationOfDrive() {
    // In free roam the chosen last station only gives the direction: 3 to 5 runs on to the highest
    // station, 5 to 3 runs down to station 1.
    if (M::roamCount != 1) return M::toCount;
    return M::toCount > M::fromCount ? M::totalStations : 1;
}

LoadingScreen loadReset() {
    LoadingScreen s;
    const int last = lastStationOfDrive();
    s.fromValue = stationOfRoute(M::fromCount);
    s.toValue = stationOfRoute(last);
    s.timeValue = std::string(M::timeNumber[M::timeCount]);
    // The starting station is not counted: a drive from 7 to 2 gives 5. In free roam the count
    // goes to the end of the line, not to the station picked.
    s.stationValue = std::to_string(std::abs(last - M::fromCount));
    s.trainPicture = M::trainCount;
    s.weatherPicture = M::weatherCount;
    return s;
}

} // namespace velmora::game::quick
