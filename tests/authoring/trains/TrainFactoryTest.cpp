/*
 * Builds train templates in a headless world and inspects the resulting object trees: which cars
 * and named children hang where, how far door leaves travel, how long the cars are and which
 * colours the lamps carry. A table of models drives the parameterised tests, helped by functions
 * that collect the tagged doors and climb from a door to its car. Separate tests cover the
 * registered containers and the sharing of meshes between copies. Much here rests on names, tags
 * and the depth of nesting, so a change to the tree's layout has to be followed in the helpers.
 */
#include "authoring/trains/TrainFactory.h"
#include "authoring/drive/DriveLayers.h"
#include "authoring/trains/CarBuilder.h"
#include "authoring/trains/TrainStyle.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// What the template of each model must hold: its cars and its door leaves (one middle car).
struct ModelCase {
    int model;
    // Compared as a list, so the order of the train's children counts as well as their names.
    std::vector<std::string> cars;
    // Leaves on both sides of the whole template together; the number must be even, as left and
    // right are later required to match.
    int doors;
};
// Models of kOpen have no LastCar, and the tests of the rear camera anchor and the lamps leave
// them out for that reason.
const std::vector<std::string> kFull{"FirstCar", "SecondCar", "MidCar", "SecondLastCar", "LastCar"};
const std::vector<std::string> kLastOnly{"FirstCar", "MidCar", "LastCar"};
const std::vector<std::string> kOpen{"FirstCar", "MidCar"};
const ModelCase kModels[] = {
    {1, kFull, 6},     {2, kFull, 6},  {3, kFull, 6},  {4, kOpen, 4},   {5, kOpen, 4},   {6, kOpen, 16},
    {7, kLastOnly, 6}, {8, kFull, 12}, {9, kFull, 20}, {10, kFull, 20}, {11, kFull, 20}, {12, kFull, 6},
};

// The door controller's travel (out, slide) by travel kind: kind 1 for train 2.
constexpr float kOut[2] = {0.1f, 0.02f};
// Both travels are in the leaf's local units, before its parents' scales. For kind 1 the test
// below expects 0.02 and 0.22 to come out as 0.08 and about 0.88 in the world, a scale of 4; kind
// 0 comes out nearly unscaled.
constexpr float kSlide[2] = {0.89f, 0.22f};

// Walks the tree with a stack of its own, the given object included. The leaves come out in no
// useful order, so callers must not rely on it.
std::vector<GameObject*> doorsOf(GameObject* train) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{train};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->tag == "trainDoor") out.push_back(g);
        for (auto& c : g->children())
            stack.push_back(c.get());
    }
    return out;
}

GameObject* carOf(GameObject* door, int model) {
    GameObject* car = door->parent();
    // Model 6 hangs its leaves one level deeper, in a "Double" object between the car and the
    // leaf.
    if (model == 6) car = car->parent();
    return car;
}

// gtest finds this by argument lookup, so it has to stay in the namespace of ModelCase. It makes
// failures show the model's number instead of raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << "model " << c.model;
}

class TrainFactoryTest : public ::testing::TestWithParam<ModelCase> {
  protected:
    // gtest creates a new fixture for each test, so each one starts with a world of its own.
    HeadlessWorld world;
};

} // namespace

TEST_P(TrainFactoryTest, TemplateHasTheFamilysCarsAndTheNamedChildren) {
    const ModelCase& c = GetParam();
    GameObject* train = buildTrainModel(c.model);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->name, "Train" + std::to_string(c.model));
    std::vector<std::string> cars;
    for (auto& ch : train->children())
        cars.push_back(ch->name);
    EXPECT_EQ(cars, c.cars);

    Transform* first = train->transform.Find("FirstCar");
    // Asserted, since the checks that follow look up children through this pointer.
    ASSERT_NE(first, nullptr);
    for (const char* child : {"CamPos0", "CamPos1", "CamPos2", "Light", "CabinView", "Body"})
        EXPECT_NE(first->Find(child), nullptr) << child;
    EXPECT_NE(first->Find("Light")->gameObject()->GetComponent<Light>(), nullptr);
    EXPECT_NE(first->Find("CabinView")->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    // The cab interior, and only it, is on the layer the cab light lights.
    Transform* cab = first->Find("CabinView");
    // A std::function rather than auto, because the lambda calls itself and needs a named type to
    // do so.
    std::function<void(const GameObject&)> layers = [&](const GameObject& g) {
        const bool inCab = g.transform.IsChildOf(cab);
        if (g.GetComponent<MeshRenderer>()) {
            // Comparing the two truths catches both mistakes: a cab part left off the layer and a
            // part outside the cab put on it. Objects without a renderer aren't drawn and may have
            // any layer.
            EXPECT_EQ(g.layer == kCabinLayer, inCab) << g.name;
        }
        for (const auto& ch : g.children())
            layers(*ch);
    };
    layers(*train);
    EXPECT_NE(train->transform.Find("MidCar/CamObject"), nullptr);
    if (c.cars.back() == "LastCar") {
        EXPECT_NE(train->transform.Find("LastCar/CamPos3"), nullptr);
    }

    // The cab anchor sits inside the cab, behind the front and within the body's width.
    Vector3 eye = first->TransformPoint(first->Find("CamPos0")->localPosition()) - first->position();
    float c0 = arrangementOf(c.model).c0;
    EXPECT_LT(eye.z, c0 - 0.5f);
    EXPECT_GT(eye.z, 0.0f);
    EXPECT_LT(std::abs(eye.x), 1.4f);
    EXPECT_GT(eye.y, 2.0f);
    EXPECT_LT(eye.y, 3.4f);
}

TEST_P(TrainFactoryTest, DoorLeavesPassTheTrainsParentTestAndStandOnBothSides) {
    const ModelCase& c = GetParam();
    GameObject* train = buildTrainModel(c.model);
    auto doors = doorsOf(train);
    EXPECT_EQ(int(doors.size()), c.doors);
    int left = 0, right = 0;
    for (GameObject* d : doors) {
        // Two parents up from a leaf must be the train itself: leaf, car, train. Model 6 needs one
        // step more because of its "Double" object.
        GameObject* up = d->parent()->parent();
        if (c.model == 6) up = up->parent();
        EXPECT_EQ(up, train) << d->name;
        if (c.model == 6) {
            EXPECT_EQ(d->parent()->name, "Double");
            EXPECT_TRUE(d->name == "DoorL" || d->name == "DoorR") << d->name;
        } else {
            EXPECT_NE(d->parent()->name, "Double");
        }
        // The closed local x tells the side; the leaf really is on that side of its car.
        GameObject* car = carOf(d, c.model);
        Vector3 inCar = car->transform.InverseTransformPoint(d->transform.position());
        float x = d->transform.localPosition().x;
        // The point is in the car's scaled local space, so the 1.3 m limit is divided by the scale
        // as well: at a scale of 2 it becomes 0.65.
        EXPECT_GT(std::abs(inCar.x), 1.3f / car->transform.localScale().x);
        // The sign of the leaf's own x stands for its side, which holds only if its parents don't
        // mirror it or shift it across the middle.
        EXPECT_EQ(x < 0, inCar.x < 0);
        (x < 0 ? left : right)++;
    }
    EXPECT_EQ(left, right);
}

TEST_P(TrainFactoryTest, OpeningALeafMovesItOutAndAlongTheCarInMetres) {
    const ModelCase& c = GetParam();
    const int kind = c.model == 2 ? 1 : 0;
    GameObject* train = buildTrainModel(c.model);
    for (GameObject* d : doorsOf(train)) {
        GameObject* car = carOf(d, c.model);
        float halfLength = CarBuilder(c.model, false).length(CarRole::Mid) * 0.5f;
        // The end cars are 2 * c0 long, so c0 is already their half length.
        if (car->name == "FirstCar" || car->name == "LastCar") halfLength = arrangementOf(c.model).c0;
        Vector3 closed = d->transform.position();
        Vector3 p = d->transform.localPosition();
        // The direction of the slide: 1 goes towards negative z, 2 towards positive. Paired leaves
        // take it from their name and so part from each other; single ones take it from their end
        // of the car and slide towards its middle.
        int fb;
        if (d->parent()->name == "Double")
            fb = d->name == "DoorL" ? 1 : 2;
        else
            fb = p.z > 0 ? 1 : 2;
        // Away from the centre line on either side: for kind 0 a leaf at -1.4 goes to -1.5, one at
        // 1.4 to 1.5.
        p.x += p.x < 0 ? -kOut[kind] : kOut[kind];
        p.z += fb == 1 ? -kSlide[kind] : kSlide[kind];
        d->transform.setLocalPosition(p);
        Vector3 open = d->transform.position();
        // Turned into the car's axes, so that x is outwards and z along the car however the train
        // stands in the world.
        Vector3 move = car->transform.InverseTransformDirection(open - closed);
        // Out by a few centimetres, then along the car by a leaf's width, staying on the car.
        EXPECT_NEAR(std::abs(move.x), kind == 0 ? 0.1f : 0.08f, 0.005f) << d->name;
        EXPECT_NEAR(std::abs(move.z), 0.88f, 0.02f) << d->name;
        // The inverse transform divides by the car's scale; multiplying by it again gives metres.
        // One factor serves all axes, which relies on the scale being uniform.
        Vector3 inCar = car->transform.InverseTransformPoint(open) * car->transform.localScale().x;
        // Even when open, the leaf's origin must stay at least 0.3 short of the car's end.
        EXPECT_LT(std::abs(inCar.z), halfLength - 0.3f) << car->name;
        EXPECT_EQ(inCar.x < 0, p.x < 0);
    }
}

TEST_P(TrainFactoryTest, CarsHaveTheArrangementTablesLengths) {
    const ModelCase& c = GetParam();
    const CarArrangement a = arrangementOf(c.model);
    GameObject* train = buildTrainModel(c.model);
    CarBuilder builder(c.model, false);
    for (auto& ch : train->children()) {
        GameObject* car = ch.get();
        // End cars measure 2 * c0 and the middle car c1. The second and second last cars use c3
        // where the arrangement gives one above zero, and otherwise share c1.
        float expected = car->name == "FirstCar" || car->name == "LastCar" ? 2 * a.c0
                         : car->name == "MidCar"                           ? a.c1
                         : a.c3 > 0                                        ? a.c3
                                                                           : a.c1;
        auto* body = car->transform.Find("Body")->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(body, nullptr);
        float scale = car->transform.localScale().x;
        Bounds b = body->mesh->bounds();
        // Mesh bounds know nothing of transforms, so both the car's and the body's scale are
        // applied by hand. This holds because the body hangs directly under the car.
        float length = (b.max.z - b.min.z) * scale * body->transform().localScale().x;
        EXPECT_NEAR(length, expected, 0.4f) << car->name;
        if (car->name == "FirstCar") {
            // The train's front is c0 ahead of the first car's reference point.
            Bounds w = body->worldBounds();
            // Held much tighter than the length above, 0.06 against 0.4, as this fixes where the
            // front stands relative to the car's origin.
            EXPECT_NEAR(w.max.z - car->transform.position().z, a.c0, 0.06f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllModels, TrainFactoryTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return "Train" + std::to_string(info.param.model); });

TEST(TrainContainerTest, BuiltInContainersHoldMenuAndGameCopiesOfTheirTrains) {
    HeadlessWorld world;
    // Clears containers that other tests may have left, so the loads below see what this
    // registration made.
    Resources::resetStatics();
    registerBuiltInTrains();
    struct Expect {
        const char* name;
        std::vector<std::string> trains;
    };
    for (const Expect& e : {Expect{"tier1trains", {"Train1", "Train2"}}, Expect{"addltrain", {"Train12"}},
                            Expect{"tier2trains", {"Train3", "Train4", "Train5", "Train6"}},
                            Expect{"tier3trains", {"Train7", "Train8", "Train9", "Train10", "Train11"}}}) {
        GameObject* root = Resources::Load(e.name);
        ASSERT_NE(root, nullptr) << e.name;
        // Both holders must list the same trains in the same order.
        for (const char* holder : {"MenuTrain", "GameTrain"}) {
            Transform* h = root->transform.Find(holder);
            ASSERT_NE(h, nullptr);
            std::vector<std::string> names;
            for (int i = 0; i < h->childCount(); ++i)
                names.push_back(h->GetChild(i)->gameObject()->name);
            EXPECT_EQ(names, e.trains) << e.name << "/" << holder;
        }
        // Only the drivable copies carry door tags; the showroom copies have no cab.
        EXPECT_FALSE(doorsOf(root->transform.Find("GameTrain")->gameObject()).empty());
        EXPECT_TRUE(doorsOf(root->transform.Find("MenuTrain")->gameObject()).empty());
    }
    // Registering twice keeps the first containers.
    GameObject* first = Resources::Load("tier1trains");
    registerBuiltInTrains();
    EXPECT_EQ(Resources::Load("tier1trains"), first);
    Resources::resetStatics();
}

TEST(TrainSharingTest, CopiesAndIdenticalCarsShareMeshesAndMaterials) {
    HeadlessWorld world;
    // Two separate builds, not a copy of one, so equal pointers mean that the builder itself
    // shares its meshes.
    GameObject* a = buildTrainModel(1);
    GameObject* b = buildTrainModel(1);
    auto bodyOf = [](GameObject* t, const char* car) {
        return t->transform.Find(car)->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    };
    EXPECT_EQ(bodyOf(a, "FirstCar")->mesh, bodyOf(b, "FirstCar")->mesh);
    EXPECT_EQ(bodyOf(a, "FirstCar")->mesh, bodyOf(a, "LastCar")->mesh);
    EXPECT_EQ(bodyOf(a, "SecondCar")->mesh, bodyOf(a, "SecondLastCar")->mesh);
    EXPECT_EQ(bodyOf(a, "MidCar")->material(), bodyOf(a, "FirstCar")->material());
    GameObject* copy = Instantiate(*a);
    EXPECT_EQ(bodyOf(copy, "MidCar")->mesh, bodyOf(a, "MidCar")->mesh);
    // A car is drawn with a body, its window panes (lit at night), its door leaves and (first car)
    // lamps and cab: few meshes.
    std::set<const Mesh*> meshes;
    // The set counts different meshes and not renderers, so several door leaves with one mesh
    // count once. The limit of three leaves room for body, panes and leaf.
    for (auto* r : a->transform.Find("MidCar")->gameObject()->GetComponentsInChildren<MeshRenderer>())
        meshes.insert(r->mesh.get());
    EXPECT_LE(meshes.size(), 3u);
}

// The leading cab shows white head lamps, the train's rear red tail lamps; the other pair of each
// end is dark glass.
TEST_P(TrainFactoryTest, HeadLampsAheadAndTailLampsAtTheRear) {
    const ModelCase& c = GetParam();
    // Without a LastCar there are no rear lamps to look at.
    if (c.cars.back() != "LastCar") GTEST_SKIP() << "no cab at the rear";
    GameObject* train = buildTrainModel(c.model);
    ASSERT_NE(train, nullptr);
    // Collects the different vertex colours of a car's lamps. A car without a Lamps object gives
    // an empty set instead of a crash.
    auto colours = [&](const char* car) {
        std::set<std::array<int, 3>> out;
        Transform* lamps = train->transform.Find(std::string(car) + "/Body/Lamps");
        if (!lamps) return out;
        // Rounded to whole steps of 0 to 255, so colours stored as floats can be compared exactly:
        // 0.902 gives 230.01 and becomes 230.
        for (const Color& k : lamps->gameObject()->GetComponent<MeshRenderer>()->mesh->colors)
            out.insert(
                {int(std::lround(k.r * 255)), int(std::lround(k.g * 255)), int(std::lround(k.b * 255))});
        return out;
    };
    const std::array<int, 3> white{255, 250, 230}, red{230, 20, 20};
    const auto front = colours("FirstCar"), rear = colours("LastCar");
    // Checked first, because an empty set would also pass the tests below that a colour is absent.
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(rear.empty());
    EXPECT_TRUE(front.count(white));
    EXPECT_FALSE(front.count(red));
    EXPECT_TRUE(rear.count(red));
    EXPECT_FALSE(rear.count(white));
}
