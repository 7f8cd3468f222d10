/*
 * Renders small scenes through the whole engine and checks the pixels that come out, covering
 * light, fog, emission, layers, blending, sky, instancing and GPU uploads. A test builds its scene
 * with the fixture's helpers, calls frame() to draw it, then samples the image with at(), whose
 * fractions run from the left and from the bottom, and compares colours with near(). Expected
 * colours are worked out by hand from the shading formulas. RenderSettings is static state, and
 * scene objects stay alive between frames, so a later check within a test builds on what the
 * earlier steps left behind. A changed setting shows only after another frame().
 */
#include "RenderFixture.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

using namespace velmora;
using namespace velmora::rendertest;

namespace {

// Alpha is set to 1 rather than scaled, because the result stands for an opaque pixel on screen.
Color scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}
// Gives a at t = 0 and b at t = 1. The fog test passes the fog colour as a and the surface as b,
// so t is the visibility: fog (0.2, 0.4, 0.6), white and 0.5 give (0.6, 0.7, 0.8).
Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

} // namespace

// Googletest names a suite after its fixture class, so this empty subclass makes the tests report
// under GLRenderer while they inherit the scene helpers.
class GLRenderer : public RenderFixture {};

TEST_F(GLRenderer, LitFacesAddAmbientAndTheSunByAngleUnlitFacesKeepTheirColour) {
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    const Color albedo(0.5f, 0.4f, 0.3f);
    camera({0, 0, -5}, {0, 0, 0});
    // The two boxes differ only in position and in the lit flag, so one frame compares both kinds
    // of shading under the same sun.
    auto* lit = object("lit", Mesh::box({3, 3, 1}), Material::make(albedo), {-2, 0, 0});
    auto* unlit = object("unlit", Mesh::box({3, 3, 1}), Material::make(albedo, false), {2, 0, 0});
    (void)lit;
    (void)unlit;
    Light* light = sun({0, 0, 0});
    struct Case {
        float yaw, intensity, expectedLight;
    };
    // The camera sees the boxes' -Z faces; a sun shining along +Z lights them head on. Light above
    // 0.8 is compressed: 1.2 shows as 0.8 + 0.4 / (1 + 2.5 * 0.4) = 1.0.
    const Case cases[] = {{0, 1, 1.0f}, {60, 1, 0.7f}, {0, 0.5f, 0.7f}, {180, 1, 0.2f}};
    // Light is ambient plus intensity times the cosine of the angle. Yaw 60 gives 0.2 + 0.5 = 0.7,
    // the same as half intensity head on. At yaw 180 the sun is behind the face and adds nothing,
    // so 0.2 of ambient remains. For the 0.7 cases the red channel should read 0.5 * 0.7 = 0.35.
    for (const Case& c : cases) {
        light->transform().setEulerAngles({0, c.yaw, 0});
        light->intensity = c.intensity;
        frame();
        Color expected = scaled(albedo, c.expectedLight);
        EXPECT_TRUE(near(at(0.3f, 0.5f), expected)) << "yaw " << c.yaw << " intensity " << c.intensity;
        EXPECT_TRUE(near(at(0.7f, 0.5f), albedo)) << "unlit, yaw " << c.yaw;
    }
}

TEST_F(GLRenderer, FogBlendsTowardsTheFogColourByDistance) {
    const Color fogColor(0.2f, 0.4f, 0.6f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = fogColor;
    camera({0, 0, 0}, {0, 0, 1});
    const float d = 10;
    // The face the camera sees lies exactly `d` away at the centre of the view.
    auto* wall =
        object("wall", Mesh::box({40, 40, 0.2f}), Material::make(Color::white(), false), {0, 0, d + 0.1f});
    struct Case {
        FogMode mode;
        float start, end, density, visibility;
    };
    // At distance 10, linear fog from 0 to 20 leaves (20 - 10) / 20 = 0.5. With an end of 6 the
    // face is past the fog's end, and visibility has to stop at 0 instead of going negative. The
    // exponential modes give exp(-0.1 * 10) and exp(-(0.05 * 10)^2). Fields a mode has no use for
    // are 0.
    const Case cases[] = {
        {FogMode::Linear, 0, 20, 0, 0.5f},
        {FogMode::Linear, 2, 6, 0, 0.0f},
        {FogMode::Exponential, 0, 0, 0.1f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 0, 0, 0.05f, std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        RenderSettings::fogDensity = c.density;
        frame();
        EXPECT_TRUE(near(at(0.5f, 0.5f), mixed(fogColor, Color::white(), c.visibility)))
            << "mode " << int(c.mode) << " visibility " << c.visibility;
    }
    // Scene fog is still on with the last case's values, which would leave red at about 0.2 + 0.8
    // * 0.78 = 0.82. Pure white therefore shows that the material's own flag switched the fog off.
    wall->material()->fog = false;
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color::white())) << "a material without fog";
}

TEST_F(GLRenderer, EmissionFollowsItsTextureAndCarriesThroughFogByItsOwnExponent) {
    const Color fogColor(0.2f, 0.2f, 0.2f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 20;
    camera({0, 0, 0}, {0, 0, 1});
    // Two dark faces 10 m away (visibility 0.5 near the centre of the view): a black texture on
    // the left, a white one on the right.
    MaterialPtr faces[2];
    for (int i = 0; i < 2; ++i) {
        faces[i] = Material::make(Color::black(), false);
        faces[i]->mainTexture = Texture::solid(i == 0 ? Color::black() : Color::white());
        faces[i]->emission = Color(0.4f, 0.4f, 0.4f);
        // With a width of 6 and centres at 3.2 to either side, the faces leave a gap of 0.4 in the
        // middle. The samples at 0.45 and 0.55 land just beside it, where the distance is still
        // close to 10.
        object("face", Mesh::box({6, 8, 0.2f}), faces[i], {i == 0 ? -3.2f : 3.2f, 0, 10.1f});
    }
    const auto grey = [](float v) { return Color(v, v, v); };
    struct Case {
        bool byTexture;
        float exponent, left, right;
    };
    // The surfaces are black and unlit, so fog alone contributes 0.2 * 0.5 = 0.1. On top comes the
    // emission, 0.4 * 0.5^exponent: an exponent of 1 gives 0.3 in total, 0.25 gives about 0.44 and
    // 0 gives 0.5. With emissionByTexture the black texture multiplies the glow away, leaving the
    // left face at 0.1.
    const Case cases[] = {
        {false, 1, 0.1f + 0.4f * 0.5f, 0.1f + 0.4f * 0.5f}, // the surface's own fog: as before
        {false, 0.25f, 0.1f + 0.4f * std::pow(0.5f, 0.25f), 0.1f + 0.4f * std::pow(0.5f, 0.25f)},
        {true, 0.25f, 0.1f, 0.1f + 0.4f * std::pow(0.5f, 0.25f)}, // only the bright texture glows
        {true, 0, 0.1f, 0.1f + 0.4f},                             // fog never dims it
    };
    for (const Case& c : cases) {
        for (const MaterialPtr& m : faces) {
            m->emissionByTexture = c.byTexture;
            m->emissionFog = c.exponent;
        }
        frame();
        EXPECT_TRUE(near(at(0.45f, 0.5f), grey(c.left)))
            << "by texture " << c.byTexture << " exponent " << c.exponent;
        EXPECT_TRUE(near(at(0.55f, 0.5f), grey(c.right)))
            << "by texture " << c.byTexture << " exponent " << c.exponent;
    }
}

TEST_F(GLRenderer, EachSubMeshDrawsWithItsOwnMaterialAndTexture) {
    camera({0, 0, -6}, {0, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->append(*Mesh::box({2, 2, 1}), glm::translate(Matrix4(1), Vector3(-1.5f, 0, 0)));
    mesh->append(*Mesh::box({2, 2, 1}), glm::translate(Matrix4(1), Vector3(1.5f, 0, 0)));
    // Each entry is a first index and an index count. A box has 12 triangles, so 36 indices, and
    // the ranges must follow the order of the two append() calls.
    mesh->subMeshes = {{0, 36}, {36, 36}};
    auto first = Material::make(Color(0, 1, 0), false);
    auto second = Material::make(Color::white(), false);
    second->mainTexture = Texture::solid(Color(1, 0, 0));
    auto* r = object("signal head", mesh, first);
    // Materials pair with sub-meshes by position: object() supplied the first, and this one
    // becomes number 1, for the right-hand box.
    r->materials.push_back(second);
    frame();
    // The camera looks along +Z, so world -X is on the screen's left.
    EXPECT_TRUE(near(at(0.3f, 0.5f), Color(0, 1, 0)));
    EXPECT_TRUE(near(at(0.7f, 0.5f), Color(1, 0, 0)));

    // A texture whose pixels change shows the change once its version grows.
    second->mainTexture->setPixel(0, 0, Color(0, 0, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            second->mainTexture->setPixel(x, y, Color(0, 0, 1));
    frame();
    EXPECT_TRUE(near(at(0.7f, 0.5f), Color(1, 0, 0))) << "same version: the uploaded copy stays";
    // Writing pixels does not raise the version by itself. Code that edits a texture in place has
    // to call touch() before the next frame, or the old picture stays on screen.
    second->mainTexture->touch();
    frame();
    EXPECT_TRUE(near(at(0.7f, 0.5f), Color(0, 0, 1)));
}

TEST_F(GLRenderer, CamerasDrawByDepthEachOnlyItsLayers) {
    // A green box on layer 0 in front of a red wall on layer 8.
    auto* near = object("box", Mesh::box({2, 2, 2}), Material::make(Color(0, 1, 0), false), {0, 0, 0});
    auto* far = object("wall", Mesh::box({30, 30, 1}), Material::make(Color(1, 0, 0), false), {0, 0, 8});
    far->gameObject()->layer = 8;
    (void)near;
    Camera* world = camera({0, 0, -6}, {0, 0, 0}, CameraClear::SolidColor, Color(0, 0, 1));
    world->cullingMask = 1u << 0;
    Camera* overlay = camera({0, 0, -6}, {0, 0, 0}, CameraClear::DepthOnly);
    overlay->cullingMask = 1u << 8;
    // The centre sample falls on the box and the edge sample beside it, where only the wall or a
    // clear colour can show. Together they tell which camera drew last and what its clear removed.
    struct Case {
        float worldDepth, overlayDepth;
        Color centre, edge;
    };
    const Case cases[] = {
        // The overlay draws last with a cleared depth buffer: its wall covers the box.
        {0, 1, Color(1, 0, 0), Color(1, 0, 0)},
        // The world camera draws last: its solid clear wipes out the overlay.
        {1, 0, Color(0, 1, 0), Color(0, 0, 1)},
    };
    for (const Case& c : cases) {
        world->depth = c.worldDepth;
        overlay->depth = c.overlayDepth;
        frame();
        // The local variable near hides the fixture's function of the same name, so the call needs
        // its namespace here.
        EXPECT_TRUE(rendertest::near(at(0.5f, 0.5f), c.centre)) << "world depth " << c.worldDepth;
        EXPECT_TRUE(rendertest::near(at(0.05f, 0.9f), c.edge)) << "world depth " << c.worldDepth;
    }
    // With a single camera both layers share one depth buffer, so the nearer box wins at the
    // centre and the wall shows around it. That differs from the overlay case, where the wall
    // covered the box.
    overlay->setEnabled(false);
    world->cullingMask = 0xFFFFFFFFu;
    frame();
    EXPECT_TRUE(rendertest::near(at(0.5f, 0.5f), Color(0, 1, 0)));
    EXPECT_TRUE(rendertest::near(at(0.05f, 0.9f), Color(1, 0, 0))) << "one camera seeing both layers";
}

TEST_F(GLRenderer, BuiltMeshesFaceOutwardFromEverySide) {
    const std::pair<const char*, MeshPtr> meshes[] = {{"box", Mesh::box({2, 2, 2})},
                                                      {"sphere", Mesh::sphere(1.2f, 16)},
                                                      {"cylinder", Mesh::cylinder(1, 2, 16)},
                                                      {"cone", Mesh::cone(1, 2, 16)}};
    // The 0.01 offsets keep the views from above and below from being exactly vertical, where a
    // look-at with a vertical up vector has no defined sideways axis.
    const Vector3 sides[] = {{6, 0.01f, 0},  {-6, 0.01f, 0}, {0, 6, 0.01f},
                             {0, -6, 0.01f}, {0.01f, 0, 6},  {0.01f, 0, -6}};
    Camera* cam = camera({0, 0, -6}, {0, 0, 0});
    auto* r = object("shape", nullptr, Material::make(Color(1, 1, 0), false));
    for (const auto& [name, mesh] : meshes) {
        r->mesh = mesh;
        // The camera is placed around the centre of the bounds, not the origin, so the check does
        // not depend on where a shape is built relative to its own origin.
        Vector3 centre = mesh->bounds().center();
        for (Vector3 side : sides) {
            cam->transform().setPosition(centre + side);
            cam->transform().LookAt(centre);
            frame();
            EXPECT_TRUE(near(at(0.5f, 0.5f), Color(1, 1, 0)))
                << name << " seen from " << side.x << "," << side.y << "," << side.z;
        }
    }
    // Inside a box every face is culled away: only the clear colour shows.
    r->mesh = Mesh::box({20, 20, 20});
    cam->transform().setPosition({0, 0, 0});
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color::black()));
    // Turning culling off for the same box and camera makes the inner faces appear, which shows
    // that the black frame before came from culling and not from a missing draw.
    r->material()->doubleSided = true;
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color(1, 1, 0)));
}

TEST_F(GLRenderer, TransparentSurfacesBlendBackToFrontAndCutoutsDiscard) {
    camera({0, 0, -5}, {0, 0, 0});
    auto red = Material::make(Color(1, 0, 0, 0.5f), false);
    auto blue = Material::make(Color(0, 0, 1, 0.5f), false);
    // Both panes must be marked transparent, since an alpha of 0.5 in the colour does not by
    // itself select blending in this setup.
    red->transparent = blue->transparent = true;
    // Created near first, so the order of the registry is the wrong one for blending.
    object("near", Mesh::box({6, 6, 0.1f}), red, {0, 0, 0});
    object("far", Mesh::box({6, 6, 0.1f}), blue, {0, 0, 2});
    frame();
    // Blue goes first over black and gives (0, 0, 0.5); red over that gives (0.5, 0, 0.25). Drawn
    // in creation order the result would be (0.25, 0, 0.5), so the sample tells the two orders
    // apart.
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color(0.5f, 0, 0.25f)));

    auto leaf = Material::make(Color(0, 1, 0), false);
    leaf->cutout = true;
    leaf->mainTexture = std::make_shared<Texture>(2, 1, Color(1, 1, 1, 1));
    leaf->mainTexture->setPixel(0, 0, Color(1, 1, 1, 0)); // left half cut away
    // Nearest filtering, no mipmaps and no wrapping keep the two texels apart. Otherwise alpha
    // would be mixed across the middle or wrap in at the borders, and the cut edge would move.
    leaf->mainTexture->filterLinear = false;
    leaf->mainTexture->mipmaps = false;
    leaf->mainTexture->repeat = false;
    object("leaf", Mesh::box({4, 4, 0.1f}), leaf, {0, 0, -2});
    frame();
    EXPECT_TRUE(near(at(0.6f, 0.5f), Color(0, 1, 0))) << "opaque half of the cut-out";
    EXPECT_TRUE(near(at(0.4f, 0.5f), Color(0.5f, 0, 0.25f))) << "cut half shows what is behind";

    // A scene-wide threshold replaces the material's own once it is set.
    leaf->cutoffGlobal = "_CutoutModeHideAlpha";
    frame();
    EXPECT_TRUE(near(at(0.4f, 0.5f), Color(0.5f, 0, 0.25f))) << "no global value yet: the material's cut-off";
    // Texture alpha lies between 0 and 1, so a threshold of 9 rejects both halves and -1 accepts
    // both. With -1 even the half with alpha 0 shows solid green, because a cut-out is kept or
    // discarded and not blended.
    RenderSettings::SetGlobalFloat("_CutoutModeHideAlpha", 9);
    frame();
    EXPECT_TRUE(near(at(0.6f, 0.5f), Color(0.5f, 0, 0.25f))) << "threshold 9 cuts everything";
    RenderSettings::SetGlobalFloat("_CutoutModeHideAlpha", -1);
    frame();
    EXPECT_TRUE(near(at(0.4f, 0.5f), Color(0, 1, 0))) << "threshold -1 cuts nothing";
}

TEST_F(GLRenderer, PointLightsReachAsFarAsTheirRange) {
    RenderSettings::ambientLight = Color::black();
    camera({0, 0, -8}, {0, 0, 0});
    object("wall", Mesh::box({10, 10, 1}), Material::make(Color::white()), {0, 0, 0});
    auto* lampGo = GameObject::Create("lamp");
    auto* lamp = lampGo->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = Color(1, 0.5f, 0);
    lamp->range = 4;
    lampGo->transform.setPosition({0, 0, -1.5f}); // 1 m in front of the face
    frame();
    // Falloff at d = 1, r = 4, head on: (15/16)^2 / (1 + 4/16).
    float f = (1 - 1.0f / 16) * (1 - 1.0f / 16) / 1.25f;
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color(f, 0.5f * f, 0)));
    EXPECT_TRUE(near(at(0.02f, 0.5f), Color::black())) << "beyond the range";
    lampGo->layer = 3;
    // The mask is tested against the layer of the lit object. Only bit 5 is set, so the wall on
    // layer 0 gets nothing from the lamp, and with black ambient it turns fully black.
    lamp->cullingMask = 1u << 5; // the wall is on layer 0
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color::black())) << "the wall is not in the light's mask";
}

TEST_F(GLRenderer, SpotLightsLightTheirConeOnly) {
    RenderSettings::ambientLight = Color::black();
    camera({0, 0, -8}, {0, 0, 0});
    object("wall", Mesh::box({10, 10, 1}), Material::make(Color::white()), {0, 0, 0});
    auto* lampGo = GameObject::Create("lamp");
    auto* lamp = lampGo->AddComponent<Light>();
    lamp->type = LightType::Spot;
    lamp->range = 8;
    lamp->spotAngle = 30;
    lamp->spotInner = 0.5f;
    lampGo->transform.setPosition({0, 0, -3.5f}); // 3 m in front of the face, shining at it
    frame();
    // The beam's core on the axis; 2.5 m aside is 40 degrees off the axis, outside the cone.
    float f = Light::falloff(3, 8);
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color(f, f, f)));
    EXPECT_TRUE(near(at(0.25f, 0.5f), Color::black())) << "outside the cone";
    lampGo->transform.setEulerAngles({0, 180, 0}); // turned away
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color::black())) << "behind the lamp";
}

TEST_F(GLRenderer, LampsBesideTheSunDoNotBurnSurfacesWhite) {
    RenderSettings::ambientLight = Color(0.4f, 0.4f, 0.4f);
    camera({0, 0, -8}, {0, 0, 0});
    const Color grey(0.8f, 0.8f, 0.8f);
    object("mast", Mesh::box({10, 10, 1}), Material::make(grey), {0, 0, 0});
    sun({0, 0, 0}, 0.45f);
    auto* lampGo = GameObject::Create("lamp");
    auto* lamp = lampGo->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->intensity = 2;
    lamp->range = 30;
    lampGo->transform.setPosition({0, 0, -0.6f});
    frame();
    // 0.85 + 2 lit from close: far above 1, shown below white, the surface still grey-toned.
    Color c = at(0.5f, 0.5f);
    EXPECT_LT(c.r, 0.99f);
    EXPECT_GT(c.r, 0.8f);
}

TEST_F(GLRenderer, SkyShowsItsGradientAndStarsAtNight) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1}, CameraClear::Skybox);
    auto sky = Material::make(Color(0, 0, 1), false); // zenith
    sky->emission = Color(1, 0.5f, 0);                // horizon
    RenderSettings::skybox = sky;
    frame();
    EXPECT_TRUE(near(at(0.5f, 0.5f), Color(1, 0.5f, 0), 12)) << "the horizon ahead";
    Color top = at(0.5f, 1.0f);
    EXPECT_LT(top.r, 0.6f);
    EXPECT_GT(top.b, 0.4f) << "bluer towards the zenith";
    // Below the horizon the sky is the horizon colour times 0.62: (1, 0.5, 0) becomes (0.62, 0.31,
    // 0).
    EXPECT_TRUE(near(at(0.5f, 0.0f), Color(0.62f, 0.31f, 0), 6)) << "darker below the horizon";

    // Counts pixels with visible green in the upper part of the image. The dark sky set below has
    // no green in either of its colours, so whatever is counted must be a star.
    auto countBright = [&] {
        int n = 0;
        for (int y = image.height / 2 + 4; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += image.getPixel(x, y).g > 0.1f;
        return n;
    };
    sky->color = Color(0, 0, 0.05f);
    sky->emission = Color(0, 0, 0.1f);
    cam->transform().LookAt({0, 1, 1});
    frame();
    EXPECT_EQ(countBright(), 0) << "a dark day sky has no stars";
    RenderSettings::skyKind = SkyKind::Night;
    frame();
    EXPECT_GT(countBright(), 3) << "stars at night";
}

// A camera that clears with the sky first shows the same picture: the sky around, the surfaces
// and a transparent pane over it; without it, only uncovered pixels get the sky.
TEST_F(GLRenderer, AClearWithTheSkyFirstKeepsSurfacesAndSky) {
    Camera* cam = camera({0, 0, -5}, {0, 0, 0}, CameraClear::Skybox);
    auto sky = Material::make(Color(0, 0, 1), false);
    sky->emission = Color(1, 0.5f, 0);
    RenderSettings::skybox = sky;
    const Color box(0.2f, 0.8f, 0.2f);
    object("box", Mesh::box({2, 2, 1}), Material::make(box, false));
    auto glass = Material::make(Color(1, 0, 0, 0.5f), false);
    glass->transparent = true;
    object("pane", Mesh::box({1, 1, 0.1f}), glass, {2.2f, 0, -1});
    Color plain[3];
    // The order matters: the pass with false fills plain, and the pass with true is compared
    // against it with a tighter tolerance than the checks on fixed colours.
    for (bool first : {false, true}) {
        cam->clearWithSkybox = first;
        frame();
        const Color here[3] = {at(0.5f, 0.5f), at(0.05f, 0.5f), at(0.73f, 0.5f)};
        EXPECT_TRUE(near(here[0], box)) << (first ? "sky first" : "sky after");
        EXPECT_TRUE(near(here[1], Color(1, 0.5f, 0), 12)) << "the horizon beside it";
        // Half red over the horizon's (1, 0.5, 0) keeps red at 0.5 + 0.5 = 1. Had the pane been
        // blended over black before the sky arrived, red would be only 0.5.
        EXPECT_GT(here[2].r, 0.9f) << "the pane blends over the sky";
        if (!first)
            for (int k = 0; k < 3; ++k)
                plain[k] = here[k];
        else
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(near(here[k], plain[k], 1)) << k;
    }
}

TEST_F(GLRenderer, ASkyMayHideTheSunsDisc) {
    camera({0, 0, 0}, {0, 0, 1}, CameraClear::Skybox);
    auto sky = Material::make(Color(0.1f, 0.1f, 0.3f), false);
    sky->emission = Color(0.2f, 0.2f, 0.3f);
    RenderSettings::skybox = sky;
    sun({5, 180, 0}); // shining towards the camera from just above the view's centre
    // Neither sky colour has more than 0.2 of red, so a pixel above 0.8 can only belong to the
    // sun's disc.
    auto bright = [&] {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += image.getPixel(x, y).r > 0.8f;
        return n;
    };
    frame();
    EXPECT_GT(bright(), 0) << "the sun's disc";
    sky->SetFloat("sunDisc", 0);
    frame();
    EXPECT_EQ(bright(), 0) << "behind clouds: no disc";
}

TEST_F(GLRenderer, RepeatedMeshesDrawAsOneInstancedCall) {
    camera({0, 20, -20}, {0, 0, 0});
    // The mesh and the material are created once and shared by the 25 crates; that sharing is what
    // lets them be drawn in one call. A box made inside the loop would be a separate mesh each
    // time.
    auto mesh = Mesh::box({1, 1, 1});
    auto mat = Material::make(Color(1, 1, 1), false);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            object("crate", mesh, mat, {i * 3.0f - 6, 0, j * 3.0f - 6});
    frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 25);
    EXPECT_EQ(renderer->stats().triangles, 25 * 12);
    // Every instance is where its own matrix puts it.
    int lit = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            lit += image.getPixel(x, y).r > 0.5f;
    EXPECT_GT(lit, 25 * 4);
    // The positions are two opposite corners of the grid and its middle, raised by 0.5 to the
    // centre of the crate's top face. The pixel count above could not notice crates in the wrong
    // place, but these can.
    for (const auto& name : {Vector3(-6, 0, -6), Vector3(6, 0, 6), Vector3(0, 0, 0)}) {
        Vector3 s = Camera::main()->WorldToScreenPoint(name + Vector3(0, 0.5f, 0));
        EXPECT_GT(image.getPixel(int(s.x), int(s.y)).r, 0.5f) << name.x << "," << name.z;
    }
}

TEST_F(GLRenderer, GpuCopiesFollowTheirMeshesLifetime) {
    camera({0, 0, -5}, {0, 0, 0});
    auto* a = object("a", Mesh::box({1, 1, 1}), Material::make(Color::white(), false), {-1, 0, 0});
    object("b", Mesh::sphere(0.5f), Material::make(Color::white(), false), {1, 0, 0});
    frame();
    EXPECT_EQ(renderer->backend().residentMeshes(), 2u);
    // The test keeps no reference to the mesh of a, so the mesh goes with its object. A frame runs
    // before releaseUnused(), and the count then drops to the one mesh still in use. The pointer a
    // must not be used after this.
    Destroy(a->gameObject());
    frame();
    renderer->backend().releaseUnused();
    EXPECT_EQ(renderer->backend().residentMeshes(), 1u);

    // A mesh edited in place is uploaded again once its version grows.
    auto* b = GameObject::Find("b")->GetComponent<MeshRenderer>();
    // Vertex colours multiply the white material, so green vertices turn the sphere green. The
    // loop edits the mesh in place, and touch() has to follow it for the new colours to reach the
    // GPU.
    for (auto& c : b->mesh->colors)
        c = Color(0, 1, 0);
    b->mesh->touch();
    frame();
    EXPECT_TRUE(near(at(0.615f, 0.5f), Color(0, 1, 0)));
}
