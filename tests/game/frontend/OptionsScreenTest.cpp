// The options screen on the real menu scene: every setting through the store both ways, the
// sliders and camera views loaded without writing back, the pages and actions, the game-services
// switch and the links.
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frontend/PrefKey.h"
#include "game/services/PluginManager.h"
#include "tests/game/frontend/MenuTestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace velmora;
using namespace velmora::game;

namespace {

// Each test starts on the options screen of a freshly built menu, with the first-run values in the
// store.
class OptionsScreenTest : public gametest::MenuTestWorld {
  protected:
    void SetUp() override {
        MenuTestWorld::SetUp();
        openMenu();
        openOptions();
    }
    void openOptions() {
        // Goes straight to state 6 instead of pressing through the home screen; the step lets the
        // menu act on it before the check.
        menu->menuStateCheck(6);
        world->step();
        ASSERT_EQ(MenuScript::menuState, 6);
    }
    // Stands for the next start of the game: world and widgets are new while the stored keys stay,
    // and firstRunStep is not run again. What the screen then shows must come from the store. It
    // also renews the menu pointer.
    void reopen() {
        newWorld();
        openMenu();
        openOptions();
    }
    // The page's tab pressed as a player does.
    void showPage(int page) { ASSERT_TRUE(world->click("optionButton" + std::to_string(page + 1))) << page; }
    // A widget that is missing or has no Image gives transparent black, so the comparison fails
    // instead of dereferencing null.
    static Color colorOf(const std::string& name) {
        auto* im = widget<Image>(name);
        return im ? im->color : Color(0, 0, 0, 0);
    }
    // The digit in a button's name is the value it stores. With "hint" and 1, hint1 must have the
    // selected colour and hint0 the off colour.
    void expectLit(const std::string& pair, int lit) {
        EXPECT_EQ(colorOf(pair + std::to_string(lit)), menu->menuSel) << pair << lit;
        EXPECT_EQ(colorOf(pair + std::to_string(1 - lit)), MenuScript::pairOff) << pair << 1 - lit;
    }
};

// One two-button setting: name is the common start of both button names, and page counts from 0,
// so graphics on page 4 is reached through the tab optionButton5.
struct PairRow {
    const char* name;
    const PrefKey* key;
    int page;
};
const PairRow pairs[] = {
    {"hint", &prefs::hint, 0},         {"tutorial", &prefs::tutorial, 0},
    {"stopAid", &prefs::stopAid, 0},   {"autohide", &prefs::autohide, 0},
    {"unit", &prefs::unit, 1},         {"braking", &prefs::braking, 1},
    {"graphics", &prefs::graphics, 4}, {"playService", &prefs::playService, 5},
};

// Eight settings by two values make sixteen rounds on one store. Nothing is put back between
// rounds, so each setting keeps the last value its own rounds gave it.
TEST_F(OptionsScreenTest, EveryPairStoresBothWaysAndIsLitFromTheStoreAtTheNextStart) {
    for (const PairRow& row : pairs)
        for (int v : {0, 1}) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(v));
            showPage(row.page);
            // From the other value, so the press is what stores it.
            row.key->setInt(1 - v);
            // The key was changed behind the screen's back just above, so the lit button may still
            // be the old one; this press has to bring store and colours together.
            ASSERT_TRUE(world->click(row.name + std::to_string(v)));
            EXPECT_EQ(row.key->getInt(), v);
            expectLit(row.name, v);
            // The others stay as they were.
            for (const PairRow& other : pairs)
                if (&other != &row) expectLit(other.name, other.key->getInt());
            // Proves that the lighting is read from the store at start-up and not merely set by
            // the press. The next round then begins on this new menu.
            reopen();
            expectLit(row.name, v);
        }
}

TEST_F(OptionsScreenTest, SlidersStoreTheirValueCutToWholeNumbersAndShowTheirOwn) {
    struct Row {
        const char* slider;
        const PrefKey* key;
        const char* text;
        float value;
        int stored;
        const char* shown;
    };
    // The store cuts and the text rounds: 9.99 is stored as 9 but shown as "10.0", and 0.4 is
    // stored as 0 but shown as "0.4". Values without a fraction are shown without a decimal.
    const Row rows[] = {
        {"engine", &prefs::engineV, "engineValue", 7.6f, 7, "7.6"},
        {"master", &prefs::masterV, "masterValue", 7.6f, 7, "7.6"},
        {"engine", &prefs::engineV, "engineValue", 0, 0, "0"},
        {"master", &prefs::masterV, "masterValue", 10, 10, "10"},
        {"master", &prefs::masterV, "masterValue", 9.99f, 9, "10.0"},
        {"engine", &prefs::engineV, "engineValue", 0.4f, 0, "0.4"},
    };
    showPage(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.slider) + " " + std::to_string(row.value));
        auto* s = widget<Slider>(row.slider);
        ASSERT_NE(s, nullptr);
        s->wholeNumbers = false; // the menu's sliders step whole numbers; the store cuts any value
        // Moves the slider elsewhere first, so that the row's value arrives as a change even if
        // the slider already held it: 0 is reached from 1, all others from 0.
        s->setValue(row.value == 0 ? 1.0f : 0.0f);
        s->setValue(row.value);
        EXPECT_EQ(row.key->getInt(), row.stored);
        EXPECT_EQ(text(row.text), row.shown);
    }
    // Dragged as a player does: the handle to the far right.
    prefs::engineV.setInt(2);
    // The new menu loads the 2 just stored, which leaves the handle room to move. It also drops
    // the wholeNumbers change made above, so the drag meets the slider as the scene builds it.
    reopen();
    showPage(2);
    world->step();
    ASSERT_TRUE(widget<Slider>("engine"));
    Vector2 centre;
    ASSERT_TRUE(HeadlessWorld::widgetCenter(*findAny("engine"), centre));
    // The drag starts at the slider's centre, not on the handle, and goes 400 to the right, which
    // must end at the maximum of 10.
    world->drag(centre, centre + Vector2(400, 0));
    EXPECT_EQ(prefs::engineV.getInt(), 10);
    EXPECT_EQ(text("engineValue"), "10");
}

TEST_F(OptionsScreenTest, LoadingTheSlidersAndViewsWritesNothingBack) {
    // Values a slider or toggle cannot hold show that nothing was written back.
    PlayerPrefs::SetInt(std::string(prefs::engineV.key), 15);
    // Master is the plain case beside it: 3 is in range and must reach slider, text and store
    // unchanged.
    PlayerPrefs::SetInt(std::string(prefs::masterV.key), 3);
    prefs::angleisOn.setInt(2, 0);
    PlayerPrefs::SetInt(prefs::angleisOn.key(5), 7); // damaged: reads as the first-run 1
    reopen();
    // The slider holds 15 as its maximum, 10, and the text follows the slider, not the store.
    EXPECT_EQ(widget<Slider>("engine")->value(), 10);
    EXPECT_EQ(text("engineValue"), "10");
    EXPECT_EQ(widget<Slider>("master")->value(), 3);
    EXPECT_EQ(text("masterValue"), "3");
    // Had loading the slider run its store handler, this key would now read 10 instead of 15.
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(prefs::engineV.key)), 15);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(prefs::masterV.key)), 3);
    // Only view 2 was stored as off. View 5 holds the damaged 7 and must still come up on.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(widget<Toggle>("angle" + std::to_string(n))->isOn(), n != 2) << n;
    // A write-back from the toggle would have replaced the 7 with a 1.
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::angleisOn.key(5)), 7);
    EXPECT_EQ(prefs::angleisOn.getInt(2), 0);
}

// Relies on the first-run store having all seven views on; each round turns one off and on again,
// so the next round starts from the same state.
TEST_F(OptionsScreenTest, EachViewToggleStoresItsOwnKey) {
    showPage(3);
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(world->click("angle" + std::to_string(n)));
        // Checks all seven keys after one press, so a toggle wired to a neighbour's key is caught.
        for (int m = 0; m < 7; ++m)
            EXPECT_EQ(prefs::angleisOn.getInt(m), m == n ? 0 : 1) << m;
        ASSERT_TRUE(world->click("angle" + std::to_string(n)));
        EXPECT_EQ(prefs::angleisOn.getInt(n), 1);
    }
    // Leaves view 6 off over a restart, with view 5 as the neighbour that must stay on.
    ASSERT_TRUE(world->click("angle6"));
    reopen();
    EXPECT_FALSE(widget<Toggle>("angle6")->isOn());
    EXPECT_TRUE(widget<Toggle>("angle5")->isOn());
}

TEST_F(OptionsScreenTest, PagesShowOneAtATimeAndBackAfterAnActionShowsPageZero) {
    for (int page = 0; page <= 6; ++page) {
        showPage(page);
        EXPECT_EQ(menu->optionState, page);
        for (int p = 0; p <= 6; ++p)
            EXPECT_EQ(shown("optionMenu" + std::to_string(p)), p == page) << page << " " << p;
    }
    struct Row {
        int action;
        const char* button; // "" : no button carries it
        int stateAfter;
    };
    // Actions that are not pages: optionState takes their number while the menu stays in state 6.
    // The ones without a button are called directly.
    const Row rows[] = {{14, "optionButton9", 14},
                        {15, "optionButton10", 15},
                        {17, "", 17},
                        {12, "", 12},
                        {13, "revokeButton", 13},
                        {16, "", 16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        showPage(3);
        // The revoke button sits on page 5, so this row needs that page open; the others start
        // from page 3, which makes the later return to page 0 a visible change.
        if (row.action == 13) showPage(5);
        if (*row.button)
            ASSERT_TRUE(world->click(row.button));
        else
            menu->switchOption(row.action);
        EXPECT_EQ(menu->optionState, row.stateAfter);
        EXPECT_EQ(MenuScript::menuState, 6);
        if (row.action == 17) {
            for (int p = 0; p <= 6; ++p)
                EXPECT_FALSE(shown("optionMenu" + std::to_string(p))) << p;
        }
        // The first Back drops the action and shows page 0; the second one below leaves for state
        // 0, hence the openOptions that readies the next row.
        ASSERT_TRUE(world->click("backButton"));
        EXPECT_EQ(MenuScript::menuState, 6);
        EXPECT_EQ(menu->optionState, 0);
        for (int p = 0; p <= 6; ++p)
            EXPECT_EQ(shown("optionMenu" + std::to_string(p)), p == 0) << p;
        // On page 0, Back leaves the options.
        ASSERT_TRUE(world->click("backButton"));
        EXPECT_EQ(MenuScript::menuState, 0);
        openOptions();
    }
}

TEST_F(OptionsScreenTest, ActionTwelveNotesTheScreenAndStays) {
    // Set to something other than 6, so the 6 below can only have been written by the action.
    MenuScript::previousState = 0;
    menu->switchOption(12);
    EXPECT_EQ(MenuScript::previousState, 6);
    EXPECT_EQ(MenuScript::menuState, 6);
}

// The stored value runs against intuition: 0 means the services are on and 1 means off. So
// playService0 is the button that signs in, and playService1 just stores.
TEST_F(OptionsScreenTest, GameServicesOnSignsInAtOnceAndOffOnlyStores) {
    // Switched off at the menu's start: no sign-in then.
    prefs::playService.setInt(1);
    reopen();
    // Three seconds outlast the two-second delay of the start-up sign-in, so a sign-in that
    // ignored the stored 1 would have shown by now.
    world->advanceSeconds(3);
    ASSERT_FALSE(PluginManager::isSignedIn());
    showPage(5);
    ASSERT_FALSE(PluginManager::isSignedIn());
    ASSERT_TRUE(world->click("playService1"));
    // Ninety frames leave time for a sign-in that comes late rather than on the press itself.
    world->step(90);
    EXPECT_EQ(prefs::playService.getInt(), 1);
    EXPECT_FALSE(PluginManager::isSignedIn());
    EXPECT_EQ(PluginManager::signIns, 0);

    ASSERT_TRUE(world->click("playService0"));
    world->step(3);
    EXPECT_EQ(prefs::playService.getInt(), 0);
    EXPECT_TRUE(PluginManager::isSignedIn());
    EXPECT_EQ(PluginManager::signIns, 1);
    EXPECT_FALSE(PluginManager::isconnect);
    // Already signed in: switching on again signs in no second time.
    ASSERT_TRUE(world->click("playService0"));
    world->step(3);
    EXPECT_EQ(PluginManager::signIns, 1);

    // Revoking access signs out; the leaderboards then submit nothing.
    ASSERT_TRUE(world->click("revokeButton"));
    EXPECT_FALSE(PluginManager::isSignedIn());
    // Action 14 is what optionButton9 runs; signed out, it must neither submit a value nor open a
    // board.
    menu->switchOption(14);
    EXPECT_TRUE(PluginManager::submitted.empty());
    EXPECT_EQ(PluginManager::leaderboardScreens, 0);
}

TEST_F(OptionsScreenTest, TheFirstMenuStartWithTheServicesOnSignsInAfterTwoSeconds) {
    ASSERT_EQ(prefs::playService.getInt(), 0); // the first run's value
    // 1.9 and then 2.1 seconds bracket the delay; the frames stepped in SetUp come on top of both.
    world->advanceSeconds(1.9);
    EXPECT_FALSE(PluginManager::isSignedIn());
    world->advanceSeconds(0.2);
    world->step();
    EXPECT_TRUE(PluginManager::isSignedIn());
    // A later menu start of the same run does not sign in again.
    PluginManager::signedIn = false;
    // Loads the menu again in the same world, without newWorld. signedIn was just cleared, so only
    // the memory of the earlier start can hold back a second sign-in.
    openMenu();
    world->advanceSeconds(3);
    EXPECT_EQ(PluginManager::signIns, 1);
}

TEST_F(OptionsScreenTest, LeaderboardsSubmitBothStoredValuesThenShowTheBoards) {
    // Set directly, so the press finds the player signed in and submits without waiting for a
    // sign-in.
    PluginManager::signedIn = true;
    prefs::totalXPValue.setInt(1234);
    prefs::playMeterValue.setInt(7);
    ASSERT_TRUE(world->click("optionButton9"));
    ASSERT_EQ(PluginManager::submitted.size(), 2u);
    // The order counts: total XP goes to board 1 of the platform first, the play meter to board 2
    // second.
    EXPECT_EQ(PluginManager::submitted[0].board, MenuScript::leaderboardIDs[MenuScript::platform][1]);
    EXPECT_EQ(PluginManager::submitted[0].value, 1234);
    EXPECT_EQ(PluginManager::submitted[1].board, MenuScript::leaderboardIDs[MenuScript::platform][2]);
    EXPECT_EQ(PluginManager::submitted[1].value, 7);
    EXPECT_EQ(PluginManager::leaderboardScreens, 1);
    ASSERT_TRUE(world->click("optionButton10"));
    EXPECT_EQ(PluginManager::achievementScreens, 1);
}

TEST_F(OptionsScreenTest, TheLanguageActionShowsThePanelAndItsButtonsCloseIt) {
    // Both the close button and a language button must hide the panel. The second round also shows
    // that it opens again after being closed.
    for (const char* closer : {"languageClose", "English"}) {
        ASSERT_TRUE(world->click("optionButton8"));
        EXPECT_TRUE(shown("LanguageMenu"));
        EXPECT_EQ(menu->optionState, 0);
        ASSERT_TRUE(world->click(closer));
        EXPECT_FALSE(shown("LanguageMenu"));
    }
}

TEST_F(OptionsScreenTest, LinksAndTheIssueReportOpenThroughTheDesktopHandler) {
    // A handler that notes its argument.
    const std::string log = (dir / "opened.txt").string();
    const std::string script = (dir / "opener.sh").string();
    {
        std::ofstream s(script);
        // Appending lets each run of the handler add its own line, where overwriting would keep
        // just the last link.
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    }
    // A file written through ofstream is not executable, and the opener has to be run as a
    // program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    DeviceServices::urlOpener = script;
    struct Row {
        int page;
        const char* button;
        std::string url; // the start of it
    };
    const Row rows[] = {
        {6, "rateButton", std::string(MenuScript::rateUrl)},
        {6, "socialButton", std::string(MenuScript::socialUrl)},
        {6, "moreGamesButton", std::string(MenuScript::otherGamesUrl[MenuScript::platform])},
        {6, "privacyButton", std::string(MenuScript::privacyUrl)},
        {0, "optionButton11",
         "mailto:" + std::string(MenuScript::supportAddress) +
             "?subject=Reporting%20Issue%20in%20Velmora&body=Game%20Version%3A%20"},
    };
    for (const Row& row : rows) {
        showPage(row.page);
        ASSERT_TRUE(world->click(row.button)) << row.button;
        // Pressing a link returns to page 0, which is why showPage is repeated for each row.
        EXPECT_EQ(menu->optionState, 0);
    }
    std::vector<std::string> lines;
    // Polls for up to 200 times 10 ms, two seconds, and stops once five lines are there. The log
    // is read afresh each time, since it may not exist yet or may still be growing.
    for (int i = 0; i < 200 && lines.size() < std::size(rows); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        lines.clear();
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
    }
    // Put back before the ASSERT below, which would leave the test early and let the script stay
    // set for later ones.
    DeviceServices::urlOpener = "xdg-open";
    ASSERT_EQ(lines.size(), std::size(rows));
    // The handler runs apart from the game: the order it writes in is its own.
    for (const Row& row : rows) {
        bool found = false;
        // rfind with position 0 matches only at the start of the line, so the mail link may carry
        // more text after the part given in the row.
        for (const std::string& l : lines)
            found = found || l.rfind(row.url, 0) == 0;
        EXPECT_TRUE(found) << row.url;
    }
    const std::string mail = MenuScript::issueReportMail();
    // The mail body is percent-encoded: %0A is a line break, %20 a space and %3A a colon. It must
    // end in six line breaks.
    EXPECT_NE(mail.find("%0AProcessor%20Type%3A%20"), std::string::npos) << mail;
    EXPECT_TRUE(mail.ends_with("%0A%0A%0A%0A%0A%0A")) << mail;
}

} // namespace
