/*
 * Turns prepared camera frames into GL calls. The constructor compiles the common surface programs
 * and the sky program and makes the shared GL objects. A frame is then beginFrame, drawCamera for
 * each view, and endFrame, which puts the GL state back. drawCamera uploads the camera's matrices
 * once, and drawBatches points into that buffer by offset, so the upload has to come first.
 * cameraSerial_ ties the steps together: each program remembers the serial its uniforms were set
 * for, so camera-wide values are sent once per program and camera rather than once per batch.
 */
#include "engine/render/gl/GLRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmora::gl {

namespace {

// Sky colours when the scene set no skybox material.
constexpr Color kDayZenith = Color::bytes(70, 122, 196);
constexpr Color kDayHorizon = Color::bytes(196, 214, 232);
constexpr Color kNightZenith = Color::bytes(4, 6, 16);
constexpr Color kNightHorizon = Color::bytes(18, 24, 40);

Vector3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Under the night sky the scene's ambient light is moonlight: dimmed and bluer. The scene keeps
// its ambient setting (zones restore it around tunnels by day and by night alike); the sky's
// kind says how much of it reaches the land.
constexpr Vector3 kNightAmbientTint{0.22f, 0.27f, 0.45f};

// Scales the ambient colour per channel at night without touching the setting itself: an ambient
// of (1, 1, 1) reaches the shader as (0.22, 0.27, 0.45).
Vector3 sceneAmbient() {
    Vector3 a = rgb(RenderSettings::ambientLight);
    return RenderSettings::skyKind == SkyKind::Night ? a * kNightAmbientTint : a;
}

// Share of a colour that survives fog over distance d: 1 is clear, 0 is fully hidden. It mirrors
// the function of the same name in the surface shader, so a change to one formula belongs in both.
// It does not look at RenderSettings::fog; drawSky tests that itself.
float fogVisibility(float d) {
    switch (RenderSettings::fogMode) {
    case FogMode::Linear: {
        // The floor keeps an end at or before the start from dividing by zero or flipping the
        // sign. With start 50 and end 250, a distance of 100 gives (250 - 100) / 200 = 0.75.
        float span = std::max(RenderSettings::fogEndDistance - RenderSettings::fogStartDistance, 1e-4f);
        return std::clamp((RenderSettings::fogEndDistance - d) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential:
        return std::exp(-RenderSettings::fogDensity * d);
    case FogMode::ExponentialSquared: {
        float x = RenderSettings::fogDensity * d;
        return std::exp(-x * x);
    }
    }
    return 1;
}

// The numbers are a contract with uFogMode in the surface shader. Either the scene or the material
// can switch fog off, and 0 then leaves visibility at 1.
int fogModeUniform(const Material& m) {
    if (!RenderSettings::fog || !m.fog) return 0;
    switch (RenderSettings::fogMode) {
    case FogMode::Linear:
        return 1;
    case FogMode::Exponential:
        return 2;
    case FogMode::ExponentialSquared:
        return 3;
    }
    return 0;
}

// Programs come with 0, 2, 4 or 8 point-light slots: a few programs to compile (each a pause
// the first time it is needed), the unused slots lit by nothing.
int pointSlots(int lights) {
    // Rounds up to the next compiled size: 3 lights use the 4-slot program, and 5 use the largest.
    return lights == 0 ? 0 : lights <= 2 ? 2 : lights <= 4 ? 4 : FrameLights::kMaxPoint;
}

} // namespace

// ok_ starts true and any failed program clears it, after which drawCamera returns at once. The
// loop carries on after a failure, so each broken variant gets its own log entry.
GLRenderer::GLRenderer() {
    ok_ = true;
    // The variants of a day under the sun, so that a shader that does not compile shows at once.
    for (bool lit : {false, true})
        for (bool cutout : {false, true})
            if (!variant(lit, cutout, lit ? 1 : 0, 0)) ok_ = false;
    sky_.id = compile("", kSkyVertex, kSkyFragment, "sky");
    if (!sky_.id) ok_ = false;
    if (sky_.id) {
        // A uniform the linker dropped gets location -1, which the glUniform calls silently
        // ignore, so no location needs testing later.
        auto loc = [&](const char* n) { return glGetUniformLocation(sky_.id, n); };
        sky_.inverseViewProjection = loc("uInverseViewProjection");
        sky_.cameraPosition = loc("uCameraPosition");
        sky_.zenith = loc("uZenith");
        sky_.horizon = loc("uHorizon");
        sky_.stars = loc("uStars");
        sky_.sunDir = loc("uSunDir");
        sky_.sunColor = loc("uSunColor");
        sky_.fogColor = loc("uFogColor");
        sky_.fogAmount = loc("uFogAmount");
    }
    glUseProgram(0);
    // The sky has no vertex attributes, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps; with only level 0 uploaded the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    checkErrors("set-up");
}

// Variants that failed to compile stay in the map with id 0 and are skipped here. cache_ is a
// member, so it is destroyed after this body and the context must outlast that too.
GLRenderer::~GLRenderer() {
    for (auto& [key, p] : surface_)
        if (p.id) glDeleteProgram(p.id);
    if (sky_.id) glDeleteProgram(sky_.id);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

// The version line is put first because GLSL wants it ahead of everything but comments and blanks,
// and the sources carry none. Failure is logged and returned as 0.
unsigned GLRenderer::compile(const char* defines, const char* vertex, const char* fragment,
                             const std::string& name) {
    std::string error;
    unsigned p = gl::linkProgram(std::string("#version 330 core\n") + defines, vertex, fragment, error);
    if (!p) Log::error("shader " + name + " " + error);
    return p;
}

void GLRenderer::checkErrors(const char* where) {
#ifndef NDEBUG
    // GL can hold several error flags, so the loop drains them all; otherwise a leftover would be
    // blamed on a later call site. Past 20 reports errors are still drained but no longer logged.
    // Builds with NDEBUG skip the check.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (errorReports_ < 20) {
            ++errorReports_;
            Log::error(std::string("GL error ") + std::to_string(e) + " in " + where);
        }
#else
    (void)where;
#endif
}

void GLRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Clears obey the scissor box and the write masks, so these are reset before glClear; a
    // leftover scissor would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::endFrame() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, width_, height_);
    checkErrors("frame");
}

// Finds or builds the program for one combination. Unlit requests drop their light counts, so they
// share programs whatever the lights are. try_emplace leaves an entry even when compiling fails,
// so a broken variant is reported once and then returns null without another attempt. The returned
// pointer stays valid as the map grows, since std::map nodes do not move.
GLRenderer::SurfaceProgram* GLRenderer::variant(bool lit, bool cutout, int directionals, int points) {
    if (!lit) directionals = points = 0;
    // Bit 0 is lit, bit 1 cut-out, bits 2 to 4 the directional count, and the point slots start at
    // bit 5. Lit and cut-out with 1 directional light and 2 slots gives 1 + 2 + 4 + 64 = 71.
    const int key = (lit ? 1 : 0) | (cutout ? 2 : 0) | directionals << 2 | points << 5;
    auto [it, made] = surface_.try_emplace(key);
    SurfaceProgram& p = it->second;
    if (!made) return p.id ? &p : nullptr;
    std::string defines = std::string(lit ? "#define LIT\n" : "") + (cutout ? "#define CUTOUT\n" : "") +
                          "#define DIRECTIONALS " + std::to_string(directionals) + "\n#define POINTS " +
                          std::to_string(points) + "\n";
    p.id = compile(defines.c_str(), kSurfaceVertex, kSurfaceFragment, "surface");
    if (!p.id) return nullptr;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProjection = loc("uViewProjection");
    p.uvTransform = loc("uUVTransform");
    p.texture = loc("uTexture");
    p.textured = loc("uTextured");
    p.color = loc("uColor");
    p.emission = loc("uEmission");
    p.emissionByTexture = loc("uEmissionByTexture");
    p.emissionFog = loc("uEmissionFog");
    p.cutoff = loc("uCutoff");
    p.cameraPosition = loc("uCameraPosition");
    p.ambient = loc("uAmbient");
    p.lightMask = loc("uLightMask");
    p.directionalDir = loc("uDirectionalDir");
    p.directionalColor = loc("uDirectionalColor");
    p.pointPosition = loc("uPointPosition");
    p.pointColor = loc("uPointColor");
    p.pointRange = loc("uPointRange");
    p.pointDirection = loc("uPointDirection");
    p.pointCone = loc("uPointCone");
    p.fogMode = loc("uFogMode");
    p.fogParams = loc("uFogParams");
    p.fogColor = loc("uFogColor");
    // glUniform writes to the program in use, so the new one is bound briefly and the caller's
    // binding put back. The sampler is set just once because surface textures go to unit 0, which
    // drawCamera makes active.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    glUseProgram(static_cast<GLuint>(current));
    return &p;
}

// Expects p to be the program in use. Scene settings are read on a program's first use for a
// camera, so a change made between its batches would not show until the next drawCamera.
void GLRenderer::setCameraUniforms(SurfaceProgram& p, const CameraFrame& f) {
    if (p.frameSerial == cameraSerial_) return;
    p.frameSerial = cameraSerial_;
    const FrameLights& L = f.lights;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(f.position));
    const Vector3 ambient = sceneAmbient();
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
    // The whole array is sent whatever the light count; the shader's loop reads only the first
    // DIRECTIONALS entries.
    glUniform3fv(p.directionalDir, FrameLights::kMaxDirectional, glm::value_ptr(L.directionalDir[0]));
    glUniform3fv(p.directionalColor, FrameLights::kMaxDirectional, glm::value_ptr(L.directionalColor[0]));
    glUniform3f(p.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform3fv(p.fogColor, 1, glm::value_ptr(rgb(RenderSettings::fogColor)));
}

// Also needs p in use. Batches of one camera can be reached by different lights, so the set is
// compared as well as the serial.
void GLRenderer::setPointLights(SurfaceProgram& p, const CameraFrame& f, uint32_t points) {
    if (p.pointsSerial == cameraSerial_ && p.pointSet == points) return;
    p.pointsSerial = cameraSerial_;
    p.pointSet = points;
    const FrameLights& L = f.lights;
    // Slots past the draw's lights hold a harmless light: no colour, a range and no cone.
    FrameLights packed;
    // Range 1 avoids a division by zero in the falloff, and a cone from -2 to -1 makes the
    // smoothstep 1 for every angle.
    for (int j = 0; j < FrameLights::kMaxPoint; ++j) {
        packed.pointRange[j] = 1;
        packed.pointCone[j] = {-2, -1};
    }
    int k = 0;
    // Closes the gaps, as the shader reads slots from 0 up: with bits 1 and 3 set, frame lights 1
    // and 3 land in slots 0 and 1.
    for (int j = 0; j < L.pointCount; ++j)
        if (points & (1u << j)) {
            packed.pointPosition[k] = L.pointPosition[j];
            packed.pointColor[k] = L.pointColor[j];
            packed.pointRange[k] = L.pointRange[j];
            packed.pointDirection[k] = L.pointDirection[j];
            packed.pointCone[k] = L.pointCone[j];
            ++k;
        }
    const int slots = pointSlots(k);
    glUniform3fv(p.pointPosition, slots, glm::value_ptr(packed.pointPosition[0]));
    glUniform3fv(p.pointColor, slots, glm::value_ptr(packed.pointColor[0]));
    glUniform1fv(p.pointRange, slots, packed.pointRange);
    glUniform3fv(p.pointDirection, slots, glm::value_ptr(packed.pointDirection[0]));
    glUniform2fv(p.pointCone, slots, glm::value_ptr(packed.pointCone[0]));
}

void GLRenderer::drawCamera(const CameraFrame& f) {
    if (!ok_ || f.viewportW <= 0 || f.viewportH <= 0) return;
    // Makes the uniforms stored in every program stale, so each is refilled on its first use for
    // this camera.
    ++cameraSerial_;
    const Camera& cam = *f.camera;
    glViewport(f.viewportX, f.viewportY, f.viewportW, f.viewportH);
    // glClear ignores the viewport; the scissor is what keeps a camera's clear inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(f.viewportX, f.viewportY, f.viewportW, f.viewportH);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
    case CameraClear::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        break; // the sky covers every pixel
    case CameraClear::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        // Colour from cameras drawn earlier stays, and this camera's surfaces go on top of it.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }

    // Every instance matrix of this camera in one upload.
    if (!f.instances.empty()) {
        size_t bytes = f.instances.size() * sizeof(Matrix4);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Capacity never shrinks and grows by at least half: with 6400 bytes held and 7040 needed
        // it becomes 9600, so slowly growing scenes do not resize each time.
        if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 3 / 2);
        // Passing null gives the buffer fresh storage, so the driver need not wait for draws still
        // reading the previous camera's matrices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.instances.data());
    }

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1, the same value the depth buffer is cleared to; a strict less-than
    // would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    drawBatches(f.opaque, f);
    // A sky clear, asked for explicitly (`skyFirst`) or not, is drawn after the opaque surfaces
    // at the far plane: it fills exactly the pixels a clear with the sky would leave showing and
    // shades only those (a cab view covers most of the picture).
    if (cam.clearFlags == CameraClear::Skybox) drawSky(f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // each other out. Writes come back on afterwards because a depth clear obeys this mask.
    glDepthMask(GL_FALSE);
    drawBatches(f.transparent, f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    checkErrors("camera");
}

// Draws the batches in the order given, which blending depends on, and rebinds the program only
// when it changes. The instance buffer must already hold this camera's matrices.
void GLRenderer::drawBatches(const std::vector<DrawBatch>& batches, const CameraFrame& f) {
    unsigned boundProgram = 0;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // Each pixel is shaded with only the point lights that reach its batch.
        const uint32_t points = m.lit ? (b.lightMask >> 4) & ((1u << FrameLights::kMaxPoint) - 1) : 0;
        const int pointCount = std::popcount(points);
        SurfaceProgram* variant =
            this->variant(m.lit, m.cutout, f.lights.directionalCount, pointSlots(pointCount));
        // A variant that does not compile costs only its own batches; the rest of the view is
        // still drawn.
        if (!variant) continue;
        SurfaceProgram& p = *variant;
        if (p.id != boundProgram) {
            glUseProgram(p.id);
            boundProgram = p.id;
        }
        setCameraUniforms(p, f);
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(p.emissionByTexture, m.emissionByTexture ? 1 : 0);
        // pow(0, 0) is undefined in GLSL: a light that fog never dims is kept just above 0.
        glUniform1f(p.emissionFog, std::max(m.emissionFog, 0.01f));
        glUniform1f(p.cutoff, m.effectiveCutoff());
        glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        if (pointCount > 0) setPointLights(p, f, points);
        // Directional bits 0 to 3 are kept, while the point bits are renumbered to match the
        // packed slots. A mask of 0xA1 names directional light 0 and point lights 1 and 3; they
        // now sit in slots 0 and 1, so the shader gets 0x31.
        glUniform1i(p.lightMask, static_cast<GLint>((b.lightMask & 0xFu) | ((1u << pointCount) - 1) << 4));
        glUniform1i(p.fogMode, fogModeUniform(m));
        unsigned tex = cache_.texture(m.mainTexture);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
        glUniform1i(p.textured, tex ? 1 : 0);
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // The view flips handedness (cameras look along +Z): front faces arrive clockwise.
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        }
        const GLMesh& g = cache_.mesh(b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL 3.3 has no base-instance draw, so the attribute pointers are moved for each batch. A
        // mat4 fills four locations, one per column: first instance 10 starts at byte 640, with
        // columns at 640, 656, 672 and 688. The vertex array records these pointers, so it has to
        // be bound first.
        size_t base = static_cast<size_t>(b.firstInstance) * sizeof(Matrix4);
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(
                4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                reinterpret_cast<const void*>(base + static_cast<size_t>(i) * sizeof(Vector4)));
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)),
            static_cast<GLsizei>(b.instanceCount));
    }
}

// A skybox material supplies the zenith through its colour and the horizon through its emission.
// The night kind still forces stars on and the sun off, whatever the material says.
void GLRenderer::drawSky(const CameraFrame& f) {
    bool night = RenderSettings::skyKind == SkyKind::Night;
    const Material* box = RenderSettings::skybox.get();
    Color zenith = box ? box->color : night ? kNightZenith : kDayZenith;
    Color horizon = box ? box->emission : night ? kNightHorizon : kDayHorizon;
    bool stars = night || (box && box->GetFloat("stars") > 0);

    glUseProgram(sky_.id);
    Matrix4 inv = glm::inverse(f.viewProjection);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.cameraPosition, 1, glm::value_ptr(f.position));
    glUniform3fv(sky_.zenith, 1, glm::value_ptr(rgb(zenith)));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(rgb(horizon)));
    glUniform1i(sky_.stars, stars ? 1 : 0);
    // The brightest directional light is the sun: a disc and a glow where it stands.
    Vector3 sunColor(0), sunDir(0, 1, 0);
    // A sky may hide the disc (a cloud sky: the light stays, the sun is not seen).
    const bool disc = !box || box->GetFloat("sunDisc", 1) > 0;
    if (!night && disc && f.lights.directionalCount > 0) {
        sunDir = -f.lights.directionalDir[0];
        Vector3 c = f.lights.directionalColor[0];
        // Dividing by the strongest channel keeps the hue and drops the intensity: (2, 1.5, 1)
        // becomes (1, 0.75, 0.5). A sun well below the horizon leaves the colour at zero, which
        // the shader takes as no sun.
        float peak = std::max({c.r, c.g, c.b});
        if (peak > 1e-4f && sunDir.y > -0.05f) sunColor = c / peak;
    }
    glUniform3fv(sky_.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(sky_.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(sky_.fogColor, 1, glm::value_ptr(rgb(RenderSettings::fogColor)));
    // Fog on the horizon is taken at the far plane, but at no more than 1000 units. Exponential
    // fog of density 0.002 there leaves exp(-2), about 0.14, so the haze amount is about 0.86.
    float far = std::min(f.camera->farClipPlane, 1000.0f);
    glUniform1f(sky_.fogAmount, RenderSettings::fog ? 1.0f - fogVisibility(far) : 0.0f);
    // Culling may still be on from the last batch and could drop the triangle, depending on its
    // winding.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

} // namespace velmora::gl
