#pragma once
#include <string>

#include "ui/TextEditing.h"

namespace ui {

class TextField;

// Editing events of a text field. Every call is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) { (void)textField; return true; }
    virtual void textFieldDidBeginEditing(TextField& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(TextField& textField) { (void)textField; return true; }
    virtual void textFieldDidEndEditing(TextField& textField) { (void)textField; }
    // Asked before every edit the user makes (typing, Backspace, paste, an input method's commit);
    // a refusal leaves text and selection as they were.
    virtual bool textFieldShouldChangeCharactersInRange(TextField& textField, TextRange range, const std::string& replacementString) {
        (void)textField, (void)range, (void)replacementString;
        return true;
    }
    // Return: true lets the field end editing (did-end-on-exit).
    virtual bool textFieldShouldReturn(TextField& textField) { (void)textField; return true; }
};

}  // namespace ui
