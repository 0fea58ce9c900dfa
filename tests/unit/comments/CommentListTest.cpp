/*
 * Drives UICommentTableView through paging, timed refresh, scrolling, failures and cell layout on
 * a manual clock. Answer pages are built in memory and handed straight to RequestFinish, so a test
 * picks the page, state and source type without a server reply. Outgoing requests are seen from
 * the other side, as an entry for request type 1 in the list's distributor. Timers, footer
 * animation and toasts move when advance runs the clock, so checks on settled values come after an
 * advance call. Tests that expect a request to go out must call giveChannel first, because the
 * list sends nothing without a channel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommentsFixture.h"
#include "support/SilentServer.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UICommentTableViewCell.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/MediaComments.h"
#include "app/service/TivoraComment.h"
#include "gfx/TextLayout.h"
#include "sys/Json.h"

namespace {

using comments::CommentsTest;
using orv::MediaComments;
using orv::RequestEntity;
using orv::TivoraComment;
using orv::UICommentTableView;
using orv::UICommentTableViewCell;

// The uid, not the name, decides whether a row counts as the signed-in user's own. The default
// name makes the drawn text start with "网友:", and the height tests measure with that same prefix.
std::shared_ptr<TivoraComment> comment(const std::string& content, const std::string& uid, const std::string& uname = "网友") {
    auto c = std::make_shared<TivoraComment>();
    c->setContent(content);
    c->setUid(uid);
    c->setUname(uname);
    return c;
}

// Builds one answer page whose texts count up from first, so page(10, "3", 10) holds 评论10 to 评论19
// and can be told apart from page 1. The ids repeat after nine rows: row 9 gets 20000 again, like
// row 0. The page total travels as text, and nullopt gives an answer with no total.
std::shared_ptr<MediaComments> page(int count, std::optional<std::string> totalpage, int first = 0) {
    auto record = std::make_shared<MediaComments>();
    std::vector<orv::RecordPtr> list;
    for (int i = 0; i < count; ++i) list.push_back(comment("评论" + std::to_string(first + i), "2000" + std::to_string(i % 9)));
    // With a count of 0 the list property stays unset, so page(0, "0") is an answer without a list
    // rather than one with an empty list.
    if (!list.empty()) record->setCommentList(orv::PropertyValue(orv::RecordList(list)));
    record->setCommentPageNum(std::move(totalpage));
    return record;
}

// Imitates a finished request as the list receives it: state and record on the outer entity, the
// issued request attached as user info. The source type is set just on that inner entity, so
// RequestFinish has to look there to tell a source 0 failure from a source 2 one. State 0 is
// success, and a null record is allowed with it.
std::shared_ptr<RequestEntity> result(int state, int sourceType, std::shared_ptr<orv::EntityBase> record = nullptr) {
    auto r = std::make_shared<RequestEntity>();
    r->setRRequestState(state);
    r->setRRequestType(1);
    r->setRReturnObj(std::move(record));
    auto issued = std::make_shared<orv::DataCenterRequestEntity>();
    issued->setRequestType(1);
    issued->setRequestSourceType(sourceType);
    r->setRUserInfo(issued);
    return r;
}

// The comment list at the live screen's frame on the tall screen. Requests that go out stay in
// flight at a port that never answers, so the request owner shows what was sent.
class CommentListTest : public CommentsTest {
protected:
    // The base SetUp runs first because it creates the window used below. The host is pointed at
    // the silent port before the list exists, so no request of the list can go to another host.
    void SetUp() override {
        CommentsTest::SetUp();
        sys::Settings::shared().set("rest-host", silent.base());
        list = UICommentTableView::initWithFrame({0, 345, 320, 203});
        window->addSubview(list);
    }
    // A list without a distributor counts as not having sent. Key 1 is the request type that
    // result() also uses.
    bool sent() const { return list->dataDistribute() && list->dataDistribute()->requestIDDir().count(1) == 1; }
    // Gives the list a channel through a cache read that finds nothing: no toast, nothing sent.
    void giveChannel() {
        // Source type 0 fails quietly while the network is up. The half second lets the read
        // finish, and tests on the timer must count it: 4.5 of the first 5 seconds are left
        // afterwards.
        list->loadData(0, std::string("1"));
        advance(0.5);
        ASSERT_FALSE(sent());
        ASSERT_EQ(list->mChid(), "1");
    }
    // Puts the list into a mid-session state without a request. currentPage is the page the next
    // answer will be taken for: with 1, RequestFinish replaces these rows; with a higher number it
    // appends to them.
    void rows(std::vector<std::shared_ptr<TivoraComment>> rows, int currentPage) {
        list->DataSourceArray() = std::move(rows);
        list->reloadData();
        list->setCurrentPage(currentPage);
    }

    testsupport::SilentServer silent;
    std::shared_ptr<UICommentTableView> list;
};

TEST_F(CommentListTest, CreatedEmptyWithItsLineFooterAndTimer) {
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_TRUE(list->hasMore());
    EXPECT_TRUE(list->DataSourceArray().empty());
    EXPECT_EQ(list->backgroundColor(), gfx::Color::rgb(36, 36, 36));
    EXPECT_EQ(list->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(list->line()->superview(), list.get());
    EXPECT_DOUBLE_EQ(list->line()->frame().x(), 17);
    // Before any answer the footer lies 20 points below the 203-point frame. Once a page has
    // landed it moves to the content height instead, as the merge test checks.
    EXPECT_EQ(list->refreshFooterView()->frame(), (gfx::Rect{0, 223, 320, 52}));
    EXPECT_EQ(list->refreshSpinner()->frame(), (gfx::Rect{16, 16, 20, 20}));
    ASSERT_TRUE(list->commentTimer());
    EXPECT_DOUBLE_EQ(list->commentTimer()->timeInterval(), 5.0);
    EXPECT_TRUE(list->commentTimer()->repeats());
    // Destroying the timer must also drop the list's reference to it, not just stop it.
    list->destroyTimer();
    EXPECT_FALSE(list->commentTimer());
}

// Runs one successful answer per case against prepared rows. The page counter moves up by one each
// time, even when the answer brings no list or no record.
TEST_F(CommentListTest, PagesMergeIntoTheRows) {
    struct Case {
        const char* name;
        int currentPage;
        int rowsBefore;
        std::shared_ptr<MediaComments> record;
        size_t rowsAfter;
        int nextPage;
        bool hasMore;
        const char* footer;
    };
    // The expected hasMore follows from the new page number against the total. After page 2 of "3"
    // the next page is 3, which still exists; after page 3 it is 4, so the footer changes to its
    // end text. A missing total, a total of "0" and a missing record all end the paging, even when
    // ten rows arrived.
    const std::vector<Case> cases = {
        {"page 1 replaces every row", 1, 12, page(10, "3"), 10, 2, true, "正在加载..."},
        {"page 2 appends", 2, 10, page(10, "3", 10), 20, 3, true, "正在加载..."},
        {"the last page", 3, 20, page(7, "3", 20), 27, 4, false, "你已看完所有最新评论啦~"},
        {"no list on page 1", 1, 5, page(0, "0"), 0, 2, false, "你已看完所有最新评论啦~"},
        {"no page count", 1, 0, page(10, std::nullopt), 10, 2, false, "你已看完所有最新评论啦~"},
        {"no record at all", 1, 3, nullptr, 0, 2, false, "你已看完所有最新评论啦~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<TivoraComment>> before;
        for (int i = 0; i < c.rowsBefore; ++i) before.push_back(comment("旧" + std::to_string(i), "20001"));
        // The local row carries an empty name and sits at the top. It must survive an appended
        // page as row 0 and vanish when page 1 replaces the rows.
        if (c.rowsBefore > 0) before[0] = comment("我刚发的", "1024", "");   // the screen's local row
        rows(before, c.currentPage);
        list->RequestFinish(result(0, 2, c.record));
        advance(0.5);
        EXPECT_EQ(list->DataSourceArray().size(), c.rowsAfter);
        EXPECT_EQ(list->numberOfRowsInSection(0), int(c.rowsAfter));
        EXPECT_EQ(list->currentPage(), c.nextPage);
        EXPECT_EQ(list->hasMore(), c.hasMore);
        EXPECT_EQ(list->refreshLabel()->text(), c.footer);
        EXPECT_EQ(list->mediaComments(), c.record);
        if (c.rowsAfter > 0) {
            // Row 0 tells replacing from appending where the row count alone might not: 评论0 comes
            // from the new page, 我刚发的 from the rows that were there before.
            EXPECT_EQ(list->DataSourceArray()[0]->content(), c.currentPage > 1 ? "我刚发的" : "评论0");
        }
        // The footer and the line follow the content.
        double content = list->contentSize().height;
        EXPECT_DOUBLE_EQ(list->refreshFooterView()->frame().y(), content);
        EXPECT_DOUBLE_EQ(list->line()->frame().height(), content);
    }
}

// Fills two pages, scrolls down, then delivers page 1 again as a refresh would.
TEST_F(CommentListTest, PageOneBringsTheListBackToItsTop) {
    rows({}, 1);
    list->RequestFinish(result(0, 2, page(10, "3")));
    // The first answer moved the counter to 2, so this one is appended. Twenty one-line rows of 36
    // points give 720 points of content, enough for the offset of 300 set below.
    list->RequestFinish(result(0, 2, page(10, "3", 10)));
    advance(0.5);
    list->setContentOffset({0, 300});
    // Setting the counter back to 1 makes the next answer a replacement, which is also what a
    // refresh tick does before it asks.
    list->setCurrentPage(1);
    list->RequestFinish(result(0, 2, page(10, "3", 30)));
    advance(0.5);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
    // The return to the top leaves row 0 selected. The cell's selection style must therefore be
    // None, or the first comment would be drawn highlighted after each refresh.
    ASSERT_TRUE(list->indexPathForSelectedRow());
    EXPECT_EQ(list->indexPathForSelectedRow()->row, 0);
    auto cell = list->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
}

// Covers all eight combinations of network, channel and dragging; just one of them may send.
// getComment is called directly, so the result doesn't depend on when the timer fires.
TEST_F(CommentListTest, TheRefreshTickAsksForPageOneOnlyOnlineWithAChannelAndAtRest) {
    struct Case {
        int network;
        bool channel;
        bool dragging;
        bool sends;
    };
    const Case cases[] = {
        {2, true, false, true},  {0, true, false, false}, {2, false, false, false}, {0, false, false, false},
        {2, true, true, false},  {0, true, true, false},  {2, false, true, false},  {0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.network) + (c.channel ? " channel" : " none") + (c.dragging ? " dragging" : ""));
        // A new list per case starts without a channel and without a request in flight, so an
        // earlier case can't make sent() true.
        list = UICommentTableView::initWithFrame({0, 345, 320, 203});
        if (c.channel) giveChannel();
        // Page 3 is a marker: a tick that sends puts the counter back to 1, while one that is
        // refused must leave it alone, or the next scroll would load the wrong page.
        list->setCurrentPage(3);
        // The network is switched after giveChannel, whose read expects to be online, and is set
        // back to 2 at the end of the pass for the same reason.
        sys::Reachability::setOverride(c.network);
        if (c.dragging) list->scrollViewWillBeginDragging(*list);
        list->getComment();
        EXPECT_EQ(sent(), c.sends);
        EXPECT_EQ(list->currentPage(), c.sends ? 1 : 3);
        sys::Reachability::setOverride(2);
    }
}

TEST_F(CommentListTest, DraggingAndDeceleratingHoldTheTimerAndTheirEndsRestartIt) {
    giveChannel();
    // One reference is used for the whole test, so holding and restarting must move the fire date
    // of this same timer rather than create another.
    auto& timer = *list->commentTimer();
    EXPECT_DOUBLE_EQ(timer.fireDate(), clock->now() + 4.5);   // 5 s after creation

    list->scrollViewWillBeginDragging(*list);
    EXPECT_TRUE(list->isScroll());
    EXPECT_GT(timer.fireDate(), clock->now() + 1e9);
    // Twenty seconds would cover four periods of the 5-second timer, so a timer that was still
    // running would have sent by now.
    advance(20);
    EXPECT_FALSE(sent());
    // The second argument says the list will go on decelerating. The timer restarts even so, and
    // the start of deceleration then has to hold it again.
    list->scrollViewDidEndDragging(*list, true);
    EXPECT_FALSE(list->isScroll());
    EXPECT_DOUBLE_EQ(timer.fireDate(), clock->now() + 5);
    list->scrollViewWillBeginDecelerating(*list);
    EXPECT_TRUE(list->isScroll());
    EXPECT_GT(timer.fireDate(), clock->now() + 1e9);
    advance(1);
    list->scrollViewDidEndDecelerating(*list);
    EXPECT_FALSE(list->isScroll());
    EXPECT_DOUBLE_EQ(timer.fireDate(), clock->now() + 5);
    // The full 5 seconds count from the end of deceleration: nothing at 4.9, a request at 5.1.
    // Time that passed before the drag isn't credited.
    advance(4.9);
    EXPECT_FALSE(sent());
    advance(0.2);
    EXPECT_TRUE(sent());
}

TEST_F(CommentListTest, ScrollingNearTheEndLoadsTheNextPage) {
    struct Case {
        const char* name;
        double distance;   // content height less the offset
        bool channel;
        bool loading;
        bool more;
        bool sends;
    };
    // The trigger lies between 229 and 231 points from the end of the content. With a 203-point
    // frame, 229 means 26 points are still hidden below the visible part. The other rows stay at
    // 229 and take away one condition each.
    const Case cases[] = {
        {"229 from the end", 229, true, false, true, true},
        {"231 from the end", 231, true, false, true, false},
        {"already loading", 229, true, true, true, false},
        {"no more pages", 229, true, false, false, false},
        {"no channel yet", 229, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list = UICommentTableView::initWithFrame({0, 345, 320, 203});
        window->addSubview(list);
        if (c.channel) giveChannel();
        // Delivered as page 1, this moves the counter to 2. A total of "1" then leaves no further
        // page, while "3" does.
        list->RequestFinish(result(0, 2, page(10, c.more ? "3" : "1")));
        advance(0.5);
        if (c.loading) list->startLoading();
        ASSERT_EQ(list->currentPage(), 2);
        double content = list->contentSize().height;
        ASSERT_DOUBLE_EQ(content, 360);
        // Content is ten rows of 36 points, so a distance of 229 means an offset of 131 and 231
        // means 129. Setting the offset reaches the scroll handler at once, since the request is
        // checked with no advance between.
        list->setContentOffset({0, content - c.distance});
        EXPECT_EQ(sent(), c.sends);
        EXPECT_EQ(list->isLoading(), c.sends || c.loading);
        if (c.sends) {
            // Sending doesn't move the counter; it goes up when the answer arrives. A failed load
            // can therefore be tried again for the same page.
            EXPECT_EQ(list->currentPage(), 2);
            advance(0.5);
            // The bottom inset equals the footer's height of 52, which keeps the footer in view
            // while the page loads.
            EXPECT_EQ(list->contentInset().bottom, 52);
            EXPECT_EQ(list->refreshLabel()->text(), "正在加载...");
            EXPECT_TRUE(list->refreshSpinner()->isAnimating());
        }
    }
}

TEST_F(CommentListTest, FailuresShowTheirToastAndAlwaysEndTheFooter) {
    struct Case {
        int state;
        int network;
        int sourceType;
        const char* toast;
    };
    // In state 1 the offline text comes first, whatever the source. While online, source 2 reports
    // the failed load and source 0 stays silent. State 2 shows no toast in either network state,
    // yet it still has to end the footer.
    const Case cases[] = {
        {1, 0, 0, "网络连接失败，请检查重试"}, {1, 0, 2, "网络连接失败，请检查重试"},
        {1, 2, 0, ""},                        {1, 2, 2, "数据加载失败，请稍后重试"},
        {2, 2, 2, ""},                        {2, 0, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " net " + std::to_string(c.network) + " source " +
                     std::to_string(c.sourceType));
        rows({comment("留着", "20001")}, 2);
        list->startLoading();
        advance(0.5);
        // The network changes after loading has started, so the toast depends on reachability at
        // the time the failure arrives.
        sys::Reachability::setOverride(c.network);
        list->RequestFinish(result(c.state, c.sourceType));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(list->isLoading());
        advance(0.5);
        EXPECT_EQ(list->contentInset().bottom, 0);
        EXPECT_FALSE(list->refreshSpinner()->isAnimating());
        EXPECT_EQ(list->DataSourceArray().size(), 1u);   // a failure keeps the rows
        sys::Reachability::setOverride(2);
        // Gives the toast time to leave, because toastText reads the front of the prompt's queue
        // and the next case may expect it empty.
        advance(3);
    }
}

TEST_F(CommentListTest, TheSignedInUsersCommentsReadAsMeInBoldWhite) {
    signIn("1024");
    auto answer = std::make_shared<MediaComments>();
    // The own id comes as a JSON number and the other as a string. Both forms have to compare
    // correctly with the signed-in id, which is text.
    answer->loadFromDic(*sys::parseJson(R"({"content": [
        {"content": "好球", "uid": 1024, "uname": "服务器给的名字"},
        {"content": "好球", "uid": "2048", "uname": "别人"}], "totalpage": "1"})"));
    list->RequestFinish(result(0, 2, answer));
    advance(0.5);
    auto own = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, 0}));
    auto other = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(own && other);
    EXPECT_EQ(own->comment()->text(), "我:好球");
    EXPECT_EQ(list->DataSourceArray()[0]->uname(), "我");   // kept in the record
    EXPECT_TRUE(own->comment()->font().isBold());
    EXPECT_EQ(own->comment()->textColor(), gfx::Color::white());
    // The cell's image has its own cap insets, so the bitmap data is compared rather than the
    // image objects.
    EXPECT_EQ(own->commentBG()->image()->bitmap().data(), ui::Image::named("comment_bg1")->bitmap().data());
    EXPECT_EQ(other->comment()->text(), "别人:好球");
    EXPECT_FALSE(other->comment()->font().isBold());
    EXPECT_EQ(other->comment()->textColor(), gfx::Color::rgb(135, 135, 135));
    EXPECT_EQ(other->commentBG()->image()->bitmap().data(), ui::Image::named("comment_bg")->bitmap().data());
    EXPECT_EQ(own->commentBG()->image()->capInsets(), (gfx::EdgeInsets{20, 11, 3, 11}));

    // A reused cell takes the next row's look.
    own->loadview(list->DataSourceArray()[1]);
    EXPECT_EQ(own->comment()->text(), "别人:好球");
    EXPECT_FALSE(own->comment()->font().isBold());
    EXPECT_EQ(own->comment()->textColor(), gfx::Color::rgb(135, 135, 135));
    EXPECT_EQ(own->commentBG()->image()->bitmap().data(), ui::Image::named("comment_bg")->bitmap().data());

    signOut();
    list->reloadData();
    auto after = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(after->comment()->text(), "别人:好球");
}

TEST_F(CommentListTest, AnOwnCommentIsMeasuredInTheBoldItIsDrawnIn) {
    signIn("1024");
    const gfx::Font regular = gfx::Font::system(13), bold = gfx::Font::boldSystem(13);
    // A text that takes one line in the regular font and two in bold.
    std::string content;
    // Adds one letter at a time until the two fonts disagree at the text width of 262. The
    // 400-character cap ends the search when they never do, and the test is then skipped.
    while (content.size() < 400 && !(gfx::TextLayout::lineCount("我:" + content, regular, 262) == 1 &&
                                     gfx::TextLayout::lineCount("我:" + content, bold, 262) == 2))
        content += "m";
    if (content.size() >= 400) GTEST_SKIP() << "bold and regular text measure alike with this machine's fonts";
    // Both rows read "我:" plus the same content, since the own row's name is replaced. Only the
    // uid differs, so a height taken from the name or in the regular font would show up here. The
    // own row needs 2 * 16 + 20 = 52 points, the other 36.
    rows({comment(content, "1024"), comment(content, "20001", "我")}, 1);
    EXPECT_DOUBLE_EQ(list->tableViewHeightForRowAtIndexPath(*list, {0, 0}), 2 * 16 + 20);
    EXPECT_DOUBLE_EQ(list->tableViewHeightForRowAtIndexPath(*list, {0, 1}), 36);
}

TEST_F(CommentListTest, RowsAreAsTallAsTheirTextAndTheCellFitsInside) {
    const gfx::Font regular = gfx::Font::system(13);
    const std::string twoLines = std::string(60, 'i') + " " + std::string(60, 'i');
    // The 600 letters have no space to break at, so this row also tests wrapping inside a word.
    const std::string wide = std::string(600, 'i') + " 好";
    rows({comment("好", "20001"), comment(twoLines, "20001"), comment(wide, "20001")}, 1);
    ASSERT_EQ(gfx::TextLayout::lineCount("网友:" + twoLines, regular, 262), 2);
    auto height = [&](int row) { return list->tableViewHeightForRowAtIndexPath(*list, {0, row}); };
    EXPECT_DOUBLE_EQ(height(0), 36);
    EXPECT_DOUBLE_EQ(height(1), 2 * 16 + 20);
    double tall = gfx::TextLayout::measure("网友:" + wide, regular, {262, gfx::TextLayout::kUnlimited}).height;
    // A row is its text height plus 20: 16 + 20 = 36 for one line, 52 for two.
    EXPECT_DOUBLE_EQ(height(2), tall + 20);

    // The frame is made tall enough to hold all three rows at once before their cells are looked
    // up.
    list->setFrame({0, 345, 320, 2000});
    list->layoutIfNeeded();
    struct Expect {
        int row;
        double textHeight;
    };
    // The label is the text height plus 16, so 32 for one line, and starts at -2. Its bottom edge
    // is then at 30, inside the 36-point row. The bubble and the line are derived from the label's
    // height, 2 and 3 points shorter.
    for (const Expect e : {Expect{0, 32}, Expect{1, 48}, Expect{2, tall + 16}}) {
        SCOPED_TRACE(e.row);
        auto cell = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, e.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->comment()->frame(), (gfx::Rect{39, -2, 278, e.textHeight}));
        gfx::Rect bubble = cell->commentBG()->frame();
        EXPECT_EQ(bubble.origin, (gfx::Point{29, 0}));
        EXPECT_DOUBLE_EQ(bubble.height(), e.textHeight - 2);
        EXPECT_EQ(cell->line()->frame().origin, (gfx::Point{17, 0}));
        EXPECT_DOUBLE_EQ(cell->line()->frame().height(), e.textHeight - 3);
        EXPECT_LE(cell->comment()->frame().maxY(), height(e.row));
    }
    auto one = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, 0}));
    double width = gfx::TextLayout::measure("网友:好", regular, {262, gfx::TextLayout::kUnlimited}).width;
    // The bubble is 28 points wider than its text up to a limit of 284. A full line of 262 would
    // give 290, so the long row stops at the limit.
    EXPECT_DOUBLE_EQ(one->commentBG()->frame().width(), width + 28);
    auto widest = std::dynamic_pointer_cast<UICommentTableViewCell>(list->cellForRowAtIndexPath({0, 2}));
    EXPECT_DOUBLE_EQ(widest->commentBG()->frame().width(), 284);
}

}  // namespace
