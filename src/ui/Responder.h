#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Touch;
class Event;
class View;
class Window;
using Touches = std::vector<std::shared_ptr<Touch>>;

// Something that takes part in event handling: a view, or a screen that owns a view. Touches a
// responder does not handle go on to nextResponder(), so a plain view lets its owner or superview
// see them.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);

    // Keyboard text and IME commits reach the first responder only.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> firstResponder();
    virtual void insertText(const std::string& text) { (void)text; }
    virtual void deleteBackward() {}

    // A responder that owns a view (a screen) hears when that view enters or leaves a window.
    virtual void ownedViewWillMoveToWindow(View& view, Window* window) { (void)view, (void)window; }
    virtual void ownedViewDidMoveToWindow(View& view, Window* window) { (void)view, (void)window; }

    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

}  // namespace ui
