/*
 * Supplies the shader text for two programs, one for surfaces and one for the sky. The surface
 * pair carries world position, normal, colour and texture coordinates to the fragment stage, which
 * lights in world space and then applies fog; the sky pair turns a screen position into a view
 * direction and paints from that alone. No source has a version line, so the caller must put one
 * in front. Uniform names, array sizes and attribute locations are matched by hand in GLRenderer,
 * and a uniform renamed on one side is ignored without an error.
 */
#pragma once
// GLSL 3.30 sources of the forward renderer. The surface shader is compiled in variants by the
// defines put in front of it: LIT, CUTOUT, and for lit ones the camera's number of directional
// lights (DIRECTIONALS) and point lights (POINTS). Software GL pays for a loop over lights per
// pixel even when it runs no step, so each count is a constant of its own program.
namespace velmora::gl {

// A plain model matrix would tilt normals under uneven scale. With scale (2, 1, 1) a normal (1, 1,
// 0) is first divided to (0.25, 1, 0) and then multiplied to (0.5, 1, 0), which is again
// perpendicular to the stretched surface. The 1e-12 floor covers an axis scaled to zero. The
// result is not unit length; the lit fragment path normalises it.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel; // per instance: locations 4-7

uniform mat4 uViewProjection;
uniform vec4 uUVTransform; // scale xy, offset zw

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Inverse transpose of a rotation times a scale, without an inverse: divide by the squared
    // column lengths (no shear in our transforms).
    mat3 m = mat3(aModel);
    vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal * invScale2);
    vWorld = world.xyz;
    vColor = aColor;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

// Cut-out pixels are discarded before any lighting is worked out. Point light fades with squared
// distance over squared range: at half range x2 is 0.25, so the factor is 0.5625 / 2, about 0.28.
// Summed light above 0.8 is squeezed: 1.8 becomes 0.8 + 1 / 3.5, about 1.09, and no sum gets past
// 1.2. Glow is added after the fog mix with its own exponent, so at visibility 0.25 an exponent of
// 0.5 keeps half of it. Alpha is not changed by light or fog.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;

uniform sampler2D uTexture;
uniform int uTextured; // 0: no texture to sample (software GL pays for every sample)
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uEmissionByTexture;
uniform float uEmissionFog;
uniform float uCutoff;
uniform vec3 uCameraPosition;

uniform vec3 uAmbient;
uniform int uLightMask;
uniform vec3 uDirectionalDir[4];
uniform vec3 uDirectionalColor[4];
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uPointDirection[8]; // spot lights: the beam's axis
uniform vec2 uPointCone[8];      // cosines of the cone's edge and of its fully lit core

uniform int uFogMode; // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams; // start, end, density
uniform vec3 uFogColor;

out vec4 fragColor;

float fogVisibility(float d) {
    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    if (uFogMode == 3) { float x = uFogParams.z * d; return exp(-x * x); }
    return 1.0;
}

void main() {
    vec4 albedo = vColor * uColor;
    vec3 glow = uEmission;
    if (uTextured != 0) {
        vec4 texel = texture(uTexture, vUV);
        albedo *= texel;
        if (uEmissionByTexture != 0) glow *= texel.rgb;
    }
#ifdef CUTOUT
    if (albedo.a < uCutoff) discard;
#endif
    vec3 rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n; // the back of a double-sided surface
    vec3 light = uAmbient;
    for (int i = 0; i < DIRECTIONALS; ++i)
        light += float((uLightMask >> i) & 1) * uDirectionalColor[i] * max(dot(n, -uDirectionalDir[i]), 0.0);
    for (int i = 0; i < POINTS; ++i) {
        vec3 toLight = uPointPosition[i] - vWorld;
        float d2 = dot(toLight, toLight);
        // Light::falloff: smooth to 0 at the range, most of the light near the lamp.
        float x2 = d2 / (uPointRange[i] * uPointRange[i]);
        float w = clamp(1.0 - x2, 0.0, 1.0);
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        float cone = smoothstep(uPointCone[i].x, uPointCone[i].y, dot(-l, uPointDirection[i]));
        // The square root of the angle term: a lamp's light grazing the ballast or a platform
        // still shows (rough stone scatters it), where the plain angle would leave it black.
        float on = float((uLightMask >> (4 + i)) & 1);
        light += uPointColor[i] * (on * w * w / (1.0 + 4.0 * x2) * cone) * sqrt(max(dot(n, l), 0.0));
    }
    // Lights add up; above a knee the sum is compressed, so a lamp beside a sunlit surface
    // brightens it without burning it to white.
    vec3 over = max(light - 0.8, 0.0);
    light = min(light, vec3(0.8)) + over / (1.0 + 2.5 * over);
    rgb = albedo.rgb * light;
#else
    rgb = albedo.rgb;
#endif
    float visibility = fogVisibility(length(vWorld - uCameraPosition));
    fragColor = vec4(mix(uFogColor, rgb, visibility) + glow * pow(visibility, uEmissionFog), albedo.a);
}
)";

// A triangle over the whole view at the far plane; drawn after the opaque surfaces, so only
// pixels that nothing covered are shaded.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // Points of the far plane are an affine function of the screen position, so the view
    // direction can be interpolated and only normalised per pixel.
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform int uStars;
uniform vec3 uSunDir;   // towards the sun
uniform vec3 uSunColor; // zero: no sun disc
uniform vec3 uFogColor;
uniform float uFogAmount; // how much of the horizon the fog hides
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec3 dir = normalize(vDirection);
    float e = dir.y;
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(e, 0.0, 1.0)));
    // Below the horizon: the horizon colour darkening towards the ground.
    sky = mix(sky, uHorizon * 0.62, clamp(-e * 6.0, 0.0, 1.0));
    if (uStars != 0 && e > 0.0) {
        vec3 p = dir * 320.0;
        vec3 cell = floor(p);
        float h = hash(cell);
        if (h > 0.985) {
            vec3 centre = cell + 0.5 + (vec3(hash(cell + 1.7), hash(cell + 3.1), hash(cell + 5.3)) - 0.5) * 0.5;
            float glow = 1.0 - smoothstep(0.05, 0.45, length(p - centre));
            float bright = (h - 0.985) / 0.015;
            sky += vec3(0.9, 0.92, 1.0) * glow * (0.35 + 0.65 * bright) * smoothstep(0.0, 0.15, e);
        }
    }
    if (uSunColor != vec3(0.0)) {
        float sunDot = max(dot(dir, uSunDir), 0.0);
        float glow = sunDot * sunDot;
        glow *= glow; // ^4
        glow *= glow; // ^8
        glow *= glow; // ^16
        sky += uSunColor * (smoothstep(0.99955, 0.9998, sunDot) * 1.5 + glow * glow * glow * 0.22); // ^48
    }
    float haze = uFogAmount * (1.0 - smoothstep(0.0, 0.35, max(e, 0.0)));
    fragColor = vec4(mix(sky, uFogColor, haze), 1.0);
}
)";

} // namespace velmora::gl
