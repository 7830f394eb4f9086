/*
 * Turns a string into a texture and draws it as one tinted quad. Setters that change something
 * mark the label dirty and call refresh, which picks a cached TrueType font or the built-in block
 * glyphs, renders the whole text to an SDL surface, wraps it in a texture and sets the content
 * size from it. Drawing and texture() call refresh too, which returns at once when nothing has
 * changed. Opened fonts sit in one cache shared by the labels, so font state such as outline and
 * alignment is set again for each render.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SdlHandle.h"
#include "engine/content/FileLookup.h"
#include "engine/content/Texture.h"

namespace engine {

// A font's destroy function (engine/base/SdlHandle.h), beside the font library it calls.
void SdlDestroy::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

namespace {

// Opened fonts by (file as asked for, point size); a font that failed to open is
// cached as nullptr so it is looked for and reported only once. Lives until exit.
std::map<std::pair<std::string, int>, FontHandle>& fontCache() {
    static std::map<std::pair<std::string, int>, FontHandle> fonts;
    return fonts;
}

// Returns a font the cache keeps owning, so callers must not close it. Failure gives nullptr, and
// that answer sticks: the same file and size are not tried again, even when the cause was the font
// engine failing to start.
TTF_Font* openFont(const std::string& file, int points) {
    auto key = std::make_pair(file, points);
    auto& fonts = fontCache();
    if (auto found = fonts.find(key); found != fonts.end()) return found->second.get();
    FontHandle font;
    // The font engine starts with the first font that is needed, so a program whose labels name no
    // font never starts it here.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logWarning("label: the font engine does not start: %s", TTF_GetError());
    } else {
        std::string path = FileLookup::instance().fullPath(file);
        if (!path.empty()) {
            font.reset(TTF_OpenFont(path.c_str(), points));
            if (!font) logWarning("label: font %s cannot be opened: %s", path.c_str(), TTF_GetError());
        }
        if (!font) FileLookup::instance().reportMissing(file);
    }
    // Taken before the move below, which leaves `font` empty.
    TTF_Font* result = font.get();
    fonts.emplace(std::move(key), std::move(font));
    return result;
}

// --- the built-in block font ------------------------------------------------------
// Used when a label's font cannot be found: 5 x 7 cells per glyph, one bit per cell,
// top row first, leftmost cell in the highest of the five bits. Lower case draws as
// upper case; a character without a glyph draws as a hollow box.

struct BlockGlyph {
    char character;
    uint8_t rows[7];
};

constexpr BlockGlyph kBlockGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},                      {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},             {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},                   {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},       {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},            {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},
};
constexpr uint8_t kMissingGlyph[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
constexpr int kBlockColumns = 6;  // 5 cells and a gap
constexpr int kBlockRows = 9;     // 7 cells and a line gap

// Returns a row table with static lifetime, never nullptr, so callers can index seven rows
// unchecked.
const uint8_t* blockGlyph(unsigned char character) {
    if (character >= 'a' && character <= 'z') character = static_cast<unsigned char>(character - 'a' + 'A');
    for (const BlockGlyph& glyph : kBlockGlyphs)
        if (static_cast<unsigned char>(glyph.character) == character) return glyph.rows;
    return kMissingGlyph;
}

// Starts with one empty line, so the result is never empty: "" gives one line, and "a\n" gives
// two, the last one empty but still taking up height.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

// Characters of a UTF-8 line: each multi-byte sequence counts as one (drawn as a box).
std::vector<unsigned char> blockCharacters(const std::string& line) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i < line.size(); ++i) {
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte
            // letter such as C3 A9 adds a single entry.
            out.push_back(byte);
        } else if ((byte & 0xC0) != 0x80) {
            out.push_back(0x7F);  // start of a multi-byte character: no glyph
        }
    }
    return out;
}

// SDL_FillRect overwrites pixels instead of blending and clips at the surface edge. Overlapping
// outline squares therefore do not build up opacity, and a translucent glyph cell replaces the
// outline under it.
void fillCell(SDL_Surface* surface, int x, int y, int side, Color4 color) {
    SDL_Rect cell{x, y, side, side};
    SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
}

// Draws `text` with the block glyphs onto a new transparent surface that the caller owns, or
// returns nullptr when SDL cannot create one. `outline` is in pixels and must not be negative.
SDL_Surface* renderBlockText(const std::string& text, float fontSize, TextAlignment alignment, Color4 color,
                             Color4 outlineColor, int outline) {
    // The font size covers a full line of 9 cells, and cells are whole pixels: size 24 gives 24 /
    // 9 = 2.67, rounded to 3, so a line is 27 pixels high. Tiny sizes still get 1-pixel cells.
    const int cell = std::max(1, int(std::lround(fontSize / kBlockRows)));
    const std::vector<std::string> lines = splitLines(text);
    std::vector<std::vector<unsigned char>> characters;
    size_t widest = 0;
    for (const std::string& line : lines) {
        characters.push_back(blockCharacters(line));
        widest = std::max(widest, characters.back().size());
    }
    // At least 1 pixel wide before the outline is added, since a text of newlines only has no
    // characters but still needs a valid surface. "AB" at cell 3 with outline 2 gives 2 * 6 * 3 +
    // 4 = 40.
    const int width = std::max(1, int(widest) * kBlockColumns * cell) + 2 * outline;
    const int height = int(lines.size()) * kBlockRows * cell + 2 * outline;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    // Two passes: the outline (each cell grown by `outline`), then the glyphs on top.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t row = 0; row < characters.size(); ++row) {
            const int lineWidth = int(characters[row].size()) * kBlockColumns * cell;
            int left = outline;
            // Lines are placed within the widest one: with 60 pixels inside the outline, a
            // 24-pixel line moves right by 18 when centred and by 36 when right-aligned.
            if (alignment == TextAlignment::Center) left += (width - 2 * outline - lineWidth) / 2;
            if (alignment == TextAlignment::Right) left += width - 2 * outline - lineWidth;
            const int top = outline + int(row) * kBlockRows * cell;
            for (size_t column = 0; column < characters[row].size(); ++column) {
                const uint8_t* glyph = blockGlyph(characters[row][column]);
                for (int y = 0; y < 7; ++y) {
                    for (int x = 0; x < 5; ++x) {
                        // The mask walks from 0x10 at x = 0 down to 0x01 at x = 4, matching the
                        // leftmost cell in the highest bit.
                        if (!(glyph[y] & (0x10 >> x))) continue;
                        const int px = left + (int(column) * kBlockColumns + x) * cell, py = top + y * cell;
                        // The grown square starts `outline` pixels up and left; as `left` and
                        // `top` are at least `outline`, it stays inside the surface.
                        if (pass == 0) fillCell(surface, px - outline, py - outline, cell + 2 * outline, outlineColor);
                        else fillCell(surface, px, py, cell, color);
                    }
                }
            }
        }
    }
    return surface;
}

// Renders with SDL_ttf and returns a surface the caller owns. It gives nullptr only when the plain
// text fails to render; if just the outlined copy fails, the plain text is returned without an
// outline.
SDL_Surface* renderTrueTypeText(TTF_Font* font, const std::string& text, TextAlignment alignment, Color4 color,
                                Color4 outlineColor, int outline) {
    const int align = alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    // Wrap length 0: lines break only at the text's own newlines.
    auto render = [&](Color4 c) {
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a}, 0);
    };
    // The font is shared through the cache, so the plain pass sets its outline to 0 itself.
    TTF_SetFontOutline(font, 0);
    SurfaceHandle inner(render(color));
    if (!inner || outline <= 0) return inner.release();
    TTF_SetFontOutline(font, outline);
    SurfaceHandle outer(render(outlineColor));
    TTF_SetFontOutline(font, 0);
    if (!outer) return inner.release();
    // The outlined glyphs are `outline` larger on every side; the plain ones go on top.
    SDL_SetSurfaceBlendMode(inner.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, inner->w, inner->h};
    // Blending keeps the outline visible through the soft edges and empty parts of the plain text;
    // a straight copy would wipe it out.
    SDL_BlitSurface(inner.get(), nullptr, outer.get(), &at);
    return outer.release();
}

}  // namespace

Label* Label::createWithTTF(std::string_view text, std::string_view fontFile, float fontSize) {
    Label* label = createNode<Label>();
    if (!label) return nullptr;
    // Stored directly rather than through setString, so text and font are rendered together by the
    // one refresh in setFont.
    label->text_ = text;
    label->setFont(fontFile, fontSize);
    return label;
}

Label::~Label() = default;

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A size that is zero, negative or not a number becomes 12. Unlike the other setters this one has
// no equality check, so each call renders again.
void Label::setFont(std::string_view fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : 12;
    dirty_ = true;
    refresh();
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
    refresh();
}

// This colour is baked into the pixels, so changing it costs a new render. The node's own color()
// is a separate tint applied when drawing and needs none.
void Label::setTextColor(Color4 color) {
    if (color == textColor_) return;
    textColor_ = color;
    dirty_ = true;
    refresh();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    dirty_ = true;
    refresh();
}

void Label::enableOutline(Color4 color, int width) {
    // Clamped before the comparison, so a negative width counts as 0, which means no outline.
    width = std::max(0, width);
    if (color == outlineColor_ && width == outlineWidth_) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    dirty_ = true;
    refresh();
}

// The label keeps its reference, and a later render replaces the texture. The result is nullptr
// for empty text or when no surface could be made.
Texture* Label::texture() {
    refresh();
    return texture_.get();
}

void Label::refresh() {
    if (!dirty_) return;
    // Cleared before the work, so a failed render is not repeated every frame; the next change
    // marks the label dirty again.
    dirty_ = false;
    // SDL_ttf is asked for whole points: 17.5 opens the font at 18, and 0.4 is raised to 1.
    const int points = std::max(1, int(std::lround(fontSize_)));
    TTF_Font* font = fontFile_.empty() ? nullptr : openFont(fontFile_, points);
    fallback_ = font == nullptr;
    if (text_.empty()) {
        // Nothing to show; keep a line's height so layouts around it hold.
        texture_ = nullptr;
        setContentSize(Size(0, font ? float(TTF_FontHeight(font)) : fontSize_));
        return;
    }
    SDL_Surface* surface =
        font ? renderTrueTypeText(font, text_, alignment_, textColor_, outlineColor_, outlineWidth_) : nullptr;
    // Reached without a font and also when an opened font fails on this text; both end in block
    // glyphs.
    if (!surface) {
        if (font) logWarning("label: text \"%s\" cannot be rendered: %s", text_.c_str(), TTF_GetError());
        surface = renderBlockText(text_, fontSize_, alignment_, textColor_, outlineColor_, outlineWidth_);
    }
    ++renders_;
    texture_ = surface ? Texture::createWithSurface(surface, "label:" + text_.substr(0, 32)) : nullptr;
    // The box follows the rendered pixels, outline included, and collapses to the default Size
    // when there is no texture.
    setContentSize(texture_ ? texture_->contentSize() : Size());
}

void Label::draw(DrawList& list, const Affine& world, uint8_t opacity) {
    refresh();
    if (!texture_ || opacity == 0) return;
    const Color3 tint = color();
    // The quad shows the whole texture. Its alpha is the node's opacity alone, as the text
    // colour's own alpha is already in the pixels.
    list.addQuad(world, Rect(0, 0, contentSize().width, contentSize().height), texture_.get(), 0, 0, 1, 1,
                 Color4{tint.r, tint.g, tint.b, opacity});
}

}  // namespace engine
