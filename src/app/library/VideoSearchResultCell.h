#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}

namespace orv {

class UICustomImageView;
class UIVideoSearchResultContentView;
class VideoSearchResultCellDelegate;
class VideoSearchResultItemEntity;

// One row of the video library: a card with the poster and its duration badge, the title and
// the play count. A tap on the card tells the delegate. The card and its background image are
// resultContentView and resultBackgroundView, beside the cell's own content and background views.
class VideoSearchResultCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ChannelListVideoCell";
    static constexpr double kRowHeight = 93;

    // The row with its taps wired (they hold the row weakly); make rows with this.
    static std::shared_ptr<VideoSearchResultCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    VideoSearchResultCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // The keyword and the media type are taken and not used.
    void setCellBySearchResultItem(const std::shared_ptr<VideoSearchResultItemEntity>& item, const std::string& keyWord,
                                   int mediaType);
    void onTouchUp(ui::Control& sender);
    // "m:ss" below an hour (minutes never padded), "h:m:s" from an hour on.
    static std::string timeStringFromIntValue(int seconds);

    const std::weak_ptr<VideoSearchResultCellDelegate>& clickDelegate() const { return clickDelegate_; }
    void setClickDelegate(std::weak_ptr<VideoSearchResultCellDelegate> delegate) { clickDelegate_ = std::move(delegate); }
    const std::shared_ptr<VideoSearchResultItemEntity>& resultEntity() const { return resultEntity_; }

    UIVideoSearchResultContentView& resultContentView() const { return *contentView_; }
    UICustomImageView& postImgView() const { return *postImgView_; }
    ui::ImageView& resultBackgroundView() const { return *backgroundView_; }
    ui::ImageView& timeBackgroundView() const { return *timeBackgroundView_; }
    ui::Label& timeLabel() const { return *timeLabel_; }
    ui::Label& descLabel() const { return *descLabel_; }
    ui::ImageView& playCountImgView() const { return *playCountImgView_; }
    ui::Label& playCountLabel() const { return *playCountLabel_; }
    ui::Button& grayButton() const { return *grayButton_; }

private:
    std::shared_ptr<UIVideoSearchResultContentView> contentView_;
    std::shared_ptr<UICustomImageView> postImgView_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::ImageView> timeBackgroundView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::ImageView> playCountImgView_;
    std::shared_ptr<ui::Label> playCountLabel_;
    std::shared_ptr<ui::Button> grayButton_;
    std::shared_ptr<VideoSearchResultItemEntity> resultEntity_;
    std::weak_ptr<VideoSearchResultCellDelegate> clickDelegate_;
};

}  // namespace orv
