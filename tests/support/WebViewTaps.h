#pragma once
#include <memory>

#include "ui/Touch.h"
#include "ui/WebView.h"

namespace test {

// A tap on the middle of a box of the page, delivered as the event dispatcher would.
inline void tapBox(const std::shared_ptr<ui::WebView>& web, const ui::WebViewLayout::Box& box) {
    gfx::Point p = web->viewPointForPage({box.rect.origin.x + box.rect.size.width / 2,
                                          box.rect.origin.y + box.rect.size.height / 2});
    auto touch = std::make_shared<ui::Touch>();
    touch->setView(web);
    touch->setRoot(web);
    touch->setWindowLocation(p);
    ui::Event event({touch});
    web->touchesBegan({touch}, event);
    touch->setPhase(ui::Touch::Phase::Ended);
    web->touchesEnded({touch}, event);
}

}  // namespace test
