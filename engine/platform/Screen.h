#pragma once
// Size of the drawing surface in pixels; the platform writes it, the headless one keeps 1280x720.
namespace velmora {
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96;
    static inline bool fullScreen = false;
    static void resetStatics() {
        width = 1280;
        height = 720;
        dpi = 96;
        fullScreen = false;
    }
};
} // namespace velmora
