#include "app/shell/AboutViewController.h"

#include "sys/Resources.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

namespace orv {

void AboutViewController::viewDidLoad() {
    gfx::Rect loaded = view()->frame();
    BaseViewController::viewDidLoad();
    auto page = buildTextPage("关于", loaded);
    page.scrollView->setContentSize({loaded.width(), kContentHeight});
    textView_ = page.textView;
    textView_->setText(sys::Resources::read("about.txt").value_or(""));
    auto logo = std::make_shared<ui::ImageView>(ui::Image::named("about_logo.png"));
    logo->setFrame({80, 430, 141, 50});
    page.scrollView->addSubview(logo);
}

}  // namespace orv
