#pragma once
// The menu's controller: one component on the menu scene's "ScriptObject" that shows one of the
// ten screens at a time, keeps the top bar and the Back and Next buttons in step, reacts to
// buttons, swipes and the Back key, and launches a drive. The player's choices travel into the
// game scene in the menu selection state, statics that survive scene loads.
//
// One class, several rooms: navigation and start-up in MenuScript.cpp, the career screens in
// MenuCareer.cpp, quick mode in MenuQuick.cpp, the options in MenuOptions.cpp, the debriefing and
// career progress in MenuDebrief.cpp. Each room registers its own bindable operations.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "game/frontend/CareerProgress.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class Button;
class Camera;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace velmora

namespace velmora::game {

// Lock state of the tier, train or route the current screen offers.
enum class Dependency { locked = 0, downloadable = 1, playable = 2 };

class MenuScript : public Component {
  public:
    // ---- menu selection state
    static inline int gameType = 0;      // 0 nothing chosen yet, 1 career, 2 quick mode
    static inline int loadedScene = 0;   // route of the drive being launched: scene "Route" + n
    static inline int menuState = 0;     // current screen 0-9
    static inline int previousState = 0; // screen to return to from the content store
    static inline int menuEntry = 0;     // 1: the menu is entered after a finished drive
    static inline int tierUnlocked = 0;  // copy of the stored "tierUnlocked"
    static inline Dependency dependency = Dependency::locked; // what Next may do on this screen
    // quick-mode choices
    static inline int routeCount = 0;   // route 1-3
    static inline int trainCount = 0;   // train 1-12
    static inline int trainPage = 0;    // train page 1-4
    static inline int carCount = 0;     // middle cars 1-5
    static inline int fromCount = 0;    // first station 1-6, forward numbering
    static inline int toCount = 0;      // last station 1-6, forward numbering
    static inline int weatherCount = 0; // weather 1-5
    static inline int timeCount = 0;    // time of day 1-5
    static inline int roamCount = 0;    // 1: free roam
    static constexpr int totalStations = 6;
    // animations under way: a scenario panel, the scenario list, the debriefing count-up
    static inline bool scaling = false, swiping = false, debriefing = false;

    // Index 0 is never offered by the pickers.
    static constexpr std::string_view weatherName[6] = {"Blood Rain", "Clear", "Overcast",
                                                        "Fog",        "Rain",  "Thunderstorm"};
    static constexpr std::string_view timeNumber[6] = {"", "09:00", "12:00", "15:00", "18:00", "21:00"};
    static constexpr std::string_view timeName[6] = {"", "Morning", "Noon", "Afternoon", "Evening", "Night"};

    // clang-format off
    // Display names [route][direction][station], UTF-8. Station 0 is the depot, never offered;
    // direction 1 lists the stations from the other end (its station k is station 7 - k).
    static constexpr std::string_view stationName[4][2][7] = {
        {{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}},
        {{"Dockyard", "Madrid Atocha", "Calatayud", "Zaragoza-Delicias", "Lleida Pirineus", "Camp de Tarragona", "Barcelona Sants"},
         {"Dockyard", "Barcelona Sants", "Camp de Tarragona", "Lleida Pirineus", "Zaragoza-Delicias", "Calatayud", "Madrid Atocha"}},
        {{"Dockyard", "Munich", "Gröbenzell", "Olching", "Mammendorf", "Merring", "Augsburg"},
         {"Dockyard", "Augsburg", "Merring", "Mammendorf", "Olching", "Gröbenzell", "Munich"}},
        {{"Dockyard", "Milano Centrale", "Turin", "Modane", "Chambéry", "Lyon St Exupéry", "Paris-Gare de Lyon"},
         {"Dockyard", "Paris-Gare de Lyon", "Lyon St Exupéry", "Chambéry", "Modane", "Turin", "Milano Centrale"}},
    };
    // clang-format on

    // The last debriefing's figures, kept for reports after the menu scene has gone.
    static inline CareerProgress::Scores lastScores{};
    static inline bool lastScoresSet = false;

    // Whether a downloadable catalogue entry is on the device. Until content delivery exists
    // every entry is built in (trains 3-11 and the environments of routes 2 and 3).
    static bool isAssetAvailable(int id);

    // Every operation the menu's layouts bind to, registered once (each room its own).
    static void registerBindings();
    static void resetStatics();

    // ==== navigation and start-up (MenuScript.cpp)
    std::array<Ref<GameObject>, 10> MenuState;       // "MenuState" + 0-9
    Ref<Camera> mainCam;                             // "Main Camera"
    Ref<GameObject> TopBar;                          // "TopBar"
    Ref<Text> bottomBarText;                         // "bottomBarText"
    std::array<Ref<GameObject>, 4> homeScreenButton; // "button" + 0-3
    Ref<Button> back, next;                          // "backButton", "nextButton"
    Ref<Text> nextLabel;                             // "nextLabel"
    // swipe detection: a touch triggers at most one swipe, once it has moved 2 world units
    bool inputFlag = true;
    Vector3 point1{0}, point2{0};
    float diff = 0;
    // Back from the home screen asks first: "quitDialog" with "quitNo" and "quitYes".
    Ref<GameObject> quitDialog;
    // The content store starts downloading what the chosen tab misses at once; the store's own
    // flag once the store exists.
    bool autoDownload = false;
    int lastSwipe = 0; // the last swipe detected: +1 swipeP, -1 swipeN
    // selected, unselected, unavailable
    Color menuSel = Color::bytes(255, 207, 0);
    Color menuUnsel = Color::bytes(38, 50, 70);
    Color menuUnselGrey = Color::bytes(70, 76, 88);

    void Awake() override;
    void Start() override;
    void Update() override;

    // bound to buttons
    void homeScreenFunc(int i);
    void backButton();
    void nextButton();
    void buttonPressDown(int a);
    void buttonPressUp(int a);
    void swipeP(int state);
    void swipeN(int state);
    void velmora2func();
    void quitYes();
    void quitNo();

    // internal
    void menuStateCheck(int state);
    void topBarSwitch(int state);
    void BackNextSwitch(int state);
    void launchDrive();
    void loadReset(int type); // the loading screen from the career (1) or quick (2) selection
    void setBottomBar(const std::string& text);
    void setNextLabel(const std::string& text);
    void showNext(bool shown);
    void showQuitDialog(bool shown);
    void openStore(int tab); // with automatic download, on tab "PressedStorePage"

    // ==== career screens (MenuCareer.cpp)
    int tierCount = 1; // tier shown on the scenario screen, 1-3

    // One built scenario button and the parts its stored state styles.
    struct ScenarioButtonData {
        Ref<GameObject> scenarioB; // the button ("scenarioButton" + b)
        Ref<Text> scoreText;       // best score, completed scenarios only
        Ref<Text> scenarioName;    // "Scenario " + b
        Ref<Image> icon;           // locked or playable icon
        Ref<GameObject> completed; // the completed mark
    };
    std::vector<ScenarioButtonData> scenarioB; // the buttons of the tier shown
    Ref<GameObject> buttonSample;              // "Sample Scenario", the button template
    Ref<GameObject> scenarioButtonsContent;    // "ScenarioButtonsContent"
    // "stationPanel", "trainPanel", "weatherPanel", "timePanel": they scale together
    std::array<Ref<GameObject>, 4> scenarioPanels;
    Ref<GameObject> panelLocked, panelUnlocked, lockMenu, downloadMenu;
    Ref<GameObject> ms2Scrollbar;
    Ref<Text> tierName, tierValue, panelLockedValue;
    Ref<Text> CfromValue, CtoValue, CstationValue, CtimeValue, CxpValue, CscenarioValue;
    Ref<Image> CtrainImage, CweatherImage;
    Ref<Text> CtrainText, CweatherText; // the train's number and the weather's name under the pictures
    Ref<GameObject> tierPrev, tierNext; // arrows beside the tier title, for a mouse
    std::array<Ref<GameObject>, 4> CareerTierLock; // lock images over tier buttons 2 and 3
    static constexpr float scaleFactor = 5;        // panel and list animations, scale per second

    void tierSelect(int tierPressed);
    void scenarioSelected(int clickedScenario);
    void careerStartUp();       // start-up step 7: the career screens' objects
    void enterScenarioScreen(); // entry action of screen 2
    void ArrangeButtons();
    void destroyButtons();
    void tierSwitch();
    void MS2lockCheck();
    void MS2LockOrganize();
    void loadScenarioData(int a, int b);
    void refreshlockimage();
    void careerSwipe(int step); // +1 next tier, -1 previous
    Routine panelScaling();
    Routine scenarioScaling();
    Coroutine panelRoutine_, listRoutine_; // the animation running, stopped before a new one

    // ==== quick mode (MenuQuick.cpp)
    bool QRflag = false; // a train-page slide is running
    float origX = 0;     // the strip's x when the slide began
    // One page of the train strip is one viewport wide: the strip slides by this much a page.
    static constexpr float trainPageWidth = 1160;
    Ref<GameObject> trainButtonParent;           // "trainButtonParent", the strip of pages
    Ref<GameObject> trainN, trainP;              // previous and next page arrows
    Ref<Text> MS3TierValue, previewText;         // "trainTierValue", "previewText"
    Ref<GameObject> previewButton;               // "previewButton"
    Ref<Image> previewImage;                     // "previewImage": the chosen train's picture
    Ref<Text> previewName;                       // "previewName"
    Ref<GameObject> previewLock;                 // "previewLock": over a locked train
    Ref<Text> previewStatus;                     // "previewStatus": ready, download or locked
    std::array<Ref<Image>, 5> pageDot;           // "pageDot" + 1-4, the page shown lit
    std::array<Ref<GameObject>, 13> trainButton; // "trainButton" + 1-12
    Ref<Text> carValue, weatherValue, timeValue, fromValue, toValue;
    Ref<Image> freeRoamLight, weatherImage;
    Ref<Text> freeRoamState;                    // "freeRoamState": ON or OFF beside the light
    std::array<Ref<GameObject>, 4> route;       // route buttons "tier" + 1-3
    std::array<Ref<GameObject>, 4> QRrouteLock; // lock images over route buttons 2 and 3

    void quickStartUp();           // start-up step 7: the stored set-up shown
    void enterTrainScreen();       // entry action of screen 3
    void enterConditionsScreen();  // entry action of screen 4
    void trainPageSwipe(int step); // +1 next page, -1 previous

    // bound to the train and conditions screens' buttons
    void selectTrain(int t);
    void SeePreview();
    void routeInit(int r);
    void carNFunc();
    void carPFunc();
    void weatherNFunc();
    void weatherPFunc();
    void timeNFunc();
    void timePFunc();
    void fromNFunc();
    void fromPFunc();
    void toNFunc();
    void toPFunc();
    void freeRoamFunc();

    void MS3LockOrganize();
    void MS4lockCheck();
    void MS4LockOrganize();
    void showQuickSelection(); // every picker's value on its widgets
    Routine QRtrainSwitch(int pos);

    // ==== options (MenuOptions.cpp)
    int optionState = 0;                           // option page or action last chosen; 0 the main page
    std::array<Ref<GameObject>, 7> optionMenu;     // pages "optionMenu" + 0-6
    std::array<Ref<Button>, 12> optionButton;      // "optionButton" + 1-11; 0 stays empty
    using OptionPair = std::array<Ref<Button>, 2>; // scene objects name + 0, name + 1
    OptionPair hint, autohide, stopAid, tutorial, unit, braking, graphics, playService;
    Ref<Slider> engine, master;       // "engine", "master"
    Ref<Text> engineV, masterV;       // "engineValue", "masterValue"
    bool sliderFlag = false;          // the sliders have been loaded from the store
    std::array<Ref<Toggle>, 7> angle; // camera views "angle" + 0-6
    bool angleFlag = false;           // the toggles have been loaded from the store
    Ref<GameObject> languageMenu;     // "LanguageMenu"
    static constexpr Color pairOff = Color::bytes(54, 54, 54, 255); // the pair's unlit button

    // Build settings: the pages and the address the option actions open.
    static constexpr std::string_view rateUrl = "https://store.velmora-game.example/app/velmora";
    static constexpr std::string_view socialUrl = "https://social.velmora-game.example/velmora";
    static constexpr std::string_view otherGamesUrl[2] = {"https://velmora-game.example/games",
                                                          "https://store.velmora-game.example/dev/velmora"};
    static constexpr std::string_view privacyUrl = "https://velmora-game.example/privacy";
    static constexpr std::string_view supportAddress = "support@velmora-game.example";

    void optionsStartUp(); // start-up step 7: options set up, page 0
    void switchOption(int i);
    // bound to the pairs' buttons, i = 0 or 1
    void optionToggleHint(int i);
    void optionToggleAutohide(int i);
    void optionToggleStopAid(int i);
    void optionToggleTutorial(int i);
    void optionToggleUnit(int i);
    void optionToggleBraking(int i);
    void optionToggleGraphics(int i);
    void optionTogglePlayService(int i);
    void OnSliderChange(); // either slider moved; the first call loads them
    void OnAngleChange();  // any view toggled; the first call loads them
    void showLangSelection();
    void hideLangSelection();
    // internal
    void buttonClickDown(OptionPair& b, int i);
    void optionButtonInit();
    // The issue report as a "mailto:" link to the support address.
    static std::string issueReportMail();
    // Text escaped for a URL: unreserved characters kept, everything else percent-coded.
    static std::string MyEscapeURL(const std::string& text);

    // ==== debriefing and career progress (MenuDebrief.cpp)
    static constexpr int platform = 1; // the store platform of this build
    // Leaderboards [platform][game type]: column 1 career experience, column 2 drives completed.
    static constexpr std::string_view leaderboardIDs[2][3] = {
        {"", "CareerXP", "SimCompleted"},
        {"", "velmora.leaderboard.career_xp", "velmora.leaderboard.sims_completed"}};
    CareerProgress::Scores debriefScores;   // the drive's figures as the count-up shows them
    int careerLevel = 0, previousTotal = 0; // the meter before this drive
    int difference = 0, overflow = 0;
    int circleOldMax = 0, circleNewMax = 0, circleOldCurrent = 0;
    bool lerping = false; // a meter animation is running
    Ref<GameObject> xpMeter, playMeter;
    Ref<Image> circleOld, circleNew, playCircle; // "CircleBar - Old", "CircleBar - New", "playCircle"
    Ref<GameObject> continueButton, penaltyButton, leaderboardButton;

    void debriefStartUp();  // start-up step 7: the debriefing's objects
    void enterDebriefing(); // entry action of screen 7
    void unlockTier();      // the tier-unlock check with its toast and lock images
    // bound to the debriefing and penalty screens
    void leaderboardFunc();
    void penaltyBoxFunc();
    void penaltyBackFunc();
    // the count-up and the meters
    Routine xpValueCalculation();
    Routine xpMeterCalculation(CareerProgress::Debriefing result);
    Routine playMeterCalculation(CareerProgress::Debriefing result);
    Routine lerpMeter(Ref<Image> circle, float current, float target, float max);
    void drawDrivePlot(); // speed and limit against distance, from the drive's samples
    void showDebriefButtons(bool shown);

  private:
    Routine startUp();

    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "MenuScript", &MenuScript::resetStatics);
    static void registerNavigationBindings();
    static void registerCareerBindings();
    static void registerQuickBindings();
    static void registerOptionsBindings();
    static void registerDebriefBindings();
};

} // namespace velmora::game
