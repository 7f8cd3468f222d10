#pragma once
// Keeps the menu's pictures up to date while the menu runs: takes in what was painted or read,
// looks for newly drawn picture files about once a second (at once on its first frame), and
// starts the renderer when pictures are missing (MenuPictures::poll).
#include "engine/core/Component.h"

namespace velmora::authoring {

class MenuPictureWatcher : public Component {
  public:
    float interval = 1; // seconds of real time between looks at the cache folder

    void Update() override;
    void OnDestroy() override;

  private:
    float sinceLook_ = 0;
    bool looked_ = false;
};

} // namespace velmora::authoring
