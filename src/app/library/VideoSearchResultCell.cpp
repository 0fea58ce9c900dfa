/*
 * Builds a row's views once and refills them for each video the row has to show. initWithStyle()
 * constructs the row and wires its taps, setCellBySearchResultItem() writes the texts and works
 * out positions from their measured sizes, and onTouchUp() hands the entity kept by the last fill
 * to the delegate. Pieces inside the card are placed relative to the card, not to the row. The
 * delegate is held weakly, so a tap after it is gone does nothing.
 */
#include "app/library/VideoSearchResultCell.h"

#include "app/library/UICustomImageView.h"
#include "app/library/UIVideoSearchResultContentView.h"
#include "app/library/VideoSearchResultCellDelegate.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "app/utility/ViewBuilder.h"
#include "gfx/TextLayout.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace orv {

namespace {
// Used for both the card and the transparent button over it, so the press highlight covers the
// card exactly. It ends at y 85, above the separator at 92.
const gfx::Rect kCardFrame{10, 7, 300, 78};
const gfx::Color kTextGrey = gfx::Color::white(0.6);

std::shared_ptr<ui::Label> label(gfx::Color color) {
    auto l = std::make_shared<ui::Label>();
    l->setFont(gfx::Font::system(12));
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// Keeps a one-point cap at the left and top and stretches the rest. A picture that cannot be
// loaded gives null, which the callers pass on as the image.
std::shared_ptr<ui::Image> stretched(const char* name) {
    auto image = ui::Image::named(name);
    return image ? image->stretchableImageWithLeftCapWidth(1, 1) : nullptr;
}
}  // namespace

std::shared_ptr<VideoSearchResultCell> VideoSearchResultCell::initWithStyle(ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier) {
    auto cell = std::make_shared<VideoSearchResultCell>(style, reuseIdentifier);
    // The weak pointer can only be taken once a shared_ptr owns the row, so the taps are wired
    // here and not in the constructor. A strong capture would make a cycle: the row owns the
    // controls, and they hold the handler.
    std::weak_ptr<VideoSearchResultCell> weak = cell;
    auto tap = [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->onTouchUp(sender);
    };
    cell->contentView_->addTarget(tap, ui::TouchUpInside);
    cell->grayButton_->addTarget(tap, ui::TouchUpInside);
    return cell;
}

VideoSearchResultCell::VideoSearchResultCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    setExclusiveTouch(true);
    setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    contentView_ = std::make_shared<UIVideoSearchResultContentView>(kCardFrame);
    contentView_->setBackgroundColor(gfx::Color::clear());
    contentView_->setExclusiveTouch(true);
    addSubview(contentView_);

    postImgView_ = UICustomImageView::initWithFrame({0, 0, 138, 78});
    postImgView_->setUserInteractionEnabled(false);
    postImgView_->setThumbnailsTargetSize({138, 78});
    postImgView_->setIsAlignmentCenter(true);
    contentView_->addSubview(postImgView_);

    // Added after the poster, so it is drawn over it, across the whole card.
    backgroundView_ = std::make_shared<ui::ImageView>(stretched("search_video_background.png"));
    backgroundView_->setFrame({0, 0, 300, 78});
    contentView_->addSubview(backgroundView_);

    timeBackgroundView_ = std::make_shared<ui::ImageView>(gfx::Rect{94, 54, 40, 20});
    timeBackgroundView_->setImage(stretched("search_time_background.png"));
    contentView_->addSubview(timeBackgroundView_);
    timeLabel_ = label(gfx::Color::white());
    timeLabel_->setBackgroundColor(gfx::Color::black());
    timeLabel_->setAlpha(0.6);
    timeLabel_->setTextAlignment(gfx::TextAlignment::Center);
    timeBackgroundView_->addSubview(timeLabel_);

    descLabel_ = label(kTextGrey);
    contentView_->addSubview(descLabel_);

    playCountImgView_ = std::make_shared<ui::ImageView>(gfx::Rect{149, 53, 9, 9});
    playCountImgView_->setImage(ui::Image::named("search_watch_num"));
    contentView_->addSubview(playCountImgView_);
    playCountLabel_ = label(kTextGrey);
    playCountLabel_->setFrame({163, 53, 0, 0});
    contentView_->addSubview(playCountLabel_);

    // A child of the row rather than of the card, and added after it, so it lies on top of
    // everything the card contains.
    grayButton_ = ui::Button::withType(ui::Button::Type::Custom);
    grayButton_->setFrame(kCardFrame);
    grayButton_->setBackgroundColor(gfx::Color::clear());
    grayButton_->setBackgroundImage(ui::Image::named("search_video_press.png"), ui::StateHighlighted);
    grayButton_->setExclusiveTouch(true);
    addSubview(grayButton_);

    auto separator = std::make_shared<ui::ImageView>(gfx::Rect{10, 92, 300, 0.5});
    separator->setBackgroundColor(gfx::Color::rgb(24, 24, 24));
    addSubview(separator);
}

// For example 65 gives "1:05", 754 gives "12:34" and 3725 gives "1:2:5".
std::string VideoSearchResultCell::timeStringFromIntValue(int seconds) {
    if (seconds >= 3600)
        return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" + std::to_string(seconds % 60);
    int m = seconds / 60, c = seconds % 60;
    return std::to_string(m) + (c > 9 ? ":" : ":0") + std::to_string(c);
}

void VideoSearchResultCell::setCellBySearchResultItem(const std::shared_ptr<VideoSearchResultItemEntity>& item,
                                                      const std::string& keyWord, int mediaType) {
    (void)keyWord, (void)mediaType;
    // Without an item the row keeps its previous content and entity.
    if (!item) return;
    postImgView_->setImageWithURL(item->pic(), ViewBuilder::tivoraLogoWithSize(postImgView_->bounds().size));

    int seconds = EntityBase::leadingInteger(item->timelength().value_or(""));
    // Only 1 to 3599 seconds earn a badge. Both views are shown or hidden on every fill, so a
    // refilled row does not keep the badge of the video before.
    bool badge = item->timelength() && seconds > 0 && seconds < 3600;
    timeBackgroundView_->setHidden(!badge);
    timeLabel_->setHidden(!badge);
    if (badge) {
        timeLabel_->setText(timeStringFromIntValue(seconds));
        gfx::Size text = gfx::TextLayout::measure(timeLabel_->text(), timeLabel_->font(), {40, 20});
        timeLabel_->setBounds({0, 0, text.width + 4, text.height});
        // Both frames end at x 134 (99 + 35 and 94 + 40), four points inside the 138-point poster;
        // up to ten minutes the narrower one is used. The label's centre sits two points right of
        // the frame's middle in either case.
        if (seconds <= 600) {
            timeBackgroundView_->setFrame({99, 54, 35, 20});
            timeLabel_->setCenter({19.5, 10});
        } else {
            timeBackgroundView_->setFrame({94, 54, 40, 20});
            timeLabel_->setCenter({22, 10});
        }
    }

    bool counted = EntityBase::leadingInteger(item->playnum().value_or("")) > 0;
    playCountLabel_->setHidden(!counted);
    playCountImgView_->setHidden(!counted);
    if (counted) playCountLabel_->setText(*item->playnum());

    const auto& font = descLabel_->font();
    descLabel_->setText(item->name().value_or(""));
    descLabel_->setNumberOfLines(0);
    gfx::Size title = gfx::TextLayout::measure(descLabel_->text(), font, {140, 30}, gfx::LineBreakMode::WordWrap);
    double lineHeight = gfx::TextLayout::measureLine(" ", font).height;
    gfx::Size count = gfx::TextLayout::measure(playCountLabel_->text(), playCountLabel_->font(), {150, 30});
    // A title taller than one measured line counts as two lines: it starts at 14 instead of 23,
    // and the play count moves down from 43 to 51 to make room. The icon stays three points below
    // the count's top.
    bool twoLines = title.height > lineHeight;
    double titleY = twoLines ? 14 : 23, countY = twoLines ? 51 : 43, iconY = twoLines ? 54 : 46;
    descLabel_->setFrame({149, titleY, title.width, title.height});
    if (counted) {
        playCountLabel_->setFrame({163, countY, count.width, count.height});
        playCountImgView_->setFrame({149, iconY, 9, 9});
    } else {
        playCountLabel_->setFrame({149, countY, count.width, count.height});
    }
    // Kept for onTouchUp(), which reports this entity; until the first fill it is null.
    resultEntity_ = item;
}

void VideoSearchResultCell::onTouchUp(ui::Control& sender) {
    (void)sender;
    if (auto delegate = clickDelegate_.lock()) delegate->onClickCell(resultEntity_);
}

}  // namespace orv
