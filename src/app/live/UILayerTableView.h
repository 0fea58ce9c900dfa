#pragma once
#include <memory>

#include "ui/TableView.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace orv {

class UILayerView;
class VoteEntity;

// The vote pop-up over the whole window: the question with the close button as its header, then
// one row per choice, as buttons (choice mode) or as bars with counts (result mode).
class UILayerTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Views added straight to the first window under this tag (the pop-up's mask among them) are
    // all taken away together.
    static constexpr int kOverlayTag = 10000;
    static constexpr double kRowHeight = 50;
    // Air under the last choice.
    static constexpr double kBottomMargin = 24;
    // Free space kept above and below a pop-up too tall for the screen.
    static constexpr double kScreenMargin = 20;

    static std::shared_ptr<UILayerTableView> initWithFrame(gfx::Rect frame);

    // "layer_bg" stretched by its caps: the pop-up's face.
    static std::shared_ptr<ui::Image> backgroundImage();
    // Removes every overlay view of the application's first window.
    static void removeOverlays();

    // The height its question and choices need, centred on the screen. Taller than the screen
    // allows, it stops 20 points short of either edge and scrolls under its pinned header.
    void placeOnScreen();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;

    const std::shared_ptr<VoteEntity>& mVoteEntity() const { return mVoteEntity_; }
    void setMVoteEntity(std::shared_ptr<VoteEntity> vote) { mVoteEntity_ = std::move(vote); }
    bool showResult() const { return showResult_; }
    void setShowResult(bool show) { showResult_ = show; }
    const std::shared_ptr<UILayerView>& sectionView() const { return sectionView_; }
    void setSectionView(std::shared_ptr<UILayerView> view) { sectionView_ = std::move(view); }
    const std::shared_ptr<ui::ImageView>& BGUIImageView() const { return BGUIImageView_; }
    void setBGUIImageView(std::shared_ptr<ui::ImageView> view);

private:
    std::shared_ptr<VoteEntity> mVoteEntity_;
    bool showResult_ = false;
    std::shared_ptr<UILayerView> sectionView_;
    std::shared_ptr<ui::ImageView> BGUIImageView_;
};

}  // namespace orv
