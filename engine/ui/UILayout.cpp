/*
 * Turns a JSON description of UI nodes into a tree of GameObjects carrying canvas, graphic, widget
 * and layout components. A source goes through parse, which accepts JSON text or a file path, then
 * through Checker, which walks the whole tree and collects errors; build runs when the report is
 * ok. The building functions read fields without testing their types, so they depend on the
 * checker having refused bad ones first. Start values of sliders, toggles and scroll bars are
 * queued during the build and applied once the tree is complete. A new key therefore needs an
 * entry in allowedKeys, a test in Checker and a read in build.
 */
#include "engine/ui/UILayout.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GameData.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace velmora {

using nlohmann::json;

namespace {

// In this table and the two below, the position of a name is cast straight to an enum (TextAnchor,
// FillMethod, SliderDirection), so the order must follow the enum's values. "MiddleCenter" is at
// index 4 and becomes TextAnchor value 4; moving a name would silently change what existing
// layouts mean.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr const char* kFillNames[] = {"Horizontal", "Vertical", "Radial360"};
constexpr const char* kDirectionNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

// Linear search by exact, case-sensitive match. It gives -1 for an unknown name, which the checker
// turns into an error; the building code casts the result without looking, so it must run on
// checked input.
template <size_t N> int indexOf(const char* const (&names)[N], const std::string& s) {
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<int>(i);
    return -1;
}

// The keys each part of a node may have.
const std::map<std::string, std::set<std::string>>& allowedKeys() {
    // Built on the first call and shared afterwards. The outer key is the part name handed to
    // Checker::keys, which looks it up with at(), so a part without an entry here throws instead
    // of reporting an error. The widget sets differ by event: "onClick" is accepted on a button
    // but refused on a slider.
    static const std::map<std::string, std::set<std::string>> keys = {
        {"node",
         {"name", "tag", "active", "layer", "rect", "canvas", "image", "text", "button", "slider", "toggle",
          "scrollbar", "scrollRect", "mask", "verticalLayout", "horizontalLayout", "gridLayout", "children",
          "line"}},
        {"rect", {"anchorMin", "anchorMax", "pivot", "pos", "size", "scale"}},
        {"canvas", {"sortingOrder", "referenceResolution", "match", "expand", "navigation"}},
        {"image", {"color", "sprite", "raycastTarget", "preserveAspect", "fill", "slice", "sliceScale"}},
        {"fill", {"method", "amount", "origin", "clockwise"}},
        {"line", {"width", "points", "dash", "gap", "color", "raycastTarget"}},
        {"text", {"text", "font", "size", "color", "align", "wrap", "lineSpacing", "raycastTarget"}},
        {"button",
         {"onClick", "arg", "target", "onPointerDown", "onPointerUp", "interactable", "normalColor",
          "pressedColor", "disabledColor", "targetGraphic"}},
        {"slider",
         {"min", "max", "wholeNumbers", "value", "direction", "fillRect", "handleRect", "onValueChanged",
          "arg", "target", "onPointerDown", "onPointerUp", "interactable", "normalColor", "pressedColor",
          "disabledColor", "targetGraphic"}},
        {"toggle",
         {"isOn", "graphic", "onValueChanged", "arg", "target", "onPointerDown", "onPointerUp",
          "interactable", "normalColor", "pressedColor", "disabledColor", "targetGraphic"}},
        {"scrollbar",
         {"size", "value", "direction", "handleRect", "onValueChanged", "arg", "target", "onPointerDown",
          "onPointerUp", "interactable", "normalColor", "pressedColor", "disabledColor", "targetGraphic"}},
        {"scrollRect",
         {"content", "viewport", "horizontal", "vertical", "verticalScrollbar", "horizontalScrollbar",
          "scrollSensitivity"}},
        {"verticalLayout", {"padding", "spacing", "childAlignment", "childControlWidth", "fitToContent"}},
        {"horizontalLayout", {"padding", "spacing", "childAlignment", "childControlHeight", "fitToContent"}},
        {"gridLayout", {"padding", "cellSize", "spacing", "columns", "childAlignment", "fitToContent"}},
        {"binding", {"op", "arg", "target"}},
    };
    return keys;
}

// ---------------------------------------------------------------- checking

struct Checker {
    // Held by reference: errors go straight into the caller's report, which must outlive the
    // checker. The three sets below are copied out by checkParsed after the walk.
    UILayoutReport& report;
    // Sets, so a name used by many nodes is reported once and the lists come out sorted.
    std::set<std::string> missingOps, missingSprites, missingFonts;

    // Records the problem and returns, so the walk goes on and one check can list several
    // mistakes. `where` is the node's path in the tree, such as "Menu/Play".
    void error(const std::string& where, const std::string& what) {
        report.errors.push_back(where + ": " + what);
    }

    // Refuses a part that is not an object and any key outside its allowed set, which catches
    // misspelled keys that would otherwise be ignored. It returns nothing, so callers test
    // is_object() again before they look at the fields.
    void keys(const json& j, const std::string& part, const std::string& where) {
        if (!j.is_object()) {
            error(where, "\"" + part + "\" must be an object");
            return;
        }
        const auto& allowed = allowedKeys().at(part);
        for (const auto& [k, v] : j.items())
            if (!allowed.count(k)) error(where, "unknown key \"" + k + "\" in \"" + part + "\"");
    }
    // Like boolean and string below, this accepts a missing key, because the building code has a
    // default for it, and refuses a null value. The contains test comes first because operator[]
    // on a const json must not be used with a key that is absent.
    void number(const json& j, const char* key, const std::string& where) {
        if (j.contains(key) && !j[key].is_number())
            error(where, std::string("\"") + key + "\" must be a number");
    }
    void boolean(const json& j, const char* key, const std::string& where) {
        if (j.contains(key) && !j[key].is_boolean())
            error(where, std::string("\"") + key + "\" must be true or false");
    }
    void string(const json& j, const char* key, const std::string& where) {
        if (j.contains(key) && !j[key].is_string())
            error(where, std::string("\"") + key + "\" must be a string");
    }
    // Checks a flat list whose length lies in lo..hi, both included. Colours use 3 and 4: [255, 0,
    // 0] passes, while [255, 0] gives "must be a list of 3-4 numbers". With lo equal to hi the
    // message names one length.
    void numbers(const json& j, const char* key, size_t lo, size_t hi, const std::string& where) {
        if (!j.contains(key)) return;
        const json& a = j[key];
        bool ok = a.is_array() && a.size() >= lo && a.size() <= hi &&
                  std::all_of(a.begin(), a.end(), [](const json& e) { return e.is_number(); });
        if (!ok)
            error(where, std::string("\"") + key + "\" must be a list of " + std::to_string(lo) +
                             (hi > lo ? "-" + std::to_string(hi) : "") + " numbers");
    }
    template <size_t N>
    void name(const json& j, const char* key, const char* const (&names)[N], const std::string& where) {
        if (!j.contains(key)) return;
        // The string test has to come first, since get<std::string>() throws on another type.
        if (!j[key].is_string() || indexOf(names, j[key].get<std::string>()) < 0)
            error(where, std::string("\"") + key + "\" is not one of the known names");
    }
    // Used for a widget and for a single binding object, as both may carry "arg" and "target". The
    // accepted types are the ones bindValue converts.
    void argument(const json& j, const std::string& where) {
        if (j.contains("arg") && !(j["arg"].is_number() || j["arg"].is_string() || j["arg"].is_boolean()))
            error(where, "\"arg\" must be a number, a string or true/false");
        string(j, "target", where);
    }
    // Accepts the same three forms as bindings() in the building part: a name, an object with
    // "op", or a list of these. Lists recurse, so a list inside a list is valid too. The two
    // functions must stay in step.
    void binding(const json& b, const std::string& where) {
        if (b.is_string()) {
            op(b.get<std::string>(), where);
        } else if (b.is_array()) {
            for (const json& e : b)
                binding(e, where);
        } else if (b.is_object()) {
            keys(b, "binding", where);
            if (!b.contains("op") || !b["op"].is_string())
                error(where, "a binding needs \"op\"");
            else
                op(b["op"].get<std::string>(), where);
            argument(b, where);
        } else {
            error(where, "a binding is an operation name, an object or a list");
        }
    }
    // An unknown operation is collected rather than reported per node; checkParsed joins the names
    // into one error. Operations have to be registered with UIBindings before a layout is checked,
    // or they count as unknown.
    void op(const std::string& name, const std::string& where) {
        if (name.empty())
            error(where, "empty operation name");
        else if (!UIBindings::has(name))
            missingOps.insert(name);
    }
    // Covers what the four widget kinds share. Testing every event here is harmless, because
    // keys() has already reported an event the widget does not accept.
    void selectable(const json& j, const std::string& where) {
        boolean(j, "interactable", where);
        numbers(j, "normalColor", 3, 4, where);
        numbers(j, "pressedColor", 3, 4, where);
        numbers(j, "disabledColor", 3, 4, where);
        string(j, "targetGraphic", where);
        argument(j, where);
        for (const char* e : {"onClick", "onValueChanged", "onPointerDown", "onPointerUp"})
            if (j.contains(e)) binding(j[e], where);
    }
    void layoutGroup(const json& j, const std::string& where) {
        numbers(j, "padding", 4, 4, where);
        name(j, "childAlignment", kAnchorNames, where);
        boolean(j, "fitToContent", where);
    }

    // Checks one node and then its children. It mirrors build: a field read there without a type
    // test must be tested here, or a bad layout throws in the middle of building. Apart from a
    // node that is not an object, a mistake does not stop the checks that follow.
    void node(const json& n, const std::string& parentPath) {
        if (!n.is_object()) {
            error(parentPath.empty() ? "layout" : parentPath, "a node must be an object");
            return;
        }
        // A missing, empty or non-string name becomes "", so the path can still be made and the
        // other parts still get checked. Under "Menu", a child "Play" gets the path "Menu/Play"
        // and a nameless one "Menu/".
        std::string nm = n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "";
        std::string where = parentPath.empty() ? nm : parentPath + "/" + nm;
        if (nm.empty()) error(where.empty() ? "layout" : where, "a node needs a \"name\"");
        keys(n, "node", where);
        string(n, "tag", where);
        boolean(n, "active", where);
        number(n, "layer", where);
        if (n.contains("rect")) {
            const json& r = n["rect"];
            // "rect" has two forms: the text "stretch", or an object of pairs. Any other string is
            // an error, since the building code takes every string to mean stretch.
            if (r.is_string()) {
                if (r.get<std::string>() != "stretch")
                    error(where, "\"rect\" as text can only be \"stretch\"");
            } else {
                keys(r, "rect", where);
                if (r.is_object())
                    for (const char* k : {"anchorMin", "anchorMax", "pivot", "pos", "size", "scale"})
                        numbers(r, k, 2, 2, where);
            }
        }
        if (n.contains("canvas")) {
            const json& c = n["canvas"];
            keys(c, "canvas", where);
            if (c.is_object()) {
                number(c, "sortingOrder", where);
                numbers(c, "referenceResolution", 2, 2, where);
                number(c, "match", where);
                boolean(c, "expand", where);
                boolean(c, "navigation", where);
            }
        }
        if (n.contains("image")) {
            const json& im = n["image"];
            keys(im, "image", where);
            if (im.is_object()) {
                numbers(im, "color", 3, 4, where);
                string(im, "sprite", where);
                boolean(im, "raycastTarget", where);
                boolean(im, "preserveAspect", where);
                numbers(im, "slice", 4, 4, where);
                // numbers() above has already reported wrong types and lengths, but did not stop.
                // The element test skips non-numbers here so that get<float>() cannot throw on
                // them.
                if (im.contains("slice") && im["slice"].is_array() &&
                    std::any_of(im["slice"].begin(), im["slice"].end(),
                                [](const json& e) { return e.is_number() && e.get<float>() < 0; }))
                    error(where, "\"slice\" borders cannot be negative");
                number(im, "sliceScale", where);
                // Written as "not above 0" so that zero is refused along with negative values.
                if (im.contains("sliceScale") && im["sliceScale"].is_number() &&
                    !(im["sliceScale"].get<float>() > 0))
                    error(where, "\"sliceScale\" must be above 0");
                // The sprite is really loaded to find out whether it exists, so a check touches
                // the resource system. A missing one goes to its own list instead of the errors.
                if (im.contains("sprite") && im["sprite"].is_string() &&
                    !Resources::Load<Texture>(im["sprite"].get<std::string>()))
                    missingSprites.insert(im["sprite"].get<std::string>());
                if (im.contains("fill")) {
                    const json& f = im["fill"];
                    keys(f, "fill", where);
                    if (f.is_object()) {
                        name(f, "method", kFillNames, where);
                        number(f, "amount", where);
                        number(f, "origin", where);
                        boolean(f, "clockwise", where);
                    }
                }
            }
        }
        if (n.contains("line")) {
            const json& l = n["line"];
            keys(l, "line", where);
            if (l.is_object()) {
                for (const char* k : {"width", "dash", "gap"}) {
                    number(l, k, where);
                    // The type is tested again because number() reports a wrong one without
                    // stopping, and the comparison needs a number. Zero is allowed for all three
                    // keys.
                    if (l.contains(k) && l[k].is_number() && l[k].get<float>() < 0)
                        error(where, std::string("\"") + k + "\" cannot be negative");
                }
                numbers(l, "color", 3, 4, where);
                boolean(l, "raycastTarget", where);
                if (l.contains("points")) {
                    const json& p = l["points"];
                    // numbers() does not fit here, because the list may have any length and its
                    // elements are pairs. An empty list passes and gives a line with no points.
                    bool ok =
                        p.is_array() && std::all_of(p.begin(), p.end(), [](const json& e) {
                            return e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number();
                        });
                    if (!ok) error(where, "\"points\" must be a list of [x, y] pairs");
                }
            }
        }
        if (n.contains("text")) {
            const json& t = n["text"];
            keys(t, "text", where);
            if (t.is_object()) {
                string(t, "text", where);
                string(t, "font", where);
                number(t, "size", where);
                numbers(t, "color", 3, 4, where);
                name(t, "align", kAnchorNames, where);
                boolean(t, "wrap", where);
                number(t, "lineSpacing", where);
                boolean(t, "raycastTarget", where);
                // A text without a "font" is checked against this name, whereas build then keeps
                // the Text component's own default. The two have to be the same font, or the check
                // looks at one that will not be used.
                std::string font =
                    t.contains("font") && t["font"].is_string() ? t["font"].get<std::string>() : "TallLean";
                if (!Resources::Load<Font>(font)) missingFonts.insert(font);
            }
        }
        // Counts interactive parts, with scrollRect added further down. The count goes up before
        // the part's contents are checked, so a malformed widget still counts towards the limit of
        // one per node.
        int widgets = 0;
        for (const char* w : {"button", "slider", "toggle", "scrollbar"})
            if (n.contains(w)) {
                ++widgets;
                const json& j = n[w];
                keys(j, w, where);
                if (!j.is_object()) continue;
                selectable(j, where);
                if (std::string(w) == "slider") {
                    number(j, "min", where);
                    number(j, "max", where);
                    number(j, "value", where);
                    boolean(j, "wholeNumbers", where);
                    name(j, "direction", kDirectionNames, where);
                    string(j, "fillRect", where);
                    string(j, "handleRect", where);
                } else if (std::string(w) == "toggle") {
                    boolean(j, "isOn", where);
                    string(j, "graphic", where);
                } else if (std::string(w) == "scrollbar") {
                    number(j, "size", where);
                    number(j, "value", where);
                    name(j, "direction", kDirectionNames, where);
                    string(j, "handleRect", where);
                }
            }
        if (n.contains("scrollRect")) {
            ++widgets;
            const json& s = n["scrollRect"];
            keys(s, "scrollRect", where);
            if (s.is_object()) {
                for (const char* k : {"content", "viewport", "verticalScrollbar", "horizontalScrollbar"})
                    string(s, k, where);
                boolean(s, "horizontal", where);
                boolean(s, "vertical", where);
                number(s, "scrollSensitivity", where);
                if (!s.contains("content")) error(where, "\"scrollRect\" needs \"content\"");
            }
        }
        if (widgets > 1)
            error(where, "one node can be only one of button, slider, toggle, scrollbar, scrollRect");
        int groups = 0;
        for (const char* g : {"verticalLayout", "horizontalLayout", "gridLayout"})
            if (n.contains(g)) {
                ++groups;
                keys(n[g], g, where);
                if (!n[g].is_object()) continue;
                layoutGroup(n[g], where);
                if (std::string(g) == "gridLayout") {
                    numbers(n[g], "cellSize", 2, 2, where);
                    numbers(n[g], "spacing", 2, 2, where);
                    number(n[g], "columns", where);
                } else {
                    // One branch serves the vertical and horizontal groups. Each allows just one
                    // of the two childControl keys, and keys() has already reported the other if
                    // it was present.
                    number(n[g], "spacing", where);
                    boolean(n[g], "childControlWidth", where);
                    boolean(n[g], "childControlHeight", where);
                }
            }
        if (groups > 1) error(where, "one node can have only one layout group");
        boolean(n, "mask", where);
        if (n.contains("children")) {
            // Children get this node's path as their prefix. Recursion depth follows the nesting
            // of the layout.
            if (!n["children"].is_array())
                error(where, "\"children\" must be a list");
            else
                for (const json& c : n["children"])
                    node(c, where);
        }
    }
};

// ---------------------------------------------------------------- building

Vector2 vec2(const json& j, const char* key, Vector2 fallback) {
    // Falls back only when the key is absent. A present one is indexed at 0 and 1 directly, which
    // relies on the checker's test for exactly two numbers. Callers pass the component's current
    // value as the fallback, so its defaults survive.
    if (!j.contains(key)) return fallback;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}

// Channels are read as whole byte values and a fraction is dropped, so 127.9 becomes 127. Without
// a fourth number the alpha is 255: [255, 207, 0] is opaque.
Color color(const json& j, const char* key, Color fallback) {
    if (!j.contains(key)) return fallback;
    const json& a = j[key];
    return Color::bytes(a[0].get<int>(), a[1].get<int>(), a[2].get<int>(),
                        a.size() > 3 ? a[3].get<int>() : 255);
}

// The integer test must come before is_number(), which is also true for integers. So 5 is passed
// on as an int, but 5.0 as a float, and an operation may see either, depending on how the layout
// was written.
BindValue bindValue(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return {};
}

// One operation to run on an event, with its fixed arguments already resolved from the binding and
// its widget.
struct Binding {
    std::string op;
    BindArgs args;
};

// The bindings of one event; "arg" and "target" of the widget apply to plain names.
std::vector<Binding> bindings(const json& b, const json& widget) {
    std::vector<Binding> out;
    if (b.is_string()) {
        Binding x{b.get<std::string>(), {}};
        if (widget.contains("arg")) x.args.arg = bindValue(widget["arg"]);
        if (widget.contains("target")) x.args.target = widget["target"].get<std::string>();
        out.push_back(std::move(x));
    } else if (b.is_array()) {
        // Nested lists are flattened in order, so operations are added to the event in the order
        // they are written.
        for (const json& e : b) {
            auto more = bindings(e, widget);
            out.insert(out.end(), more.begin(), more.end());
        }
    } else if (b.is_object()) {
        // An object's own "arg" or "target" wins, and each one it lacks is taken from the widget
        // separately. With a widget "arg" of 3, {"op": "A", "target": "B"} runs A with argument 3
        // and target B.
        Binding x{b["op"].get<std::string>(), {}};
        if (b.contains("arg"))
            x.args.arg = bindValue(b["arg"]);
        else if (widget.contains("arg"))
            x.args.arg = bindValue(widget["arg"]);
        if (b.contains("target"))
            x.args.target = b["target"].get<std::string>();
        else if (widget.contains("target"))
            x.args.target = widget["target"].get<std::string>();
        out.push_back(std::move(x));
    }
    return out;
}

// Appends to the event's list, leaving callbacks already there in place. Each callback captures
// its Binding by value, because the vector from bindings() is gone after the loop. The operation
// is looked up by name when the event fires, not when the layout is built.
void bindVoid(std::vector<std::function<void()>>& list, const json& widget, const char* event) {
    if (!widget.contains(event)) return;
    for (Binding& b : bindings(widget[event], widget))
        list.emplace_back([b] { UIBindings::invoke(b.op, b.args); });
}

// As bindVoid, for events that carry a new value: T is deduced from the widget's callback list.
template <class T> void bindValueEvent(std::vector<std::function<void(T)>>& list, const json& widget) {
    if (!widget.contains("onValueChanged")) return;
    for (Binding& b : bindings(widget["onValueChanged"], widget))
        list.push_back([b](T v) {
            // The captured binding is const inside the lambda, so each call fills in a copy. The
            // fixed "arg" stays as it was and the widget's new value travels beside it in `value`.
            BindArgs a = b.args;
            a.value = v;
            UIBindings::invoke(b.op, a);
        });
}

// Sets the fields common to the four widgets. The events that are not common, onClick and
// onValueChanged, are bound by build, since they are members of the concrete widget types.
void selectable(Selectable& s, const json& j) {
    s.interactable = j.value("interactable", true);
    s.normalColor = color(j, "normalColor", s.normalColor);
    s.pressedColor = color(j, "pressedColor", s.pressedColor);
    s.disabledColor = color(j, "disabledColor", s.disabledColor);
    s.targetGraphic = j.value("targetGraphic", std::string());
    bindVoid(s.onPointerDown, j, "onPointerDown");
    bindVoid(s.onPointerUp, j, "onPointerUp");
}

// Sets the fields common to the three groups. Spacing is left to the caller, because it is one
// number for vertical and horizontal groups and a pair for grids.
void layoutGroup(LayoutGroup& g, const json& j) {
    if (j.contains("padding")) {
        const json& p = j["padding"];
        g.padding = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), p[3].get<float>()};
    }
    if (j.contains("childAlignment"))
        g.childAlignment =
            static_cast<TextAnchor>(indexOf(kAnchorNames, j["childAlignment"].get<std::string>()));
    g.fitToContent = j.value("fitToContent", false);
}

struct PendingValue {
    std::function<void()> apply; // initial values, set once the whole tree exists
};

// Creates one node, its components and then its children, depth first, and returns the node's
// object. `later` is shared by the whole recursion and filled with start values that the caller
// must apply afterwards. The input must have passed the checker: "name", for one, is read without
// a test.
GameObject* build(const json& n, GameObject* parent, std::vector<PendingValue>& later) {
    GameObject* go = GameObject::Create(n["name"].get<std::string>(), parent);
    if (n.contains("tag")) go->tag = n["tag"].get<std::string>();
    if (n.contains("layer")) go->layer = n["layer"].get<int>();

    // Every node gets a RectTransform, even without a "rect", in which case the component's
    // defaults stand.
    auto* rt = go->AddComponent<RectTransform>();
    if (n.contains("rect")) {
        const json& r = n["rect"];
        if (r.is_string()) {
            rt->stretch();
        } else {
            rt->anchorMin = vec2(r, "anchorMin", rt->anchorMin);
            rt->anchorMax = vec2(r, "anchorMax", rt->anchorMax);
            rt->pivot = vec2(r, "pivot", rt->pivot);
            rt->anchoredPosition = vec2(r, "pos", rt->anchoredPosition);
            rt->sizeDelta = vec2(r, "size", rt->sizeDelta);
            // A layout gives scale for x and y; z is held at 1.
            Vector2 s = vec2(r, "scale", {1, 1});
            rt->localScale = {s.x, s.y, 1};
        }
    }
    if (n.contains("canvas")) {
        const json& c = n["canvas"];
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = c.value("sortingOrder", 0);
        canvas->referenceResolution = vec2(c, "referenceResolution", canvas->referenceResolution);
        canvas->matchWidthOrHeight = c.value("match", canvas->matchWidthOrHeight);
        canvas->expand = c.value("expand", canvas->expand);
        canvas->keyboardNavigation = c.value("navigation", canvas->keyboardNavigation);
    }
    if (n.contains("image")) {
        const json& j = n["image"];
        auto* im = go->AddComponent<Image>();
        im->color = color(j, "color", im->color);
        // An image takes raycasts unless told otherwise, while lines and texts below default to
        // false. A purely decorative image therefore has to turn this off in the layout.
        im->raycastTarget = j.value("raycastTarget", true);
        im->preserveAspect = j.value("preserveAspect", false);
        if (j.contains("slice")) {
            const json& b = j["slice"];
            im->slice = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        }
        im->sliceScale = j.value("sliceScale", 1.0f);
        if (j.contains("sprite")) {
            std::string name = j["sprite"].get<std::string>();
            im->sprite = Resources::Load<Texture>(name);
            // A sprite that does not load is logged with the node's name, and the image stays in
            // place with an empty sprite while the build goes on.
            if (!im->sprite) Log::error("layout: no sprite named " + name + " for " + go->name);
        }
        if (j.contains("fill")) {
            const json& f = j["fill"];
            // The presence of "fill" is what switches filling on; an empty object gives a filled
            // image with amount 1.
            im->filled = true;
            if (f.contains("method"))
                im->fillMethod = static_cast<FillMethod>(indexOf(kFillNames, f["method"].get<std::string>()));
            im->fillAmount = f.value("amount", 1.0f);
            im->fillOrigin = f.value("origin", 0);
            im->fillClockwise = f.value("clockwise", true);
        }
    }
    if (n.contains("line")) {
        const json& j = n["line"];
        auto* l = go->AddComponent<UILine>();
        l->color = color(j, "color", l->color);
        l->raycastTarget = j.value("raycastTarget", false);
        l->width = j.value("width", l->width);
        l->dash = j.value("dash", 0.0f);
        l->gap = j.value("gap", 0.0f);
        if (j.contains("points"))
            for (const json& p : j["points"])
                l->points.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    if (n.contains("text")) {
        const json& j = n["text"];
        auto* t = go->AddComponent<Text>();
        t->text = j.value("text", std::string());
        t->font = j.value("font", t->font);
        t->fontSize = j.value("size", t->fontSize);
        t->color = color(j, "color", t->color);
        if (j.contains("align"))
            t->alignment = static_cast<TextAnchor>(indexOf(kAnchorNames, j["align"].get<std::string>()));
        t->wrap = j.value("wrap", true);
        t->lineSpacing = j.value("lineSpacing", 1.0f);
        t->raycastTarget = j.value("raycastTarget", false);
    }
    if (n.contains("button")) {
        const json& j = n["button"];
        auto* b = go->AddComponent<Button>();
        selectable(*b, j);
        bindVoid(b->onClick, j, "onClick");
    }
    if (n.contains("slider")) {
        const json& j = n["slider"];
        auto* s = go->AddComponent<Slider>();
        selectable(*s, j);
        s->minValue = j.value("min", 0.0f);
        s->maxValue = j.value("max", 1.0f);
        s->wholeNumbers = j.value("wholeNumbers", false);
        if (j.contains("direction"))
            s->direction =
                static_cast<SliderDirection>(indexOf(kDirectionNames, j["direction"].get<std::string>()));
        s->fillRect = j.value("fillRect", std::string());
        s->handleRect = j.value("handleRect", std::string());
        bindValueEvent(s->onValueChanged, j);
        // Without "value" the slider starts at its minimum: with "min" 10 and no value, v is 10.
        float v = j.value("value", s->minValue);
        Ref<Slider> ref(s);
        // Deferred because the children do not exist yet at this point, and fillRect and
        // handleRect refer to other objects by name. The Ref is tested when the closure runs, so a
        // slider gone by then is skipped. Toggles and scroll bars below follow the same pattern.
        later.push_back({[ref, v] {
            if (ref) ref->setValueWithoutNotify(v);
        }});
    }
    if (n.contains("toggle")) {
        const json& j = n["toggle"];
        auto* t = go->AddComponent<Toggle>();
        selectable(*t, j);
        t->graphic = j.value("graphic", std::string());
        bindValueEvent(t->onValueChanged, j);
        bool on = j.value("isOn", false);
        Ref<Toggle> ref(t);
        later.push_back({[ref, on] {
            if (ref) ref->setIsOnWithoutNotify(on);
        }});
    }
    if (n.contains("scrollbar")) {
        const json& j = n["scrollbar"];
        auto* s = go->AddComponent<Scrollbar>();
        selectable(*s, j);
        s->size = j.value("size", s->size);
        if (j.contains("direction"))
            s->direction =
                static_cast<SliderDirection>(indexOf(kDirectionNames, j["direction"].get<std::string>()));
        s->handleRect = j.value("handleRect", std::string());
        bindValueEvent(s->onValueChanged, j);
        float v = j.value("value", 0.0f);
        Ref<Scrollbar> ref(s);
        later.push_back({[ref, v] {
            if (ref) ref->setValueWithoutNotify(v);
        }});
    }
    if (n.contains("scrollRect")) {
        const json& j = n["scrollRect"];
        auto* s = go->AddComponent<ScrollRect>();
        s->content = j.value("content", std::string());
        s->viewport = j.value("viewport", std::string());
        s->verticalScrollbar = j.value("verticalScrollbar", std::string());
        s->horizontalScrollbar = j.value("horizontalScrollbar", std::string());
        s->horizontal = j.value("horizontal", false);
        s->vertical = j.value("vertical", true);
        s->scrollSensitivity = j.value("scrollSensitivity", s->scrollSensitivity);
    }
    // The mask is a plain flag with no settings; "mask": false is the same as leaving it out.
    if (n.value("mask", false)) go->AddComponent<RectMask>();
    if (n.contains("verticalLayout")) {
        const json& j = n["verticalLayout"];
        auto* g = go->AddComponent<VerticalLayoutGroup>();
        layoutGroup(*g, j);
        g->spacing = j.value("spacing", 0.0f);
        g->childControlWidth = j.value("childControlWidth", false);
    }
    if (n.contains("horizontalLayout")) {
        const json& j = n["horizontalLayout"];
        auto* g = go->AddComponent<HorizontalLayoutGroup>();
        layoutGroup(*g, j);
        g->spacing = j.value("spacing", 0.0f);
        g->childControlHeight = j.value("childControlHeight", false);
    }
    if (n.contains("gridLayout")) {
        const json& j = n["gridLayout"];
        auto* g = go->AddComponent<GridLayoutGroup>();
        layoutGroup(*g, j);
        g->cellSize = vec2(j, "cellSize", g->cellSize);
        g->spacing = vec2(j, "spacing", g->spacing);
        g->columns = j.value("columns", 0);
    }
    // Children are built after all of this node's components are in place, and in list order.
    if (n.contains("children"))
        for (const json& c : n["children"])
            build(c, go, later);
    // Deactivation comes last, after the components and children have been added to an active
    // object. Start values queued in this subtree are still applied later.
    if (!n.value("active", true)) go->SetActive(false);
    return go;
}

// Tells JSON text from a file path by the first character that is not white space. An empty or
// blank string counts as a path. Text starting with "[" counts as JSON, though the checker then
// refuses it, as a root node must be an object. The cast is needed because isspace is undefined
// for negative char values.
bool isJsonText(const std::string& s) {
    auto it =
        std::find_if(s.begin(), s.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    return it != s.end() && (*it == '{' || *it == '[');
}

// Reads and parses a layout; on failure the report says why.
bool parse(const std::string& source, json& out, std::string& label, UILayoutReport& report) {
    std::string text;
    if (isJsonText(source)) {
        label = "layout";
        text = source;
    } else {
        // Filled by resolvePath when it has a reason to give. It stays empty when the path
        // resolves but the file will not open, and the message then ends without a reason.
        std::string why;
        std::string path = UILayout::resolvePath(source, &why);
        label = "layout " + source;
        std::ifstream in(path, std::ios::binary);
        // An unresolved path and a file that cannot be opened end in the same error.
        if (path.empty() || !in) {
            report.errors.push_back(label + ": cannot read the file" + (why.empty() ? "" : ": " + why));
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {
        report.errors.push_back(label + ": not valid JSON: " + e.what());
        return false;
    }
    return true;
}

// Runs the checker over a parsed layout and turns its findings into a report. Messages get the
// source's label in front, as in "layout menu.json: Menu/Play: a binding needs "op"".
UILayoutReport checkParsed(const json& j, const std::string& label) {
    UILayoutReport report;
    Checker c{report, {}, {}, {}};
    c.node(j, "");
    // This must run before the operations error is added below, as that one brings its own label
    // and would otherwise carry it twice.
    for (auto& e : report.errors)
        e = label + ": " + e;
    report.missingOperations.assign(c.missingOps.begin(), c.missingOps.end());
    report.missingSprites.assign(c.missingSprites.begin(), c.missingSprites.end());
    report.missingFonts.assign(c.missingFonts.begin(), c.missingFonts.end());
    // Unknown operations also become one error, with the names joined by commas, so they show up
    // in the text that load() logs. Missing sprites and fonts are not turned into errors here.
    if (!report.missingOperations.empty()) {
        std::string list;
        for (const auto& op : report.missingOperations)
            list += (list.empty() ? "" : ", ") + op;
        report.errors.push_back(label + ": unknown operations: " + list);
    }
    return report;
}

} // namespace

// One line per problem: errors first, then sprites, then fonts. missingOperations is not listed by
// itself, because checkParsed has already put those names in an error. The result is empty when
// there is nothing to tell.
std::string UILayoutReport::summary() const {
    std::string s;
    for (const auto& e : errors)
        s += (s.empty() ? "" : "\n") + e;
    for (const auto& sp : missingSprites)
        s += (s.empty() ? "" : "\n") + ("missing sprite: " + sp);
    for (const auto& f : missingFonts)
        s += (s.empty() ? "" : "\n") + ("missing font: " + f);
    return s;
}

// An absolute path comes back as it is, without a test that the file exists and with `error` left
// alone. Anything else is left to GameData.
std::string UILayout::resolvePath(const std::string& path, std::string* error) {
    if (std::filesystem::path(path).is_absolute()) return path;
    return GameData::path(path, error);
}

// Reports on a layout without creating any objects, though sprites and fonts are loaded to see
// whether they exist. When reading or parsing fails, the report holds just that failure.
UILayoutReport UILayout::check(const std::string& source) {
    UILayoutReport report;
    json j;
    std::string label;
    if (!parse(source, j, label, report)) return report;
    return checkParsed(j, label);
}

GameObject* UILayout::load(const std::string& source, GameObject* parent, std::string* error) {
    UILayoutReport report;
    json j;
    std::string label;
    // A failed parse leaves its error in `report`; a successful one replaces the report with the
    // checker's.
    if (parse(source, j, label, report)) report = checkParsed(j, label);
    // Nothing has been built yet at this point, so a refused layout leaves no half-made objects
    // under `parent`. The joined errors are logged and also copied to `error` if given; on success
    // `error` is not written.
    if (!report.ok()) {
        std::string why;
        for (const auto& e : report.errors)
            why += (why.empty() ? "" : "\n") + e;
        Log::error(why);
        if (error) *error = why;
        return nullptr;
    }
    std::vector<PendingValue> later;
    GameObject* root = build(j, parent, later);
    // Applied in the order the nodes were built, now that every object a widget may name inside
    // this layout exists.
    for (auto& p : later)
        p.apply();
    return root;
}

} // namespace velmora
