// A text node drawn with a TrueType font (SDL2_ttf). The text is rendered into a
// texture only when the string, font, colour, outline or alignment changes, never per
// frame; the node's content size is that texture's size. The font file is found
// through the file lookup; a missing font is reported once and the label draws its
// text with a small built-in block font instead, so it still reads.
//
// The label owns its texture; opened fonts are shared in a cache by file and size.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextAlignment { Left, Center, Right };

class Label : public Node {
public:
    // `fontSize` in design units (one pixel at scale 1).
    static Label* createWithTTF(std::string_view text, std::string_view fontFile, float fontSize);
    Label() = default;
    ~Label() override;

    const char* className() const override { return "Label"; }
    bool init() override;

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    // The text colour (white by default); the node colour still tints it as a whole.
    void setTextColor(Color4 color);
    Color4 textColor() const { return textColor_; }
    // Alignment of the lines of a multi-line text inside the label's box.
    void setAlignment(TextAlignment alignment);
    TextAlignment alignment() const { return alignment_; }
    // Outline around the glyphs, in design units; 0 for none.
    void enableOutline(Color4 color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    // True when the font file could not be opened and the built-in font is drawing.
    bool usesFallbackFont() const { return fallback_; }

    // Renders the text now if anything changed (draw calls it too).
    void refresh();
    Texture* texture();
    // How many times the text was rendered into a texture (tests).
    int renderCount() const { return renders_; }

    void draw(DrawList& list, const Affine& world, uint8_t opacity) override;

private:
    void setFont(std::string_view fontFile, float fontSize);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Color4 textColor_{255, 255, 255, 255};
    Color4 outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    TextAlignment alignment_ = TextAlignment::Center;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
    bool fallback_ = false;
    int renders_ = 0;
};

}  // namespace engine
