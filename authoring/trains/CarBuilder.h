#pragma once
// Builds the cars of one train model: body shell, bogies, roof equipment, door leaves, camera
// anchors, head-light and cab. Meshes and materials are shared between identical cars and
// between every copy of the model.
#include "authoring/trains/TrainStyle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>
#include <vector>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

enum class CarRole { First, Second, Mid, SecondLast, Last };

class CarBuilder {
  public:
    CarBuilder(int model, bool forMenu);

    // A car named by its role ("FirstCar" ...), a child of `parent`, with its reference point at
    // the centre of the car and its front towards +z.
    GameObject* build(CarRole role, GameObject* parent) const;
    // Length of the car of this role, metres.
    float length(CarRole role) const;
    // The roles of the model's cars, front to back (one middle car).
    std::vector<CarRole> roles() const;

    static const char* roleName(CarRole role);

  private:
    // A car as built facing its own cab (or its front) towards +z; cars at the back of the
    // train are this plan turned round.
    struct Plan {
        float length = 0;
        bool cab = false;               // a driving cab at +z
        bool passenger = false;         // windows and door leaves
        bool machine = false;           // power car or locomotive body
        bool turned = false;            // built facing -z in the train
        std::vector<float> doors;       // door centres along z
        std::vector<float> pantographs; // along z
    };
    Plan plan(CarRole role) const;
    MeshPtr bodyMesh(CarRole role, const Plan& p) const;
    MeshPtr doorLeafMesh() const;
    void addDoors(GameObject* car, const Plan& p) const;
    void addCab(GameObject* car, const Plan& p) const;
    void addAnchors(GameObject* car, CarRole role, const Plan& p) const;
    float halfWidth() const;
    float doorWidth() const;
    float doorHeight() const;
    Vector3 eyePoint(const Plan& p) const;
    std::string key(const std::string& part) const;

    int model_;
    bool forMenu_;
    const TrainStyle& style_;
    CarArrangement arrangement_;
    MaterialPtr material_;
    MaterialPtr lamps_;
    MaterialPtr windows_; // passenger window panes, lit at night
};

} // namespace velmora::authoring
