#pragma once
#include <string>

#include "ui/ScrollViewDelegate.h"
#include "ui/TextEditing.h"

namespace ui {

class TextView;

// Editing events of a text view; it also hears the view's scrolling. Every call is optional.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& textView) { (void)textView; return true; }
    virtual bool textViewShouldEndEditing(TextView& textView) { (void)textView; return true; }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // Asked before every edit the user makes: typing, Backspace, Return ("\n"), paste and an input
    // method's commit. A refusal leaves text and selection as they were.
    virtual bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacementText) {
        (void)textView, (void)range, (void)replacementText;
        return true;
    }
    // After an edit by the user, never after a change from code.
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(TextView& textView) { (void)textView; }
};

}  // namespace ui
