#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// An item of a navigation bar: a custom view, a titled button, or a fixed space (whose width may
// be negative, pulling the next item towards the edge).
class BarButtonItem {
public:
    enum class Kind { CustomView, Title, FixedSpace };
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    Kind kind() const { return kind_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    const std::string& title() const { return title_; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    void trigger() { if (action_) action_(*this); }

private:
    Kind kind_ = Kind::CustomView;
    std::shared_ptr<View> customView_;
    std::string title_;
    double width_ = 0;
    Action action_;
};

}  // namespace ui
