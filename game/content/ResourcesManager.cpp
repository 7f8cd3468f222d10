/*
 * Fills the train table and then the scenery from coroutines, so the work is spread over frames.
 * Initialize clears the table and looks up the two holder objects before it starts the train
 * routine, which copies templates into numbered slots and, once done, starts the environment. The
 * environment routine copies one child per frame, reports it on the loading screen, and finally
 * closes that screen and turns the listener on.
 */
#include "game/content/ResourcesManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/world/CameraManager.h"

#include <cctype>
#include <string>

namespace velmora::game {
namespace {

void setLoadingText(const std::string& s) {
    if (Game::inputController && Game::inputController->loadingText)
        Game::inputController->loadingText->text = s;
}

std::string upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // may hold.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void ResourcesManager::Initialize() {
    for (auto& t : trains)
        t = nullptr;
    assetLoading = false;
    fetchedTrains = GameObject::Find("FetchedTrains");
    fetchedEnvironment = GameObject::Find("FetchedEnvironment");
    StartCoroutine(loadTrains());
}

// Copies children "Train<n>" of the container's "GameTrain" into the slots of the same number,
// both ends included: 3 and 6 fill slots 3, 4, 5 and 6. The range must stay within 0 to 12. A
// child that is not found leaves its slot unchanged, while a container without "GameTrain" is
// logged and fills nothing.
void ResourcesManager::fillFromResource(const char* resource, int first, int last) {
    GameObject* container = Resources::Load(resource);
    Transform* game = container ? container->transform.Find("GameTrain") : nullptr;
    if (!game) {
        Log::error(std::string("no built-in trains \"") + resource + "\"");
        return;
    }
    for (int n = first; n <= last; ++n)
        if (Transform* t = game->Find("Train" + std::to_string(n)))
            trains[n] = Instantiate(*t->gameObject(), fetchedTrains);
}

Routine ResourcesManager::loadTrains() {
    co_await nextFrame();
    fillFromResource("tier1trains", 1, 2);
    fillFromResource("addltrain", 12, 12);
    checkAndLoad(train, 2);
    while (assetLoading)
        co_await nextFrame();
    // Until content delivery exists, trains 3-11 come built in: a bundle the device lacks is
    // stood in for by the built-in container of its name.
    if (!isStored(2)) fillFromResource("tier2trains", 3, 6);
    checkAndLoad(train, 3);
    while (assetLoading)
        co_await nextFrame();
    if (!isStored(3)) fillFromResource("tier3trains", 7, 11);
    // The templates were created under this holder, so moving it once moves them together.
    if (fetchedTrains) fetchedTrains->transform.setPosition({1000, 1000, 1000});
    // Set once every range has been tried; a slot whose model was not found can still be null, so
    // readers should test it.
    trainsFetched = true;
    loadEnvironment();
}

bool ResourcesManager::isStored(int /*id*/) {
    // The device's bundle store comes with the content downloader; until then no entry is
    // stored, which the loading treats like a bundle never downloaded.
    return false;
}

void ResourcesManager::checkAndLoad(assetType /*kind*/, int id) {
    if (!isStored(id)) Log::info("asset entry " + std::to_string(id) + " not stored");
}

void ResourcesManager::loadEnvironment() {
    const int tier = Game::getTier();
    if (tier == 1) {
        StartCoroutine(loadingAssets(Environment));
    } else if (tier == 2 || tier == 3) {
        // Tier 2 asks for entry 0 and tier 3 for entry 1.
        checkAndLoad(environment, tier - 2);
        // Without stored bundles the route's built-in scenery stands in.
        if (!assetLoading && Environment) StartCoroutine(loadingAssets(Environment));
    }
}

Routine ResourcesManager::loadingAssets(Ref<GameObject> root) {
    setLoadingText("LOADER IS INITIALIZING..");
    const bool reduced = prefs::graphics.getInt() == 1;
    const int count = root ? root->transform.childCount() : 0;
    // The reference is tested again on each round because frames pass between pieces. A null root
    // gives a count of zero, so the routine goes straight to closing the loading screen.
    for (int i = 0; i < count && root; ++i) {
        GameObject* piece = root->transform.GetChild(i)->gameObject();
        // With the reduced setting a child named exactly "High Detail" is not copied, though its
        // turn still takes a frame.
        if (!(reduced && piece->name == "High Detail")) {
            setLoadingText("LOADING " + upper(piece->name) + "...");
            Instantiate(*piece, fetchedEnvironment);
        }
        co_await nextFrame();
    }
    setLoadingText("");
    if (Game::inputController && Game::inputController->loadingMenu)
        Game::inputController->loadingMenu->SetActive(false);
    if (Game::cameraManager && Game::cameraManager->mainCamera)
        if (auto* listener = Game::cameraManager->mainCamera->GetComponent<AudioListener>())
            listener->setEnabled(true);
}

} // namespace velmora::game
