/*
 * Assembles one route's scene from its data: splines, track, stations, signals, stopping board,
 * camera, light and sky, then the scenery root. The splines come first because the buffer stops
 * and signals take the spline group from the object that buildMain returns. The scenery root can
 * also be built alone, since it needs the layout but none of the scene objects made before it.
 * Route numbers index fixed tables here, so only 1 to 3 have a sky.
 */
#include "authoring/routes/RouteWorld.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/routes/CatenaryBuilder.h"
#include "authoring/routes/RouteScenes.h"
#include "authoring/routes/SceneryBuilder.h"
#include "authoring/routes/SignalBuilder.h"
#include "authoring/routes/StationBuilder.h"
#include "authoring/routes/StructureBuilder.h"
#include "authoring/routes/TerrainBuilder.h"
#include "authoring/routes/TrackBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/Spline.h"
#include "game/drive/Game.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora::authoring {

// Members are initialised in the order the class declares them, and each takes the ones before it,
// so reordering the declarations would pass on unconstructed objects.
RouteWorld::RouteWorld(int route)
    : data_(RouteData::load(route)), alignment_(data_), layout_(data_, alignment_), splines_(data_, layout_) {
}

GameObject* RouteWorld::build() {
    GameObject* main = splines_.buildMain();
    splines_.buildAi();
    TrackBuilder track(layout_);
    track.build(nullptr);
    track.buildBufferStops(nullptr, *main->GetComponent<SplineGroup>());
    RouteTerrain terrain(layout_);
    StationBuilder(terrain).build(nullptr);
    SignalBuilder(layout_).build(nullptr, *main->GetComponent<SplineGroup>());
    StructureBuilder(terrain).buildBounds(nullptr);
    buildStopper();
    buildCameraAndSky();
    return buildEnvironment();
}

GameObject* RouteWorld::buildEnvironment() const {
    GameObject* root = GameObject::Create("Environment");
    // Switched off while still empty, so the pieces are added under an inactive root.
    root->SetActive(false);
    // The terrain is a local that refers to layout_; the builders using it finish before this
    // method returns.
    RouteTerrain terrain(layout_);
    TerrainBuilder(terrain).build(root);
    StructureBuilder structures(terrain);
    structures.buildBridges(root);
    structures.buildTunnels(root);
    CatenaryBuilder(layout_).build(root);
    SceneryBuilder scenery(terrain);
    scenery.buildTrees(root);
    scenery.buildVillages(root);
    scenery.buildHighDetail(root);
    return root;
}

void RouteWorld::buildStopper() const {
    // The hub keeps it on the next stopping mark with a spline follower; tagged so that the
    // follower leaves it standing between placements.
    GameObject* stopper = GameObject::Create("Stopper");
    stopper->tag = "StaticObjects";
    // Starts on direction 0's mark at index 1 of the drive's table, the same point the camera
    // looks at below.
    stopper->transform.setPosition(layout_.point(0, game::Game::stationPos[data_.route][0][1]));
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Stopper";
    const Color board = Color::bytes(250, 250, 250), post = Color::bytes(60, 60, 60),
                mark = Color::bytes(20, 20, 20);
    for (float side : {-1.0f, 1.0f}) {
        float x = side * 2.3f;
        mesh->append(*Mesh::box({0.08f, 1.6f, 0.08f}, post), glm::translate(Matrix4(1), {x, 0.8f, 0}));
        mesh->append(*Mesh::box({0.5f, 0.5f, 0.04f}, board), glm::translate(Matrix4(1), {x, 1.7f, 0}));
        // The dark bar is 0.05 m thick against the board's 0.04 m, so it stands 5 mm proud on both
        // faces and shows from either direction without flickering.
        mesh->append(*Mesh::box({0.3f, 0.08f, 0.05f}, mark), glm::translate(Matrix4(1), {x, 1.7f, 0}));
    }
    auto* r = stopper->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->setMaterial(vertexColourMaterial("Stopper"));
}

void RouteWorld::buildCameraAndSky() const {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->farClipPlane = 1500;
    c->nearClipPlane = 0.3f;
    c->clearFlags = CameraClear::Skybox;
    cam->AddComponent<AudioListener>();
    // The weather hides the camera's "Fog" child; the fog itself is the render settings'.
    GameObject::Create("Fog", cam);
    Vector3 at = layout_.point(0, game::Game::stationPos[data_.route][0][1]);
    // The offset is along the world axes, not the track's, so the view of the mark depends on the
    // route's heading.
    cam->transform.setPosition(at + Vector3(-12, 5, -20));
    cam->transform.LookAt(at);

    GameObject* sun = GameObject::Create("Directional light");
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = 0.9f;
    l->color = data_.route == 1 ? Color::bytes(255, 244, 222) : Color::bytes(255, 248, 236);
    sun->transform.setEulerAngles({45, data_.route == 3 ? 150.0f : 60.0f, 0});

    struct Sky {
        Color zenith, horizon, ambient, fog;
        float density;
    };
    // Entry 0 is an empty filler that lets the route number serve as the index; a fourth route
    // needs a row here as well as a larger array.
    static const Sky kSkies[4] = {
        {},
        {Color::bytes(70, 130, 210), Color::bytes(200, 214, 226), Color::bytes(120, 112, 100),
         Color::bytes(206, 212, 214), 0.0011f},
        {Color::bytes(80, 130, 200), Color::bytes(196, 212, 226), Color::bytes(100, 108, 110),
         Color::bytes(196, 206, 214), 0.0013f},
        {Color::bytes(60, 110, 200), Color::bytes(190, 208, 228), Color::bytes(100, 106, 116),
         Color::bytes(190, 202, 216), 0.0010f},
    };
    const Sky& sky = kSkies[data_.route];
    RenderSettings::ambientLight = sky.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = sky.density;
    RenderSettings::fogColor = sky.fog;
    auto skybox = vertexColourMaterial("Sky Route" + std::to_string(data_.route), false);
    // The sky material carries its two colours in ordinary fields: the zenith as the base colour
    // and the horizon as the emission.
    skybox->color = sky.zenith;
    skybox->emission = sky.horizon;
    RenderSettings::skybox = skybox;
    RenderSettings::skyKind = SkyKind::Day;
}

GameObject* buildRouteWorld(int route) {
    // The RouteWorld is a temporary destroyed at the end of this statement, while the returned
    // object lives on, so nothing built may keep a reference into its data, layout or splines.
    return RouteWorld(route).build();
}

GameObject* buildRouteEnvironment(int route) {
    return RouteWorld(route).buildEnvironment();
}

} // namespace velmora::authoring
