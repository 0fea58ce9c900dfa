// The live channel screen in a real drawer and navigation stack, with answers fed as results.
#include "LiveScreenFixture.h"
#include <optional>


#include "app/live/CoverView.h"
#include "app/live/FaceToolBar.h"
#include "app/live/PlayerControlView.h"
#include "app/live/RadioView.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UIVoteTableView.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/TivoraComment.h"
#include "ui/DeviceOrientation.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"

namespace {

using gfx::Rect;
using livescreen::LiveScreenTest;
using orv::MainViewController;

// The tolerance is needed because a quarter turn is built from M_PI / 2, whose cosine comes out
// near 6e-17 and not as an exact zero.
bool near(const gfx::AffineTransform& t, const gfx::AffineTransform& u) {
    return std::abs(t.a - u.a) < 1e-9 && std::abs(t.b - u.b) < 1e-9 && std::abs(t.c - u.c) < 1e-9 &&
           std::abs(t.d - u.d) < 1e-9 && std::abs(t.tx - u.tx) < 1e-9 && std::abs(t.ty - u.ty) < 1e-9;
}

// A hundredth of a point absorbs the rounding left when a rectangle is converted through a turned
// view.
bool near(Rect a, Rect b) {
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01 &&
           std::abs(a.height() - b.height()) < 0.01;
}

TEST_F(LiveScreenTest, LayoutFollowsTheChannelAndTheScreen) {
    enum Kind { Television, Radio, None };
    struct Case {
        Kind kind;
        const shell::ScreenKind* screen;
        double band, handle, listY, listHeight;
    };
    // The columns hang together: the handle starts at 180 plus the band, and the list starts 23
    // lower, below the handle. For television on the tall screen that is 180 + 142 = 322, then
    // 345, and the list ends at 345 + 203 = 548. Radio on the tall screen keeps the short band of
    // 90, so its list starts 52 points higher and is 52 taller, 255, ending at 548 again.
    const Case cases[] = {
        {Television, &shell::kShortRetina, 90, 270, 293, 167}, {Television, &shell::kTallRetina, 142, 322, 345, 203},
        {None, &shell::kShortRetina, 90, 270, 293, 167},       {None, &shell::kTallRetina, 142, 322, 345, 203},
        {Radio, &shell::kShortRetina, 90, 270, 293, 167},      {Radio, &shell::kTallRetina, 90, 270, 293, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen->name) + " kind " + std::to_string(c.kind));
        show(c.kind == Television ? television() : c.kind == Radio ? radio() : nullptr, *c.screen);
        auto root = screen->view();
        EXPECT_TRUE(near(screen->dragview()->frame(), {0, c.handle, 320, 23}));
        EXPECT_TRUE(near(screen->mUICommentTableView()->frame(), {0, c.listY, 320, c.listHeight}));
        EXPECT_EQ(screen->dragview()->tag(), 111);
        EXPECT_EQ(screen->mUICommentTableView()->tag(), 112);
        EXPECT_TRUE(screen->mFaceToolBar()->toolBar()->hidden());
        // This binds the player view to be hidden for television and for no channel; for radio it
        // accepts either state.
        EXPECT_TRUE(screen->mPlayerView()->hidden() || c.kind == Radio);
        if (c.kind == Radio) {
            EXPECT_EQ(screen->mCoverView()->superview(), nullptr);
            EXPECT_EQ(screen->mUIVoteTableView()->superview(), nullptr);
            ASSERT_TRUE(screen->mRadioView());
            EXPECT_TRUE(near(screen->mRadioView()->frame(), {0, 0, 320, 284}));
            // The client parameter is joined with an ampersand because the channel's address
            // already carries a query. Radio plays as soon as the screen is shown, without a tap.
            EXPECT_EQ(playUrl(), silent.base() + "/live/4.m3u8?k=4&cli=iphone");
            EXPECT_TRUE(playing());
        } else {
            EXPECT_EQ(screen->mCoverView()->superview(), root.get());
            EXPECT_EQ(screen->mUIVoteTableView()->superview(), root.get());
            EXPECT_TRUE(near(screen->mUIVoteTableView()->frame(), {14, 180, 320, c.band}));
            // Built across and turned: its own bounds run W along its rows.
            EXPECT_TRUE(near(screen->mUIVoteTableView()->bounds(), {0, 0, c.band, 320}));
            // Without a radio channel no radio panel is built, and the player has no address until
            // a play tap.
            EXPECT_FALSE(screen->mRadioView());
            EXPECT_TRUE(playUrl().empty());
        }
    }
}

// The layout is settled when the view loads. A channel that arrives afterwards changes the title,
// but the cover and the vote table stay in place, no radio panel is made and nothing starts to
// play by itself.
TEST_F(LiveScreenTest, TheFirstScreenHandedARadioChannelLaterKeepsTheTelevisionLayout) {
    show(nullptr);
    EXPECT_EQ(screen->navigationItem().title(), "");
    screen->setMChannelEntity(radio());
    screen->ReloadData();
    EXPECT_EQ(screen->navigationItem().title(), "青岚之声");
    EXPECT_EQ(screen->mCoverView()->superview(), screen->view().get());
    EXPECT_EQ(screen->mUIVoteTableView()->superview(), screen->view().get());
    EXPECT_FALSE(screen->mRadioView());
    EXPECT_FALSE(playing());
}

TEST_F(LiveScreenTest, PlayTapDependsOnNetworkCoverAndChannel) {
    enum Outcome { Nothing, Toast, Alert, Plays };
    struct Case {
        int status;
        bool coverShown, withChannel;
        Outcome outcome;
    };
    // A tap has an effect only with the cover up and a channel set; then the network status
    // decides. Status 0 gives the toast, 1 asks through the alert and 2 plays at once. With either
    // condition missing, the outcome is the same for the three statuses.
    const Case cases[] = {
        {0, true, true, Toast},     {1, true, true, Alert},     {2, true, true, Plays},
        {0, false, true, Nothing},  {1, false, true, Nothing},  {2, false, true, Nothing},
        {0, true, false, Nothing},  {1, true, false, Nothing},  {2, true, false, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + (c.coverShown ? " cover" : " no cover") +
                     (c.withChannel ? " channel" : " none"));
        show(c.withChannel ? television() : nullptr);
        standInPlayer();
        setNetwork(c.status);   // (a loss shows the cover)
        screen->mCoverView()->titleLable()->setText("晚间赛事");
        // This has to come after the network change, which may raise the cover itself. Set
        // earlier, the rows for a hidden cover with status 0 would really test a visible one.
        screen->mCoverView()->setHidden(!c.coverShown);
        auto item = std::make_shared<orv::ChannelItemEntity>();
        screen->coverPlayButtonClick(item);
        // The title is carried from the cover to the player's bar in every row, even those where
        // nothing plays, so it does not depend on the checks that follow the tap.
        EXPECT_EQ(screen->mPlayerView()->mPlayerControlView()->titleLable()->text(), "晚间赛事");
        EXPECT_EQ(livescreen::shows(*screen->view(), MainViewController::kNoNetworkToast), c.outcome == Toast);
        EXPECT_EQ(alert() != nullptr, c.outcome == Alert);
        // The tapped item is kept as soon as the alert is up, before the user has answered, since
        // playing on from the alert needs no second tap. The toast and the ignored taps leave it
        // unset.
        EXPECT_EQ(screen->channelItemEntity() == item, c.outcome == Alert || c.outcome == Plays);
        EXPECT_EQ(!screen->mPlayerView()->hidden(), c.outcome == Plays);
        EXPECT_EQ(playing(), c.outcome == Plays);
        // The cover ends up hidden either because the row began that way or because playing took
        // it down; a toast or an alert leaves it standing.
        EXPECT_EQ(screen->mCoverView()->hidden(), !c.coverShown || c.outcome == Plays);
        if (c.outcome == Plays) {
            EXPECT_EQ(playUrl(), television()->urladdr().value() + "&cli=iphone");
        }
        advance(3);   // the toast is gone
    }
}

TEST_F(LiveScreenTest, TheCellularAlertPlaysOnlyOnKeepWatching) {
    // A fresh screen is shown for each button, so the second pass does not start from the state
    // the first answer left behind.
    for (const char* button : {MainViewController::kStopWatching, MainViewController::kKeepWatching}) {
        SCOPED_TRACE(button);
        show(television());
        standInPlayer();
        setNetwork(1);
        auto item = std::make_shared<orv::ChannelItemEntity>();
        screen->coverPlayButtonClick(item);
        auto* a = alert();
        ASSERT_TRUE(a);
        EXPECT_EQ(screen->channelItemEntity(), item);
        EXPECT_EQ(a->title(), MainViewController::kAlertTitle);
        EXPECT_EQ(a->message(), MainViewController::kAlertMessage);
        bool keep = std::string(button) == MainViewController::kKeepWatching;
        // Found first: the tap dismisses the alert, and its subviews go with it.
        std::optional<gfx::Point> at;
        // The button is looked up by its title, and its centre is converted to window coordinates
        // because tap() takes a point on the window.
        for (const auto& v : a->subviews())
            if (auto* b = dynamic_cast<ui::Button*>(v.get()); b && b->currentTitle() == button)
                at = b->convertRect(b->bounds(), window.get()).center();
        ASSERT_TRUE(at);
        tap(*at);
        advance(0.5);
        EXPECT_FALSE(alert());
        EXPECT_EQ(screen->mCoverView()->hidden(), keep);
        EXPECT_EQ(screen->mPlayerView()->hidden(), !keep);
        EXPECT_EQ(playing(), keep);
        // Refusing leaves the player without an address, so the stream has not even been prepared
        // behind the cover.
        EXPECT_EQ(playUrl().empty(), !keep);
    }
}

TEST_F(LiveScreenTest, TheNetworkLoadGoesOutOnceAndARetryWithAChannelRunsItAgain) {
    // Before the view loads: the flag is used up, nothing is asked.
    auto early = MainViewController::init();
    early->setMChannelEntity(television());
    early->ReloadData();
    EXPECT_TRUE(early->isNetRequest());
    EXPECT_FALSE(early->mCoverView());

    // The picked channel's screen, its panels' owners replaced once the view has loaded (after
    // the cache reads), before it appears.
    use(shell::kTallRetina);
    screen = MainViewController::init();
    screen->setMChannelEntity(television());
    // Asking for the view loads it without showing it. The flag is still unused at this point,
    // which leaves a gap in which the panels exist and their request owners can be replaced.
    screen->view();
    ASSERT_FALSE(screen->isNetRequest());
    auto cover = std::make_shared<livescreen::RecordingDistribute>();
    auto votes = std::make_shared<livescreen::RecordingDistribute>();
    auto comments = std::make_shared<livescreen::RecordingDistribute>();
    screen->mCoverView()->setDataDistribute(cover);
    screen->mUIVoteTableView()->setDataDistribute(votes);
    screen->mUICommentTableView()->setDataDistribute(comments);
    nav = orv::TivoraNavgationController::initWithRootViewController(screen);
    drawer = std::make_shared<ui::DrawerController>(nav, menu);
    window->setRootViewController(drawer);
    advance(0.5);
    ASSERT_TRUE(screen->isNetRequest());   // on appearance
    EXPECT_EQ(screen->navigationItem().title(), "青岚体育一台");
    // The menu's second answer and a later appearance ask nothing more.
    screen->ReloadData();
    // Called directly to stand for a second appearance; the flag set by the first one must stop
    // another round of requests.
    screen->viewWillAppear(false);
    // One recorded request per panel proves that the appearance asked and that the two calls above
    // did not. The channel id shows that the panels were given the picked channel.
    for (auto* owner : {cover.get(), votes.get(), comments.get()}) {
        ASSERT_EQ(owner->asked.size(), 1u);
        EXPECT_EQ(owner->asked[0]->requestSourceType(), 2);
        EXPECT_EQ(owner->asked[0]->requestParams()->at("ch_id"), "1");
    }
    EXPECT_EQ(screen->mUICommentTableView()->currentPage(), 1);

    // The retry cover went up while no channel was set; then the channel came.
    screen->setIsRequestFailed(true);
    // The failed flag and the cover are set by hand, since with a channel present requestFailed()
    // would raise neither.
    screen->showCoverViewWithType(1, "", {0, 0, 320, 504});
    screen->repTryRequestData(nullptr);
    // Two requests are one from the appearance and one from the retry: the retry runs the load
    // again although its flag was already used.
    ASSERT_EQ(cover->asked.size(), 2u);
    EXPECT_EQ(cover->asked[1]->requestSourceType(), 2);
    EXPECT_EQ(votes->asked.size(), 2u);
    EXPECT_EQ(comments->asked.size(), 2u);
    // With a channel set, the retry goes to the panels and leaves the menu alone; the next test
    // has the opposite case.
    EXPECT_TRUE(menu->asked.empty());
    screen->requestFinish(std::make_shared<orv::ChannelItemEntity>());
    EXPECT_FALSE(screen->isRequestFailed());
    // The cover counts as gone when it does not exist, is hidden or has no superview, so the check
    // does not depend on how it is taken down.
    EXPECT_FALSE(screen->coverView() && !screen->coverView()->hidden() && screen->coverView()->superview());
}

TEST_F(LiveScreenTest, ARetryWithoutAChannelAsksTheMenu) {
    show(nullptr);
    screen->repTryRequestData(nullptr);
    // The whole list is compared, so this also shows that merely opening the screen without a
    // channel asks the menu nothing.
    EXPECT_EQ(menu->asked, std::vector<int>{2});
}

TEST_F(LiveScreenTest, FailureAndProgrammeAnswers) {
    struct Case {
        bool withChannel;
        const shell::ScreenKind* screen;
        double coverHeight;   // 0: no retry cover
    };
    // A failure matters only while there is no channel, because then the screen has nothing to
    // show. The retry cover fills the view below the top 64 points: 568 - 64 = 504 on the tall
    // screen and 480 - 64 = 416 on the short ones.
    const Case cases[] = {
        {false, &shell::kTallRetina, 504}, {false, &shell::kShortRetina, 416}, {false, &shell::kShort, 416},
        {true, &shell::kTallRetina, 0},    {true, &shell::kShortRetina, 0},    {true, &shell::kShort, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen->name) + (c.withChannel ? " channel" : " none"));
        show(c.withChannel ? television() : nullptr, *c.screen);
        screen->requestFailed();
        EXPECT_EQ(screen->isRequestFailed(), !c.withChannel);
        // The same three conditions as for a cover that is gone, turned round: it must exist, be
        // visible and be attached.
        bool up = screen->coverView() && !screen->coverView()->hidden() && screen->coverView()->superview();
        EXPECT_EQ(up, c.coverHeight > 0);
        if (up) {
            EXPECT_DOUBLE_EQ(screen->coverView()->frame().height(), c.coverHeight);
        }
    }
    // The player's title: the first of exactly two programmes, else the channel's live title.
    auto title = [this](std::vector<const char*> names) {
        auto item = std::make_shared<orv::ChannelItemEntity>();
        sys::Json list = sys::Json::array();
        for (auto* n : names) list.push_back({{"id", "1"}, {"name", n}, {"bTime", "2026-12-30 20:00:00"}});
        item->setChannelList(list);
        screen->requestFinish(item);
        return screen->mPlayerView()->mPlayerControlView()->titleLable()->text();
    };
    // These calls use the last screen of the loop above, which has the television channel. Its
    // name supplies the first part of the live title.
    EXPECT_EQ(title({"甲", "乙"}), "甲");
    EXPECT_EQ(title({"甲"}), "青岚体育一台--正在直播");
    EXPECT_EQ(title({"甲", "乙", "丙"}), "青岚体育一台--正在直播");
    EXPECT_FALSE(screen->isRequestFailed());
}

// Adds a signed-in user and a recording owner for the screen's own requests, so a test can send a
// comment, look at the request and then feed back an answer to it. The owner lives for the whole
// test: requests from several screens would add up in one list, and answerTo() picks them by their
// position there.
class SendingTest : public LiveScreenTest {
protected:
    void SetUp() override {
        LiveScreenTest::SetUp();
        votes::signInAsDemoUser();
    }
    void open(std::shared_ptr<orv::ChannelEntity> picked) {
        show(std::move(picked));
        // The owner must be set after show(), which makes a new screen each time; set before, it
        // would belong to the previous one.
        screen->setDataDistribute(owner);
    }
    // Builds the answer to the request at position i, counted from 0 in the order of sending. The
    // request's own parameters travel back in the user info, which ties an answer to the text that
    // was posted. An index with no request throws.
    std::shared_ptr<orv::RequestEntity> answerTo(size_t i, int state) {
        auto result = std::make_shared<orv::RequestEntity>();
        result->setRRequestState(state);
        result->setRRequestType(MainViewController::kCommentRequestType);
        auto issued = std::make_shared<orv::DataCenterRequestEntity>();
        issued->setRequestParams(owner->asked.at(i)->requestParams());
        result->setRUserInfo(issued);
        return result;
    }
    // Returns the list's own rows by reference, so a test can replace them as a reload would.
    std::vector<std::shared_ptr<orv::TivoraComment>>& rows() { return screen->mUICommentTableView()->DataSourceArray(); }
    std::shared_ptr<livescreen::RecordingDistribute> owner = std::make_shared<livescreen::RecordingDistribute>();
};

TEST_F(SendingTest, OfflineOrWithoutAChannelNothingIsAddedOrSent) {
    for (bool withChannel : {true, false}) {
        SCOPED_TRACE(withChannel ? "offline" : "no channel");
        open(withChannel ? television() : nullptr);
        // Only the pass with a channel goes offline. The other keeps the status 2 of the set-up,
        // so the missing channel is the sole reason for its refusal.
        if (withChannel) setNetwork(0);
        auto input = screen->mFaceToolBar()->textView();
        input->setText("好球");
        input->becomeFirstResponder();
        screen->mFaceToolBar()->sendAction();
        EXPECT_FALSE(input->isFirstResponder()) << "the keyboard is closed";
        // Being offline is told to the user, while a missing channel is passed over in silence.
        EXPECT_EQ(livescreen::shows(*window, MainViewController::kSendOfflineToast), withChannel);
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(owner->asked.empty());
        // The unsent text stays in the input, so the user does not have to type it again.
        EXPECT_EQ(input->text(), "好球");
        EXPECT_FALSE(window->hasSubviewWithTag(orv::FaceToolBar::kOverlayTag));
        // The same refusal is checked past the tool bar, by calling the screen directly; false
        // tells the caller that the text was not taken.
        EXPECT_FALSE(screen->sendTextAction("好球"));
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(owner->asked.empty());
        // Lets the toast of the first pass run out before the second pass expects none.
        advance(3);
    }
}

TEST_F(SendingTest, APostShowsAtOnceAndARefusalTakesItBack) {
    open(television());
    auto input = screen->mFaceToolBar()->textView();
    input->becomeFirstResponder();
    EXPECT_TRUE(screen->sendTextAction("好球"));
    EXPECT_FALSE(input->isFirstResponder()) << "the keyboard is closed";
    ASSERT_EQ(rows().size(), 1u);
    // The new row goes to the top of the list and is selected, before any answer has come.
    EXPECT_EQ(screen->mUICommentTableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
    EXPECT_EQ(rows()[0]->content(), "好球");
    EXPECT_EQ(rows()[0]->uid(), "10001");
    // Left empty by the screen; the list names the own user's rows "我".
    EXPECT_TRUE(rows()[0]->uname().value_or("") == "" || rows()[0]->uname() == "我");
    ASSERT_EQ(owner->asked.size(), 1u);
    EXPECT_EQ(owner->asked[0]->requestType(), 6u);
    EXPECT_EQ(owner->asked[0]->requestSourceType(), 2);
    // The road's own parameters, and the screen's three.
    auto expected = *orv::DistributeBase::createBaseRequestWithRequestType(6, 2, {})->requestParams();
    expected["ch_id"] = "1";
    expected["content"] = "好球";
    expected["uid"] = "10001";
    // Comparing the whole map also catches a parameter too many, not just a missing one.
    EXPECT_EQ(*owner->asked[0]->requestParams(), expected);

    screen->RequestFinish(answerTo(0, orv::RequestEntity::kStateSuccess));
    // A success adds nothing, because the row has been there since the post.
    EXPECT_EQ(rows().size(), 1u);

    // Refused with the input empty: the row goes and the text comes back.
    screen->sendTextAction("再来");
    screen->RequestFinish(answerTo(1, orv::RequestEntity::kStateFailure));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->content(), "好球");
    EXPECT_TRUE(livescreen::shows(*screen->view(), MainViewController::kSendFailedToast));
    EXPECT_EQ(screen->mFaceToolBar()->textView()->text(), "再来");
    advance(3);

    // A newer text in the input is left alone.
    screen->mFaceToolBar()->textView()->setText("");
    screen->sendTextAction("三");
    // Stands for the user typing on while the post is under way; giving back the refused text
    // would wipe out what was typed.
    screen->mFaceToolBar()->textView()->setText("新的");
    screen->RequestFinish(answerTo(2, orv::RequestEntity::kStateFailure));
    EXPECT_EQ(screen->mFaceToolBar()->textView()->text(), "新的");
    advance(3);

    // Page 1 replaced the list before the refusal: nothing else is removed.
    screen->mFaceToolBar()->textView()->setText("");
    screen->sendTextAction("四");
    auto fresh = std::make_shared<orv::TivoraComment>();
    fresh->setContent("别人的");
    // The posted row is no longer in the list when the refusal comes. Taking away whatever is at
    // the top would now remove someone else's comment, so the row itself has to be looked for.
    rows() = {fresh};
    screen->RequestFinish(answerTo(3, orv::RequestEntity::kStateFailure));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], fresh);
    // Giving back the text does not depend on finding the row: the input is empty, so it is
    // filled.
    EXPECT_EQ(screen->mFaceToolBar()->textView()->text(), "四");
}

TEST_F(LiveScreenTest, NetworkLossStopsTelevisionForGood) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        show(television());
        standInPlayer();
        // A null item is accepted: playing needs the channel, not a programme.
        screen->coverPlayButtonClick(nullptr);
        ASSERT_TRUE(playing());
        if (landscape) {
            sys::NotificationCenter::defaultCenter().post(orv::PlayerView::kLandOritationNotification, nullptr,
                                                          {{orv::PlayerView::kObjectKey, std::string("1")}});
            ASSERT_EQ(screen->orientation(), "1");
        }
        // Counting starts after the request for landscape above, so it covers just the turn the
        // screen asks for by itself. Losing the network in full screen must bring it back to
        // portrait, which is one post; in portrait there is nothing to undo.
        votes::Posts turns(orv::PlayerView::kLandOritationNotification);
        setNetwork(1);   // 2 -> 1 -> 2 changes nothing on television
        EXPECT_TRUE(playing());
        setNetwork(2);
        EXPECT_TRUE(playing());
        EXPECT_FALSE(screen->mPlayerView()->hidden());
        setNetwork(0);
        EXPECT_FALSE(playing());
        EXPECT_TRUE(screen->mPlayerView()->hidden());
        EXPECT_FALSE(screen->mCoverView()->hidden());
        EXPECT_EQ(turns.count, landscape ? 1 : 0);
        EXPECT_EQ(screen->orientation(), "0");
        // The returning network, a new appearance and the way through the background are each an
        // occasion to resume. None may do so here, since the stream would then be heard behind the
        // cover.
        setNetwork(2);
        screen->viewWillAppear(false);
        ui::Application::shared().enterBackground();
        ui::Application::shared().enterForeground();
        advance(0.5);
        EXPECT_FALSE(playing()) << "the stream stays off behind the cover";
        screen->coverPlayButtonClick(nullptr);
        EXPECT_TRUE(playing()) << "the next play tap plays again";
    }
}

TEST_F(LiveScreenTest, RadioComesBackWithTheNetworkWhileTheScreenIsShown) {
    // Radio resumes on status 1 as well as on 2, with no tap in between, whereas a television play
    // tap on status 1 first brings up the alert.
    for (int back : {1, 2}) {
        SCOPED_TRACE(back);
        show(radio());
        ASSERT_TRUE(playing());
        setNetwork(0);
        EXPECT_FALSE(playing());
        // Stopping keeps the address, which leaves the player something to resume with.
        EXPECT_EQ(playUrl(), silent.base() + "/live/4.m3u8?k=4&cli=iphone");
        setNetwork(back);
        EXPECT_TRUE(playing());
    }
    // In the background: nothing comes back until the return, which plays by itself.
    setNetwork(0);
    ui::Application::shared().enterBackground();
    advance(0.1);
    // The network is back before the application is, so the return to the foreground has to start
    // the stream; no further network change will come to do it.
    setNetwork(2);
    EXPECT_FALSE(playing());
    ui::Application::shared().enterForeground();
    advance(0.1);
    EXPECT_TRUE(playing());
    // Gone from the screen: nothing comes back.
    setNetwork(0);
    // Called directly, so the screen still exists and still hears of the network. It is the
    // disappearance, not its destruction, that keeps it silent.
    screen->viewWillDisappear(false);
    setNetwork(2);
    EXPECT_FALSE(playing());
}

// Turns the screen in two ways: turnDevice() changes the device's orientation, as a user would,
// and request() posts the notification the screen itself listens to, with "1" for full screen and
// "0" for portrait. Both then advance the clock a little so that the change is handled before the
// checks.
class TurnTest : public LiveScreenTest {
protected:
    void turnDevice(ui::DeviceOrientationValue o) {
        ui::DeviceOrientation::current().setOrientation(o);
        advance(0.1);
    }
    void request(const char* value) {
        sys::NotificationCenter::defaultCenter().post(orv::PlayerView::kLandOritationNotification, nullptr,
                                                      {{orv::PlayerView::kObjectKey, std::string(value)}});
        advance(0.1);
    }
    void playingTelevision(const shell::ScreenKind& kind = shell::kTallRetina) {
        show(television(), kind);
        standInPlayer();
        screen->coverPlayButtonClick(nullptr);
    }
    // The device orientation is shared by the whole process, so it is put back upright for the
    // next test, while the screen still exists.
    void TearDown() override {
        ui::DeviceOrientation::current().setOrientation(ui::DeviceOrientationValue::Portrait);
        LiveScreenTest::TearDown();
    }
};

TEST_F(TurnTest, OnlyALeftTurnWhileThePlayerIsInUseEntersFullScreen) {
    using D = ui::DeviceOrientationValue;
    enum Setup { Playing, SideOpen, RetryCover, CoverShown, RadioChannel };
    for (Setup setup : {Playing, SideOpen, RetryCover, CoverShown, RadioChannel}) {
        // The values 0 to 6 are cast to the orientation type, so the five setups are tried with
        // seven orientations each.
        for (int o = 0; o <= 6; ++o) {
            SCOPED_TRACE("setup " + std::to_string(setup) + " orientation " + std::to_string(o));
            if (setup == RadioChannel) show(radio());
            else playingTelevision();
            if (setup == SideOpen) drawer->openLeftSide(false);
            // The flag alone is enough to stop a device turn. For a posted request the cover must
            // be visible too, as the next test shows.
            if (setup == RetryCover) screen->setIsRequestFailed(true);
            if (setup == CoverShown) screen->mCoverView()->setHidden(false);
            turnDevice(o == 5 ? D::Unknown : D::FaceUp);   // so that the turn to o is a change
            // Made after the preparatory turn, so that turn is not counted.
            votes::Posts turns(orv::PlayerView::kLandOritationNotification);
            turnDevice(static_cast<D>(o));
            // Only 1 and 3 lead to a request, and only while playing. With 1 the request is for
            // portrait, where the screen already is, so one post is counted but the orientation
            // stays "0".
            bool acts = setup == Playing && (o == 1 || o == 3);
            EXPECT_EQ(turns.count, acts ? 1 : 0);
            EXPECT_EQ(screen->orientation(), setup == Playing && o == 3 ? "1" : "0");
            turnDevice(D::Portrait);
        }
    }
}

TEST_F(TurnTest, RequestsAreIgnoredUnderAnOverlayARetryCoverOrTheKeyboard) {
    // The first three guards block a valid request for full screen. The last two leave the screen
    // free to turn but send a value that must change nothing: the present orientation, or one that
    // is neither "0" nor "1".
    enum Guard { Overlay, RetryCover, Keyboard, AlreadyThere, Garbage };
    for (Guard g : {Overlay, RetryCover, Keyboard, AlreadyThere, Garbage}) {
        SCOPED_TRACE(g);
        playingTelevision();
        std::shared_ptr<ui::View> overlay;
        if (g == Overlay) {
            overlay = std::make_shared<ui::View>(window->bounds());
            overlay->setTag(orv::FaceToolBar::kOverlayTag);
            window->addSubview(overlay);
        }
        if (g == RetryCover) {
            screen->setIsRequestFailed(true);
            screen->mCoverView()->setHidden(false);
        }
        if (g == Keyboard) screen->mFaceToolBar()->setKeyboardIsShow(true);
        request(g == AlreadyThere ? "0" : g == Garbage ? "2" : "1");
        EXPECT_EQ(screen->orientation(), "0");
        EXPECT_FALSE(screen->mPlayerView()->landOritation());
        // The overlay hangs on the window, which outlives the screen of this pass, so it would
        // block the passes that follow.
        if (overlay) overlay->removeFromSuperview();
        screen->mFaceToolBar()->setKeyboardIsShow(false);
    }
    // With the retry cover flag but the cover hidden, the request goes through.
    playingTelevision();
    screen->setIsRequestFailed(true);
    request("1");
    EXPECT_EQ(screen->orientation(), "1");
}

TEST_F(TurnTest, FullScreenTurnsTheViewOverTheWindowAndBack) {
    for (const auto* kind : {&shell::kShortRetina, &shell::kTallRetina}) {
        SCOPED_TRACE(kind->name);
        playingTelevision(*kind);
        double w = 320, h = kind->height;
        Rect portraitFrame = screen->view()->frame();
        // In portrait the view starts 64 points down, below the bars. This is the frame the way
        // back has to restore.
        EXPECT_TRUE(near(portraitFrame, {0, 64, w, h - 64}));
        request("1");
        auto& app = ui::Application::shared();
        auto root = screen->view();
        EXPECT_EQ(screen->orientation(), "1");
        EXPECT_EQ(app.statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);
        EXPECT_TRUE(app.statusBarHidden());
        EXPECT_TRUE(nav->navigationBarHidden());
        // Width and height change places in the bounds, and the quarter turn then lays the long
        // side down the window. The contents can be laid out as on a plain landscape screen of h
        // by w.
        EXPECT_TRUE(near(root->bounds(), {0, 0, h, w}));
        EXPECT_TRUE(near(root->transform(), gfx::AffineTransform::rotation(M_PI / 2)));
        EXPECT_FALSE(drawer->panEnabled());
        EXPECT_TRUE(near(screen->mPlayerView()->frame(), {0, 0, h, w}));
        EXPECT_TRUE(screen->mPlayerView()->landOritation());
        auto bar = screen->mPlayerView()->mPlayerControlView();
        EXPECT_DOUBLE_EQ(bar->frame().width(), h);
        // The bar sits at the bottom of the picture, which is 320 in landscape and 180 after the
        // return.
        EXPECT_DOUBLE_EQ(bar->frame().maxY(), w);
        // The turned view covers the window exactly.
        Rect onWindow = root->convertRect(root->bounds(), window.get());
        EXPECT_TRUE(near(onWindow, window->bounds())) << onWindow.x() << "," << onWindow.y() << " " << onWindow.width();
        // The panels are behind the player, in this order.
        const auto& subs = root->subviews();
        // Gives the position among the subviews, where 0 is furthest back; for a view that is not
        // there it gives the size of the list.
        auto index = [&](const ui::View* v) { return std::find_if(subs.begin(), subs.end(), [v](auto& s) { return s.get() == v; }) - subs.begin(); };
        EXPECT_EQ(index(screen->mFaceToolBar()->toolBar().get()), 0);
        EXPECT_EQ(index(screen->dragview().get()), 1);
        EXPECT_EQ(index(screen->mUICommentTableView().get()), 2);
        EXPECT_EQ(index(screen->mUIVoteTableView().get()), 3);
        EXPECT_GT(index(screen->mPlayerView().get()), 3);
        // The full-screen button, turned with the view, is where the user sees it: at the
        // bottom right of the landscape picture. Its tap asks for portrait.
        auto button = bar->scaleButton();
        gfx::Point spot = button->convertRect(button->bounds(), window.get()).center();
        // The quarter turn takes a point (x, y) of the picture to (320 - y, x) on the window. On
        // the tall screen the bottom right corner (568, 320) therefore lands at (0, 568), so the
        // button is found at a small x and a large y.
        EXPECT_LT(spot.x, 60) << "the turned bar's end is at the window's left";
        EXPECT_GT(spot.y, h - 60) << "and at its bottom";
        // The hit test shows that no other view lies over the button, so the tap below really
        // reaches it.
        EXPECT_EQ(window->hitTest(spot), button.get());
        tap(spot);
        EXPECT_EQ(screen->orientation(), "0");
        EXPECT_TRUE(near(root->bounds(), {0, 0, w, h}));
        EXPECT_TRUE(near(root->transform(), gfx::AffineTransform::identity()));
        EXPECT_FALSE(screen->mPlayerView()->landOritation());
        EXPECT_DOUBLE_EQ(bar->frame().width(), w);
        EXPECT_DOUBLE_EQ(bar->frame().maxY(), 180);
        EXPECT_EQ(app.statusBarOrientation(), ui::InterfaceOrientation::Portrait);
        EXPECT_FALSE(app.statusBarHidden());
        EXPECT_FALSE(nav->navigationBarHidden());
        EXPECT_TRUE(drawer->panEnabled());
        EXPECT_TRUE(near(screen->mPlayerView()->frame(), {0, 0, w, 180}));
        // The bars are back, but the stack places the view below them only when it is laid out, so
        // this comes before the frame is read.
        window->layoutIfNeeded();
        Rect f = screen->view()->frame();
        EXPECT_TRUE(near(f, {0, 64, w, h - 64})) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
        // The reference still points to the view's own list, so it shows the new order: the tool
        // bar, furthest back in full screen, is in front again.
        EXPECT_EQ(subs.back().get(), static_cast<ui::View*>(screen->mFaceToolBar()->toolBar().get()));
    }
}

TEST_F(TurnTest, AReleasedScreenHearsNothing) {
    playingTelevision();
    std::weak_ptr<MainViewController> weak = screen;
    // A new stack with a plain controller takes the place of the old one here and in the drawer.
    // With screen reset as well, the test holds no owning reference any more, just the weak one.
    nav = orv::TivoraNavgationController::initWithRootViewController(std::make_shared<ui::ViewController>());
    drawer->setCenterViewController(nav);
    screen.reset();
    advance(0.5);
    // Fails if an observer, a timer or a pending call still keeps the screen alive.
    ASSERT_TRUE(weak.expired());
    // Nothing is left to reach: these would crash or turn the window otherwise.
    setNetwork(0);
    request("1");
    turnDevice(ui::DeviceOrientationValue::LandscapeLeft);
    setNetwork(2);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
}

}  // namespace
