/*
 * Registers a builder for each of the three routes; when run, it creates the route's world first,
 * because the drive objects need its scenery root.
 */
#include "authoring/routes/RouteScenes.h"

#include "authoring/drive/DriveObjects.h"
#include "engine/core/GameObject.h"

#include <string>

namespace velmora::authoring {

void registerRouteScenes() {
    for (int route = 1; route <= 3; ++route) {
        SceneManager::registerBuilder("Route" + std::to_string(route), [route](Scene&) {
            GameObject* environment = buildRouteWorld(route);
            buildDriveObjects(route, environment);
        });
    }
}

} // namespace velmora::authoring
