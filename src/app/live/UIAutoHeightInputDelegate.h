#pragma once
#include <optional>
#include <string>

#include "ui/TextEditing.h"

namespace orv {

class UIAutoHeightInput;

// What the growing text input tells its owner. Every operation is optional.
class UIAutoHeightInputDelegate {
public:
    virtual ~UIAutoHeightInputDelegate() = default;
    virtual bool autoHeightInputShouldBeginEditing(UIAutoHeightInput& input) { (void)input; return true; }
    virtual bool autoHeightInputShouldEndEditing(UIAutoHeightInput& input) { (void)input; return true; }
    virtual void autoHeightInputDidBeginEditing(UIAutoHeightInput& input) { (void)input; }
    virtual void autoHeightInputDidEndEditing(UIAutoHeightInput& input) { (void)input; }
    // Declared for owners that want it; the input never asks.
    virtual bool autoHeightInputShouldChangeTextInRange(UIAutoHeightInput& input, ui::TextRange range,
                                                        const std::string& replacementText) {
        (void)input, (void)range, (void)replacementText;
        return true;
    }
    // After every text change, typed or set from code.
    virtual void autoHeightInputDidChange(UIAutoHeightInput& input) { (void)input; }
    // Before the input takes a new height (also when it stays the same; react to the difference).
    virtual void autoHeightInputWillChangeHeight(UIAutoHeightInput& input, double height) { (void)input, (void)height; }
    // After a height change made without animation.
    virtual void autoHeightInputDidChangeHeight(UIAutoHeightInput& input, double height) { (void)input, (void)height; }
    virtual void autoHeightInputDidChangeSelection(UIAutoHeightInput& input) { (void)input; }
    // The user typed Return. true: handled, no line break goes in; false: the line break goes in
    // whatever the length; none (the default): not handled here, the length limit decides.
    virtual std::optional<bool> autoHeightInputShouldReturn(UIAutoHeightInput& input) { (void)input; return std::nullopt; }
};

}  // namespace orv
