/*
 * Works out car positions once, in the constructor, by chaining backwards from the first car at 0;
 * carCentre then only looks them up by role.
 */
#include "authoring/trains/TrainLayout.h"

namespace velmora::authoring {

TrainLayout::TrainLayout(int model) : model_(model) {
    const CarArrangement a = arrangementOf(model);
    const bool secondIsOwnType = model == 1 || model == 2 || model == 3 || model == 8 || model == 12;
    const float x = secondIsOwnType ? a.c3 : a.c1;
    const TrainFamily family = kTrainStyles[model].family;
    const float d0 = 0;
    if (family == TrainFamily::Full) {
        second_ = d0 - a.c0 - (x * 0.5f - a.c2);
        // With c0 = 10, c1 = 20 and c2 = 1, the second branch puts the middle car 21 behind the
        // second.
        mid_ = secondIsOwnType ? second_ - a.c3 * 0.5f - a.c1 * 0.5f - a.c2
                               : second_ - a.c0 - a.c1 * 0.5f - a.c2;
        secondLast_ = mid_ - x - a.c2;
        last_ = secondLast_ - a.c1 * 0.5f - a.c0 - a.c2;
    } else {
        // Here second_ and secondLast_ keep their initial 0, so those roles have no position of
        // their own.
        mid_ = d0 - a.c0 - a.c1 * 0.5f - a.c2;
        last_ = mid_ - a.c0 - (a.c1 * 0.5f - a.c2);
    }
}

float TrainLayout::carCentre(CarRole role) const {
    switch (role) {
    case CarRole::First:
        return 0;
    case CarRole::Second:
        return second_;
    case CarRole::Mid:
        return mid_;
    case CarRole::SecondLast:
        return secondLast_;
    case CarRole::Last:
        return last_;
    }
    return 0;
}

} // namespace velmora::authoring
