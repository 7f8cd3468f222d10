#pragma once
// The menu pictures that are painted rather than drawn from the scenes: the five weathers (a
// landscape under clear sky, overcast, fog, rain and a thunderstorm) and the placeholder cards
// shown while a train or route picture is not drawn yet. Pure functions of their arguments, so
// they may run on any thread.
#include "engine/render/Texture.h"

namespace velmora::authoring {

class MenuPictureArt {
  public:
    static constexpr int kWeatherWidth = 320, kWeatherHeight = 180;
    static constexpr int kPlaceholderWidth = 240, kPlaceholderHeight = 135;

    // Weather 1 "Clear" ... 5 "Thunderstorm"; others give clear.
    static Texture weather(int number);
    // A dark card with a train's outline, or with a line running into hills for a route.
    static Texture trainPlaceholder();
    static Texture routePlaceholder();
};

} // namespace velmora::authoring
