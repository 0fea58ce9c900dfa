/*
 * Draws one comment row and supplies the measuring rules the list uses for row heights. loadview
 * first lets markOwnComment rename the user's own record, then picks font, colour and bubble from
 * the result, and finally sizes text, bubble and line from one measurement. The static helpers are
 * shared with the list, so a change to text, font or width there alters both the drawing and the
 * row height.
 */
#include "app/live/UICommentTableViewCell.h"

#include <algorithm>

#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/service/TivoraComment.h"
#include "app/utility/Utility_SystemInfo.h"
#include "gfx/TextLayout.h"
#include "ui/Image.h"

namespace orv {

namespace {

constexpr double kFontSize = 13;

std::shared_ptr<ui::Image> bubble(const char* name) {
    auto image = ui::Image::named(name);
    if (!image) return nullptr;
    // resizableImageWithCapInsets came with iOS 5, so older systems get the left and top cap call
    // instead. Either way the border keeps its shape while the middle stretches.
    if (Utility_SystemInfo::systemVersionBelow("5.0")) return image->stretchableImageWithLeftCapWidth(11, 20);
    return image->resizableImageWithCapInsets({20, 11, 3, 11});
}

}  // namespace

bool UICommentTableViewCell::markOwnComment(TivoraComment& comment) {
    auto uid = LoginViewController::sharedInstance()->signedInUid();
    // Signed out, or a comment without a uid, counts as someone else's. Repeated calls give the
    // same answer because the uid is compared, not the name that gets replaced.
    if (!uid || !comment.uid() || *uid != *comment.uid()) return false;
    comment.setUname(std::string(kOwnName));
    return true;
}

std::string UICommentTableViewCell::rowText(const TivoraComment& comment) {
    // Missing parts become empty: content "hi" without a name reads ":hi".
    return comment.uname().value_or("") + ":" + comment.content().value_or("");
}

gfx::Font UICommentTableViewCell::rowFont(bool own) {
    return own ? gfx::Font::boldSystem(kFontSize) : gfx::Font::system(kFontSize);
}

double UICommentTableViewCell::textHeight(const std::string& text, const gfx::Font& font) {
    return gfx::TextLayout::measure(text, font, {kTextWidth, gfx::TextLayout::kUnlimited}).height;
}

std::shared_ptr<UICommentTableViewCell> UICommentTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                             const std::string& reuseIdentifier) {
    return std::make_shared<UICommentTableViewCell>(style, reuseIdentifier);
}

UICommentTableViewCell::UICommentTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    // An empty view in place of the standard highlight, as the list selects its first row after a
    // refresh.
    setSelectedBackgroundView(std::make_shared<ui::View>());

    comment_ = std::make_shared<ui::TextView>(gfx::Rect{39, -2, 278, 20});
    comment_->setBackgroundColor(gfx::Color::clear());
    // Touches go past the text to the table, and the text does not scroll by itself.
    comment_->setUserInteractionEnabled(false);
    comment_->setEditable(false);
    comment_->setScrollEnabled(false);

    auto front = ui::Image::named("comment_line_front");
    gfx::Size frontSize = front ? front->size() : gfx::Size{};
    // The row's height stretches the line below its node, never the node itself.
    line_ = std::make_shared<ui::ImageView>(front ? front->stretchableImageWithLeftCapWidth(0, 20) : nullptr);
    // The same left edge, 17, as the list's own line, so the two coincide.
    line_->setFrame({17, 0, frontSize.width, frontSize.height});

    commentBG_ = std::make_shared<ui::ImageView>(gfx::Rect{29, 0, 0, 0});

    contentView().addSubview(comment_);
    contentView().addSubview(line_);
    contentView().addSubview(commentBG_);
}

void UICommentTableViewCell::loadview(const std::shared_ptr<TivoraComment>& record) {
    if (!record) return;
    bool own = markOwnComment(*record);
    // Font, colour and bubble are set for both kinds of comment, because a reused cell still
    // carries the look of its previous one.
    comment_->setFont(rowFont(own));
    comment_->setTextColor(own ? gfx::Color::white() : gfx::Color::rgb(135, 135, 135));
    commentBG_->setImage(bubble(own ? "comment_bg1" : "comment_bg"));

    std::string text = rowText(*record);
    comment_->setText(text);
    comment_->setBackgroundColor(gfx::Color::clear());

    // Uses the font set above, so the order matters. Measured directly rather than through
    // textHeight because the bubble needs the width too.
    gfx::Size measured = gfx::TextLayout::measure(text, comment_->font(), {kTextWidth, gfx::TextLayout::kUnlimited});
    gfx::Rect textFrame = comment_->frame();
    textFrame.size.height = measured.height + 2 * ui::TextView::kTextInset;
    comment_->setFrame(textFrame);

    gfx::Rect bubbleFrame = commentBG_->frame();
    // A text 100 wide gets a bubble of 128; a full 262 would give 290 and is held to 284.
    commentBG_->setFrame({bubbleFrame.x(), bubbleFrame.y(), std::min(kMaxBubbleWidth, measured.width + 28),
                          textFrame.height() - 2});

    gfx::Rect lineFrame = line_->frame();
    line_->setFrame({lineFrame.x(), lineFrame.y(), lineFrame.width(), textFrame.height() - 3});
}

}  // namespace orv
