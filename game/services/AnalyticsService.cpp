/*
 * Appends each event to the shared list and logs it as one line; the session reset empties the
 * list.
 */
#include "game/services/AnalyticsService.h"

#include "engine/core/Log.h"

namespace velmora::game {

void AnalyticsService::DoubleParameter(const std::string& type, const std::string& heading,
                                       const std::string& Value) {
    events.push_back({type, heading, Value});
    Log::info("analytics: " + type + " " + heading + "=" + Value);
}

} // namespace velmora::game
