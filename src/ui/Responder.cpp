/*
 * Hands touches up the responder chain and tracks one first responder for the whole process. The
 * base touch handlers only forward to nextResponder(), so a touch travels on until an override
 * keeps it or the chain ends in null. The first responder is held weakly: once destroyed, it reads
 * as none.
 */
#include "ui/Responder.h"

namespace ui {

namespace {
std::weak_ptr<Responder>& currentFirst() {
    static std::weak_ptr<Responder> first;
    return first;
}
}  // namespace

void Responder::touchesBegan(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const Touches& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto current = currentFirst().lock();
    if (current.get() == this) return true;
    // The present holder may refuse to resign, and then it keeps its place.
    if (current && !current->resignFirstResponder()) return false;
    // A responder that is not held by a shared_ptr cannot be tracked weakly.
    auto self = weak_from_this().lock();
    if (!self) return false;
    currentFirst() = self;
    return true;
}

bool Responder::resignFirstResponder() {
    // Only the holder clears the slot; resigning on another responder changes nothing and still
    // returns true.
    if (currentFirst().lock().get() == this) currentFirst().reset();
    return true;
}

bool Responder::isFirstResponder() const { return currentFirst().lock().get() == this; }

std::shared_ptr<Responder> Responder::firstResponder() { return currentFirst().lock(); }

}  // namespace ui
