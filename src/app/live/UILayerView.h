#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class TextView;
}  // namespace ui

namespace orv {

// The vote pop-up's header: the question over as many lines as it needs, and the close button.
class UILayerView : public ui::View {
public:
    static std::shared_ptr<UILayerView> initWithFrame(gfx::Rect frame = {});
    static std::shared_ptr<UILayerView> init() { return initWithFrame(); }

    const std::shared_ptr<ui::TextView>& LabelName() const { return LabelName_; }
    const std::string& voteTitle() const { return voteTitle_; }
    // Measures the question and sizes the question area (voteTitleHeight) for it.
    void setVoteTitle(std::string title);
    double voteTitleHeight() const { return voteTitleHeight_; }
    void setVoteTitleHeight(double height) { voteTitleHeight_ = height; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    // Takes the pop-up holding this header off the window, then the mask (every overlay view).
    void layerCloseButtonClick();

    void layoutSubviews() override;

    static constexpr double kFontSize = 15;
    // Room around the measured question: the text view's insets and a little air.
    static constexpr double kTitlePadding = 16 + 10;

private:
    // The pop-up's own face behind the header: a pop-up that scrolls passes its rows under the
    // pinned header, which must hide them.
    std::shared_ptr<ui::ImageView> face_;
    std::shared_ptr<ui::TextView> LabelName_;
    std::shared_ptr<ui::Button> closeButton_;
    std::string voteTitle_;
    double voteTitleHeight_ = 0;
};

}  // namespace orv
