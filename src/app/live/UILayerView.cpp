/*
 * Builds the pop-up's header from a backing picture, a read-only text view and a close button, and
 * sizes the text area to its question. The text view starts with zero height, so setVoteTitle has
 * to run before the question can be seen. It changes the text view and voteTitleHeight but not the
 * header's own frame, which is left to the owner. layoutSubviews then stretches the backing to
 * whatever frame was given.
 */
#include "app/live/UILayerView.h"

#include "app/live/UILayerTableView.h"
#include "gfx/TextLayout.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace orv {

std::shared_ptr<UILayerView> UILayerView::initWithFrame(gfx::Rect frame) {
    auto header = std::make_shared<UILayerView>();
    header->setFrame(frame);
    double w = ui::Screen::mainScreen().bounds().width();
    header->face_ = std::make_shared<ui::ImageView>(UILayerTableView::backgroundImage());
    // The face is slightly see-through; under it an opaque ground of its colour keeps rows that
    // pass beneath out of sight.
    header->face_->setBackgroundColor(gfx::Color::rgb(34, 34, 38));
    header->face_->setCornerRadius(6);
    header->face_->setClipsToBounds(true);
    header->addSubview(header->face_);

    // Widths come from the screen, not from the frame passed in: at 320 points the text is 228
    // wide and ends at 239, just left of the close button at 244.
    header->LabelName_ = std::make_shared<ui::TextView>(gfx::Rect{11, 19, w - 92, header->voteTitleHeight_});
    header->LabelName_->setBackgroundColor(gfx::Color::clear());
    header->LabelName_->setFont(gfx::Font::system(kFontSize));
    header->LabelName_->setTextColor(gfx::Color::white());
    header->LabelName_->setEditable(false);
    header->LabelName_->setUserInteractionEnabled(false);
    header->addSubview(header->LabelName_);

    auto close = ui::Image::named("layer_close");
    header->closeButton_ = std::make_shared<ui::Button>(gfx::Rect{{w - 76, 0}, close ? close->size() : gfx::Size{}});
    header->closeButton_->setImage(close, ui::StateNormal);
    header->closeButton_->setImage(ui::Image::named("layer_close_select"), ui::StateHighlighted);
    header->closeButton_->setExclusiveTouch(true);
    header->closeButton_->addTarget(
        [weak = header->weakSelf<UILayerView>()](ui::Control&) {
            if (auto self = weak.lock()) self->layerCloseButtonClick();
        },
        ui::TouchUpInside);
    header->addSubview(header->closeButton_);
    return header;
}

void UILayerView::setVoteTitle(std::string title) {
    voteTitle_ = std::move(title);
    gfx::Rect f = LabelName_->frame();
    // The text is measured 32 points narrower than the view, to allow for the view's inner
    // margins. On a 228-point view lines wrap at 196, and a measured height of 18 gives 18 + 26 =
    // 44. Measuring at full width could miss a line and cut off the question.
    gfx::Size measured = gfx::TextLayout::measure(voteTitle_, LabelName_->font(),
                                                  {f.width() - 32, gfx::TextLayout::kUnlimited});
    voteTitleHeight_ = measured.height + kTitlePadding;
    LabelName_->setFrame({f.x(), f.y(), f.width(), voteTitleHeight_});
    LabelName_->setText(voteTitle_);
}

void UILayerView::layoutSubviews() {
    View::layoutSubviews();
    // The frame can change after the title is measured, so the backing follows the bounds at each
    // layout.
    face_->setFrame(bounds());
}

void UILayerView::layerCloseButtonClick() {
    // Removing the pop-up may release it and, with it, this header while its own click handler is
    // running; both are held until their work is done.
    auto keep = weakSelf<UILayerView>().lock();
    if (auto* popup = superview()) {
        auto popupKeep = popup->sharedView();
        popup->removeFromSuperview();
    }
    UILayerTableView::removeOverlays();
}

}  // namespace orv
