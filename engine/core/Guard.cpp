/*
 * Describes the exception being handled as text plus a place, and passes both to the engine's
 * reporter.
 */
#include "engine/core/Guard.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <exception>

namespace velmora {

std::string currentExceptionText() {
    try {
        // Rethrowing lets the handlers below sort it by type; with no exception in flight, this
        // ends the program.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string whereText(const Component* c, const char* op) {
    return (c ? c->typeName() : std::string("?")) + "." + op;
}

bool reportCaught(const Component* c, const char* op) {
    Engine::reportException(currentExceptionText(), whereText(c, op));
    return false;
}

} // namespace velmora
