#include "authoring/ui/MenuPictureWatcher.h"

#include "authoring/ui/MenuPictures.h"
#include "engine/core/Time.h"

namespace velmora::authoring {

void MenuPictureWatcher::Update() {
    // Real time: the menu may run with the game's time stopped.
    sinceLook_ += Time::unscaledDeltaTime;
    const bool look = !looked_ || sinceLook_ >= interval;
    if (look) {
        sinceLook_ = 0;
        looked_ = true;
    }
    MenuPictures::poll(look);
}

void MenuPictureWatcher::OnDestroy() {
    // What is finished by now still goes in, so the next menu visit starts from it.
    MenuPictures::poll(false);
}

} // namespace velmora::authoring
