/*
 * This test follows the notifications a subtree gets when it joins or leaves a window, by having
 * views and an owner append to one shared log whose order is then compared. The will calls run
 * through the whole subtree before the first did call, and at each view its owner hears right
 * after it. The same tree then shows where the owner stands in the responder chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Rect;

// Global so that views and owner write into a single sequence; it has to be cleared before each
// step that is checked.
std::vector<std::string> gLog;

class Hooked : public ui::View {
public:
    explicit Hooked(std::string name) : name_(std::move(name)) {}
    void willMoveToWindow(ui::Window* w) override { gLog.push_back(name_ + (w ? " will enter" : " will leave")); }
    // The will hook is handed its destination, while this one asks window(), which must already
    // have changed by then.
    void didMoveToWindow() override { gLog.push_back(name_ + (window() ? " did enter" : " did leave")); }

private:
    std::string name_;
};

class Owner : public ui::Responder {
public:
    void ownedViewWillMoveToWindow(ui::View&, ui::Window* w) override { gLog.push_back(w ? "owner will enter" : "owner will leave"); }
    void ownedViewDidMoveToWindow(ui::View&, ui::Window* w) override { gLog.push_back(w ? "owner did enter" : "owner did leave"); }
};

TEST(WindowHooks, ASubtreeHearsWhenItEntersAndLeavesAWindowParentsFirst) {
    gLog.clear();
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    auto holder = std::make_shared<ui::View>();
    window->addSubview(holder);
    auto parent = std::make_shared<Hooked>("parent");
    auto child = std::make_shared<Hooked>("child");
    auto owner = std::make_shared<Owner>();
    parent->setOwner(owner);
    parent->addSubview(child);
    EXPECT_TRUE(gLog.empty());   // no window involved yet
    EXPECT_EQ(child->window(), nullptr);

    // The holder is already in the window, so joining at any depth below it counts as entering.
    holder->addSubview(parent);
    EXPECT_EQ(child->window(), window.get());
    EXPECT_EQ(gLog, (std::vector<std::string>{"parent will enter", "owner will enter", "child will enter",
                                              "parent did enter", "owner did enter", "child did enter"}));
    // Moving within the same window is not entering it again.
    gLog.clear();
    window->addSubview(parent);
    EXPECT_TRUE(gLog.empty());

    parent->removeFromSuperview();
    EXPECT_EQ(gLog, (std::vector<std::string>{"parent will leave", "owner will leave", "child will leave",
                                              "parent did leave", "owner did leave", "child did leave"}));
    // The owner comes before the superview in the responder chain.
    window->addSubview(parent);
    EXPECT_EQ(parent->nextResponder(), owner.get());
    EXPECT_EQ(child->nextResponder(), parent.get());
    // The view does not keep its owner alive. Once the owner is gone, the chain falls back to the
    // superview, here the window.
    owner.reset();
    EXPECT_EQ(parent->nextResponder(), window.get());
}

}  // namespace
