/*
 * Runs the OnGUI controls through a private ImGui context and turns the result into a UI draw
 * list. A pass goes beginPass, then the controls, then endPass: the first feeds input and opens
 * one window over the whole screen, and the last closes it and converts its triangles. ImGui
 * counts y down from the top, while input, textures and the draw list count up from the bottom, so
 * y is flipped at each of those borders.
 */
#include "engine/ui/ImGuiGUIBackend.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/GameData.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Utf8.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace velmora {

namespace {

// Latin-1, Latin Extended-A, Cyrillic: the letters of the game's languages.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x04FF,
                                    0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// Pairs with kImKeys by index: both arrays must keep the same length and order.
constexpr KeyCode kKeys[] = {KeyCode::Tab,   KeyCode::Left,   KeyCode::Right, KeyCode::Up,
                             KeyCode::Down,  KeyCode::Home,   KeyCode::End,   KeyCode::Backspace,
                             KeyCode::Space, KeyCode::Return, KeyCode::Escape};
constexpr ImGuiKey_ kImKeys[] = {ImGuiKey_Tab,     ImGuiKey_LeftArrow, ImGuiKey_RightArrow,
                                 ImGuiKey_UpArrow, ImGuiKey_DownArrow, ImGuiKey_Home,
                                 ImGuiKey_End,     ImGuiKey_Backspace, ImGuiKey_Space,
                                 ImGuiKey_Enter,   ImGuiKey_Escape};

ImVec2 topLeft(const Rect& r) {
    return {r.x, r.y};
}

} // namespace

// Keeps the ImGui types out of the header. fontTexture owns the texture whose raw pointer the font
// atlas holds as its id.
struct ImGuiGUIBackend::Context {
    ImGuiContext* imgui = nullptr;
    TexturePtr fontTexture;
};

ImGuiGUIBackend::ImGuiGUIBackend() : ctx_(new Context) {
    IMGUI_CHECKVERSION();
    ctx_->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the program
    io.LogFilename = nullptr;
    // ImGui looks up each of its keys through KeyMap to find an index into KeysDown. That index is
    // the KeyCode value here, and beginPass fills KeysDown the same way.
    for (size_t i = 0; i < std::size(kKeys); ++i)
        io.KeyMap[kImKeys[i]] = static_cast<int>(kKeys[i]);
    std::string face = GameData::path("fonts/DejaVuSans.ttf");
    if (!face.empty())
        io.Fonts->AddFontFromFileTTF(face.c_str(), 16.0f, nullptr, kGlyphRanges);
    else
        io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas from the fonts added above, so it has to come after them and before the
    // first frame. The pixels stay ImGui's and are copied below.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    auto t = std::make_shared<Texture>();
    t->name = "ImGuiFont";
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) // rows bottom to top, as textures keep them
        std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                    t->pixels.data() + static_cast<size_t>(y) * w * 4);
    t->filterLinear = true;
    t->mipmaps = false;
    t->repeat = false;
    ctx_->fontTexture = t;
    // The raw pointer stays valid because ctx_ holds a shared reference to the same texture.
    io.Fonts->SetTexID(static_cast<ImTextureID>(t.get()));
    ImGui::StyleColorsDark();
}

ImGuiGUIBackend::~ImGuiGUIBackend() {
    ImGui::DestroyContext(ctx_->imgui);
    delete ctx_;
}

// Hands the frame's input to ImGui before NewFrame, which is where ImGui evaluates it.
void ImGuiGUIBackend::beginPass() {
    ImGui::SetCurrentContext(ctx_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    // Clamped to 1 so a minimised window with no size still gives ImGui a usable display.
    io.DisplaySize = ImVec2(float(std::max(1, Screen::width)), float(std::max(1, Screen::height)));
    // ImGui needs a positive time step, so a frame with no elapsed time counts as 1/60 s.
    io.DeltaTime = Time::unscaledDeltaTime > 0 ? float(Time::unscaledDeltaTime) : 1.0f / 60.0f;
    Vector2 m = Input::mousePosition();
    // Input counts y from the bottom: at height 1080, y = 1000 becomes 80.
    io.MousePos = ImVec2(m.x, float(Screen::height) - m.y);
    io.MouseDown[0] = Input::GetMouseButton(0);
    io.MouseWheel = Input::mouseScrollDelta();
    for (KeyCode k : kKeys)
        io.KeysDown[static_cast<int>(k)] = Input::GetKey(k);
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    std::string typed = GUI::takeTypedText();
    if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
    ImGui::NewFrame();
    // With the window at (0, 0) and no scrolling, window and screen coordinates agree; label
    // relies on that for its wrap position.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##OnGUI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
}

// Closes the window opened by beginPass and rebuilds list_. The list is cleared before the early
// return, so a pass without draw data leaves it empty.
void ImGuiGUIBackend::endPass() {
    ImGui::End();
    ImGui::Render();
    list_.clear();
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    float height = data->DisplaySize.y;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cl = data->CmdLists[n];
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // ClipRect holds two corners (x1, y1, x2, y2), while Rect wants the bottom-left corner
            // and a size. At height 600, (10, 20, 110, 70) becomes x 10, y 530, 100 wide, 50 high.
            Rect clip{cmd.ClipRect.x, height - cmd.ClipRect.w, cmd.ClipRect.z - cmd.ClipRect.x,
                      cmd.ClipRect.w - cmd.ClipRect.y};
            // ImGui's triangles, flipped to the bottom-left origin; each goes in as its own polygon
            // and the draw list merges them back into one command per texture and clip.
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                Vector2 p[3], t[3];
                Color c[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices are relative to the command's own vertex offset, so both offsets are
                    // needed once a list holds several commands.
                    const ImDrawVert& v = cl->VtxBuffer[cmd.VtxOffset + cl->IdxBuffer[cmd.IdxOffset + e + k]];
                    p[k] = {v.pos.x, height - v.pos.y};
                    // The constructor stored the font rows bottom first, so v is flipped to match.
                    t[k] = {v.uv.x, 1.0f - v.uv.y};
                    // ImGui packs colours with red in the lowest byte and alpha in the highest.
                    c[k] = Color::bytes(v.col & 0xFF, (v.col >> 8) & 0xFF, (v.col >> 16) & 0xFF,
                                        (v.col >> 24) & 0xFF);
                }
                // One texture serves text and solid shapes alike, since ImGui's font atlas also
                // holds a white pixel for untextured fills.
                list_.addTriangle(p, t, c, ctx_->fontTexture, &clip);
            }
        }
    }
}

bool ImGuiGUIBackend::button(int id, const Rect& r, const std::string& label, bool enabled) {
    ImGui::SetCursorScreenPos(topLeft(r));
    // ImGui derives a control's identity from its label, so the pushed id keeps two buttons with
    // equal labels apart. The calls below unwind in reverse order.
    ImGui::PushID(id);
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
    ImGui::EndDisabled();
    ImGui::PopID();
    return clicked && enabled;
}

void ImGuiGUIBackend::label(int, const Rect& r, const std::string& text) {
    // Passing true intersects this rectangle with the current clip, so text that wraps past the
    // bottom of r is cut off.
    ImGui::PushClipRect(topLeft(r), ImVec2(r.x + r.width, r.y + r.height), true);
    ImGui::SetCursorScreenPos(topLeft(r));
    ImGui::PushTextWrapPos(r.x + r.width);
    // Unformatted, so a percent sign in the text is drawn as it stands.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
}

// Paints straight into the window's draw list without creating an ImGui item, so a box takes no
// clicks and controls drawn later appear over it.
void ImGuiGUIBackend::box(int, const Rect& r, const std::string& text) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(topLeft(r), ImVec2(r.x + r.width, r.y + r.height),
                      ImGui::GetColorU32(ImGuiCol_WindowBg), 4);
    dl->AddRect(topLeft(r), ImVec2(r.x + r.width, r.y + r.height), ImGui::GetColorU32(ImGuiCol_Border), 4);
    if (!text.empty()) {
        ImVec2 size = ImGui::CalcTextSize(text.c_str());
        // Centred across: text 80 wide in a box of 200 starts 60 in. Wider text spills equally
        // past both sides.
        dl->AddText(ImVec2(r.x + (r.width - size.x) / 2, r.y + 4), ImGui::GetColorU32(ImGuiCol_Text),
                    text.c_str());
    }
}

std::string ImGuiGUIBackend::textField(int id, const Rect& r, const std::string& text, int maxLength,
                                       bool enabled) {
    std::string value = text;
    ImGui::SetCursorScreenPos(topLeft(r));
    ImGui::PushID(id);
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(r.width);
    // The ## prefix hides the label. ImGui edits the local copy, so the caller has to keep the
    // returned string and pass it back in the next pass.
    ImGui::InputText("##field", &value);
    ImGui::EndDisabled();
    ImGui::PopID();
    // A negative maxLength, the default in GUI::TextField, means no limit.
    if (maxLength >= 0) utf8::truncate(value, static_cast<size_t>(maxLength));
    return value;
}

} // namespace velmora
