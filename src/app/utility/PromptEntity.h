#pragma once
#include <memory>
#include <string>

namespace ui {
class View;
}

namespace orv {

// One accepted toast request; it keeps its text and view alive until the bubble has gone.
struct PromptEntity {
    int type = 0;
    double showForTime = 2.0;
    std::string subInfo;
    std::shared_ptr<ui::View> superView;
    double raisedBy = 0;   // points above where the bubble would otherwise stand
};

}  // namespace orv
