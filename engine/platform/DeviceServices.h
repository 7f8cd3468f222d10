#pragma once
// The few services the game asks of the device, none of which needs an open window: opening a
// link in the desktop's handler, whether the internet looks reachable, and what the device is.
#include "engine/platform/DeviceInfo.h"

#include <string>

namespace velmora {

class DeviceServices {
  public:
    // ---- links
    // Starts the desktop's URL handler (xdg-open) on http(s) and mailto links; false for any
    // other scheme, for control characters, or when the handler could not be started.
    static bool OpenURL(const std::string& url);
    static bool isOpenableURL(const std::string& url);
    // The program OpenURL starts (tests replace it).
    static inline std::string urlOpener = "xdg-open";

    // ---- network
    // 0 not reachable, 1 reachable: an interface other than loopback is up with a default
    // route (IPv4 or IPv6). Only reads the routing tables; never sends anything.
    static int internetReachability();
    // The same decision from the text of /proc/net/route, and of /proc/net/ipv6_route.
    static int reachabilityFromRouteTable(const std::string& routeTable);
    static int reachabilityFromIpv6RouteTable(const std::string& routeTable);

    // ---- the device
    static const DeviceInfo& deviceInfo() { return DeviceInfo::current(); }
};

} // namespace velmora
