// TTF labels: the text is rendered when it changes and not per frame, sizes follow
// text, font size and outline, and a missing font is reported once while the label
// still shows its text in the built-in block font.
#include "engine/scene/Label.h"
#include "engine/scene/NodesTest.h"

using namespace engine;

namespace {

// Debian's rounded bold face (the data generator copies it into the game's fonts).
const char* kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// An empty path means the lookup found no such file. Tests that need real glyphs then skip, so a
// machine without the face does not fail them.
bool haveFont() { return !FileLookup::instance().fullPath(kFont).empty(); }

// Pixels of the label's texture with some opacity.
int inkedPixels(Label* label) {
    // A label without a texture counts as no ink. Otherwise the alpha is byte 3 of each four-byte
    // pixel, and rows are stepped by pitch because they may be padded.
    Texture* texture = label->texture();
    if (!texture) return 0;
    SDL_Surface* surface = texture->surface();
    int inked = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3] > 0) ++inked;
    return inked;
}

}  // namespace

// The tests come in two kinds: those that need real glyphs and skip without the font, and those
// that name a font file that does not exist and so run anywhere on the block font.
class Labels : public EngineTest {};

// renderCount starts at 1 because creating the label renders it. Five draws and setting an equal
// string leave it there; only the new text raises it to 2, and drawing that text does not raise it
// again.
TEST_F(Labels, RendersWhenTheTextChangesNotEveryFrame) {
    if (!haveFont()) GTEST_SKIP() << "no " << kFont;
    Label* label = Label::createWithTTF("Hello", kFont, 18);
    EXPECT_FALSE(label->usesFallbackFont());
    EXPECT_EQ(label->renderCount(), 1);
    for (int frame = 0; frame < 5; ++frame) collectTree(label);
    label->setString("Hello");
    EXPECT_EQ(label->renderCount(), 1);
    label->setString("120");
    EXPECT_EQ(label->renderCount(), 2);
    DrawList list = collectTree(label);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, label->texture());
    EXPECT_EQ(label->renderCount(), 2);
}

TEST_F(Labels, SizeFollowsTextFontSizeLinesAndOutline) {
    if (!haveFont()) GTEST_SKIP() << "no " << kFont;
    Label* shortText = Label::createWithTTF("12", kFont, 18);
    Label* longText = Label::createWithTTF("123456", kFont, 18);
    Label* bigger = Label::createWithTTF("12", kFont, 36);
    Label* twoLines = Label::createWithTTF("12\n12", kFont, 18);
    Label* outlined = Label::createWithTTF("12", kFont, 18);
    outlined->enableOutline({0, 0, 0, 255}, 2);

    const Size base = shortText->contentSize();
    EXPECT_GT(base.width, 0);
    EXPECT_GT(longText->contentSize().width, 2 * base.width);
    EXPECT_GT(bigger->contentSize().height, 1.6f * base.height);
    EXPECT_GT(twoLines->contentSize().height, 1.6f * base.height);
    EXPECT_FLOAT_EQ(outlined->contentSize().width, base.width + 4);
    EXPECT_FLOAT_EQ(outlined->contentSize().height, base.height + 4);
    EXPECT_GT(inkedPixels(shortText), 20);
}

TEST_F(Labels, TextColourIsWhatTheTextureHolds) {
    if (!haveFont()) GTEST_SKIP() << "no " << kFont;
    Label* label = Label::createWithTTF("88", kFont, 24);
    label->setTextColor({10, 200, 30, 255});
    SDL_Surface* surface = label->texture()->surface();
    bool sawColour = false;
    // The running index splits into row i / w and column i % w, and the search ends at the first
    // match. Full opacity is required because smoothed glyph edges are only partly opaque.
    for (int i = 0; i < surface->w * surface->h && !sawColour; ++i) {
        const uint8_t* pixel = static_cast<uint8_t*>(surface->pixels) + (i / surface->w) * surface->pitch + (i % surface->w) * 4;
        sawColour = pixel[3] == 255 && pixel[0] == 10 && pixel[1] == 200 && pixel[2] == 30;
    }
    EXPECT_TRUE(sawColour);
}

TEST_F(Labels, AMissingFontIsReportedOnceAndTheTextStillShows) {
    // The trace must be open before the first label is made, or its report would be missed.
    TraceRecorder trace;
    Label* first = Label::createWithTTF("Hello 42", "fonts/nowhere.ttf", 18);
    Label* second = Label::createWithTTF("Hello 4242", "fonts/nowhere.ttf", 18);
    EXPECT_TRUE(first->usesFallbackFont());
    EXPECT_GT(first->contentSize().width, 0);
    EXPECT_GT(first->contentSize().height, 0);
    EXPECT_GT(second->contentSize().width, first->contentSize().width);
    EXPECT_GT(inkedPixels(first), 30);
    EXPECT_EQ(collectTree(first).commands.size(), 1u);
    // Two labels ask for the same font, yet one line is expected. Counting closes the trace, so it
    // comes last.
    EXPECT_EQ(trace.count("\"path\": \"fonts/nowhere.ttf\""), 1);
}

TEST_F(Labels, BlockFontSizesTable) {
    // Glyph cells of 5 x 7 plus gaps: 6 cells a character, 9 a line; cell = size / 9.
    struct Case {
        const char* text;
        float fontSize;
        int outline;
        Size expected;
    };
    // "12" at size 18 has cells of 2, so 2 * 6 * 2 = 24 wide and 18 high. "ab\nc" takes its width
    // from the longer line, 12, and its height from two lines, 18. An outline of 1 adds 2 each
    // way. The accented text is five bytes but three characters, so it is 18 wide and not 30.
    const Case cases[] = {
        {"1", 9, 0, {6, 9}},
        {"12", 18, 0, {24, 18}},
        {"ab\nc", 9, 0, {12, 18}},
        {"7", 9, 1, {8, 11}},
        {"\xc3\xa9t\xc3\xa9", 9, 0, {18, 9}},  // three characters, two without glyphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, "fonts/nowhere.ttf", c.fontSize);
        if (c.outline) label->enableOutline({0, 0, 0, 255}, c.outline);
        EXPECT_EQ(label->contentSize(), c.expected);
    }
}

// The height survives so that a layout does not collapse while the text is empty. No draw command
// may come out until there is text, and setting some later brings the label back.
TEST_F(Labels, EmptyTextDrawsNothingAndKeepsALineHeight) {
    Label* label = Label::createWithTTF("", "fonts/nowhere.ttf", 20);
    EXPECT_EQ(label->contentSize().width, 0);
    EXPECT_GT(label->contentSize().height, 0);
    EXPECT_TRUE(collectTree(label).commands.empty());
    label->setString("5");
    EXPECT_EQ(collectTree(label).commands.size(), 1u);
}
