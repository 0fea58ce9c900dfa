#pragma once
#include <memory>
#include <string>

#include "gfx/Font.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"

namespace orv {

class TivoraComment;

// One comment: "name:text" in a speech bubble beside its piece of the list's vertical line. The
// signed-in user's own comments read "我:" in bold white on the highlighted bubble.
class UICommentTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "UICommentViewCellIdentifier";

    static std::shared_ptr<UICommentTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier);
    UICommentTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    // Takes the comment's look and sizes the text, bubble and line to it.
    void loadview(const std::shared_ptr<TivoraComment>& comment);

    // Whether the comment is the signed-in user's (read from the sign-in file); such a comment's
    // name becomes "我" in the record itself.
    static bool markOwnComment(TivoraComment& comment);
    // "name:text", as the row shows it, and the font it is drawn (and measured) in.
    static std::string rowText(const TivoraComment& comment);
    static gfx::Font rowFont(bool own);
    // The text's height in the row's width.
    static double textHeight(const std::string& text, const gfx::Font& font);

    const std::shared_ptr<ui::TextView>& comment() const { return comment_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }
    const std::shared_ptr<ui::ImageView>& commentBG() const { return commentBG_; }

    static constexpr double kTextWidth = 262;   // the text view's width less its two 8-point insets
    static constexpr double kMaxBubbleWidth = 284;
    static constexpr const char* kOwnName = "我";

private:
    std::shared_ptr<ui::TextView> comment_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<ui::ImageView> commentBG_;
};

}  // namespace orv
