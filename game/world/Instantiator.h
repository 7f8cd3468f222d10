#pragma once
// Assembles the game scene's shared content when the scene starts: the empty holders the
// loading fills, the template every drive shares ("Common Essentials") and the route's own
// ("Essentials" + route). One step, then a frame's wait so that whatever the copies start has
// begun before the routine ends.
#include "engine/core/Component.h"

#include <string>

namespace velmora::game {

class Instantiator : public Component {
  public:
    // The template of a route's own part and the name its copy gets in the scene.
    static std::string templateName(int route) { return "Essentials" + std::to_string(route); }
    static std::string copyName(int route) { return "Essentials " + std::to_string(route); }

    bool done = false; // the routine has run to its end

    void Awake() override;
    Routine assemble();

  private:
    static GameObject* instantiateAs(const std::string& templ, const std::string& name);
};

} // namespace velmora::game
