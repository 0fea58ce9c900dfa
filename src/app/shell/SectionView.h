#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SectionViewDelegate.h"
#include "ui/View.h"

namespace orv {

// One group of 44-point tappable rows on the settings screen, top to bottom, drawn with the
// group's top, middle and bottom row images. A row's accessory is a text ("TEXT"), an arrow
// ("IMAGE") or nothing.
class SectionView : public ui::View {
public:
    // One row per title; the accessory texts are read by index for "TEXT" rows only.
    static std::shared_ptr<SectionView> initWithFrame(gfx::Rect frame, const std::vector<std::string>& cellLabels,
                                                      const std::vector<std::string>& accessories,
                                                      const std::vector<std::string>& accessoryTypes);
    explicit SectionView(gfx::Rect frame) : ui::View(frame) {}

    std::shared_ptr<SectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    static constexpr double kRowHeight = 44;
    static constexpr double kRowWidth = 300;

private:
    void cellBtnClicked(ui::Button& button);
    std::weak_ptr<SectionViewDelegate> delegate_;
};

}  // namespace orv
