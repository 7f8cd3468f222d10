#pragma once
// Fills the game scene with content when a drive starts: the train table of model templates
// (built-in resources "tier1trains" and "addltrain", and the stored train bundles, entry 2 for
// trains 3-6 and entry 3 for 7-11; a bundle not stored is stood in for by the built-in
// "tier2trains" or "tier3trains"), parked out of sight, then the route environment, piece by
// piece under the loading screen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace velmora::game {

class ResourcesManager : public Component {
  public:
    enum assetType { train = 0, environment = 1 };

    Ref<GameObject> Environment;        // the built-in environment of the scene
    bool trainsFetched = false;         // the train table is complete
    bool assetLoading = false;          // a bundle load is pending
    Ref<GameObject> fetchedTrains;      // "FetchedTrains": holder of the templates
    Ref<GameObject> fetchedEnvironment; // "FetchedEnvironment": holder of the environment pieces
    Ref<GameObject> trains[13];         // the train table, by train number

    // ---- called by the hub
    void Initialize();

    Routine loadTrains();
    Routine loadingAssets(Ref<GameObject> root);
    // Requests a stored catalogue entry; nothing while the entry is not stored on the device.
    void checkAndLoad(assetType kind, int id);
    // Whether catalogue entry `id` is stored on the device.
    static bool isStored(int id);

  private:
    void fillFromResource(const char* resource, int first, int last);
    void loadEnvironment();
};

} // namespace velmora::game
