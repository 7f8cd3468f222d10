#pragma once
// The driver's cab seen from inside ("CabinView"): desk with instruments, windscreen frame,
// side walls with windows, roof, back wall and the seat behind the driver's eye.
#include "authoring/trains/TrainStyle.h"
#include "engine/render/Mesh.h"

namespace velmora::authoring {

class CabInterior {
  public:
    // `eye` is the driver's eye point in car space, `halfWidth` the body's inner half-width.
    CabInterior(const TrainStyle& style, Vector3 eye, float halfWidth);
    MeshPtr build() const;
    // The lit parts (screens, lamps), a separate mesh drawn with an emissive material.
    MeshPtr buildDisplays() const;

  private:
    const TrainStyle& style_;
    Vector3 eye_;
    float halfWidth_;
};

} // namespace velmora::authoring
