#include "authoring/people/FigureBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace velmora::authoring {
namespace {

constexpr float kPi = 3.14159265f;

// The skeleton, in metres at the model's height: joint places in their parent.
constexpr float kHipY = 0.90f;       // "Hips" above the soles
constexpr float kTorsoY = 0.08f;     // "Torso" above the hips
constexpr float kNeckY = 0.52f;      // "Head" above the torso's base
constexpr float kShoulderY = 0.43f;  // arms on the torso
constexpr float kUpperArm = 0.29f;   // shoulder to elbow
constexpr float kForearm = 0.25f;    // elbow to wrist
constexpr float kHipJointY = -0.03f; // legs on the hips
constexpr float kThigh = 0.43f;
constexpr float kShin = 0.37f;  // knee to ankle
constexpr float kAnkle = 0.07f; // ankle to sole
constexpr float kLeg = kThigh + kShin + kAnkle;
constexpr float kPassengerCull = 300; // metres: past the platform a figure is a few pixels

// One ring of a lathed limb: height, half widths across (x) and deep (z), a forward offset.
struct Ring {
    float y, rx, rz, z = 0;
    Color c = Color::white();
};

// A closed, flat-shaded solid through the rings (top to bottom or bottom to top), 8 sides.
void lathe(Mesh& m, const std::vector<Ring>& rings, int sides = 8) {
    auto at = [&](const Ring& r, int i) {
        float a = 2 * kPi * (float(i) + 0.5f) / float(sides);
        return Vector3(std::cos(a) * r.rx, r.y, r.z + std::sin(a) * r.rz);
    };
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int i = 0; i < sides; ++i) {
            const Ring &r0 = rings[k], &r1 = rings[k + 1];
            Vector3 a = at(r0, i), b = at(r0, i + 1), c = at(r1, i + 1), d = at(r1, i);
            float mid = 2 * kPi * (float(i) + 1.0f) / float(sides);
            addQuad(m, a, b, c, d, r0.c, {std::cos(mid), 0, std::sin(mid)});
        }
    for (const Ring* r : {&rings.front(), &rings.back()}) {
        Vector3 centre(0, r->y, r->z);
        float outward = (r == &rings.front()) == (rings.front().y > rings.back().y) ? 1.0f : -1.0f;
        for (int i = 0; i < sides; ++i)
            addTriangle(m, centre, at(*r, i), at(*r, i + 1), r->c, {0, outward, 0});
    }
}

// An ellipsoid of radii `r` at `centre`, whole or only where `keep` says (for hair).
void ellipsoid(Mesh& m, Vector3 centre, Vector3 r, Color c, const std::function<bool(Vector3)>& keep = {}) {
    const int seg = 10, rings = 6;
    auto dir = [&](int y, int x) {
        float th = kPi * float(y) / float(rings), ph = 2 * kPi * float(x) / float(seg);
        return Vector3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < seg; ++x) {
            Vector3 n00 = dir(y, x), n01 = dir(y, x + 1), n10 = dir(y + 1, x), n11 = dir(y + 1, x + 1);
            Vector3 mid = glm::normalize(n00 + n01 + n10 + n11 + Vector3(1e-5f));
            if (keep && !keep(mid)) continue;
            addQuad(m, centre + n00 * r, centre + n01 * r, centre + n11 * r, centre + n10 * r, c, mid);
        }
}

MeshPtr finish(MeshPtr m, const std::string& name) {
    m->name = name;
    m->uvs.resize(m->positions.size(), Vector2(0));
    m->touch();
    return m;
}

// The meshes of one look, in the order of the parts below.
enum Part {
    kHips,
    kTorsoPart,
    kHeadPart,
    kUpperArmPart,
    kForearmPart,
    kThighPart,
    kShinPart,
    kFootPart,
    kParts
};

std::array<MeshPtr, kParts> buildMeshes(const FigureBuilder::Look& l, int index) {
    const float b = l.build;
    const bool w = l.woman;
    const std::string tag = "Passenger " + std::to_string(index) + " ";
    std::array<MeshPtr, kParts> out;
    for (auto& m : out)
        m = std::make_shared<Mesh>();

    // Hips: the pelvis in the trousers' colour, or a skirt that hangs from the waist.
    Mesh& hips = *out[kHips];
    if (l.skirt)
        lathe(hips, {{0.09f, 0.135f * b, 0.095f, 0, l.bottom},
                     {-0.12f, 0.185f * b, 0.13f, 0.01f, l.bottom},
                     {-0.47f, 0.235f * b, 0.18f, 0.03f, l.bottom}});
    else
        lathe(hips, {{0.09f, (w ? 0.14f : 0.145f) * b, 0.1f, 0, l.bottom},
                     {-0.05f, (w ? 0.165f : 0.155f) * b, 0.105f, 0, l.bottom},
                     {-0.11f, 0.15f * b, 0.095f, 0, l.bottom}});

    // Torso: waist, chest, shoulders, then the neck.
    Mesh& torso = *out[kTorsoPart];
    const float chest = (w ? 0.155f : 0.175f) * b, shoulders = (w ? 0.165f : 0.195f) * b;
    lathe(torso, {{0.0f, (w ? 0.125f : 0.145f) * b, 0.095f, 0, l.top},
                  {0.2f, (w ? 0.13f : 0.16f) * b, 0.1f, 0, l.top},
                  {0.32f, chest, w ? 0.125f : 0.115f, 0.005f, l.top},
                  {0.42f, shoulders, 0.1f, 0, l.top},
                  {0.47f, shoulders * 0.6f, 0.07f, 0, l.top}});
    lathe(torso, {{0.45f, 0.05f, 0.05f, 0.005f, l.skin}, {0.56f, 0.045f, 0.045f, 0.01f, l.skin}}, 6);
    // Shoulder caps, so the arms meet the body when they swing.
    for (float s : {-1.0f, 1.0f})
        ellipsoid(torso, {s * (shoulders - 0.02f), kShoulderY - 0.01f, 0}, {0.06f * b, 0.06f, 0.06f}, l.top);

    // Head, hair (a cap over the crown and the back, long hair down to the shoulders), a nose.
    Mesh& head = *out[kHeadPart];
    const Vector3 hc(0, 0.125f, 0.01f), hr(0.09f, 0.116f, 0.105f);
    ellipsoid(head, hc, hr, l.skin);
    ellipsoid(head, hc + Vector3(0, 0.006f, -0.004f), hr * 1.08f, l.hair,
              [](Vector3 n) { return n.y > 0.25f || (n.z < -0.15f && n.y > -0.45f); });
    if (l.longHair)
        lathe(head, {{0.14f, 0.1f, 0.04f, -0.075f, l.hair}, {-0.1f, 0.12f, 0.04f, -0.08f, l.hair}});
    appendBox(head, hc + Vector3(0, -0.01f, hr.z), {0.025f, 0.04f, 0.03f}, shade(l.skin, 0.92f));

    // Arms in the top's sleeves; the hands bare.
    lathe(*out[kUpperArmPart],
          {{0.02f, 0.055f * b, 0.055f, 0, l.top}, {-kUpperArm, 0.045f * b, 0.047f, 0, l.top}});
    Mesh& fore = *out[kForearmPart];
    lathe(fore, {{0.01f, 0.045f * b, 0.045f, 0, l.top}, {-kForearm, 0.036f * b, 0.036f, 0, l.top}});
    lathe(fore,
          {{-kForearm, 0.03f, 0.02f, 0, l.skin},
           {-kForearm - 0.06f, 0.042f, 0.022f, 0.005f, l.skin},
           {-kForearm - 0.1f, 0.032f, 0.016f, 0.01f, l.skin}},
          6);

    // Legs: trousers, or bare legs in tights under a skirt; shoes point forwards.
    const Color legs = l.skirt ? shade(l.skin, 0.85f) : l.bottom;
    lathe(*out[kThighPart],
          {{0.04f, 0.085f * b, 0.085f, 0, legs}, {-kThigh, 0.058f * b, 0.06f, 0.005f, legs}});
    lathe(*out[kShinPart], {{0.01f, 0.058f * b, 0.06f, 0.005f, legs}, {-kShin, 0.042f * b, 0.045f, 0, legs}});
    appendBox(*out[kFootPart], {0, -kAnkle * 0.5f + 0.005f, 0.045f}, {0.095f * b, kAnkle + 0.01f, 0.24f},
              l.shoes);

    const char* names[kParts] = {"hips", "torso", "head", "upper arm", "forearm", "thigh", "shin", "foot"};
    for (int i = 0; i < kParts; ++i)
        out[size_t(i)] = finish(out[size_t(i)], tag + names[i]);
    return out;
}

// ---- the looks: a seeded palette, so every build of a route dresses its people the same
std::vector<FigureBuilder::Look> makeLooks() {
    const Color skins[] = {Color::bytes(236, 200, 170), Color::bytes(222, 178, 140),
                           Color::bytes(190, 140, 100), Color::bytes(140, 96, 66), Color::bytes(96, 64, 44)};
    const Color hairs[] = {Color::bytes(30, 24, 20),    Color::bytes(70, 48, 30),
                           Color::bytes(150, 110, 60),  Color::bytes(200, 170, 110),
                           Color::bytes(120, 120, 120), Color::bytes(110, 40, 20)};
    const Color tops[] = {Color::bytes(40, 60, 110),   Color::bytes(150, 32, 36),
                          Color::bytes(60, 92, 56),    Color::bytes(190, 180, 160),
                          Color::bytes(30, 30, 34),    Color::bytes(200, 120, 40),
                          Color::bytes(110, 70, 120),  Color::bytes(90, 110, 130),
                          Color::bytes(225, 225, 220), Color::bytes(120, 84, 56)};
    const Color bottoms[] = {Color::bytes(36, 40, 52),  Color::bytes(28, 28, 30), Color::bytes(70, 80, 100),
                             Color::bytes(110, 96, 76), Color::bytes(60, 60, 64), Color::bytes(90, 30, 40)};
    const Color shoes[] = {Color::bytes(20, 20, 20), Color::bytes(70, 44, 30), Color::bytes(200, 200, 200)};
    // Heights and builds: women 1.60-1.74 m, men 1.70-1.90 m.
    const float heights[FigureBuilder::kLooks] = {1.60f, 1.64f, 1.67f, 1.70f, 1.74f, 1.62f,
                                                  1.78f, 1.72f, 1.82f, 1.86f, 1.75f, 1.90f};
    const float builds[FigureBuilder::kLooks] = {0.95f, 1.0f,  1.1f,  0.92f, 1.0f,  1.18f,
                                                 1.0f,  1.12f, 0.94f, 1.05f, 1.25f, 0.98f};
    std::mt19937 rng(20240611u);
    auto pick = [&](auto& table) {
        return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)];
    };
    std::vector<FigureBuilder::Look> looks;
    for (int i = 0; i < FigureBuilder::kLooks; ++i) {
        FigureBuilder::Look l;
        l.woman = i < 6;
        l.height = heights[i];
        l.build = builds[i];
        l.skin = pick(skins);
        l.hair = pick(hairs);
        l.top = pick(tops);
        l.bottom = pick(bottoms);
        l.shoes = pick(shoes);
        if (l.woman) {
            l.skirt = i % 2 == 0;
            l.longHair = i != 3;
            if (i == 4) l.bottom = l.top; // a dress
        }
        looks.push_back(l);
    }
    return looks;
}

const std::vector<FigureBuilder::Look>& looks() {
    static const std::vector<FigureBuilder::Look> all = makeLooks();
    return all;
}

const std::array<MeshPtr, kParts>& meshesOf(int index) {
    static std::array<MeshPtr, kParts> cache[FigureBuilder::kLooks];
    if (!cache[index][0]) cache[index] = buildMeshes(looks()[size_t(index)], index);
    return cache[index];
}

MeshPtr phoneMesh() {
    static MeshPtr m;
    if (m) return m;
    m = std::make_shared<Mesh>();
    appendBox(*m, {0, 0, 0}, {0.07f, 0.14f, 0.014f}, Color::bytes(24, 24, 28));
    appendBox(*m, {0, 0.005f, 0.0075f}, {0.06f, 0.115f, 0.002f}, Color::bytes(70, 110, 150));
    return m = finish(m, "Phone");
}

// ---- poses and clips
// Joint angles (Euler degrees) of one moment, and the hips' place.
struct Pose {
    Vector3 hipsPos{0, kHipY, 0};
    Vector3 hips{0}, torso{0}, head{0};
    Vector3 armL{0, 0, -4}, foreL{-8, 0, 0}, armR{0, 0, 4}, foreR{-8, 0, 0};
    Vector3 legL{0}, shinL{0}, footL{0}, legR{0}, shinR{0}, footR{0};
};

// Euler angles that turn a limb hanging down (-y) to point along `d` (in its parent's frame).
Quaternion hangTowards(Vector3 d) {
    return glm::rotation(Vector3(0, -1, 0), glm::normalize(d));
}

// An arm that reaches from its shoulder to put the point `reach` below the elbow (the hand, or
// the phone in it) at `hand`, the elbow bent towards `pole` (torso frame, metres at the model's
// height): the upper arm's and the forearm's angles.
std::pair<Vector3, Vector3> reach(Vector3 shoulder, Vector3 hand, float reach, Vector3 pole) {
    const float a = kUpperArm, b = reach;
    Vector3 axis = hand - shoulder;
    const float d = std::clamp(glm::length(axis), std::abs(a - b) + 1e-3f, a + b - 1e-3f);
    axis = glm::normalize(axis);
    const float x = (a * a - b * b + d * d) / (2 * d), h = std::sqrt(std::max(a * a - x * x, 0.0f));
    Vector3 bend = glm::normalize(pole - axis * glm::dot(pole, axis));
    Vector3 elbow = shoulder + axis * x + bend * h;
    Quaternion upper = hangTowards(elbow - shoulder);
    Quaternion fore = hangTowards(shoulder + axis * d - elbow);
    return {math::eulerAngles(upper), math::eulerAngles(glm::inverse(upper) * fore)};
}

Vector3 unwrap(Vector3 e) {
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180) e[i] -= 360;
    return e;
}

AnimationClipPtr sampled(const std::string& name, WrapMode wrap, float length, int keys,
                         const std::function<Pose(float)>& at) {
    auto clip = std::make_shared<AnimationClip>(name, wrap, length);
    struct Joint {
        const char* path;
        Vector3 Pose::*angles;
    };
    const Joint joints[] = {{"Body/Hips", &Pose::hips},
                            {"Body/Hips/Torso", &Pose::torso},
                            {"Body/Hips/Torso/Head", &Pose::head},
                            {"Body/Hips/Torso/ArmL", &Pose::armL},
                            {"Body/Hips/Torso/ArmL/ForearmL", &Pose::foreL},
                            {"Body/Hips/Torso/ArmR", &Pose::armR},
                            {"Body/Hips/Torso/ArmR/ForearmR", &Pose::foreR},
                            {"Body/Hips/LegL", &Pose::legL},
                            {"Body/Hips/LegL/ShinL", &Pose::shinL},
                            {"Body/Hips/LegL/ShinL/FootL", &Pose::footL},
                            {"Body/Hips/LegR", &Pose::legR},
                            {"Body/Hips/LegR/ShinR", &Pose::shinR},
                            {"Body/Hips/LegR/ShinR/FootR", &Pose::footR}};
    std::vector<Pose> poses;
    std::vector<float> times;
    for (int k = 0; k < keys; ++k) {
        float t = length * float(k) / float(keys - 1);
        times.push_back(t);
        Pose p = at(t);
        // The soles stay level with the ground unless the pose turns the foot itself.
        p.footL.x += -(p.legL.x + p.shinL.x);
        p.footR.x += -(p.legR.x + p.shinR.x);
        poses.push_back(p);
    }
    std::vector<Keyframe> pos;
    for (size_t k = 0; k < poses.size(); ++k)
        pos.push_back({times[k], poses[k].hipsPos});
    clip->addTrack("Body/Hips", TrackProperty::LocalPosition, pos);
    for (const Joint& j : joints) {
        std::vector<Keyframe> rot;
        for (size_t k = 0; k < poses.size(); ++k)
            rot.push_back({times[k], unwrap(poses[k].*j.angles)});
        clip->addTrack(j.path, TrackProperty::LocalEulerAngles, rot);
    }
    return clip;
}

// Standing at ease, shifting the weight from foot to foot over `period` seconds.
Pose idlePose(float t, float period, float sway) {
    Pose p;
    float s = std::sin(2 * kPi * t / period), c = std::cos(2 * kPi * t / period);
    p.hipsPos = {0.018f * sway * s, kHipY - 0.004f * std::abs(s), 0};
    p.hips = {0, 2.5f * c, 2.2f * sway * s};
    p.torso = {1.5f, -2.0f * c, -2.6f * sway * s};
    p.head = {2.0f + 2.0f * std::sin(2 * kPi * t / (period * 1.5f)),
              10.0f * std::sin(2 * kPi * t / (period * 2)), 0};
    // The standing leg carries the hip's shift; the other knee eases.
    p.legL = {0, 0, -2.2f * sway * s};
    p.legR = {0, 0, -2.2f * sway * s};
    p.shinL = {std::max(0.0f, -s) * 6, 0, 0};
    p.shinR = {std::max(0.0f, s) * 6, 0, 0};
    p.legL.x = -p.shinL.x * 0.5f;
    p.legR.x = -p.shinR.x * 0.5f;
    p.armL = {1.5f * c, 0, -5 - sway * s};
    p.armR = {-1.5f * c, 0, 5 - sway * s};
    return p;
}

// Two steps, each with the legs 25 degrees either side of upright, at the walking speed.
constexpr float kWalkSwing = 25;
constexpr float kWalkCycle = 2 * 2 * kLeg * 0.4226f / FigureBuilder::kWalkSpeed;

Pose walkPose(float t) {
    Pose p;
    float ph = 2 * kPi * t / kWalkCycle;
    auto knee = [](float phase) {
        // Bent little while the foot carries, most as it swings through.
        float u = phase / (2 * kPi) - std::floor(phase / (2 * kPi));
        float swing = u > 0.5f ? std::sin((u - 0.5f) * 2 * kPi * 0.95f) : 0;
        return 6 + 8 * std::sin(u * 2 * kPi) * (u < 0.5f ? 1.0f : 0.0f) + 58 * std::max(0.0f, swing);
    };
    p.legL = {-kWalkSwing * std::cos(ph), 0, -1.5f};
    p.legR = {kWalkSwing * std::cos(ph), 0, 1.5f};
    p.shinL = {knee(ph), 0, 0};
    p.shinR = {knee(ph + kPi), 0, 0};
    // Lowest with both feet down, highest over the carrying foot.
    p.hipsPos = {0.012f * std::sin(ph), kHipY - 0.045f - 0.03f * std::cos(2 * ph), 0};
    p.hips = {0, -6 * std::cos(ph), 2 * std::sin(ph)};
    p.torso = {4, 9 * std::cos(ph), -2 * std::sin(ph)};
    p.head = {-3, -3 * std::cos(ph), 0};
    // Arms swing against the legs, the forearm a little more when it swings forwards.
    p.armL = {22 * std::cos(ph), 0, -6};
    p.armR = {-22 * std::cos(ph), 0, 6};
    p.foreL = {-14 - 12 * std::max(0.0f, -std::cos(ph)), 0, 0};
    p.foreR = {-14 - 12 * std::max(0.0f, std::cos(ph)), 0, 0};
    return p;
}

Pose seatedPose() {
    Pose p;
    p.hipsPos = {0, FigureBuilder::kSeatHeight, -0.02f};
    p.torso = {-6, 0, 0};
    p.legL = {-75, 0, -3};
    p.legR = {-75, 0, 3};
    p.shinL = {75, 0, 0};
    p.shinR = {75, 0, 0};
    // Hands resting on the thighs.
    p.armL = {-18, 0, -6};
    p.armR = {-18, 0, 6};
    p.foreL = {-55, 0, 0};
    p.foreR = {-55, 0, 0};
    return p;
}

Pose blend(const Pose& a, const Pose& b, float u) {
    auto mix = [u](Vector3 x, Vector3 y) { return x + (y - x) * u; };
    Pose p;
    p.hipsPos = mix(a.hipsPos, b.hipsPos);
    p.hips = mix(a.hips, b.hips);
    p.torso = mix(a.torso, b.torso);
    p.head = mix(a.head, b.head);
    p.armL = mix(a.armL, b.armL);
    p.foreL = mix(a.foreL, b.foreL);
    p.armR = mix(a.armR, b.armR);
    p.foreR = mix(a.foreR, b.foreR);
    p.legL = mix(a.legL, b.legL);
    p.shinL = mix(a.shinL, b.shinL);
    p.legR = mix(a.legR, b.legR);
    p.shinR = mix(a.shinR, b.shinR);
    p.footL = mix(a.footL, b.footL);
    p.footR = mix(a.footR, b.footR);
    return p;
}

std::vector<AnimationClipPtr> makeClips() {
    std::vector<AnimationClipPtr> clips;
    clips.push_back(sampled("walk", WrapMode::Loop, kWalkCycle, 25, walkPose));
    clips.push_back(sampled("sitting", WrapMode::Loop, 8, 17, [](float t) {
        Pose p = seatedPose();
        p.torso.y = 4 * std::sin(2 * kPi * t / 8);
        p.head = {6 + 3 * std::sin(2 * kPi * t / 4), 14 * std::sin(2 * kPi * t / 8), 0};
        return p;
    }));
    // Getting up from the bench: lean forwards, push up, straighten.
    clips.push_back(sampled("standing", WrapMode::Once, 1.1f, 12, [](float t) {
        float u = t / 1.1f;
        Pose p = blend(seatedPose(), idlePose(0, 4, 1), u * u * (3 - 2 * u));
        p.torso.x += 28 * std::sin(kPi * u);
        return p;
    }));
    clips.push_back(sampled("idle_man", WrapMode::Loop, 6, 25, [](float t) {
        Pose p = idlePose(t, 6, 0.7f);
        p.legL.z -= 3;
        p.legR.z += 3;
        return p;
    }));
    clips.push_back(sampled("idle_woman", WrapMode::Loop, 5, 21, [](float t) { return idlePose(t, 5, 1); }));
    // The right hand holds the phone to the ear; the left arm hangs or crosses the waist.
    const Vector3 shoulderR(0.17f, kShoulderY, 0), shoulderL(-0.17f, kShoulderY, 0);
    // The phone at the ear, the hand below it, the elbow out to the side and down.
    auto [phoneUpper, phoneFore] =
        reach(shoulderR, {0.11f, kNeckY + 0.11f, 0.03f}, kForearm + 0.07f, {1, -1, 0.6f});
    clips.push_back(sampled("idle_phone", WrapMode::Loop, 6, 25, [=](float t) {
        Pose p = idlePose(t, 6, 0.6f);
        p.armR = phoneUpper + Vector3(2 * std::sin(2 * kPi * t / 3), 0, 0);
        p.foreR = phoneFore;
        p.head = {4, 6 * std::sin(2 * kPi * t / 6), 8};
        return p;
    }));
    // Arms folded across the chest.
    auto [foldUpperL, foldForeL] =
        reach(shoulderL, {0.15f, 0.25f, 0.16f}, kForearm + 0.06f, {-1, -0.6f, 0.3f});
    auto [foldUpperR, foldForeR] =
        reach(shoulderR, {-0.15f, 0.28f, 0.19f}, kForearm + 0.06f, {1, -0.6f, 0.3f});
    clips.push_back(sampled("idle_arms", WrapMode::Loop, 6, 25, [=](float t) {
        Pose p = idlePose(t, 6, 0.8f);
        p.armL = foldUpperL;
        p.foreL = foldForeL;
        p.armR = foldUpperR;
        p.foreR = foldForeR;
        return p;
    }));
    return clips;
}

GameObject* limb(const std::string& name, GameObject* parent, Vector3 at, const MeshPtr& mesh,
                 const MaterialPtr& material) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.setLocalPosition(at);
    if (mesh) {
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->setMaterial(material);
        r->cullDistance = kPassengerCull;
    }
    return g;
}

} // namespace

const FigureBuilder::Look& FigureBuilder::look(int index) {
    return looks()[size_t(((index % kLooks) + kLooks) % kLooks)];
}

const std::vector<AnimationClipPtr>& FigureBuilder::clips() {
    static const std::vector<AnimationClipPtr> all = makeClips();
    return all;
}

GameObject* FigureBuilder::build(const std::string& name, GameObject* parent, int lookIndex) {
    static const MaterialPtr material = vertexColourMaterial("Passengers");
    const int index = ((lookIndex % kLooks) + kLooks) % kLooks;
    const Look& l = look(index);
    const auto& mesh = meshesOf(index);
    GameObject* root = GameObject::Create(name, parent);
    // The root is left to the figure's walk; the clips move the limbs below it.
    GameObject* body = GameObject::Create("Body", root);
    body->transform.setLocalScale(Vector3(l.height / kModelHeight));
    GameObject* hips = limb("Hips", body, {0, kHipY, 0}, mesh[kHips], material);
    GameObject* torso = limb("Torso", hips, {0, kTorsoY, 0}, mesh[kTorsoPart], material);
    limb("Head", torso, {0, kNeckY, 0}, mesh[kHeadPart], material);
    const float shoulder = ((l.woman ? 0.165f : 0.195f) * l.build - 0.02f);
    for (float s : {-1.0f, 1.0f}) {
        const char* side = s < 0 ? "L" : "R";
        GameObject* arm = limb(std::string("Arm") + side, torso, {s * shoulder, kShoulderY, 0},
                               mesh[kUpperArmPart], material);
        GameObject* fore =
            limb(std::string("Forearm") + side, arm, {0, -kUpperArm, 0}, mesh[kForearmPart], material);
        if (s > 0) {
            GameObject* phone =
                limb("Phone", fore, {-0.02f, -kForearm - 0.07f, 0.035f}, phoneMesh(), material);
            phone->transform.setLocalEulerAngles({0, -70, 0});
            phone->SetActive(false);
        }
        GameObject* leg = limb(std::string("Leg") + side, hips, {s * 0.09f * l.build, kHipJointY, 0},
                               mesh[kThighPart], material);
        GameObject* shin = limb(std::string("Shin") + side, leg, {0, -kThigh, 0}, mesh[kShinPart], material);
        limb(std::string("Foot") + side, shin, {0, -kShin, 0}, mesh[kFootPart], material);
    }
    auto* anim = root->AddComponent<Animation>();
    for (const AnimationClipPtr& c : clips())
        anim->AddClip(c);
    anim->clip = l.woman ? "idle_woman" : "idle_man";
    // Taller people take longer strides: the walk keeps their feet on the ground at its speed.
    anim->speed = kModelHeight / l.height;
    return root;
}

} // namespace velmora::authoring
