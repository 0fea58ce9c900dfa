#include "ui/TableViewCell.h"

#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace ui {

namespace {
constexpr unsigned kFill = FlexibleWidth | FlexibleHeight;
}

TableViewCell::TableViewCell(TableViewCellStyle, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)) {
    // Scrolling moves rows without changing them: each frame copies what a row drew last.
    setShouldRasterize(true);
    setBackgroundColor(gfx::Color::white());
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(kFill);
    contentView_->setBackgroundColor(gfx::Color::clear());
    addSubview(contentView_);
    separator_ = std::make_shared<View>();
    separator_->setUserInteractionEnabled(false);
    separator_->setHidden(true);
    addSubview(separator_);
}

Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        // Inset by 15 on both sides, so 290 wide in a 320 cell; the mask lets it follow later size
        // changes.
        textLabel_ = std::make_shared<Label>(gfx::Rect{15, 0, bounds().width() - 30, bounds().height()});
        textLabel_->setAutoresizingMask(kFill);
        textLabel_->setBackgroundColor(gfx::Color::clear());
        textLabel_->setFont(gfx::Font::boldSystem(18));
        contentView_->addSubview(textLabel_);
    }
    return *textLabel_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    updateSelectionLook();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // The old view has to be removed here, as updateSelectionLook() knows only the current one.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionLook();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void TableViewCell::prepareForReuse() {
    // The fields are set directly, so overrides of setSelected() and setHighlighted() are not
    // called. Text and background views keep their old content for the data source to replace.
    selected_ = highlighted_ = false;
    updateSelectionLook();
}

TableView* TableViewCell::tableView() const {
    for (View* v = superview(); v; v = v->superview()) {
        if (auto* table = dynamic_cast<TableView*>(v)) return table;
    }
    return nullptr;
}

void TableViewCell::updateSelectionLook() {
    // Either state is enough, so ending a highlight leaves a selected cell lit. Style None hides
    // even a custom selection view.
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    std::shared_ptr<View> shown = selectedBackgroundView_;
    if (!shown && on) {
        if (!defaultSelectedBackground_) defaultSelectedBackground_ = std::make_shared<View>();
        // Set each time, so a switch between Blue and Gray recolours the existing view.
        defaultSelectedBackground_->setBackgroundColor(selectionStyle_ == TableViewCellSelectionStyle::Gray
                                                           ? gfx::Color::rgb(217, 217, 217)
                                                           : gfx::Color::rgb(0, 122, 255));
        shown = defaultSelectedBackground_;
    }
    // Takes out both views when the cell is off, and the default one once a custom view replaces
    // it.
    for (auto* v : {selectedBackgroundView_.get(), defaultSelectedBackground_.get()}) {
        if (v && (v != shown.get() || !on) && v->superview() == this) v->removeFromSuperview();
    }
    if (on && shown && shown->superview() != this) {
        // Between the background view and the content.
        insertSubviewBelow(shown, contentView_.get());
    }
    placeBackgrounds();
}

void TableViewCell::placeBackgrounds() {
    for (auto* v : {backgroundView_.get(), selectedBackgroundView_.get(), defaultSelectedBackground_.get()}) {
        if (v && v->superview() == this) {
            v->setFrame(bounds());
            v->setAutoresizingMask(kFill);
        }
    }
    // Moved only if something was added above it, so a layout pass that finds it in place changes
    // nothing.
    if (separator_->superview() == this && subviews().back() != separator_) bringSubviewToFront(separator_.get());
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    placeBackgrounds();
}

}  // namespace ui
