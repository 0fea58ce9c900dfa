#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class BarButtonItem;

// What a screen shows in its stack's bar: a title or a title view, and the items on each side.
class NavigationItem {
public:
    enum class Side { Left, Right };
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    const Items& leftBarButtonItems() const { return left_; }
    const Items& rightBarButtonItems() const { return right_; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    void setRightBarButtonItems(Items items, bool animated = false);
    // One item (or none) for a side. The program may replace how a single item is installed,
    // for every item of every bar, with setSingleItemInstaller.
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides) { hidesBackButton_ = hides; notify(); }

    using Installer = std::function<void(NavigationItem&, Side, std::shared_ptr<BarButtonItem>)>;
    static void setSingleItemInstaller(Installer installer);
    void setItems(Side side, Items items, bool animated = false);

    // The bar showing this item listens here.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void notify() { if (changed_) changed_(); }
    std::string title_;
    std::shared_ptr<View> titleView_;
    Items left_, right_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

}  // namespace ui
