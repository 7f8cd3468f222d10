#pragma once
// The analytics wrapper. For now events go to the log and to `events` for tests; the SDK
// provider comes with the services.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

#include <string>
#include <vector>

namespace velmora::game {

class AnalyticsService : public Component {
  public:
    struct Event {
        std::string type, heading, value;
    };
    static inline std::vector<Event> events;

    // An event named `type` with one text parameter `heading` = `Value`.
    static void DoubleParameter(const std::string& type, const std::string& heading,
                                const std::string& Value);
    static void resetStatics() { events.clear(); }

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Session, "AnalyticsService", &AnalyticsService::resetStatics);
};

} // namespace velmora::game
