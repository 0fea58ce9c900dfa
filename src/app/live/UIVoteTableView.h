#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/live/VoteViewDelegate.h"
#include "app/network/RequestDelegate.h"
#include "ui/TableView.h"

namespace sys {
class Timer;
}

namespace orv {

class DistributeBase;
class VoteEntity;
class VotesEntity;

// The strip of vote tiles under the picture: a table turned by -90 degrees whose rows are pages
// of 274 points (one tile, two on the tall screen). It asks for the channel's votes when told and
// every 300 seconds, marks ended votes and the ones cast on this device, and hands tile taps to
// mVoteViewDelegate. The screen turns it, pages it and reloads it after a vote.
class UIVoteTableView : public ui::TableView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public VoteViewDelegate,
                        public RequestDelegate {
public:
    static constexpr double kPageLength = 274;
    static constexpr double kRefreshSeconds = 300.0;
    static constexpr const char* kEndedMark = "已结束";
    static constexpr const char* kVotedMark = "已投";

    // Starts the refresh timer; the screen gives the frame and turns the strip.
    static std::shared_ptr<UIVoteTableView> initWithFrame(gfx::Rect frame);
    ~UIVoteTableView() override;

    void loadDataAndChannel(int sourceType, const std::optional<std::string>& channelId);
    void getVote();
    void destroyTimer();
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    void updateDataAndUI(const std::shared_ptr<VotesEntity>& votes);

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<VoteEntity>>& DataSourceArray() const { return DataSourceArray_; }
    const std::shared_ptr<VotesEntity>& mVotesEntity() const { return mVotesEntity_; }
    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    void setDataDistribute(std::shared_ptr<DistributeBase> owner) { dataDistribute_ = std::move(owner); }
    const std::optional<std::string>& mchid() const { return mchid_; }
    const std::shared_ptr<sys::Timer>& voteTimer() const { return voteTimer_; }
    std::shared_ptr<VoteViewDelegate> mVoteViewDelegate() const { return mVoteViewDelegate_.lock(); }
    void setMVoteViewDelegate(std::weak_ptr<VoteViewDelegate> delegate) { mVoteViewDelegate_ = std::move(delegate); }


private:
    std::vector<std::shared_ptr<VoteEntity>> DataSourceArray_;
    std::shared_ptr<VotesEntity> mVotesEntity_;
    std::shared_ptr<DistributeBase> dataDistribute_;
    std::optional<std::string> mchid_;
    std::shared_ptr<sys::Timer> voteTimer_;
    std::weak_ptr<VoteViewDelegate> mVoteViewDelegate_;
};

}  // namespace orv
