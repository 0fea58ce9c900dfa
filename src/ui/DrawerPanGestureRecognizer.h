#pragma once
#include "ui/PanGestureRecognizer.h"

namespace ui {

// A pan that only takes sideways drags, so the lists inside the drawer's centre keep their
// vertical scrolling.
class DrawerPanGestureRecognizer : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    void touchesMoved(const Touches& touches, const Event& event) override;
};

}  // namespace ui
