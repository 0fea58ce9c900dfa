#pragma once
#include "ui/Button.h"

namespace orv {

// The card of a video row: a plain button; the row wires its tap.
class UIVideoSearchResultContentView : public ui::Button {
public:
    using ui::Button::Button;
};

}  // namespace orv
