#include "app/shell/UserAgreementController.h"

#include "gfx/TextLayout.h"
#include "sys/Resources.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

namespace orv {

namespace {
constexpr double kLineWidth = 272;
}

gfx::Size UserAgreementController::textSize(const std::string& text) {
    // Wrapped by words: cutting lines off instead would measure a long text as a few lines and
    // leave most of the agreement beyond the end of the page.
    return gfx::TextLayout::measure(text, gfx::Font::system(13), {kLineWidth, gfx::TextLayout::kUnlimited},
                                    gfx::LineBreakMode::WordWrap);
}

void UserAgreementController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto page = buildTextPage("用户使用协议", {0, 0, 320, 480});
    textView_ = page.textView;
    std::string text = sys::Resources::read("agreement.txt").value_or("");
    textView_->setText(text);
    gfx::Size measured = textSize(text);
    double h = measured.height;
    textView_->setContentSize(measured);
    gfx::Rect f = textView_->frame();
    textView_->setFrame({f.x(), f.y(), f.width(), h + 20});
    page.scrollView->setContentSize({320, h + 30});
}

}  // namespace orv
