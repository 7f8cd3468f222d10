#pragma once
// Quick mode's set-up without its widgets: the train pages and locks of the train screen, the
// route lock and the minus/plus pickers of the conditions screen, and the loading screen's
// summary. Every choice goes into the menu selection state and the stored preferences at once;
// the check operations return what the screen shows for the value.
#include "game/frontend/CareerLocks.h"
#include "game/frontend/MenuScript.h"

#include <string>

namespace velmora::game::quick {

// ---- trains (train screen)
int getTrainPage(int train);
int firstTrainOfPage(int page);
// Catalogue entry of a train's content; -1: built in.
int getTrainAssetID(int train);
// Open by career progress, whatever content is on the device.
bool isTrainOpen(int train, int tierUnlocked);
Dependency trainDependency(int train, int tierUnlocked, const AssetAvailable& available);
bool isTrainPreviewAvailable(int train, const AssetAvailable& available);
// The content store tab ("PressedStorePage") that sells a train; 0: none.
int trainStorePage(int train);

// A train button, and the train screen opening on the stored train: `trainCount`, `trainPage`,
// `dependency` and "trainQR".
void selectTrain(int t, const AssetAvailable& available);
// Page arrows and swipes: false, and nothing changes, on the last (first) page. The screen
// ignores them itself while a page slide runs.
bool swipeP(const AssetAvailable& available);
bool swipeN(const AssetAvailable& available);

struct TrainView {
    std::string pageTitle; // "trainTierValue"
    std::string bottomBarText;
    std::string nextLabel; // empty while locked
    std::string previewText;
    bool previewButton = false;
    bool trainN = false; // previous page arrow
    bool trainP = false; // next page arrow
};
TrainView trainView(const AssetAvailable& available);

// ---- route (conditions screen)
Dependency routeDependency(int route, int tierUnlocked, const AssetAvailable& available);
// A route button: `routeCount`, "routeQR", the stations again from the store (their names
// follow the route) and `dependency`.
void routeInit(int r, const AssetAvailable& available);
// The conditions screen opening: the stored route chosen again.
void conditionsEntry(const AssetAvailable& available);

struct RouteView {
    std::string bottomBarText;
    std::string nextLabel; // empty while locked
};
RouteView routeView();

// ---- pickers: true when the value moved; at the end of its range a picker does nothing
bool carNFunc();
bool carPFunc();
bool weatherNFunc();
bool weatherPFunc();
bool timeNFunc();
bool timePFunc();
// The station pickers never land on the other one's station.
bool fromNFunc();
bool fromPFunc();
bool toNFunc();
bool toPFunc();
// Free roam on or off; returns the new `roamCount`.
int freeRoamFunc();

// ---- check operations: set the value, store it, return what the screen shows
std::string carCheck(int state);     // "carValue"
std::string weatherCheck(int state); // "weatherValue"; the picture is weather `state`
std::string timeCheck(int state);    // "timeValue"
std::string fromCheck(int state);    // "fromValue"
std::string toCheck(int state);      // "toValue"
bool frCheck(int state);             // true: "freeRoamLight" is lit (green)

// Menu start-up: the stored set-up into the selection state. Stored values the pickers could
// never have produced (past a table, first station = last) are put right and stored again.
void loadQuickSelection();

// ---- launching
struct LoadingScreen {
    std::string fromValue;    // "LfromValue"
    std::string toValue;      // "LtoValue"
    std::string timeValue;    // "LtimeValue"
    std::string stationValue; // "LstationValue": the number of stops
    int trainPicture = 0;
    int weatherPicture = 0;
};
// Free roam runs on to the end of the line in the chosen direction: that is its last station.
int lastStationOfDrive();
LoadingScreen loadReset();

} // namespace velmora::game::quick
