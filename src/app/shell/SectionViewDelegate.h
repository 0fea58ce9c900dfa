#pragma once

namespace ui {
class Button;
}

namespace orv {

// Hears the taps on a SectionView's rows. Optional.
class SectionViewDelegate {
public:
    virtual ~SectionViewDelegate() = default;
    // The tapped row's button; its labels' texts tell which row it is.
    virtual void cellBtnClicked(ui::Button& button) { (void)button; }
};

}  // namespace orv
