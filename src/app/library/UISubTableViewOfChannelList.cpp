/*
 * Runs a drop-down list that slides over a dimmed button. The owner fills the row texts, calls
 * setTableFrame to park the table above the top edge, then loadSubTableView to slide it in and
 * closeSubTable to slide it out. Row taps and taps on the dim layer go to the delegate through
 * tableViewDidSelect, and the panel does not close itself on either. The end of both slides is
 * reported through one delegate call that carries the table type.
 */
#include "app/library/UISubTableViewOfChannelList.h"

#include <cmath>

#include "app/library/ChannellistSubTableDelegate.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace orv {

namespace {
const char* const kCellIdentifier = "TableCell";
}

// The wiring is done here because a weak pointer to the panel exists only once a shared pointer
// owns it, which is not yet so in the constructor. The button's handler captures that weak
// pointer, since a shared one would form a cycle: panel, button, handler, panel.
std::shared_ptr<UISubTableViewOfChannelList> UISubTableViewOfChannelList::initWithFrame(gfx::Rect frame, int tableType) {
    auto panel = std::make_shared<UISubTableViewOfChannelList>(frame);
    panel->currentTableType_ = tableType;
    std::weak_ptr<UISubTableViewOfChannelList> weak = panel;
    panel->bgButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->bgButtonDown();
        },
        ui::TouchUpInside);
    panel->subTableView_->setDataSource(weak);
    panel->subTableView_->setDelegate(weak);
    return panel;
}

UISubTableViewOfChannelList::UISubTableViewOfChannelList(gfx::Rect frame) : ui::View(frame) {
    bgButton_ = ui::Button::withType(ui::Button::Type::Custom);
    bgButton_->setFrame({0, 0, frame.width(), frame.height()});
    bgButton_->setBackgroundColor(gfx::Color::black());
    bgButton_->setAlpha(0);
    addSubview(bgButton_);

    showListArray_.reserve(4);

    subTableView_ = std::make_shared<ui::TableView>(gfx::Rect{});
    subTableView_->setBackgroundColor(gfx::Color::rgb(41, 41, 41));
    subTableView_->setSeparatorColor(gfx::Color::rgb(33, 33, 33));
    subTableView_->setSeparatorInset({});
    subTableView_->setBounces(false);
    subTableView_->setScrollsToTop(false);
    addSubview(subTableView_);

    // Stays hidden until loadSubTableView shows it; closeSubTable hides it again once its slide
    // has ended.
    setHidden(true);
}

bool UISubTableViewOfChannelList::hasFourCharacters(const std::string& text) {
    int count = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so skipping those
    // counts characters. Four Chinese characters of three bytes each are 12 bytes, 8 of them
    // skipped, which leaves 4.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count == 4;
}

// Must run again whenever the number of rows changes, since both the height and the parked
// position come from it.
void UISubTableViewOfChannelList::setTableFrame() {
    subTableView_->reloadData();
    double w = ui::Screen::mainScreen().bounds().width();
    double n = double(showListArray_.size());
    double x = currentTableType_ == kTypeHistory ? 0 : std::floor(w / 2);
    // With 4 rows on a screen 320 wide, an order table gets x 160, y -164, width 160 and height
    // 163. The one point taken off the height leaves the last row's dividing line outside the
    // table.
    subTableView_->setFrame({x, -(n * kCellHeight), std::floor(w / 2), n * kCellHeight - 1});
}

// Changes only the table's y, so the width and height must already have been set by setTableFrame;
// until then the table is an empty rectangle.
void UISubTableViewOfChannelList::loadSubTableView() {
    subTableView_->reloadData();
    setHidden(false);
    auto weak = weakPanel();
    ui::animate(
        kAnimationSeconds,
        [this] {
            bgButton_->setAlpha(0.5);
            gfx::Rect f = subTableView_->frame();
            f.origin.y = 0;
            subTableView_->setFrame(f);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->delegate_.lock()) delegate->tableViewDidOperateSubTableView(self->currentTableType_);
        });
}

void UISubTableViewOfChannelList::closeSubTable() {
    gfx::Rect f = subTableView_->frame();
    double h = f.height();
    gfx::Point centre = subTableView_->center();
    auto weak = weakPanel();
    ui::animate(
        kAnimationSeconds,
        [this, centre, h] {
            // The centre at minus half the height puts the bottom edge at 0: a height of 163 gives
            // a centre of -81.5 and a top of -163.
            subTableView_->setCenter({centre.x, -h / 2});
            bgButton_->setAlpha(0);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Hidden before the delegate is told, so that in this shared callback the delegate
            // finds the panel hidden after closing and visible after opening.
            self->setHidden(true);
            if (auto delegate = self->delegate_.lock()) delegate->tableViewDidOperateSubTableView(self->currentTableType_);
        });
    // Reported right after the slide is set up, apart from the report in the completion above.
    if (auto delegate = delegate_.lock()) delegate->subTableViewCloseAnimationStart();
}

void UISubTableViewOfChannelList::bgButtonDown() {
    // Row -1 stands for a tap outside the list, so the delegate must check for it before using the
    // row as an index.
    if (auto delegate = delegate_.lock()) delegate->tableViewDidSelect(-1, *this);
}

int UISubTableViewOfChannelList::tableViewNumberOfRowsInSection(ui::TableView&, int) { return int(showListArray_.size()); }

double UISubTableViewOfChannelList::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kCellHeight;
}

// Builds the parts that are the same for every row. The label and tick get tags, by which
// tableViewCellForRowAtIndexPath finds them again in a reused cell.
std::shared_ptr<ui::TableViewCell> UISubTableViewOfChannelList::newCell() const {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    auto clear = std::make_shared<ui::View>(cell->bounds());
    clear->setBackgroundColor(gfx::Color::clear());
    // A clear selection background keeps a tapped row from being highlighted.
    cell->setSelectedBackgroundView(clear);
    cell->setBackgroundColor(gfx::Color::clear());

    auto label = std::make_shared<ui::Label>();
    label->setTag(kLabelTag);
    label->setFont(gfx::Font::system(13));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(gfx::Color::rgb(198, 198, 198));
    label->setBackgroundColor(gfx::Color::clear());
    cell->contentView().addSubview(label);

    auto check = std::make_shared<ui::ImageView>(gfx::Rect{});
    check->setTag(kCheckTag);
    cell->contentView().addSubview(check);

    auto line = std::make_shared<ui::ImageView>(gfx::Rect{0, kCellHeight - 1, frame().width(), 1.0});
    line->setBackgroundColor(gfx::Color::rgb(14, 14, 14));
    cell->contentView().addSubview(line);
    return cell;
}

std::shared_ptr<ui::TableViewCell> UISubTableViewOfChannelList::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                               const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = newCell();
    auto* label = static_cast<ui::Label*>(cell->viewWithTag(kLabelTag));
    auto* check = static_cast<ui::ImageView*>(cell->viewWithTag(kCheckTag));
    const int row = indexPath.row;
    // A row past the end of the list gets an empty text instead of reading outside the vector, as
    // the owner can change the list between reloads.
    const std::string text = row < int(showListArray_.size()) ? showListArray_[size_t(row)] : std::string();
    label->setText(text);
    label->setFont(gfx::Font::system(15));
    // Both branches set the alignment, frame and tick visibility, because a reused cell still
    // carries those of its last row.
    if (currentTableType_ == kTypeOrder) {
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setFrame(hasFourCharacters(text) ? gfx::Rect{29, 0, 78, 41} : gfx::Rect{43, 0, 58, 41});
        check->setImage(ui::Image::named("channellList_order_ture"));
        check->setFrame({110, (41 - 9) / 2.0 + 1, 9, 9});
        check->setHidden(row != orderTypeIndex_);
    } else {
        label->setTextAlignment(gfx::TextAlignment::Left);
        label->setFrame({8, 0, 148, 41});
        check->setHidden(true);
    }
    return cell;
}

void UISubTableViewOfChannelList::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (currentTableType_ == kTypeOrder) {
        // Stored before the reload, which moves the tick to the new row, and before the delegate
        // call, so that the delegate already reads the new index.
        orderTypeIndex_ = indexPath.row;
        tableView.reloadData();
    }
    if (auto delegate = delegate_.lock()) delegate->tableViewDidSelect(indexPath.row, *this);
}

std::weak_ptr<UISubTableViewOfChannelList> UISubTableViewOfChannelList::weakPanel() {
    return weakSelf<UISubTableViewOfChannelList>();
}

}  // namespace orv
