#pragma once
// Widget trees described in JSON files (authoring/ keeps the HUD and menu layouts). A node:
//
//   { "name": "pauseButton", "tag": "HUD", "active": true, "layer": 5,
//     "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
//               "pos": [-20, -20], "size": [96, 96], "scale": [1, 1] },     (or "rect": "stretch")
//     "canvas": { "sortingOrder": 1, "referenceResolution": [1280, 720], "match": 0.5,
//                 "expand": false, "navigation": false },
//              (navigation: arrows, Tab and Return move between and press the widgets, see UIFocus.h)
//     "image": { "color": [255, 255, 255, 255], "sprite": "pauseIcon", "raycastTarget": true,
//                "preserveAspect": false,
//                "fill": { "method": "Radial360", "amount": 0.5, "origin": 2, "clockwise": true },
//                "slice": [24, 24, 24, 24], "sliceScale": 0.5 },
//              (slice: nine-slice borders in sprite pixels, left, bottom, right, top, that keep
//               their size while the middle stretches; sliceScale: reference pixels per sprite
//               pixel, 1 unless given; see Image.h)
//     "text": { "text": "0.0", "font": "TallLean", "size": 32, "color": [255, 207, 0, 255],
//               "align": "MiddleRight", "wrap": true, "lineSpacing": 1, "raycastTarget": false },
//     "line": { "width": 2, "points": [[0, 0], [0.5, 1], [1, 0.2]], "dash": 0, "gap": 0,
//               "color": [134, 255, 0, 255], "raycastTarget": false },
//              (points 0-1 across the rectangle, x right, y up; width, dash and gap in reference
//               pixels; dash 0 is solid, gap 0 as long as a dash; see UILine.h)
//     "button": { "onClick": "InputController.pauseCall", "arg": 0, "target": "ScriptObject",
//                 "onPointerDown": ..., "onPointerUp": ..., "interactable": true,
//                 "normalColor": [...], "pressedColor": [...], "disabledColor": [...],
//                 "targetGraphic": "path/below" },
//     "slider": { "min": 0, "max": 10, "wholeNumbers": true, "value": 5, "direction": "LeftToRight",
//                 "fillRect": "Fill Area/Fill", "handleRect": "Handle Area/Handle",
//                 "onValueChanged": "OptionsMenu.OnSliderChange" },
//     "toggle": { "isOn": false, "graphic": "Checkmark", "onValueChanged": ... },
//     "scrollbar": { "size": 0.2, "value": 1, "direction": "BottomToTop", "handleRect": "Handle",
//                    "onValueChanged": ... },
//     "scrollRect": { "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false,
//                     "vertical": true, "verticalScrollbar": "Scrollbar", "horizontalScrollbar": "" },
//     "mask": true,
//     "verticalLayout": { "padding": [left, right, top, bottom], "spacing": 4, "childAlignment": "UpperLeft",
//                         "childControlWidth": true, "fitToContent": true },
//     "horizontalLayout": { ..., "childControlHeight": true },
//     "gridLayout": { "padding": [...], "cellSize": [100, 100], "spacing": [4, 4], "columns": 0, ... },
//     "children": [ ... ] }
//
// A binding is an operation name, or { "op": name, "arg": value, "target": object }, or a list of
// those; "arg" and "target" beside a plain name apply to it. Operations resolve through
// UIBindings when the event fires; loading checks that every named operation is registered.
// Unknown keys are errors, so a misspelt field does not pass unnoticed.
#include <string>
#include <vector>

namespace velmora {

class GameObject;

struct UILayoutReport {
    std::vector<std::string> errors;            // the layout cannot be built
    std::vector<std::string> missingOperations; // named but not registered (also in errors)
    std::vector<std::string> missingSprites;    // not registered as Texture resources
    std::vector<std::string> missingFonts;      // not registered as Font resources
    bool ok() const { return errors.empty(); }
    std::string summary() const;
};

class UILayout {
  public:
    // Builds the layout's widget tree under `parent` (nullptr: a root of the active scene) and
    // returns its root. A layout that cannot be built (bad JSON, unknown keys, operations nobody
    // registered) builds nothing: nullptr, the reason logged and put in `error`.
    // `source` is JSON text (it starts with '{') or a file: an absolute path, or a path in the
    // game data ("layouts/DriveHud.json").
    static GameObject* load(const std::string& source, GameObject* parent = nullptr,
                            std::string* error = nullptr);
    // Everything wrong with a layout, without building it (tests sweep every layout with this).
    static UILayoutReport check(const std::string& source);
    // The file a layout path names; "" when a game data file is missing, with `error` saying why.
    static std::string resolvePath(const std::string& path, std::string* error = nullptr);
};

} // namespace velmora
