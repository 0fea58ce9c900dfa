/*
 * Exercises the side menu: how it passes channel answers to the live screen, what a picked row
 * installs in the centre, and how sign-in, sign-out and settings behave. The start-up requests
 * stay in flight, so the tests hand made-up answers straight to RequestFinish and then read the
 * recording screen's calls, the table and the toast. Source type 0 stands for the cached list and
 * 2 for the network's answer. The recorder's call list keeps growing, so tests clear it before the
 * step they want to observe.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "MenuFixture.h"
#include "app/library/ChannelListViewController.h"
#include "app/live/MainViewController.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/SettingViewController.h"
#include "app/service/ServiceBase.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/Settings.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

namespace {

using menu::MenuTest;
using menu::channelList;
using menu::result;

using Calls = std::vector<std::string>;

// Two independent conditions each send one "failed": having no network, and an answer of source
// type 2. Wi-Fi with source 0 meets neither and leaves the screen alone, while no network with
// source 2 meets both and tells it twice. The toast's text depends on the network alone.
TEST_F(MenuTest, FailuresToastAndTellTheLiveScreenByNetworkAndSource) {
    struct Case {
        const char* network;
        int sourceType;
        const char* toast;
        Calls calls;
    };
    const Case cases[] = {
        {"wifi", 0, "数据加载失败，请稍后重试", {}},
        {"wifi", 2, "数据加载失败，请稍后重试", {"failed"}},
        {"none", 0, "网络连接失败，请检查重试", {"failed"}},
        {"none", 2, "网络连接失败，请检查重试", {"failed", "failed"}},
    };
    for (const auto& c : cases) {
        // The network state is consulted while the failure is handled, so it has to be set before
        // RequestFinish.
        sys::Settings::shared().set("network", c.network);
        screen->calls.clear();
        menu->RequestFinish(result(orv::RequestEntity::kStateFailure, c.sourceType));
        EXPECT_EQ(toast(), c.toast) << c.network << " " << c.sourceType;
        EXPECT_EQ(screen->calls, c.calls) << c.network << " " << c.sourceType;
        // Lets the toast run out, so that the next case cannot pass on this one's text.
        clearToasts();
    }
    // Settings outlive the test; leaving "none" would change the failure toast of later tests.
    sys::Settings::shared().set("network", "wifi");
}

TEST_F(MenuTest, ACancelledAnswerOnlyHidesTheIndicator) {
    // The network request of start-up never answers here, so its indicator is still up.
    ASSERT_NE(ui::ProgressHUD::HUDForView(*drawer->centerViewController()->view()), nullptr);
    // The answer carries three channels and the network's source type, so handling it like a
    // success would show up in the table and in the screen's calls.
    menu->RequestFinish(result(orv::RequestEntity::kStateCancelled, 2, channelList(3)));
    EXPECT_EQ(ui::ProgressHUD::HUDForView(*drawer->centerViewController()->view()), nullptr);
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_TRUE(menu->DataSourceArray().empty());
    EXPECT_EQ(toast(), "");
}

TEST_F(MenuTest, TheFirstChannelGoesOnlyToAScreenWithoutOneOrWithThatSameChannel) {
    // Without a channel: it gets the first, and again from the network's fresh record.
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 0, channelList(4)));
    // The channel is set before the reload, so the screen reloads with its new channel already in
    // place.
    EXPECT_EQ(screen->calls, (Calls{"set c0", "reload"}));
    // Holding the old record keeps its address in use, so the pointer comparison below really
    // tells two records apart.
    auto cached = screen->mChannelEntity();
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 2, channelList(4)));
    EXPECT_EQ(screen->calls, (Calls{"set c0", "reload", "set c0", "reload"}));
    EXPECT_NE(screen->mChannelEntity(), cached);
    ASSERT_EQ(menu->DataSourceArray().size(), 4u);
    // Section 1 holds the channels; section 0 is the sign-in row.
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 1));

    // Showing another channel: left alone, but the list and the selection follow the answer.
    screen->setMChannelEntity(menu->DataSourceArray()[2]);
    // Setting the channel by hand was recorded as "set c2"; it is dropped so that only the menu's
    // own calls count.
    screen->calls.clear();
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 2, channelList(5)));
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(menu->DataSourceArray().size(), 5u);
    // The selection goes to the first row even though the screen is showing c2.
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 1));

    // No channels: the section empties, the screen is not touched.
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 2, channelList(0)));
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(MenuTest, RowPicksInstallNewStacksAndRepickingTheShownChannelOnlyCloses) {
    // The types steer the picks below: row 1 is radio, row 2 the video entry that opens the
    // library, rows 0 and 3 plain channels.
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 0, channelList(4, {"tv", "radio", "video", "tv"})));
    // Row 0 under a live screen: the menu closes, the screen stays.
    drawer->openLeftSide(false);
    // The address of the top controller is the evidence: an unchanged pointer means that no new
    // stack was installed.
    auto* before = top();
    pick(0);
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_EQ(top(), before);

    // Another row and the radio row: a new live screen each, given its channel before it loads
    // (the screen builds its radio panel at load only for a radio channel it already has).
    for (int row : {3, 1}) {
        pick(row);
        auto* live = dynamic_cast<orv::MainViewController*>(top());
        ASSERT_NE(live, nullptr) << row;
        EXPECT_EQ(menu->currentIndex(), row);
        ASSERT_TRUE(live->mChannelEntity());
        EXPECT_EQ(live->mChannelEntity()->cid(), "c" + std::to_string(row));
        ASSERT_TRUE(live->isViewLoaded()) << row;
        // The radio panel exists for row 1 alone, which also shows that the channel arrived before
        // the view loaded.
        EXPECT_EQ(live->mRadioView() != nullptr, row == 1) << row;
    }

    // The video entry: a new library every time, media type 0, titled.
    ui::ViewController* firstLibrary = nullptr;
    for (int i = 0; i < 2; ++i) {
        pick(2);
        auto* library = dynamic_cast<orv::ChannelListViewController*>(top());
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->mediaType(), 0);
        EXPECT_EQ(library->title(), "TivoraOrvaline视频");
        EXPECT_NE(library, firstLibrary);
        firstLibrary = library;
    }
    // Under the library every channel row makes a live screen again.
    pick(1);
    // A channel row closes the menu without a new screen only while a live screen is on top; here
    // the library is.
    EXPECT_NE(dynamic_cast<orv::MainViewController*>(top()), nullptr);

    // The sign-in section only closes the menu.
    drawer->openLeftSide(false);
    auto* shown = top();
    pick(0, 0);
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_EQ(top(), shown);
    // Row 0 of the sign-in section must not be taken for channel 0, so the index stays at the last
    // channel picked.
    EXPECT_EQ(menu->currentIndex(), 1);
}

TEST_F(MenuTest, ACachedListFillsTheMenuAndTheScreenBeforeTheIndicatorGoesUp) {
    // A second drawer whose menu loads with a channel list in the cache.
    auto path = orv::FilePath::defaultPath().getChannelListPath();
    ASSERT_TRUE(path);
    sys::Files::makeDirectories(std::filesystem::path(*path).parent_path().string());
    // The file has to exist before the second menu's view loads, because that is when the cache is
    // read.
    orv::ServiceBase::writeCacheWithEntity(orv::RecordPtr(channelList(3)), *path, sys::Files::Durability::Cache);
    auto cachedScreen = std::make_shared<menu::RecordingScreen>();
    auto cachedMenu = orv::MXLeftSideViewController::init();
    auto centre = orv::TivoraNavgationController::initWithRootViewController(cachedScreen);
    auto cachedDrawer = std::make_shared<ui::DrawerController>(centre, cachedMenu);
    // Stays empty if no reload happens, so the comparison with false below checks two things: that
    // the reload ran, and that no indicator was up at that moment.
    std::optional<bool> indicatorAtReload;
    cachedScreen->onReload = [&] { indicatorAtReload = ui::ProgressHUD::HUDForView(*centre->view()) != nullptr; };
    window->setRootViewController(cachedDrawer);
    // Half the delay, then a whole one: the view is still unloaded at 0.5 and loaded at 1.5 times
    // the delay.
    advance(ui::DrawerController::leftLoadDelay / 2);
    EXPECT_FALSE(cachedMenu->isViewLoaded()) << "the menu loads only a moment after the first display";
    advance(ui::DrawerController::leftLoadDelay);
    ASSERT_TRUE(cachedMenu->isViewLoaded());

    EXPECT_EQ(cachedScreen->calls, (Calls{"set c0", "reload"}));
    EXPECT_EQ(indicatorAtReload, false);
    EXPECT_EQ(cachedMenu->tableView()->numberOfRowsInSection(1), 3);
    // The network's answer is still to come.
    EXPECT_NE(ui::ProgressHUD::HUDForView(*centre->view()), nullptr);
    EXPECT_EQ(toast(), "");
    // The second screen's callback refers to this test's locals, so the fixture's drawer becomes
    // the root again before they go.
    window->setRootViewController(drawer);
}

TEST_F(MenuTest, AnswersWhileTheLibraryIsOnTopReachOnlyTheMenu) {
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 0, channelList(3, {"tv", "video"})));
    pick(1);
    ASSERT_NE(dynamic_cast<orv::ChannelListViewController*>(top()), nullptr);
    // With no live screen on top there is nobody to give the first channel to; the table still
    // shrinks from three rows to two.
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 2, channelList(2, {"tv", "video"})));
    EXPECT_EQ(menu->DataSourceArray().size(), 2u);
    EXPECT_NE(dynamic_cast<orv::ChannelListViewController*>(top()), nullptr);
    // The toast belongs to the menu, so it appears even though no live screen can be told of the
    // failure.
    menu->RequestFinish(result(orv::RequestEntity::kStateFailure, 2));
    EXPECT_EQ(toast(), "数据加载失败，请稍后重试");
}

// Returns void because ASSERT_TRUE needs it; a failed write ends this helper but not the calling
// test. The body goes into the dictionary as it stands, so it must be well-formed plist keys and
// values.
void writeLogin(const std::string& body) {
    sys::Files::makeDirectories(sys::Paths::shared().documents());
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
                       "</dict>\n</plist>\n";
    ASSERT_TRUE(sys::Files::writeAtomically(orv::LoginViewController::getLoginInfoPlistPath(), text,
                                            sys::Files::Durability::UserData));
}

TEST_F(MenuTest, SignInRowFollowsTheStoredSignIn) {
    struct Case {
        const char* body;   // none: no file
        const char* label;
    };
    // The label prefers the user name, falls back to the uid, and shows the sign-in text when
    // there is no file: with uid 77 and a name it reads "Lina Vos", with the uid alone "77".
    const Case cases[] = {
        {nullptr, "微博登录"},
        {"<key>uid</key><string>77</string>\n<key>username</key><string>Lina Vos</string>\n", "Lina Vos"},
        {"<key>uid</key><string>77</string>\n", "77"},
    };
    for (const auto& c : cases) {
        // Each case starts without a file, so the first one is truly signed out and no earlier
        // name lingers.
        sys::Files::remove(orv::LoginViewController::getLoginInfoPlistPath());
        if (c.body) writeLogin(c.body);
        // The menu picks up the stored sign-in when it is about to appear; the layout pass then
        // builds the row whose label is read.
        menu->viewWillAppear(false);
        menu->tableView()->layoutIfNeeded();
        ASSERT_TRUE(menu->loginLabel());
        EXPECT_EQ(menu->loginLabel()->text(), c.label) << menu->loginName();
    }
}

TEST_F(MenuTest, KLoginSignsInWhenSignedOutAndOffersTheSheetWhenSignedIn) {
    // The sign-in screen loads its page on the main thread from the REST host: the silent port
    // would hold it for the whole timeout, no host fails it at once.
    sys::Settings::shared().set("rest-host", "");
    sys::NotificationCenter::defaultCenter().post("KLogin");
    advance(1);
    ASSERT_NE(dynamic_cast<orv::LoginViewController*>(presentedTop()), nullptr);
    EXPECT_NE(dynamic_cast<orv::TivoraNavgationController*>(drawer->presentedViewController()), nullptr);
    // The sign-in screen is taken away so that the signed-in half starts with nothing presented.
    presentedTop()->dismissViewControllerAnimated(false);
    advance(1);

    writeLogin("<key>uid</key><string>77</string>\n");
    // Without this the menu would still act on the signed-out state it took in earlier.
    menu->viewWillAppear(false);
    sys::NotificationCenter::defaultCenter().post("KLogin");
    ASSERT_TRUE(menu->actionSheet());
    EXPECT_TRUE(menu->actionSheet()->visible());
    // Titles are looked up through the sheet's own indices, so the check does not depend on the
    // order of the buttons.
    EXPECT_EQ(menu->actionSheet()->buttonTitleAtIndex(menu->actionSheet()->firstOtherButtonIndex()), "退出登录");
    EXPECT_EQ(menu->actionSheet()->buttonTitleAtIndex(menu->actionSheet()->cancelButtonIndex()), "取消");
}

TEST_F(MenuTest, SigningOutDeletesTheFileAndAlwaysChecksTheInputBar) {
    menu->RequestFinish(result(orv::RequestEntity::kStateSuccess, 0, channelList(3)));
    screen->calls.clear();
    // The sheet has no delegate and is never shown. The test calls the menu's handler itself and
    // needs the sheet just for its button indices.
    auto sheet = std::make_shared<ui::ActionSheet>("", std::weak_ptr<ui::ActionSheetDelegate>(), std::string("取消"),
                                                   std::nullopt, std::vector<std::string>{"退出登录"});
    std::string path = orv::LoginViewController::getLoginInfoPlistPath();

    // Cancel: nothing happens.
    writeLogin("<key>uid</key><string>77</string>\n");
    menu->viewWillAppear(false);
    menu->actionSheetClickedButtonAtIndex(*sheet, sheet->cancelButtonIndex());
    EXPECT_TRUE(sys::Files::exists(path));
    EXPECT_TRUE(screen->calls.empty());

    // Sign out with the file, then without one: the bar is checked both times.
    for (bool withFile : {true, false}) {
        screen->calls.clear();
        // The first pass deletes the file that survived the cancel; the second finds none and must
        // still clear the name and ask for the bar. The recorder answers that request with null,
        // so the handler also has to cope with a screen that has no bar.
        menu->actionSheetClickedButtonAtIndex(*sheet, sheet->firstOtherButtonIndex());
        EXPECT_FALSE(sys::Files::exists(path)) << withFile;
        EXPECT_EQ(menu->loginName(), "") << withFile;
        EXPECT_EQ(screen->calls, (Calls{"toolbar"})) << withFile;
    }
}

TEST_F(MenuTest, SettingsArePresentedInTheirOwnStack) {
    menu->settingBtnClicked();
    // Gives the presentation time to finish before the presented stack is examined.
    advance(1);
    EXPECT_NE(dynamic_cast<orv::TivoraNavgationController*>(drawer->presentedViewController()), nullptr);
    EXPECT_NE(dynamic_cast<orv::SettingViewController*>(presentedTop()), nullptr);
}

}  // namespace
