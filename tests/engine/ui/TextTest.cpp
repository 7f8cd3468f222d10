/*
 * Checks text handling from raw bytes up to the widget: decoding UTF-8, finding and measuring
 * glyphs, wrapping and aligning lines, and a Text component that finds its font by name. The
 * fixture loads two faces from the shared resource registry, and the expected sizes are computed
 * from those same fonts, not written as constants. Layout coordinates grow upwards, so a first
 * baseline sits near the top of its rectangle's height. The last test empties the registry and
 * fills it again, so the order of its reset and register calls matters.
 */
#include "UITestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/GameData.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace velmora;
using namespace velmora::uitest;

namespace {

class TextTest : public UITest {
  protected:
    // Loaded anew for each test, as the framework builds a fresh fixture every time. A null
    // pointer would crash on the first dereference, hence the ASSERT_TRUE that opens the tests
    // using the fonts directly.
    FontPtr prst = Resources::Load<Font>("PRST");
    FontPtr tall = Resources::Load<Font>("TallLean");
};

// Letters of the game's languages beyond ASCII.
constexpr const char* kLanguageSamples[] = {
    "ПОЕЗД ПРИБЫВАЕТ Ёё Щщ Ъъ", // Russian
    "İSTASYON ığüşöç ĞŞ",       // Turkish
    "STACJA Łódź żółć ĄĘŚŹŃ",   // Polish
    "Straße ÄÖÜ äöü",           // German
    "Gare à l'heure ÇÉÈÊËÎÏÔŒ", // French
    "Estación ñÑ ¿¡",           // Spanish
    "Stazione è ì ò ù",         // Italian
    "Estação ãõ ÃÕ",            // Portuguese
    "Stanice ěščřžýáíéůúďťň",   // Czech
};

} // namespace

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(utf8::decode("Ж€a"), (std::u32string{0x416, 0x20AC, 'a'}));
    // A lone continuation byte, an overlong slash, a truncated sequence, a surrogate.
    EXPECT_EQ(utf8::decode("\x80"), std::u32string(1, utf8::kReplacement));
    // Broken input costs one replacement per byte, not per sequence: these two bytes give two
    // marks, and so do the two left over from the cut sequence below, while the 'a' before them
    // survives.
    EXPECT_EQ(utf8::decode("\xC0\xAF"), std::u32string(2, utf8::kReplacement));
    EXPECT_EQ(utf8::decode("a\xE2\x82"), (std::u32string{'a', utf8::kReplacement, utf8::kReplacement}));
    EXPECT_EQ(utf8::decode("\xED\xA0\x80").front(), utf8::kReplacement);
    EXPECT_EQ(utf8::encode(utf8::decode("Привет, ğ!")), "Привет, ğ!");
    std::string s = "Пуск";
    // Editing works on letters, not bytes. Each Cyrillic letter takes two bytes in UTF-8, so
    // dropping one byte would leave half a letter behind.
    utf8::popBack(s);
    EXPECT_EQ(s, "Пус");
    utf8::truncate(s, 2);
    EXPECT_EQ(s, "Пу");
}

TEST_F(TextTest, BuiltinFontsCoverTheGameLanguages) {
    ASSERT_TRUE(prst);
    ASSERT_TRUE(tall);
    for (const char* sample : kLanguageSamples)
        for (char32_t c : utf8::decode(sample)) {
            // A blank may lack a glyph because it has nothing to draw. The failing code point is
            // printed in hex next to its sample.
            EXPECT_TRUE(prst->hasGlyph(c) || c == ' ') << sample << " U+" << std::hex << uint32_t(c);
            EXPECT_TRUE(tall->hasGlyph(c) || c == ' ') << sample << " U+" << std::hex << uint32_t(c);
        }
}

TEST_F(TextTest, MeasuresCyrillicTextByItsLetters) {
    ASSERT_TRUE(prst);
    const float em = 24;
    std::u32string word = U"ПОЕЗД";
    float sum = 0;
    // Rebuilds the width by hand: every letter's advance, plus the kerning of each pair, which the
    // first letter has no partner for.
    for (size_t i = 0; i < word.size(); ++i)
        sum += prst->advance(word[i], em) + (i ? prst->kerning(word[i - 1], word[i], em) : 0);
    Vector2 size = TextLayout::measure(*prst, "ПОЕЗД", em);
    EXPECT_NEAR(size.x, sum, 1e-3f);
    EXPECT_GT(size.x, 5 * 0.5f * em); // capitals are wide
    EXPECT_NEAR(size.y, prst->lineHeight(em), 1e-3f);
    // Twice the size, twice the width; the condensed face is narrower.
    EXPECT_NEAR(TextLayout::measure(*prst, "ПОЕЗД", 2 * em).x, 2 * size.x, 1e-2f);
    EXPECT_LT(TextLayout::measure(*tall, "ПОЕЗД", em).x, size.x * 1.1f);
    // A glyph lands in the atlas with some coverage.
    const Glyph& g = prst->glyph(U'Ж', 24);
    // The page number is used as an index right below, so a negative one has to end the test here.
    ASSERT_GE(g.page, 0);
    const Texture& page = *GlyphAtlas::shared().page(g.page);
    int covered = 0;
    // The glyph's uv corners are fractions of the page, so multiplying by the page size gives
    // texels. Offset 3 is the alpha byte of a four-byte pixel, and a texel counts when it is more
    // than half covered.
    for (int y = int(g.uv0.y * page.height); y < int(g.uv1.y * page.height); ++y)
        for (int x = int(g.uv0.x * page.width); x < int(g.uv1.x * page.width); ++x)
            covered += page.pixels[(size_t(y) * page.width + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
}

TEST_F(TextTest, WrapsWordsAndAlignsLines) {
    ASSERT_TRUE(prst);
    const float em = 20;
    float full = TextLayout::measure(*prst, "SCENARIO COMPLETED", em).x;
    float first = TextLayout::measure(*prst, "SCENARIO", em).x;
    // At 80% of the full width the two words cannot share a line.
    Rect area{0, 0, full * 0.8f, 200};
    auto r = TextLayout::layout(*prst, "SCENARIO COMPLETED", em, area, TextAnchor::UpperRight, true);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NEAR(r.lines[0].width, first, 1e-3f);
    EXPECT_EQ(r.lines[0].count, 8u); // the blank at the break is dropped
    EXPECT_NEAR(r.size.y, 2 * prst->lineHeight(em), 1e-3f);
    // Right-aligned: each line ends at the right edge.
    const LaidGlyph& last = r.glyphs[r.lines[0].first + r.lines[0].count - 1];
    EXPECT_NEAR(last.pen.x + prst->advance(last.cp, em), area.width, 1e-2f);
    // The top edge is at 200 and the baseline lies one ascent below it.
    EXPECT_NEAR(r.lines[0].baseline, 200 - prst->ascent(em), 1e-3f);

    // Explicit breaks, and a word longer than the line broken between letters.
    EXPECT_EQ(TextLayout::layout(*prst, "a\nb\n\nc", em, area, TextAnchor::MiddleCenter, true).lines.size(),
              4u);
    auto longWord =
        TextLayout::layout(*prst, "ДОСТОПРИМЕЧАТЕЛЬНОСТЬ", em, {0, 0, 60, 100}, TextAnchor::UpperLeft, true);
    EXPECT_GT(longWord.lines.size(), 2u);
    // The extra 0.01 absorbs float rounding in the summed advances.
    for (const TextLine& l : longWord.lines)
        EXPECT_LE(l.width, 60.01f);
    // No wrap: one line, however narrow the rectangle.
    EXPECT_EQ(
        TextLayout::layout(*prst, "SCENARIO COMPLETED", em, area, TextAnchor::UpperLeft, false).lines.size(),
        1u);
    // Middle alignment centres the block vertically.
    auto mid = TextLayout::layout(*prst, "A", em, {0, 0, 100, 100}, TextAnchor::MiddleCenter, true);
    // The one-line block is centred on 50, so its top is half a line height above that and the
    // baseline one ascent below the top.
    EXPECT_NEAR(mid.lines[0].baseline, 50 + prst->lineHeight(em) / 2 - prst->ascent(em), 1e-3f);
}

TEST_F(TextTest, TextWidgetMeasuresInItsRectangle) {
    GameObject* canvas = makeCanvas();
    GameObject* go = makeWidget("messageText", canvas, {0.5f, 0.5f}, {0, 0}, {120, 40});
    auto* t = go->AddComponent<Text>();
    t->font = "PRST";
    t->fontSize = 20;
    t->text = "WAIT FOR GREEN LIGHT";
    Vector2 wrapped = t->preferredSize();
    EXPECT_LE(wrapped.x, 120.01f);
    // More than one and a half line heights means that at least two lines were laid out.
    EXPECT_GT(wrapped.y, prst->lineHeight(20) * 1.5f);
    t->wrap = false;
    EXPECT_GT(t->preferredSize().x, 120);
}

TEST_F(TextTest, MissingFontsAreClearErrorsNotCrashes) {
    std::string error;
    EXPECT_EQ(Font::load("/nonexistent/DejaVuSans.ttf", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(Font::load(VELMORA_TEST_DATA "/not-a-font.ttf", &error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);

    Log::startCapture();
    GameObject* canvas = makeCanvas();
    auto* t = makeWidget("label", canvas, {0.5f, 0.5f}, {0, 0}, {100, 40})->AddComponent<Text>();
    t->font = "NoSuchFace";
    t->text = "x";
    EXPECT_EQ(t->preferredSize(), Vector2(0, 0));
    // A frame with the broken widget still in the scene has to run through as well.
    world.step();
    EXPECT_TRUE(Log::contains("no font registered as \"NoSuchFace\""));

    // The built-in faces from game data without them: logged, not registered, nothing breaks.
    Resources::resetStatics();
    ::setenv("VELMORA_GAME_DATA", "/nonexistent-game-data", 1);
    // GameData is reset after each change of the variable, so that registerBuiltins works with the
    // directory then in force.
    GameData::resetStatics();
    Font::registerBuiltins();
    ::unsetenv("VELMORA_GAME_DATA");
    GameData::resetStatics();
    Log::stopCapture();
    EXPECT_FALSE(Resources::Has("PRST"));
    EXPECT_TRUE(Log::contains("font PRST is missing"));
    EXPECT_TRUE(Log::contains("fonts-dejavu-core"));
    // A failed registration must not block a later one: with the variable gone, the same call
    // brings the face back.
    Font::registerBuiltins();
    EXPECT_TRUE(Resources::Has("PRST"));
}
