/*
 * Turns a car role into a tree of game objects. The role first becomes a plan (length, doors,
 * pantographs, cab flags) in a frame where the cab or front looks towards +z, and the shell,
 * lamps, leaves and cab are all derived from it. Meshes and materials sit in program-wide maps
 * keyed by name, so the first build of a part fixes it for later cars. A car at the back of the
 * train gets its body turned as a child object, while doors and anchors hang on the unturned car
 * and take their z in the train's direction.
 */
#include "authoring/trains/CarBuilder.h"

#include "authoring/drive/DriveLayers.h"
#include "authoring/mesh/MeshKit.h"
#include "authoring/trains/BodyLoft.h"
#include "authoring/trains/CabInterior.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/NightLights.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::authoring {

namespace {
// Lamp glass: lit white and red, and the same glass unlit.
constexpr Color kHead = Color::bytes(255, 250, 230), kDarkHead = Color::bytes(72, 72, 68);
constexpr Color kTail = Color::bytes(230, 20, 20), kDarkTail = Color::bytes(70, 16, 16);
} // namespace
namespace {

// Meshes and materials live as long as the program: every copy of a model shares them.
std::map<std::string, MeshPtr>& meshCache() {
    // A function-local static is constructed on the first call, so a builder made during another
    // file's static initialisation still finds a working map.
    static std::map<std::string, MeshPtr> cache;
    return cache;
}
std::map<std::string, MaterialPtr>& materialCache() {
    static std::map<std::string, MaterialPtr> cache;
    return cache;
}

// Adds two wheels and their axle to the mesh. The -90 degree turn about z lays the cylinder's y
// axis along x, and 0.065 is half the wheel's 0.13 width: with a half gauge of 0.75 the right
// wheel starts at x = 0.685.
void wheelset(Mesh& m, Vector3 centre, float gaugeHalf, Color c) {
    for (float s : {-1.0f, 1.0f}) {
        auto wheel = Mesh::cylinder(0.45f, 0.13f, 14, c);
        Matrix4 at = glm::translate(Matrix4(1), centre + Vector3(s * gaugeHalf - 0.065f, 0, 0)) *
                     glm::mat4_cast(math::angleAxis(-90.0f, {0, 0, 1}));
        m.append(*wheel, at);
    }
    appendBar(m, centre - Vector3(gaugeHalf, 0, 0), centre + Vector3(gaugeHalf, 0, 0), 0.16f, shade(c, 0.8f));
}

// Draws a raised pantograph whose arm stretches to whatever gap lies between roof and wire. headY
// has to be above roofY + 0.32, the top of the base frame, or the arm would fold downwards into
// the roof.
void pantograph(Mesh& m, float z, float roofY, float headY) {
    const Color frame = Color::bytes(70, 72, 76);
    const Color arm = Color::bytes(150, 40, 30);
    const Color insulator = Color::bytes(220, 210, 190);
    for (float x : {-0.55f, 0.55f})
        for (float dz : {-0.45f, 0.45f})
            appendBox(m, {x, roofY + 0.12f, z + dz}, {0.12f, 0.24f, 0.12f}, insulator);
    appendBox(m, {0, roofY + 0.28f, z}, {1.3f, 0.08f, 1.1f}, frame);
    // With a roof at 4.0 and the head at 5.5 the rise is 1.18, which puts the knee at 4.32 + 0.65
    // = 4.97.
    float rise = headY - (roofY + 0.32f);
    Vector3 hinge{0, roofY + 0.32f, z - 0.5f};
    Vector3 knee{0, roofY + 0.32f + rise * 0.55f, z + 0.65f};
    Vector3 head{0, headY - 0.05f, z - 0.1f};
    for (float x : {-0.35f, 0.35f})
        appendBar(m, hinge + Vector3(x, 0, 0), knee + Vector3(x * 0.3f, 0, 0), 0.07f, arm);
    appendBar(m, knee, head, 0.06f, arm);
    appendBox(m, {0, headY, z - 0.1f}, {1.9f, 0.06f, 0.28f}, frame);
    for (float x : {-0.95f, 0.95f})
        appendBox(m, {x, headY - 0.06f, z - 0.1f}, {0.2f, 0.05f, 0.3f}, frame);
}

constexpr float kEndGap = 0.15f;         // bodies stop short of the car's length; gangways fill it
constexpr float kWindscreenFrom = 0.08f; // nose parameter where long-nose glass starts
constexpr float kWindscreenTo = 0.42f;
} // namespace

namespace {
// The body mesh a car of this role shares with its like.
std::string bodyPart(CarRole role, bool cab) {
    // First and Last share one mesh, and so do Second and SecondLast. This holds as long as plan()
    // gives both roles of a pair the same values apart from `turned`; any other difference would
    // show whichever car was built first.
    return cab ? "cab" : (role == CarRole::Mid ? "mid" : "second");
}
} // namespace

const char* CarBuilder::roleName(CarRole role) {
    switch (role) {
    case CarRole::First:
        return "FirstCar";
    case CarRole::Second:
        return "SecondCar";
    case CarRole::Mid:
        return "MidCar";
    case CarRole::SecondLast:
        return "SecondLastCar";
    case CarRole::Last:
        return "LastCar";
    }
    return "";
}

// `model` indexes the style table directly, so it must be a valid index. The body material is made
// once per model, while the lamp and window materials are shared by all models.
CarBuilder::CarBuilder(int model, bool forMenu)
    : model_(model), forMenu_(forMenu), style_(kTrainStyles[model]), arrangement_(arrangementOf(model)) {
    auto& mats = materialCache();
    std::string name = "Train" + std::to_string(model);
    if (!mats.count(name)) {
        mats[name] = vertexColourMaterial(name);
    }
    material_ = mats[name];
    if (!mats.count("TrainLamps")) {
        auto m = vertexColourMaterial("TrainLamps", false);
        // The emission gives the lamps a glow of their own without scene light; addCab uses the
        // same material for the cab's screens.
        m->emission = Color::bytes(90, 90, 80);
        mats["TrainLamps"] = m;
    }
    lamps_ = mats["TrainLamps"];
    if (!mats.count("TrainWindows")) {
        mats["TrainWindows"] = nightGlowMaterial("TrainWindows", Color::bytes(214, 190, 130));
    }
    windows_ = mats["TrainWindows"];
}

// The model number keeps the parts of different models apart in the shared mesh map: the door of
// model 2 is stored as "Train2/door".
std::string CarBuilder::key(const std::string& part) const {
    return "Train" + std::to_string(model_) + "/" + part;
}

// The order is front to back. An Open train has no Last role, so it gets neither a tail cab nor
// the CamPos3 anchor.
std::vector<CarRole> CarBuilder::roles() const {
    switch (style_.family) {
    case TrainFamily::Full:
        return {CarRole::First, CarRole::Second, CarRole::Mid, CarRole::SecondLast, CarRole::Last};
    case TrainFamily::LastOnly:
        return {CarRole::First, CarRole::Mid, CarRole::Last};
    case TrainFamily::Open:
        return {CarRole::First, CarRole::Mid};
    }
    return {};
}

// First must stay as long as Last, and Second as long as SecondLast, because each pair uses one
// cached body. A c3 of zero or less gives the second cars the middle car's length.
float CarBuilder::length(CarRole role) const {
    const CarArrangement& a = arrangement_;
    switch (role) {
    case CarRole::First:
    case CarRole::Last:
        return 2 * a.c0;
    case CarRole::Second:
    case CarRole::SecondLast:
        return a.c3 > 0 ? a.c3 : a.c1;
    case CarRole::Mid:
        return a.c1;
    }
    return 0;
}

// Reference width for everything at the side: door leaves are placed slightly outside it, and the
// cab interior is built 0.08 inside it.
float CarBuilder::halfWidth() const {
    return style_.kind == TrainKind::Articulated ? 1.42f : 1.45f;
}
// Width of the whole opening. A double door splits it between two leaves, so each covers about
// half of 1.72.
float CarBuilder::doorWidth() const {
    return style_.doorKind == DoorKind::Double ? 1.72f : 0.95f;
}
float CarBuilder::doorHeight() const {
    return style_.doubleDeck ? 1.95f : 1.9f;
}

// Decides where things go before any geometry exists. Positions are for a car facing +z; `turned`
// is just a flag here, applied later by build() to the body and by addDoors() to the door
// positions.
CarBuilder::Plan CarBuilder::plan(CarRole role) const {
    Plan p;
    p.length = length(role);
    p.turned = role == CarRole::SecondLast || role == CarRole::Last;
    bool end = role == CarRole::First || role == CarRole::Last;
    p.cab = end;
    const float L = p.length;
    const float dw = doorWidth();
    switch (style_.kind) {
    case TrainKind::PowerCars:
    case TrainKind::Articulated:
        p.machine = end;
        p.passenger = !end;
        if (end && style_.electric) p.pantographs = {-L / 2 + 3.8f};
        // One door near the rear end. For a 20 m car with a 0.95 door the centre is -(10 - 0.15 -
        // 0.35 - 0.475) = -9.025, so the opening runs from -9.5 to -8.55.
        if (p.passenger) p.doors = {-(L / 2 - kEndGap - 0.35f - dw / 2)};
        break;
    case TrainKind::Locomotive:
        p.machine = end;
        p.passenger = !end;
        if (end && style_.electric) p.pantographs = {-L / 2 + 2.4f, L / 2 - 2.4f};
        if (p.passenger) p.doors = {-(L / 2 - kEndGap - 0.5f - dw / 2), L / 2 - kEndGap - 0.5f - dw / 2};
        break;
    case TrainKind::MultipleUnit: {
        p.passenger = true;
        // Behind the nose 1.9 m stays free for the cab and its side window; bodyMesh() ends the
        // passenger windows at the same distance.
        float front = end ? L / 2 - style_.noseLength - 1.9f : L / 2 - kEndGap;
        float rear = -L / 2 + kEndGap;
        if (style_.doorsPerSide == 1) {
            p.doors = {rear + 0.6f + dw / 2};
        } else {
            float span = front - rear;
            // Doors at the quarter points of the usable side: a 20 m middle car has ends at -9.85
            // and 9.85, a span of 19.7 and doors at -4.925 and 4.925.
            p.doors = {rear + span * 0.25f, rear + span * 0.75f};
            // In a cab car the front door moves up until its leading edge is 0.3 short of the cab
            // area.
            if (end) p.doors[1] = front - 0.3f - dw / 2;
        }
        if (style_.electric) {
            // An Open train carries its pantograph on the leading car, a Full one on the second
            // car from either end. The remaining roles of a multiple unit have none.
            if (style_.family == TrainFamily::Open && role == CarRole::First) p.pantographs = {-L / 4};
            if (style_.family == TrainFamily::Full &&
                (role == CarRole::Second || role == CarRole::SecondLast))
                p.pantographs = {0};
        }
        break;
    }
    }
    return p;
}

// The cab interior is built around this point and CamPos0 is set on it, so a change here moves the
// camera and the cabin together. The plan must be that of a cab car, since the distance is
// measured back from the nose tip.
Vector3 CarBuilder::eyePoint(const Plan& p) const {
    const float L = p.length;
    const float n = style_.noseLength;
    bool central = style_.kind == TrainKind::PowerCars || style_.kind == TrainKind::Articulated;
    float x = central ? 0.0f : -0.55f;
    // Long noses seat the driver lower and inside the taper. With a 6 m nose on a 20 m car z is 10
    // - 4.5 - 0.95 = 4.55, which is 0.55 ahead of where the nose begins.
    if (n > 3.0f) return {x, style_.floorHeight + 1.2f, L / 2 - 0.75f * n - 0.95f};
    float y = style_.doubleDeck ? 2.9f : style_.floorHeight + 1.7f;
    return {x, y, L / 2 - 0.6f * n - 0.95f};
}

// Builds the shell and all fixed equipment as one mesh, or returns the cached one without looking
// at the plan. On a miss it also stores the night panes under the part's name plus " windows",
// which build() looks up afterwards.
MeshPtr CarBuilder::bodyMesh(CarRole role, const Plan& p) const {
    std::string part = bodyPart(role, p.cab);
    auto& cache = meshCache();
    auto found = cache.find(key(part));
    if (found != cache.end()) return found->second;

    const TrainStyle& s = style_;
    const float W = halfWidth();
    const float L = p.length;
    const float floorY = s.floorHeight;
    const float roofY = s.roofHeight;
    // build() repeats this 0.35 drop to place the lamps on the nose; the two must stay equal.
    const float baseY = floorY - 0.35f;
    const float winLo = s.doubleDeck ? 2.55f : floorY + 0.75f;
    const float winHi = s.doubleDeck ? 3.45f : floorY + 1.75f;
    const float eave = roofY - 0.45f;

    std::vector<BodyLoft::Point> prof;
    // The half profile climbs from the centre line under the car to the centre line of the roof,
    // and a point's band covers the strip up to the next point. Heights therefore have to rise: on
    // a double-decker baseY + 0.3 must stay below 0.95.
    prof.push_back({0, baseY, Band::Under});
    prof.push_back({W - 0.1f, baseY, Band::Skirt});
    prof.push_back({W, baseY + 0.3f, Band::Body});
    if (s.doubleDeck) {
        prof.push_back({W, 0.95f, Band::Window2});
        prof.push_back({W, 1.75f, Band::Body});
        prof.push_back({W, 1.95f, Band::Stripe});
        prof.push_back({W, 2.25f, Band::Body});
    } else {
        // The stripe fills 35 to 70 percent of the wall below the windows. With a floor at 1.2
        // that wall runs from 1.15 to 1.95, so the stripe lies between 1.43 and 1.71.
        float stripeLo = baseY + 0.3f + (winLo - baseY - 0.3f) * 0.35f;
        float stripeHi = baseY + 0.3f + (winLo - baseY - 0.3f) * 0.7f;
        prof.push_back({W, stripeLo, Band::Stripe});
        prof.push_back({W, stripeHi, Band::Body});
    }
    prof.push_back({W - 0.02f, winLo, Band::Window});
    prof.push_back({W - 0.06f, winHi, Band::Upper});
    prof.push_back({W - 0.16f, eave, Band::Roof});
    prof.push_back({W - 0.55f, roofY - 0.1f, Band::Roof});
    prof.push_back({0, roofY, Band::Roof});

    const float zRear = -L / 2 + kEndGap;
    // A cab end uses the full length because no gangway follows it; other ends stop short by
    // kEndGap.
    const float zFront = p.cab ? L / 2 : L / 2 - kEndGap;
    const float nose = p.cab ? s.noseLength : 0;
    const float zNose = zFront - nose;
    const float dw = doorWidth();

    // Window openings between the doors, and the cab's side window.
    std::vector<std::pair<float, float>> windows;
    auto inDoor = [&](float z) {
        for (float d : p.doors)
            if (std::abs(z - d) < dw / 2) return true;
        return false;
    };
    if (p.passenger) {
        float from = zRear + 0.7f;
        float to = p.cab ? zNose - 1.9f : zFront - 0.7f;
        float w = s.kind == TrainKind::Articulated ? 1.1f : (s.doubleDeck ? 1.25f : 1.55f);
        float pillar = s.kind == TrainKind::PowerCars ? 0.35f : 0.3f;
        float z = from;
        // Walks forward placing windows that keep 0.3 clear of every door, and creeps on by 0.1
        // while blocked. With a 0.95 door at 0, a 1.55 window tried at -2.0 would reach -0.45, so
        // z climbs to 0.8, just past the limit of 0.775. A body too short for one window gets
        // none.
        while (z + w <= to) {
            bool clear = true;
            for (float d : p.doors)
                if (z < d + dw / 2 + 0.3f && z + w > d - dw / 2 - 0.3f) clear = false;
            if (clear) {
                windows.push_back({z, z + w});
                z += w + pillar;
            } else {
                z += 0.1f;
            }
        }
    }
    // The passenger windows light up at night: a pane over each, just outside the body.
    if (!windows.empty()) {
        auto panes = std::make_shared<Mesh>();
        panes->name = key(part + " windows");
        auto pane = [&](float z0, float z1, float xLo, float yLo, float xHi, float yHi) {
            // Lying 0.012 outside the body keeps pane and wall from competing at the same depth;
            // the inset leaves 0.05 of painted glass above and below.
            const float out = 0.012f, inset = 0.05f;
            for (float side : {-1.0f, 1.0f}) {
                Vector3 a{side * (xLo + out), yLo + inset, z0}, b{side * (xLo + out), yLo + inset, z1};
                Vector3 c{side * (xHi + out), yHi - inset, z1}, d{side * (xHi + out), yHi - inset, z0};
                addQuad(*panes, a, b, c, d, s.window, {side, 0, 0});
            }
        };
        for (auto& w : windows) {
            // These x values repeat the profile's Window and Upper points, so the pane leans with
            // the wall. Change them together.
            pane(w.first, w.second, W - 0.02f, winLo, W - 0.06f, winHi);
            if (s.doubleDeck) pane(w.first, w.second, W, 0.95f, W, 1.75f);
        }
        panes->touch();
        cache[key(part + " windows")] = panes;
    }
    if (p.cab) windows.push_back({zNose - 1.5f, zNose - 0.3f});
    // A locomotive has a second cab side window at its rear end.
    if (p.machine && s.kind == TrainKind::Locomotive) windows.push_back({zRear + 0.3f, zRear + 1.4f});
    auto inWindow = [&](float z) {
        for (auto& w : windows)
            if (z > w.first && z < w.second) return true;
        return false;
    };

    // Sections: every window and door edge, then the nose.
    std::vector<float> zs{zRear, zNose};
    // Colour is chosen by position along the body, so each opening needs a section at both edges
    // for the paint to change exactly there.
    for (auto& w : windows)
        zs.insert(zs.end(), {w.first, w.second});
    for (float d : p.doors)
        zs.insert(zs.end(), {d - dw / 2, d + dw / 2});
    for (float z = zRear; z < zNose; z += 2.5f)
        zs.push_back(z);
    std::sort(zs.begin(), zs.end());
    // Edges closer than 0.02 are merged to avoid sliver strips. The sort has to come first, since
    // std::unique compares neighbours.
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::abs(a - b) < 0.02f; }),
             zs.end());

    BodyLoft loft(prof, baseY);
    for (float z : zs)
        if (z >= zRear && z <= zNose) loft.addSection(z);
    const bool longNose = nose > 3.0f;
    // The power must stay above 1 for the slope to reach zero at the tip; a larger one drops the
    // roof line earlier. With power 3 and a tip height of 0.3, halfway along the nose is 0.3 + 0.7
    // * 0.125 * 2.5 = 0.52 of full height.
    const float profilePower = s.kind == TrainKind::PowerCars ? (s.noseTipWidth > 0.38f ? 3.0f : 2.5f) : 1.6f;
    auto heightAt = [&](float t) {
        // Flat where the nose meets the roof and again at the tip, steepest in between.
        return s.noseTipHeight +
               (1 - s.noseTipHeight) * std::pow(1 - t, profilePower) * (1 + profilePower * t);
    };
    // The square makes the narrowing start with zero slope, so the sides run into the nose without
    // a crease. A tip width of 0.4 still leaves 0.85 at the middle.
    auto widthAt = [&](float t) { return 1 - (1 - s.noseTipWidth) * t * t; };
    if (nose > 0) {
        int steps = std::max(3, int(nose * 2.2f));
        // Starts at 1 because the section at the nose's root comes from the list above. A 6 m nose
        // gets 13 steps, a very short one at least 3.
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            // std::clamp requires noseTipHeight to be at most 1.
            float h = std::clamp(heightAt(t), s.noseTipHeight, 1.0f);
            loft.addSection(zNose + nose * t, widthAt(t), h, 0.25f * t * t * t);
        }
    }

    const Color interior = Color::bytes(46, 44, 42);
    const Color pillar =
        s.kind == TrainKind::PowerCars || s.kind == TrainKind::Articulated ? shade(s.window, 1.6f) : s.body;
    const bool accentFront = s.kind == TrainKind::MultipleUnit || s.kind == TrainKind::Locomotive;
    // The loft calls this back with a band, a position and whether the face is an end cap. It
    // works in the unturned frame, where the cab is at positive z, so turned cars need no case of
    // their own.
    auto paint = [&](Band band, Vector3 c, bool cap) -> Color {
        bool front = cap && c.z > 0;
        bool rear = cap && c.z < 0;
        bool cabFace = (front && p.cab) || (rear && p.machine && s.kind == TrainKind::Locomotive);
        bool inNose = !cap && p.cab && c.z > zNose;
        // The division is reached only past zNose on a cab car. With a nose length of zero no side
        // face lies beyond zNose.
        float t = inNose ? (c.z - zNose) / nose : 0;
        // On a 6 m nose the glass runs from 0.48 to 2.52 behind its root; a short nose is glazed
        // from a fifth of its length to the tip.
        bool screen = inNose && (longNose ? (t > kWindscreenFrom && t < kWindscreenTo) : t > 0.2f);
        bool centre = std::abs(c.x) < 1e-3f;
        switch (band) {
        case Band::Under:
            return shade(s.skirt, 0.6f);
        case Band::Skirt:
            return s.skirt;
        case Band::Body:
            // The doorway is painted on the shell, not cut out of it: the dark colour is what
            // shows once a leaf slides aside.
            if (!cap && inDoor(c.z)) return interior;
            if ((cabFace || (inNose && t > 0.5f)) && accentFront) return s.accent;
            return s.body;
        case Band::Stripe:
            if (!cap && inDoor(c.z)) return interior;
            if (cabFace && accentFront) return s.accent;
            return s.stripe;
        case Band::Accent:
            return s.accent;
        case Band::Window:
        case Band::Window2:
            if (cap)
                return cabFace && centre && band == Band::Window ? s.window : (cabFace ? s.accent : s.body);
            // The nose tests come first, so door and window openings are considered only on the
            // straight part of the body.
            if (screen) return s.window;
            if (inNose) return accentFront ? s.accent : s.body;
            if (inDoor(c.z) && band == Band::Window) return interior;
            if (inWindow(c.z)) return s.window;
            return band == Band::Window ? pillar : s.body;
        case Band::Upper:
            if (cap) return cabFace && centre && !longNose ? s.window : s.body;
            if (screen && longNose) return s.window;
            return s.body;
        case Band::Roof:
            return s.roof;
        }
        return s.body;
    };

    auto mesh = std::make_shared<Mesh>();
    mesh->name = key(part);
    loft.build(*mesh, paint, true, true);

    // Running gear: bogies (single axles under the articulated coaches), underframe boxes.
    const Color gear = Color::bytes(38, 38, 40);
    const float gaugeHalf = 0.75f;
    if (s.kind == TrainKind::Articulated && !p.machine) {
        for (float z : {-L / 2 + 0.8f, L / 2 - 0.8f}) {
            wheelset(*mesh, {0, 0.45f, z}, gaugeHalf, gear);
            appendBox(*mesh, {0, 0.75f, z}, {2.2f, 0.3f, 0.8f}, gear);
        }
    } else {
        // Short cars pull their bogies in proportion: 25 m gives the full 3.2, 15 m gives 2.7.
        float inset = std::min(3.2f, L * 0.18f);
        for (float zc : {-L / 2 + inset, L / 2 - inset}) {
            appendBox(*mesh, {0, 0.62f, zc}, {2.3f, 0.36f, 2.9f}, gear);
            for (float dz : {-1.25f, 1.25f})
                wheelset(*mesh, {0, 0.45f, zc + dz}, gaugeHalf, gear);
        }
        // The underframe box has to fit between the bogies. At 25 m they leave 15.7 free and the
        // box takes 15.0, which is 0.35 of clearance at either end; under 1 m it is dropped.
        float under = L - 2 * inset - 3.6f;
        if (under > 1.0f) appendBox(*mesh, {0, baseY - 0.25f, 0}, {2.0f, 0.5f, under}, shade(gear, 1.3f));
    }
    // Roof: pantographs on the wire, cooling and air-conditioning boxes.
    const float wireY = 5.5f;
    for (float z : p.pantographs)
        pantograph(*mesh, z, roofY, wireY);
    if (p.passenger) {
        for (float z : {-L / 4, L / 4})
            if (!p.cab || z < zNose - 2.0f)
                appendBox(*mesh, {0, roofY + 0.12f, z}, {1.5f, 0.3f, 2.2f}, shade(s.roof, 0.85f));
    } else if (p.machine) {
        appendBox(*mesh, {0, roofY + 0.1f, 0}, {1.6f, 0.25f, L * 0.3f}, shade(s.roof, 0.8f));
        if (!s.electric)
            appendBox(*mesh, {0, roofY + 0.25f, -L * 0.1f}, {0.5f, 0.5f, 0.8f}, Color::bytes(30, 30, 30));
    }
    // Gangway bellows at the ends that meet another car.
    if (!p.cab)
        appendBox(*mesh, {0, floorY + 1.0f, zFront + 0.05f}, {1.3f, 2.0f, 0.4f}, Color::bytes(30, 30, 32));
    // Bellows reach 0.1 past the car's nominal end, so those of two coupled cars overlap and close
    // the gap. The locomotive of an Open train has a coupler here instead.
    if (!(p.machine && s.kind == TrainKind::Locomotive && style_.family == TrainFamily::Open))
        appendBox(*mesh, {0, floorY + 1.0f, zRear - 0.05f}, {1.3f, 2.0f, 0.4f}, Color::bytes(30, 30, 32));
    else
        appendBox(*mesh, {0, baseY + 0.05f, zRear - 0.2f}, {0.3f, 0.25f, 0.5f}, gear); // coupler
    mesh->touch();
    cache[key(part)] = mesh;
    return mesh;
}

// One leaf mesh serves both sides and every door of the model. It is symmetrical about its centre,
// so no mirrored copy is needed.
MeshPtr CarBuilder::doorLeafMesh() const {
    auto& cache = meshCache();
    auto found = cache.find(key("door"));
    if (found != cache.end()) return found->second;
    auto m = std::make_shared<Mesh>();
    m->name = key("door");
    // The leaf is a little wider than its opening to hide the edges. Double leaves are 0.89 wide
    // with centres 0.43 from the middle, so they overlap by 0.03 where they meet.
    const float w = style_.doorKind == DoorKind::Double ? doorWidth() / 2 + 0.03f : doorWidth() + 0.05f;
    const float h = doorHeight();
    const float t = 0.05f;
    const Color panel = style_.door;
    // The leaf's origin is its centre; a window in its upper half.
    appendBox(*m, {0, -h / 2 + 0.55f, 0}, {t, 1.1f, w}, panel);
    appendBox(*m, {0, h / 2 - 0.08f, 0}, {t, 0.16f, w}, panel);
    // What remains between the 1.1 lower panel and the 0.16 top rail: 0.64 for a door 1.9 high.
    float glassH = h - 1.1f - 0.16f;
    appendBox(*m, {0, -h / 2 + 1.1f + glassH / 2, 0}, {t * 0.6f, glassH, w - 0.16f}, style_.window);
    for (float dz : {-(w / 2 - 0.04f), w / 2 - 0.04f})
        appendBox(*m, {0, -h / 2 + 1.1f + glassH / 2, dz}, {t, glassH, 0.08f}, panel);
    m->touch();
    cache[key("door")] = m;
    return m;
}

// Leaves are separate objects on the car, not on its body, so they can move. They miss the body's
// half turn for that reason, and a turned car negates their z here.
void CarBuilder::addDoors(GameObject* car, const Plan& p) const {
    if (p.doors.empty()) return;
    // A leaf is 0.05 thick, so its inner face stays 0.01 outside the body and can slide along it.
    const float x = halfWidth() + 0.035f;
    const float y = style_.floorHeight - 0.1f + doorHeight() / 2;
    const float turn = p.turned ? -1.0f : 1.0f;
    MeshPtr leaf = doorLeafMesh();
    auto makeLeaf = [&](const char* name, GameObject* parent, Vector3 at) {
        GameObject* d = GameObject::Create(name, parent);
        d->transform.setLocalPosition(at);
        // Menu copies leave their doors untagged.
        if (!forMenu_) d->tag = "trainDoor";
        auto* r = d->AddComponent<MeshRenderer>();
        r->mesh = leaf;
        r->setMaterial(material_);
        r->cullDistance = 400;
    };
    for (float dz : p.doors) {
        float z = dz * turn;
        for (float side : {-1.0f, 1.0f}) {
            if (style_.doorKind == DoorKind::Double) {
                // The pair's parent sits on the car's axis so that each leaf's closed x keeps
                // the side of the car; "DoorL" opens towards -z, "DoorR" towards +z.
                GameObject* pair = GameObject::Create("Double", car);
                pair->transform.setLocalPosition({0, 0, z});
                float q = doorWidth() / 4;
                makeLeaf("DoorL", pair, {side * x, y, -q});
                makeLeaf("DoorR", pair, {side * x, y, q});
            } else {
                makeLeaf("Door", car, {side * x, y, z});
            }
        }
    }
}

// Adds the driver's cabin and the head-light; build() calls it for the first car outside the menu.
// Both cabin meshes are stored together, so testing for one covers the other.
void CarBuilder::addCab(GameObject* car, const Plan& p) const {
    Vector3 eye = eyePoint(p);
    CabInterior cab(style_, eye, halfWidth() - 0.08f);
    auto& cache = meshCache();
    if (!cache.count(key("cabin"))) {
        cache[key("cabin")] = cab.build();
        cache[key("cabinDisplays")] = cab.buildDisplays();
    }
    GameObject* view = GameObject::Create("CabinView", car);
    auto* r = view->AddComponent<MeshRenderer>();
    r->mesh = cache[key("cabin")];
    r->setMaterial(material_);
    GameObject* displays = GameObject::Create("Displays", view);
    auto* dr = displays->AddComponent<MeshRenderer>();
    dr->mesh = cache[key("cabinDisplays")];
    dr->setMaterial(lamps_);
    // Set on both objects because each has its own renderer.
    view->layer = displays->layer = kCabinLayer;

    // The head-light: a beam along the line ahead, tilted a little down so it lights the track
    // and the masts and signals beside it; the time of day sets its strength.
    GameObject* light = GameObject::Create("Light", car);
    light->tag = game::NightLights::kHeadlightTag;
    // Placed 0.3 ahead of the nose tip so the beam starts outside the body.
    light->transform.setLocalPosition({0, style_.floorHeight + 0.2f, p.length / 2 + 0.3f});
    // A positive turn about x lowers the +z direction. From 1.4 m up, 4 degrees bring the beam's
    // centre to the ground about 20 m ahead.
    light->transform.setLocalRotation(math::angleAxis(4.0f, {1, 0, 0}));
    auto* l = light->AddComponent<Light>();
    l->type = LightType::Spot;
    l->color = Color::bytes(255, 244, 214);
    l->intensity = game::NightLights::kHeadlightNight;
    l->range = 140;
    l->spotAngle = 50;
    l->spotInner = 0.45f;
}

// Positions are in the unturned car frame, where -z is the rear of the train for every role. That
// is why the anchor behind the last car needs no sign change although its body is turned.
void CarBuilder::addAnchors(GameObject* car, CarRole role, const Plan& p) const {
    const float L = p.length;
    auto anchor = [&](const char* name, Vector3 at) {
        GameObject::Create(name, car)->transform.setLocalPosition(at);
    };
    if (role == CarRole::First) {
        anchor("CamPos0", eyePoint(p));
        // The close chase stands beside the cab's body, behind the nose, at the roof's eaves: the
        // train's side on the right, the line ahead.
        anchor("CamPos1", {-(halfWidth() + 1.5f), style_.roofHeight - 0.3f, L / 2 - 12.0f});
        // The chase view looks down at this point beside the nose from behind, above and to the
        // right of the first car: the car's roof and side run into the lower left, the line ahead.
        anchor("CamPos2", {halfWidth() + 2.2f, style_.roofHeight - 0.5f, L / 2 - 4.0f});
    }
    // The rear chase stands well behind the last car, a little above its roof and off the
    // contact wire to the right: the whole train and the line ahead in the picture, not the roof.
    const Vector3 rear{1.6f, style_.roofHeight + 0.8f, -L / 2 - 14.0f};
    // The middle car carries an anchor at the same offset under another name.
    if (role == CarRole::Mid) anchor("CamObject", rear);
    if (role == CarRole::Last) anchor("CamPos3", rear);
}

// The order matters: bodyMesh() has to run before the pane lookup, and the rescaling at the end
// must see every child already attached.
GameObject* CarBuilder::build(CarRole role, GameObject* parent) const {
    Plan p = plan(role);
    GameObject* car = GameObject::Create(roleName(role), parent);

    GameObject* body = GameObject::Create("Body", car);
    // Only the body is rotated. Windows and lamps are its children and turn with it, which brings
    // the last car's lamps to the tail of the train.
    if (p.turned) body->transform.setLocalRotation(math::angleAxis(180.0f, {0, 1, 0}));
    auto* r = body->AddComponent<MeshRenderer>();
    r->mesh = bodyMesh(role, p);
    r->setMaterial(material_);
    r->cullDistance = 1500;
    if (auto panes = meshCache().find(key(bodyPart(role, p.cab) + " windows")); panes != meshCache().end()) {
        GameObject* lit = GameObject::Create("Windows", body);
        auto* wr = lit->AddComponent<MeshRenderer>();
        wr->mesh = panes->second;
        wr->setMaterial(windows_);
        wr->cullDistance = 800;
    }
    if (p.cab) {
        // Head and tail lamps on every cab end, drawn lit: white ahead, red at the train's rear
        // (the other pair dark).
        const bool rear = role == CarRole::Last;
        // Lamp colours are baked into the mesh, so front and rear need separate cache entries
        // although their shape is the same.
        std::string lampKey = key(rear ? "lampsRear" : "lamps");
        auto& cache = meshCache();
        if (!cache.count(lampKey)) {
            auto m = std::make_shared<Mesh>();
            float baseY = style_.floorHeight - 0.35f;
            float tipBottom = baseY + 0.25f;
            // Top of the nose tip, used to keep the lamps on its face. With a base at 0.85, a roof
            // at 3.9 and a tip height of 0.4 it is 2.07, and a short nose then has its lamps at
            // 1.10 + 0.97 * 0.2 = 1.29.
            float tipTop = baseY + (style_.roofHeight - baseY) * style_.noseTipHeight;
            bool longNose = style_.noseLength > 3;
            float y = tipBottom + (tipTop - tipBottom) * (longNose ? 0.35f : 0.2f);
            // Lamps sit at 60 percent of the tip's half width; the floor of 0.3 keeps the pair
            // apart on a very pointed nose.
            float x = halfWidth() * std::max(0.3f, style_.noseTipWidth) * 0.6f;
            for (float s : {-1.0f, 1.0f}) {
                appendBox(*m, {s * x, y, p.length / 2 - 0.03f}, {0.26f, 0.12f, 0.08f},
                          rear ? kDarkHead : kHead);
                appendBox(*m, {s * (x + 0.2f), y, p.length / 2 - 0.05f}, {0.1f, 0.1f, 0.08f},
                          rear ? kTail : kDarkTail);
            }
            if (!longNose)
                appendBox(*m, {0, tipTop - 0.2f, p.length / 2 - 0.05f}, {0.2f, 0.1f, 0.08f},
                          rear ? kDarkHead : kHead);
            cache[lampKey] = m;
        }
        GameObject* lamps = GameObject::Create("Lamps", body);
        auto* lr = lamps->AddComponent<MeshRenderer>();
        lr->mesh = cache[lampKey];
        lr->setMaterial(lamps_);
    }
    addDoors(car, p);
    if (!forMenu_) {
        if (role == CarRole::First) addCab(car, p);
        addAnchors(car, role, p);
    }

    // Model 2's car units are four metres: every part is scaled back to metres.
    float scale = style_.carScale;
    // Dividing the direct children by the scale cancels the car's own, so sizes stay the same: at
    // scale 4 a door at z = 8 is stored as 2 with scale 0.25. Deeper objects inherit the
    // correction and must not be divided again. The scale must not be zero.
    if (scale != 1.0f) {
        car->transform.setLocalScale(Vector3(scale));
        for (int i = 0; i < car->transform.childCount(); ++i) {
            Transform* c = car->transform.GetChild(i);
            c->setLocalPosition(c->localPosition() / scale);
            c->setLocalScale(c->localScale() / scale);
        }
    }
    return car;
}

} // namespace velmora::authoring
