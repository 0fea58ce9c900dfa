#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/live/CommentAreaGlue.h"
#include "support/CommentsStandIn.h"
#include "support/SilentServer.h"
#include "app/live/UIVoteTableView.h"
#include "app/network/RequestEntity.h"
#include "app/service/RecordListValue.h"
#include "app/service/UserVoteEntity.h"
#include "app/service/VoteEntity.h"
#include "app/service/VotesEntity.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/utility/ScreenMode.h"
#include "sys/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"
#include "ui/AlertView.h"
#include "ui/EventDispatcher.h"
#include "unit/shell/ShellFixture.h"

namespace votes {

inline std::shared_ptr<orv::VoteEntity> makeVote(const std::string& vid, const std::string& question,
                                                 const std::string& status, const std::vector<int>& counts) {
    auto vote = std::make_shared<orv::VoteEntity>();
    vote->setVid(vid);
    vote->setContent(question);
    vote->setStatus(status);
    long long sum = 0;
    std::vector<std::shared_ptr<orv::UserVoteEntity>> choices;
    for (size_t i = 0; i < counts.size(); ++i) {
        auto choice = std::make_shared<orv::UserVoteEntity>();
        choice->setSubvid(vid + std::to_string(i + 1));
        choice->setContent("选项" + std::to_string(i + 1));
        choice->setNum(std::to_string(counts[i]));
        sum += counts[i];
        choices.push_back(choice);
    }
    vote->setNum(std::to_string(sum));
    vote->setUser_votes(orv::recordListValue(choices));
    return vote;
}

inline std::shared_ptr<orv::VotesEntity> makeVotes(int count) {
    auto votes = std::make_shared<orv::VotesEntity>();
    std::vector<std::shared_ptr<orv::VoteEntity>> list;
    for (int i = 0; i < count; ++i) list.push_back(makeVote(std::to_string(101 + i), "问题" + std::to_string(i + 1), "True", {3, 2}));
    votes->setVoteList(orv::recordListValue(list));
    return votes;
}

inline std::shared_ptr<orv::RequestEntity> answer(int type, int state, std::shared_ptr<orv::EntityBase> record = nullptr) {
    auto result = std::make_shared<orv::RequestEntity>();
    result->setRRequestType(type);
    result->setRRequestState(state);
    result->setRReturnObj(std::move(record));
    return result;
}

// The demo service's own user ("demo"), as the sign-in file keeps it.
inline void signInAsDemoUser() {
    orv::LoginEntity user;
    user.setUid(std::string("10001"));
    user.setName(std::string("演示观众"));
    orv::LoginViewController::sharedInstance()->saveLoginInfo(user);
}

// Counts the posts of one notification.
struct Posts {
    explicit Posts(std::string name) : token(std::make_shared<int>(0)) {
        sys::NotificationCenter::defaultCenter().addObserver(token, std::move(name), nullptr,
                                                             [this](const auto&) { ++count; });
    }
    std::shared_ptr<int> token;
    int count = 0;
};

// The window is the application's first one; taps go through a dispatcher in window points.
class VoteTest : public shell::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeWindow();
        ui::AlertView::setPresentationHost([this] { return std::static_pointer_cast<ui::View>(window); });
    }
    void TearDown() override {
        ui::AlertView::setPresentationHost({});
        ShellTest::TearDown();
    }
    void use(const shell::ScreenKind& kind) {
        ui::Application::shared().reset();   // the new window is the first one
        useScreen(kind);
        makeWindow();
    }
    void makeWindow() {
        window->makeKeyAndVisible();
        dispatcher = std::make_unique<ui::EventDispatcher>(window);
    }
    void tap(gfx::Point p) {
        double t = clock->now();
        dispatcher->touchDown(1, p, t);
        dispatcher->touchUp(1, p, t + 0.05);
        advance(0.5);
    }
    // Ten steps of a hundredth of a second, resting before the finger lifts.
    void drag(gfx::Point from, gfx::Point to) {
        double t = clock->now();
        dispatcher->touchDown(1, from, t);
        for (int i = 1; i <= 10; ++i)
            dispatcher->touchMoved(1, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, t += 0.01);
        dispatcher->touchMoved(1, to, t += 0.2);
        dispatcher->touchUp(1, to, t + 0.01);
        clock->advance(0.25);
        for (int i = 0; i < 40; ++i) advance(0.05);
    }
public:
    // The strip as the live screen makes it: built across, then turned so it shows as a band W
    // wide and h high at (14, 180) of the screen's view.
    static std::shared_ptr<orv::UIVoteTableView> makeStrip(double h) { return standin::voteStrip(h); }

protected:
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

// Thirty plain rows: enough for the comment list to scroll when expanded.
class Rows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText("评论 " + std::to_string(p.row));
        return cell;
    }
};

// A stand-in for the live screen of a television channel, laid out as that screen is under its
// navigation bar (its view starts at y 64 of the window): strip at (14, 180), handle, comment
// list and, at the bottom, the hidden input bar; the glue wired to them, and "KReloadVote"
// observed as the screen does while it is visible.
struct Host {
    explicit Host(ui::Window& window) {
        gfx::Rect screen = ui::Screen::mainScreen().bounds();
        auto v = std::make_shared<ui::View>(gfx::Rect{0, 64, screen.width(), screen.height() - 64});
        window.addSubview(v);
        build(v);
    }
    // On a screen's own view, already placed under its bar.
    explicit Host(std::shared_ptr<ui::View> screenView) { build(std::move(screenView)); }
    void build(std::shared_ptr<ui::View> screenView) {
        view = std::move(screenView);
        gfx::Rect screen = ui::Screen::mainScreen().bounds();
        double w = screen.width(), h = screen.height();
        bool tall = orv::ScreenMode::isTallScreen();
        double band = tall ? 142 : 90;
        strip = VoteTest::makeStrip(band);
        view->addSubview(strip);
        dragview = standin::dragHandle(tall ? 322 : 270);
        view->addSubview(dragview);
        list = std::make_shared<ui::TableView>(gfx::Rect{0, tall ? 345.0 : 293.0, w, h - 20 - 180 - band - 23});
        list->setTag(orv::CommentAreaGlue::kListTag);
        list->setDataSource(rows);
        list->reloadData();
        view->addSubview(list);
        toolBar = std::make_shared<ui::View>(gfx::Rect{0, h - 64 - 45, w, 45});
        toolBar->setBackgroundColor(gfx::Color::rgb(70, 70, 70));
        auto caption = std::make_shared<ui::Label>(gfx::Rect{12, 0, w - 24, 45});
        caption->setText("评论输入栏");
        caption->setTextColor(gfx::Color::white());
        caption->setBackgroundColor(gfx::Color::clear());
        toolBar->addSubview(caption);
        toolBar->setHidden(true);
        view->addSubview(toolBar);
        glue = orv::CommentAreaGlue::create({view, dragview, list, toolBar, strip, true, 180});
        strip->setMVoteViewDelegate(glue);
        sys::NotificationCenter::defaultCenter().addObserver(token, "KReloadVote", nullptr, [g = std::weak_ptr(glue)](const auto&) {
            if (auto glue = g.lock()) glue->RelodVote();
        });
    }
    ~Host() { strip->destroyTimer(); }
    bool panGesAttached() const {
        for (auto& r : list->gestureRecognizers())
            if (r.get() == static_cast<ui::GestureRecognizer*>(glue->panGes().get())) return true;
        return false;
    }

    std::shared_ptr<ui::View> view, dragview, toolBar;
    std::shared_ptr<orv::UIVoteTableView> strip;
    std::shared_ptr<ui::TableView> list;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<orv::CommentAreaGlue> glue;
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

}  // namespace votes
