#pragma once
// Read-only view of a running drive for the executable's tools: what the autopilot sees and
// what the trace and the report write. It reads the game's statics and managers; it never
// writes them.
#include "app/drive/Autopilot.h"

#include <string>
#include <vector>

namespace velmora::app {

struct DriveProbe {
    static DriveView view();
    static float throttleCounter();
    static float brakeCounter();
    // The route's loading screen covers the view.
    static bool loadingShown();

    // One trace column: its header name and how it reads the current frame.
    struct Column {
        const char* name;
        std::string (*read)();
    };
    static const std::vector<Column>& traceColumns();
};

} // namespace velmora::app
