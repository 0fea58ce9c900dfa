// The vote pop-up: bar colours and widths, its height on screen, the mode it opens in, and a vote
// through its choice rows with every answer, also after the pop-up was closed or replaced.
#include "VoteFixture.h"

#include "app/live/UILayerResultTableViewCell.h"
#include "app/live/UILayerTableView.h"
#include "app/live/UILayerTableViewCell.h"
#include "app/live/UILayerView.h"
#include "app/network/DistributeBase.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/VotedList.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TextView.h"

namespace {

using orv::UILayerResultTableViewCell;
using orv::UILayerTableView;
using orv::UILayerTableViewCell;
using orv::VoteEntity;
using votes::makeVote;

// Opens the vote pop-up through the glue's voteButtonClick, taps its rows and hands in the answers
// itself, then checks the pop-up, the vote record, the stored ids of cast votes and the posted
// notifications. A tap on a choice starts a request whose owner hangs on that row's cell, and
// answerVote() passes the result to that owner. The test thus picks the moment of the answer:
// while the pop-up is open, after it was closed, or after another replaced it. Signing in has to
// come before a tap that should send a vote.
TEST(VotePopupRows, ColourIndicesSpreadTheRowsOverTheSixColours) {
    struct Case {
        int n;
        std::vector<int> expected;
    };
    // Indices never fall from one row to the next; the first row takes 0 and, from two rows on,
    // the last takes 5. With 13 rows the surplus falls to the first colour: four rows get 0, two
    // each get 1 to 4, and one gets 5.
    const Case cases[] = {
        {1, {0}},
        {2, {0, 5}},
        {3, {0, 3, 5}},
        {6, {0, 1, 2, 3, 4, 5}},
        {13, {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (int r = 0; r < c.n; ++r) got.push_back(UILayerResultTableViewCell::colorIndex(r, c.n));
        EXPECT_EQ(got, c.expected) << c.n;
    }
}

class VotePopupTest : public votes::VoteTest {
protected:
    // The base set-up comes first because the host is laid out on the window it prepares. The
    // server's address is in the settings before a test can start a request.
    void SetUp() override {
        VoteTest::SetUp();
        sys::Settings::shared().set("rest-host", server.base());
        host = std::make_unique<votes::Host>(*window);
    }
    // Asks the glue each time, because a later click replaces the pop-up. A closed one is still
    // returned; popupOnWindow() tells whether it is showing.
    std::shared_ptr<UILayerTableView> popup() const { return host->glue->mUILayerTableView(); }
    // Null when the row is a result row, so a vote can be cast only through a pop-up that opened
    // with its choices.
    std::shared_ptr<UILayerTableViewCell> choiceCell(int row) const {
        return std::dynamic_pointer_cast<UILayerTableViewCell>(popup()->cellForRowAtIndexPath({0, row}));
    }
    // An alert lies inside a backdrop, so the search covers the window's subviews and their
    // children. It returns the first alert met, or null.
    std::shared_ptr<ui::AlertView> alert() const {
        for (auto& backdrop : window->subviews())
            for (auto& v : backdrop->subviews())
                if (auto a = std::dynamic_pointer_cast<ui::AlertView>(v)) return a;
        return nullptr;
    }
    int overlays() const {
        int n = 0;
        for (auto& v : window->subviews()) n += v->tag() == UILayerTableView::kOverlayTag;
        return n;
    }
    bool popupOnWindow(const std::shared_ptr<UILayerTableView>& p) const { return p && p->superview() == window.get(); }
    // Empty when there is no toast or the last one has left its superview. A test that expects
    // silence must therefore first let an earlier toast go.
    std::string toast() const {
        auto alert = orv::TivPrompt::sharedInstance()->modeAlert();
        return alert && alert->superview() ? alert->textView()->text() : "";
    }
    // The answer to the vote the cell sent, as its request owner receives it.
    static void answerVote(const std::shared_ptr<UILayerTableViewCell>& cell, int state) {
        // The local copy of the pointer keeps the owner alive through RequestFinish, even if the
        // answer makes others let go of it.
        auto owner = cell->dataDistribute();
        // A failed ASSERT_TRUE leaves only this helper; the calling test goes on with its checks.
        ASSERT_TRUE(owner);
        owner->RequestFinish(votes::answer(orv::TivoraDataCenter::kVoteSubmit, state));
    }

    // Declared before the host and so destroyed after it: the server outlives the views that send
    // requests to it.
    testsupport::SilentServer server;
    std::unique_ptr<votes::Host> host;
    // makeVote adds up the counts, so the vote's own number starts as "40".
    std::shared_ptr<VoteEntity> vote = makeVote("101", "今晚谁能获胜？", "True", {30, 10, 0});
};

// A bar's width is its count divided by the largest count, times the track: 10 against 30 gives a
// third. A count of 1 against 1000 gets 2 points instead of a thousandth of the track, and so do
// two zeros, where no share can be formed.
TEST_F(VotePopupTest, BarsFollowTheLeadingCountAndNeverVanish) {
    struct Case {
        std::vector<int> counts;
        std::vector<double> shares;   // of the track
        std::vector<double> fixed;    // or points, where not negative
    };
    const Case cases[] = {
        {{30, 10}, {1, 1.0 / 3}, {-1, -1}},
        {{0, 0}, {0, 0}, {2, 2}},
        {{1, 1000}, {0, 1}, {2, -1}},
    };
    for (const auto& c : cases) {
        auto v = makeVote("9", "q", "False", c.counts);
        for (int r = 0; r < int(c.counts.size()); ++r) {
            auto cell = UILayerResultTableViewCell::initWithStyle(ui::TableViewCellStyle::Default,
                                                                  UILayerResultTableViewCell::kIdentifier);
            cell->loadView(v, r);
            double track = cell->voteChoiceButton()->bounds().width();
            double width = cell->ViewBG()->frame().width();
            // Fixed widths are compared exactly; shares come from a division and get a tiny
            // tolerance.
            if (c.fixed[size_t(r)] >= 0) EXPECT_EQ(width, c.fixed[size_t(r)]) << c.counts[0] << "/" << c.counts[1];
            else EXPECT_NEAR(width, track * c.shares[size_t(r)], 1e-9) << c.counts[0] << "/" << c.counts[1];
            EXPECT_EQ(cell->LabelNum()->currentTitle(), std::to_string(c.counts[size_t(r)]) + "票");
            EXPECT_EQ(cell->LabelName()->currentTitle(), "选项" + std::to_string(r + 1));
        }
    }
    auto cell = UILayerResultTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, UILayerResultTableViewCell::kIdentifier);
    cell->loadView(makeVote("9", "q", "False", {30, 10}), 1);
    // The second of two rows has colour index 5, as in the table of the first test.
    EXPECT_EQ(cell->ViewBG()->backgroundColor(), cell->arrayColor()[5]);
}

// The header is the title's 44 points plus 20, which leaves 218 - 64 = 154 for the three choices.
// On the 568-point screen the centred pop-up starts at (568 - 218) / 2 = 175. It fits, so
// scrolling is off.
TEST_F(VotePopupTest, OneLineQuestionAndThreeChoicesMake218Points) {
    host->glue->voteButtonClick(vote);
    auto p = popup();
    EXPECT_EQ(p->sectionView()->voteTitleHeight(), 44);
    EXPECT_EQ(p->frame(), (gfx::Rect{13, (568 - 218) / 2.0, 294, 218}));
    EXPECT_FALSE(p->scrollEnabled());
    EXPECT_EQ(p->rectForHeaderInSection(0).height(), 64);
}

TEST_F(VotePopupTest, ThirteenChoicesStopShortOfTheEdgesAndScrollToTheLast) {
    for (const auto* screen : {&shell::kShortRetina, &shell::kTallRetina}) {
        // use() replaces the window, so the host has to be built again on the new one before
        // anything is opened.
        use(*screen);
        host = std::make_unique<votes::Host>(*window);
        double h = screen->height;
        auto many = makeVote("104", "下赛季谁能夺冠？", "True", std::vector<int>(13, 4));
        host->glue->voteButtonClick(many);
        auto p = popup();
        // The height is capped at the screen's less 20 points at either end: 440 of 480 and 528 of
        // 568.
        EXPECT_EQ(p->frame(), (gfx::Rect{13, 20, 294, h - 40})) << screen->name;
        EXPECT_TRUE(p->scrollEnabled());
        gfx::Rect close = p->sectionView()->closeButton()->convertRect(p->sectionView()->closeButton()->bounds(), nullptr);
        EXPECT_GE(close.y(), 0) << screen->name;

        // Scrolled to the end, the last choice lies inside the pop-up under the pinned header.
        p->setContentOffset(p->maximumContentOffset());
        auto last = choiceCell(12);
        ASSERT_TRUE(last) << screen->name;
        gfx::Rect onScreen = last->voteChoiceButton()->convertRect(last->voteChoiceButton()->bounds(), nullptr);
        EXPECT_LE(onScreen.maxY(), h - 20) << screen->name;
        // The header keeps its place at the pop-up's top although the rows have scrolled. The last
        // row must start at or below its lower edge, or the header would cover part of it.
        gfx::Rect header = p->sectionView()->convertRect(p->sectionView()->bounds(), nullptr);
        EXPECT_EQ(header.y(), 20) << screen->name;
        EXPECT_GE(onScreen.y(), header.maxY()) << screen->name;
        host->glue->hidden();
    }
}

// Either reason is enough for results: an id in the voted list, or the status "False". The cell's
// type is checked beside the flag, because the flag alone does not show which kind of row the
// table built.
TEST_F(VotePopupTest, EndedOrCastVotesOpenWithTheirResults) {
    orv::VotedList::addVotedId("102");
    struct Case {
        const char* vid;
        const char* status;
        bool results;
    };
    const Case cases[] = {{"101", "True", false}, {"103", "False", true}, {"102", "True", true}, {"102", "False", true}};
    for (const auto& c : cases) {
        host->glue->voteButtonClick(makeVote(c.vid, "q", c.status, {1, 2}));
        EXPECT_EQ(popup()->showResult(), c.results) << c.vid << c.status;
        auto cell = popup()->cellForRowAtIndexPath({0, 0});
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UILayerResultTableViewCell>(cell)), c.results) << c.vid << c.status;
        host->glue->hidden();
    }
}

TEST_F(VotePopupTest, SignedOutTheAlertOffersSignIn) {
    votes::Posts login("KLogin");
    host->glue->voteButtonClick(vote);
    choiceCell(0)->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    auto a = alert();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->title(), "微博登录后可参与投票。");
    EXPECT_EQ(a->buttonTitleAtIndex(0), "立即登录");
    EXPECT_EQ(a->buttonTitleAtIndex(1), "残忍拒绝");
    // A null owner means that the tap started no request.
    EXPECT_FALSE(choiceCell(0)->dataDistribute());

    a->buttonAtIndex(1)->sendActionsForControlEvents(ui::TouchUpInside);
    // alert() returns the first alert it meets, so the refused one has to be gone before the next
    // tap brings up another.
    advance(1);
    EXPECT_TRUE(popupOnWindow(popup()));
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(login.count, 0);

    choiceCell(0)->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    // Another overlay of the window (the keyboard's tap-catcher) goes too.
    auto other = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
    other->setTag(UILayerTableView::kOverlayTag);
    window->addSubview(other);
    // Choosing sign-in clears overlays by their tag, so the added view goes together with the
    // pop-up's own mask and the count falls to 0, not 1.
    alert()->buttonAtIndex(0)->sendActionsForControlEvents(ui::TouchUpInside);
    advance(1);
    EXPECT_FALSE(popupOnWindow(popup()));
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(login.count, 1);
}

TEST_F(VotePopupTest, ACountedVoteIsRememberedShownAndAnnouncedOnce) {
    votes::signInAsDemoUser();
    votes::Posts reload("KReloadVote");
    host->glue->voteButtonClick(vote);
    auto cell = choiceCell(1);
    cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    // The indicator sits on the pop-up from the tap until the answer has been dealt with.
    EXPECT_TRUE(ui::ProgressHUD::HUDForView(*popup()));
    EXPECT_EQ(vote->user_votes()[1]->num(), "10");   // not before the answer

    answerVote(cell, orv::RequestEntity::kStateSuccess);
    EXPECT_EQ(orv::VotedList::votedIds(), std::vector<std::string>{"101"});
    // A second object reads the same path again, which shows that the id was written out and is
    // not just held in memory.
    sys::UserDefaults reread(sys::UserDefaults::standardUserDefaults().path());
    EXPECT_EQ(orv::VotedList::votedIds(reread), std::vector<std::string>{"101"});
    EXPECT_EQ(vote->user_votes()[1]->num(), "11");
    EXPECT_EQ(vote->num(), "已投");
    EXPECT_EQ(reload.count, 1);
    EXPECT_TRUE(popup()->showResult());
    // The row is looked up again because the table now builds result cells; the cell that was
    // tapped is of the other type.
    auto row = std::dynamic_pointer_cast<UILayerResultTableViewCell>(popup()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->LabelNum()->currentTitle(), "11票");
    advance(1);
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(*popup()));
}

TEST_F(VotePopupTest, ARefusedVoteShowsTheToastAndLeavesTheCount) {
    votes::signInAsDemoUser();
    votes::Posts reload("KReloadVote");
    host->glue->voteButtonClick(vote);
    auto cell = choiceCell(0);
    cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    answerVote(cell, orv::RequestEntity::kStateFailure);
    EXPECT_EQ(toast(), "网络异常，提交失败");
    EXPECT_FALSE(popup()->showResult());
    EXPECT_EQ(vote->user_votes()[0]->num(), "30");
    EXPECT_EQ(vote->num(), "40");
    EXPECT_TRUE(orv::VotedList::votedIds().empty());
    EXPECT_EQ(reload.count, 0);

    // A cancelled one only takes the indicator away.
    advance(3);
    // The same cell votes again, so a refusal must leave it ready for another request. The three
    // seconds before let the refusal's toast go; otherwise the empty text expected below could not
    // be told from a new toast.
    cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    answerVote(cell, orv::RequestEntity::kStateCancelled);
    advance(1);
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(*popup()));
    EXPECT_EQ(vote->user_votes()[0]->num(), "30");
}

TEST_F(VotePopupTest, ASecondTapWhileTheVoteIsOnItsWayIsSwallowed) {
    votes::signInAsDemoUser();
    host->glue->voteButtonClick(vote);
    auto first = choiceCell(0);
    // A real touch, not sendActionsForControlEvents: sent directly, the action would reach the
    // button whatever lies over it, and the second tap could not be swallowed on its way.
    tap(first->voteChoiceButton()->convertPoint({100, 20}, nullptr));
    auto owner = first->dataDistribute();
    ASSERT_TRUE(owner);
    auto second = choiceCell(1);
    tap(second->voteChoiceButton()->convertPoint({100, 20}, nullptr));
    EXPECT_FALSE(second->dataDistribute());
    EXPECT_EQ(first->dataDistribute(), owner);
}

// Closing takes the pop-up and mask off the window but does not cancel the vote. The glue still
// holds the pop-up, so the late answer is applied in full: the choice goes from 0 to 1, the id is
// stored and one reload is posted.
TEST_F(VotePopupTest, ClosedDuringTheVoteTheKeptPopUpTurnsToResults) {
    votes::signInAsDemoUser();
    votes::Posts reload("KReloadVote");
    host->glue->voteButtonClick(vote);
    auto cell = choiceCell(2);
    cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    popup()->sectionView()->closeButton()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_FALSE(popupOnWindow(popup()));
    EXPECT_EQ(overlays(), 0);
    answerVote(cell, orv::RequestEntity::kStateSuccess);
    EXPECT_TRUE(popup()->showResult());
    EXPECT_EQ(vote->user_votes()[2]->num(), "1");
    EXPECT_EQ(orv::VotedList::votedIds(), std::vector<std::string>{"101"});
    EXPECT_EQ(reload.count, 1);
}

TEST_F(VotePopupTest, AVoteOfAReplacedPopUpIsStillRememberedOrReported) {
    votes::signInAsDemoUser();
    // Success has to come first: the failing round expects exactly one stored id, the 101 left by
    // this one. Its own vote is 105, because 101 would now open with results and choiceCell(0)
    // would be null.
    for (int state : {orv::RequestEntity::kStateSuccess, orv::RequestEntity::kStateFailure}) {
        votes::Posts reload("KReloadVote");
        // The first vote is remembered: the second takes another one.
        std::string vid = state == orv::RequestEntity::kStateSuccess ? "101" : "105";
        auto v = makeVote(vid, "q", "True", {5, 6});
        host->glue->voteButtonClick(v);
        std::weak_ptr<UILayerTableView> old = popup();
        auto cell = choiceCell(0);
        ASSERT_TRUE(cell) << state;
        std::weak_ptr<UILayerTableViewCell> weakCell = cell;
        cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
        // The test gives up its own strong pointer and keeps weak ones; otherwise the checks for
        // expiry would only find the test's hold on the cell.
        cell.reset();
        host->glue->hidden();
        host->glue->voteButtonClick(makeVote("102", "q2", "True", {1, 2}));
        EXPECT_TRUE(old.expired()) << state;
        auto fresh = popup();
        ASSERT_FALSE(weakCell.expired()) << state;   // kept for its answer
        // lock() makes a temporary that keeps the cell alive during the call. Once it ends nothing
        // holds the cell, so the pending request was its last owner.
        answerVote(weakCell.lock(), state);
        EXPECT_TRUE(weakCell.expired()) << state;
        // The late answer belongs to the old vote, so the pop-up now open for 102 must stay in
        // choice mode.
        EXPECT_FALSE(fresh->showResult()) << state;
        EXPECT_EQ(fresh->mVoteEntity()->vid(), "102");
        if (state == orv::RequestEntity::kStateSuccess) {
            EXPECT_EQ(orv::VotedList::votedIds(), std::vector<std::string>{"101"});
            EXPECT_EQ(v->user_votes()[0]->num(), "6");
            EXPECT_EQ(v->num(), "已投");
            EXPECT_EQ(reload.count, 1);
            EXPECT_EQ(toast(), "");
        } else {
            EXPECT_EQ(orv::VotedList::votedIds().size(), 1u);
            EXPECT_EQ(v->user_votes()[0]->num(), "5");
            EXPECT_EQ(reload.count, 0);
            // The failure is reported although the pop-up that sent the vote no longer exists.
            EXPECT_EQ(toast(), "网络异常，提交失败");
        }
        host->glue->hidden();
        advance(3);
    }
}

}  // namespace
