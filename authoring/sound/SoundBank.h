#pragma once
// The game's built-in sounds, made by the synthesiser and registered as
// Resources::Load<AudioClip>(name). Nothing here is recorded: every clip is computed from a seed.
#include "engine/audio/AudioClip.h"

#include <string_view>

namespace velmora::authoring {

enum class SoundFamily { Engine, Running, Horn, Notification, Crash, Door, Brake, Weather, Ambience };

struct BuiltInSound {
    std::string_view name;
    SoundFamily family;
    bool loops; // made to loop seamlessly (play with AudioSource::loop)
    std::string_view heard;
};

// clang-format off
inline constexpr BuiltInSound kBuiltInSounds[] = {
    // name               family                      loops  what is heard
    {"engine_highspeed",  SoundFamily::Engine,        true,  "electric high-speed train: transformer hum, inverter whine, blowers"},
    {"engine_emu",        SoundFamily::Engine,        true,  "regional electric multiple unit: traction motor buzz, gear whine"},
    {"engine_diesel",     SoundFamily::Engine,        true,  "diesel locomotive: eight-cylinder beat at idle, turbo whistle"},
    {"engine_dmu",        SoundFamily::Engine,        true,  "diesel multiple unit: six-cylinder beat, transmission whine"},
    {"run1",              SoundFamily::Running,       true,  "rail joints and rumble, walking pace (about 6 m/s)"},
    {"run2",              SoundFamily::Running,       true,  "rail joints and rumble, slow (about 14 m/s)"},
    {"run3",              SoundFamily::Running,       true,  "rail joints and rumble, medium (about 26 m/s)"},
    {"run4",              SoundFamily::Running,       true,  "rail joints and roar, fast (about 40 m/s)"},
    {"horn1",             SoundFamily::Horn,          false, "two-tone horn, high then low"},
    {"horn2",             SoundFamily::Horn,          false, "deep three-chime locomotive horn"},
    {"horn3",             SoundFamily::Horn,          false, "short two-note toot"},
    {"chime_station",     SoundFamily::Notification,  false, "station announcement chime, three rising bell notes"},
    {"msg_positive",      SoundFamily::Notification,  false, "good news: two bright rising notes"},
    {"msg_negative",      SoundFamily::Notification,  false, "warning: two buzzy falling notes"},
    {"msg_neutral",       SoundFamily::Notification,  false, "information: one soft bell note"},
    {"crash",             SoundFamily::Crash,         false, "heavy impact into the buffer stop: boom, ringing metal, debris"},
    {"crash_small",       SoundFamily::Crash,         false, "light knock into the buffer stop: thud and clank"},
    {"door_open",         SoundFamily::Door,          false, "pneumatic hiss, sliding leaf, end stop"},
    {"door_close",        SoundFamily::Door,          false, "pneumatic hiss, sliding leaf, slam"},
    {"door_warning",      SoundFamily::Door,          false, "five door-closing warning beeps"},
    {"brake_squeal",      SoundFamily::Brake,         true,  "brake blocks squealing on the wheels"},
    {"rain",              SoundFamily::Weather,       true,  "steady rain with droplets"},
    {"storm",             SoundFamily::Weather,       true,  "heavy rain and gusting wind"},
    {"thunder1",          SoundFamily::Weather,       false, "near thunder: crack and long roll"},
    {"thunder2",          SoundFamily::Weather,       false, "distant thunder: low slow roll"},
    {"thunder3",          SoundFamily::Weather,       false, "thunder rolling in several waves"},
    {"ambience_platform", SoundFamily::Ambience,      true,  "quiet open-air platform with a few birds"},
    {"ambience_high",     SoundFamily::Ambience,      true,  "wind high above the line, gusting"},
};
// clang-format on

// Registers every clip under its name. Each is made once per run (later calls and loads reuse
// it): all at once when the engine's audio is heard, else when it is first loaded.
void registerBuiltInSounds();
// A freshly computed clip, or nullptr for a name not in the table.
AudioClipPtr makeBuiltInSound(std::string_view name);

} // namespace velmora::authoring
