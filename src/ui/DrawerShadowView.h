#pragma once
#include "ui/View.h"

namespace ui {

// The soft shadow the drawer's centre casts on the left screen along its left edge.
class DrawerShadowView : public View {
public:
    static constexpr double width = 8;
    DrawerShadowView();
    void draw(gfx::Canvas& canvas) const override;
};

}  // namespace ui
