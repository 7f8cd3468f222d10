#pragma once
// How each of the twelve train models looks: its kind of train, the shape of its cab ends and
// its livery. Car lengths come from the arrangement table; everything else is chosen here.
#include "engine/core/Math.h"
#include "game/drive/TrainManager.h"

namespace velmora::authoring {

// The car lengths by model, from the train assembly's arrangement table: c0 = first car's
// reference point to the train's front, c1 = middle car length, c2 = gap, c3 = second car length
// (0 where the second car is a middle-car type).
struct CarArrangement {
    float c0, c1, c2, c3;
};
inline CarArrangement arrangementOf(int model) {
    const float* row = game::TrainManager::trainArrangement[model];
    return {row[0], row[1], row[2], row[3]};
}

// Which cars a model has besides "FirstCar" and "MidCar".
enum class TrainFamily {
    Full,     // "SecondCar", "SecondLastCar" and "LastCar"
    LastOnly, // "LastCar"
    Open,     // none: the last middle car ends the train
};

// What the cab-end cars are.
enum class TrainKind {
    PowerCars,    // high-speed set: power cars without passenger doors at both ends, long noses
    Articulated,  // low, short articulated coaches between two power cars
    Locomotive,   // a locomotive as first car, then coaches
    MultipleUnit, // cab cars with passenger doors at the ends
};

enum class DoorKind { Single, Double };

struct TrainStyle {
    const char* description;
    TrainFamily family;
    TrainKind kind;
    bool electric;       // pantographs on the roof
    bool doubleDeck;     // two window rows, tall body
    float noseLength;    // tapered length of a cab end, metres
    float noseTipHeight; // height of the nose tip as a fraction of the body height
    float noseTipWidth;  // width of the nose tip as a fraction of the body width
    float roofHeight;    // above the rail
    float floorHeight;   // above the rail
    int doorsPerSide;    // per passenger car
    DoorKind doorKind;
    // Car-local scale of the cars: the door controller's travel is in car units, and model 2's
    // small doors travel a quarter as far in units four times as large.
    float carScale;
    Color body, stripe, accent, window, roof, skirt, door;
};

// clang-format off
inline const TrainStyle kTrainStyles[13] = {
    {"", TrainFamily::Open, TrainKind::MultipleUnit, false, false, 0, 0, 0, 0, 0, 0, DoorKind::Single, 1, {}, {}, {}, {}, {}, {}, {}},
    // 1: white high-speed set with a long pointed nose and a red and violet band
    {"high-speed set", TrainFamily::Full, TrainKind::PowerCars, true, false, 7.0f, 0.30f, 0.26f, 3.95f, 1.25f, 1, DoorKind::Single, 1,
     Color::bytes(238, 238, 236), Color::bytes(196, 30, 42), Color::bytes(104, 42, 120), Color::bytes(28, 34, 44), Color::bytes(200, 202, 204), Color::bytes(70, 72, 76), Color::bytes(232, 232, 230)},
    // 2: low articulated coaches between wedge-nosed power cars, grey and purple
    {"articulated set", TrainFamily::Full, TrainKind::Articulated, true, false, 4.2f, 0.42f, 0.34f, 3.35f, 0.95f, 1, DoorKind::Single, 4,
     Color::bytes(176, 178, 184), Color::bytes(98, 42, 118), Color::bytes(240, 240, 240), Color::bytes(26, 30, 40), Color::bytes(150, 152, 158), Color::bytes(60, 60, 66), Color::bytes(98, 42, 118)},
    // 3: silver and blue high-speed set with a very long flattened nose
    {"high-speed set, long nose", TrainFamily::Full, TrainKind::PowerCars, true, false, 8.4f, 0.24f, 0.40f, 3.9f, 1.25f, 1, DoorKind::Single, 1,
     Color::bytes(214, 218, 224), Color::bytes(24, 70, 150), Color::bytes(120, 190, 230), Color::bytes(24, 30, 42), Color::bytes(180, 184, 190), Color::bytes(50, 56, 70), Color::bytes(214, 218, 224)},
    // 4: red electric locomotive with a flat front hauling green coaches
    {"electric locomotive and coaches", TrainFamily::Open, TrainKind::Locomotive, true, false, 0.5f, 0.9f, 0.9f, 4.05f, 1.2f, 2, DoorKind::Single, 1,
     Color::bytes(30, 96, 62), Color::bytes(236, 236, 230), Color::bytes(190, 28, 30), Color::bytes(30, 36, 40), Color::bytes(120, 124, 126), Color::bytes(40, 40, 42), Color::bytes(30, 96, 62)},
    // 5: orange diesel locomotive hauling blue and cream coaches
    {"diesel locomotive and coaches", TrainFamily::Open, TrainKind::Locomotive, false, false, 0.8f, 0.85f, 0.85f, 4.0f, 1.2f, 2, DoorKind::Single, 1,
     Color::bytes(36, 62, 120), Color::bytes(232, 222, 190), Color::bytes(230, 120, 24), Color::bytes(30, 34, 40), Color::bytes(110, 112, 116), Color::bytes(40, 40, 42), Color::bytes(36, 62, 120)},
    // 6: regional multiple unit with double doors, yellow fronts
    {"regional multiple unit, double doors", TrainFamily::Open, TrainKind::MultipleUnit, true, false, 1.6f, 0.8f, 0.72f, 3.95f, 1.1f, 2, DoorKind::Double, 1,
     Color::bytes(236, 236, 232), Color::bytes(0, 130, 90), Color::bytes(246, 196, 0), Color::bytes(26, 32, 36), Color::bytes(150, 154, 156), Color::bytes(60, 64, 66), Color::bytes(0, 130, 90)},
    // 7: diesel railcar, short middle cars, cream and red
    {"diesel multiple unit", TrainFamily::LastOnly, TrainKind::MultipleUnit, false, false, 1.0f, 0.85f, 0.8f, 3.85f, 1.1f, 1, DoorKind::Single, 1,
     Color::bytes(234, 224, 196), Color::bytes(180, 32, 36), Color::bytes(180, 32, 36), Color::bytes(30, 30, 34), Color::bytes(120, 118, 112), Color::bytes(50, 48, 46), Color::bytes(180, 32, 36)},
    // 8: intercity with a locomotive at each end, dark blue and white
    {"intercity, locomotives at both ends", TrainFamily::Full, TrainKind::Locomotive, true, false, 1.4f, 0.78f, 0.8f, 4.05f, 1.2f, 2, DoorKind::Single, 1,
     Color::bytes(240, 240, 240), Color::bytes(20, 40, 90), Color::bytes(200, 20, 30), Color::bytes(28, 32, 40), Color::bytes(160, 164, 168), Color::bytes(30, 34, 50), Color::bytes(20, 40, 90)},
    // 9: red regional electric multiple unit with a sloped front
    {"regional electric multiple unit", TrainFamily::Full, TrainKind::MultipleUnit, true, false, 2.2f, 0.7f, 0.7f, 3.95f, 1.05f, 2, DoorKind::Single, 1,
     Color::bytes(200, 18, 24), Color::bytes(240, 240, 240), Color::bytes(120, 120, 124), Color::bytes(30, 30, 34), Color::bytes(160, 160, 164), Color::bytes(60, 60, 64), Color::bytes(240, 240, 240)},
    // 10: double-deck regional unit, white with a blue band
    {"double-deck multiple unit", TrainFamily::Full, TrainKind::MultipleUnit, true, true, 2.4f, 0.62f, 0.7f, 4.6f, 0.6f, 2, DoorKind::Single, 1,
     Color::bytes(236, 238, 240), Color::bytes(0, 84, 160), Color::bytes(0, 160, 210), Color::bytes(26, 30, 40), Color::bytes(170, 174, 180), Color::bytes(60, 64, 70), Color::bytes(0, 84, 160)},
    // 11: mountain multiple unit with a pointed front, green and grey
    {"mountain electric multiple unit", TrainFamily::Full, TrainKind::MultipleUnit, true, false, 3.4f, 0.52f, 0.5f, 3.9f, 1.05f, 2, DoorKind::Single, 1,
     Color::bytes(70, 140, 60), Color::bytes(110, 116, 124), Color::bytes(240, 240, 236), Color::bytes(26, 30, 34), Color::bytes(140, 146, 150), Color::bytes(50, 54, 58), Color::bytes(110, 116, 124)},
    // 12: red and white high-speed set with a rounded nose
    {"high-speed set, rounded nose", TrainFamily::Full, TrainKind::PowerCars, true, false, 5.2f, 0.38f, 0.36f, 3.9f, 1.25f, 1, DoorKind::Single, 1,
     Color::bytes(244, 244, 244), Color::bytes(210, 24, 32), Color::bytes(60, 60, 64), Color::bytes(28, 30, 36), Color::bytes(200, 200, 204), Color::bytes(56, 56, 60), Color::bytes(244, 244, 244)},
};
// clang-format on

} // namespace velmora::authoring
