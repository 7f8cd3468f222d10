#pragma once
// Frame and game time. The engine writes these at the start of every frame.
namespace velmora {

struct Time {
    static inline float deltaTime = 0;         // game seconds of this frame (scaled)
    static inline float unscaledDeltaTime = 0; // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0; // game seconds since start (stands still at scale 0)
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline long frameCount = 0;
    static void resetStatics() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

} // namespace velmora
