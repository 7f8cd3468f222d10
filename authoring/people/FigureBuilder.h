#pragma once
// Passengers waiting on the platforms: low-poly men and women of a few builds and heights, each
// a tree of limbs ("Hips", "Torso", "Head", "ArmL"/"ForearmL", "LegL"/"ShinL" and the right-hand
// ones) so that keyed clips can move them, with a hidden "Phone" in the right hand. Meshes and
// clips are built once and shared by every figure of a route.
#include "engine/anim/AnimationClip.h"

#include <string>
#include <vector>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class FigureBuilder {
  public:
    // Heights and builds, women first: look % kLooks picks one.
    static constexpr int kLooks = 12;
    // The skeleton is built for this standing height and scaled to each look's own.
    static constexpr float kModelHeight = 1.755f;
    static constexpr float kWalkSpeed = 2.0f; // metres per second the walk cycle is made for

    struct Look {
        bool woman = false;
        bool skirt = false; // a skirt or dress instead of trousers
        bool longHair = false;
        float height = 1.75f; // metres, head top above the soles
        float build = 1.0f;   // width of shoulders, hips and limbs against an average figure
        Color skin, hair, top, bottom, shoes;
    };
    static const Look& look(int index);

    // A figure named `name` under `parent`: its origin between the soles, facing +z, with an
    // `Animation` holding every clip of clips() and idling.
    static GameObject* build(const std::string& name, GameObject* parent, int look);

    // "walk", "sitting", "standing", "idle_man", "idle_woman", "idle_phone", "idle_arms".
    static const std::vector<AnimationClipPtr>& clips();
    // Height of the hips above the soles while seated, in metres at the model's height.
    static constexpr float kSeatHeight = 0.6f;
};

} // namespace velmora::authoring
