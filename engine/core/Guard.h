#pragma once
// The one catch-all handler. Engine callbacks, widget handlers, contact events and the game's
// set-up steps run their body through `guarded`: any exception, standard or not, is described
// and reported, and the caller carries on.
#include <string>
#include <utility>

namespace velmora {

class Component;

// The text of the exception being handled: what() of a standard exception, else "unknown
// exception". Only inside a catch block.
std::string currentExceptionText();
// "Type.op" of a component, as reports name where an exception was caught.
std::string whereText(const Component* c, const char* op);

// Runs `body`; an exception goes to `report(text)`. True when the body finished.
template <class F, class R> bool guardedWith(F&& body, R&& report) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        report(currentExceptionText());
        return false;
    }
}

// Runs `body`; an exception goes to Engine::reportException with "Type.op".
bool reportCaught(const Component* c, const char* op);
template <class F> bool guarded(const Component* c, const char* op, F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        return reportCaught(c, op);
    }
}

} // namespace velmora
