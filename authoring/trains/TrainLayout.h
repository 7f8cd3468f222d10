#pragma once
// Where the cars of a model stand behind each other with one middle car, by the same spacing
// rules the train assembly uses on the track (so a template looks like the train it becomes).
#include "authoring/trains/CarBuilder.h"

namespace velmora::authoring {

class TrainLayout {
  public:
    explicit TrainLayout(int model);
    // Distance of the car's reference point along the train, 0 for the first car, negative
    // behind it.
    float carCentre(CarRole role) const;

  private:
    int model_;
    float second_ = 0, mid_ = 0, secondLast_ = 0, last_ = 0;
};

} // namespace velmora::authoring
