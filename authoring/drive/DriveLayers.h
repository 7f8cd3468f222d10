#pragma once
// The scene layers a drive gives a meaning to; cameras, lights and rays pick them by mask.
#include <cstdint>

namespace velmora::authoring {

inline constexpr int kHudLayer = 5;   // "HUD": only the HUD camera draws it and only its rays see it
inline constexpr int kCabinLayer = 9; // "Cabin": the cab interior, all the cab light lights
inline constexpr uint32_t kHudMask = 1u << kHudLayer;
inline constexpr uint32_t kCabinMask = 1u << kCabinLayer;

} // namespace velmora::authoring
