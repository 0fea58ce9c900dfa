/*
 * Holds what one screen puts in the bar and calls the change handler after each stored change, so
 * the bar can follow. Single-item setters go through a program-wide installer when one is set;
 * otherwise they become lists of one or no items.
 */
#include "ui/NavigationItem.h"

#include "ui/BarButtonItem.h"

namespace ui {

namespace {
// Created on first use and shared by all items; it tests false until a function is set.
NavigationItem::Installer& installer() {
    static NavigationItem::Installer fn;
    return fn;
}
}  // namespace

void NavigationItem::setSingleItemInstaller(Installer fn) { installer() = std::move(fn); }

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    notify();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    notify();
}

void NavigationItem::setItems(Side side, Items items, bool animated) {
    (void)animated;
    (side == Side::Left ? left_ : right_) = std::move(items);
    notify();
}

void NavigationItem::setLeftBarButtonItems(Items items, bool animated) { setItems(Side::Left, std::move(items), animated); }
void NavigationItem::setRightBarButtonItems(Items items, bool animated) {
    setItems(Side::Right, std::move(items), animated);
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    // The installer replaces the storing step completely; it can call setItems, which does not
    // come back here.
    if (installer()) return installer()(*this, Side::Left, std::move(item));
    setItems(Side::Left, item ? Items{item} : Items{}, animated);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    if (installer()) return installer()(*this, Side::Right, std::move(item));
    setItems(Side::Right, item ? Items{item} : Items{}, animated);
}

}  // namespace ui
