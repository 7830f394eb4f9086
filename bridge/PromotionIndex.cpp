/*
 * Turns the two promotion index texts into structs, or refuses a text outright. Each parser first
 * checks the size and encoding of the whole text, then cuts it into string_view pieces, trims the
 * values and tests them against the id, link and number rules. The views point into the caller's
 * text, so nothing is copied until a value is stored in the result's own strings. The first failed
 * test ends the parse through `reject`, so a half-filled struct never reaches the caller.
 */
#include "bridge/PromotionIndex.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace bridge {

namespace {

// Narrows the view without touching the characters; text made only of blanks comes back empty,
// which the panel parser treats as a missing value.
std::string_view trimmed(std::string_view text) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at every `separator`; stops (and says so) once there are more than `most` pieces.
bool split(std::string_view text, char separator, size_t most, std::vector<std::string_view>& pieces) {
    pieces.clear();
    while (true) {
        // Tested before a piece is added, so exactly `most` pieces still pass: with a limit of 9,
        // eight separators are fine and a ninth fails. Empty text gives one empty piece, not none.
        if (pieces.size() == most) return false;
        size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return true;
        text.remove_prefix(at + 1);
    }
}

// Well-formed UTF-8 without NUL or control characters other than tab, CR and LF: the
// text is stored in the settings file as it is.
bool isCleanText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\t' && lead != '\r' && lead != '\n') || lead == 0x7f) return false;
            ++i;
            continue;
        }
        // Zero marks a byte that can't start a character: a stray continuation byte (0x80 to
        // 0xbf), or 0xc0 and 0xc1, which could only begin overlong two-byte forms.
        size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
        if (length == 0 || lead > 0xf4 || i + length > text.size()) return false;
        // Keeps the lead byte's payload bits: five, four or three for lengths 2, 3 and 4. For the
        // bytes c3 a9 this gives 3, and the loop then makes 3 << 6 | 0x29 = 0xe9.
        uint32_t code = lead & (0xff >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3f);
        }
        // Refuses overlong three- and four-byte forms, surrogates and values past the Unicode
        // range; the bit patterns alone would let these through.
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

// Returning nullopt itself lets both parsers use this in a return statement, whatever their
// optional holds.
std::nullopt_t reject(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

bool checkWhole(std::string_view text, std::string* why) {
    // The size is compared first, so an oversized text is never scanned.
    const char* reason = text.size() > kMaximumIndexBytes ? "the index is too long"
                         : !isCleanText(text)             ? "the index is not clean UTF-8 text"
                                                          : nullptr;
    if (reason) reject(why, reason);
    return reason == nullptr;
}

// A decimal integer with an optional minus sign, nothing else; false on overflow.
bool readInteger(std::string_view text, int& out) {
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that doesn't fit, hence the comparison with `end`:
    // "12a" stops after 12 and fails. `out` may already be changed then.
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

}  // namespace

bool isStoreId(std::string_view id) {
    if (id.empty() || id.size() > kMaximumStoreIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
               ch == '_' || ch == '-';
    });
}

bool isPictureLink(std::string_view link) {
    if (!(link.starts_with("http://") || link.starts_with("https://"))) return false;
    if (link.size() > kMaximumLinkLength) return false;
    // Taking the character as unsigned matters: where char is signed, bytes from 0x80 up would be
    // negative and count as blanks.
    return std::none_of(link.begin(), link.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7f; });
}

std::optional<ExitIndex> parseExitIndex(std::string_view text, std::string* why) {
    if (!checkWhole(text, why)) return std::nullopt;
    std::vector<std::string_view> pieces;
    if (!split(text, ',', kMaximumPieces, pieces)) return reject(why, "more than nine pieces");
    if (pieces.size() < 4) return reject(why, "fewer than four ids");

    // The tags are looked for only in the first and fourth pieces, so the picture link must end
    // before any further comma. Pieces five to nine are split off but not read.
    size_t open = pieces[0].rfind("<ids>");
    if (open == std::string_view::npos) return reject(why, "no <ids>");
    size_t close = pieces[3].find("</ids>");
    if (close == std::string_view::npos) return reject(why, "no </ids> after the fourth id");
    std::string_view rest = pieces[3].substr(close + 6);
    size_t imageOpen = rest.rfind("<img>");
    if (imageOpen == std::string_view::npos) return reject(why, "no <img>");
    std::string_view afterOpen = rest.substr(imageOpen + 5);
    size_t imageClose = afterOpen.find("</img>");
    if (imageClose == std::string_view::npos) return reject(why, "no </img>");

    ExitIndex index;
    const std::string_view ids[4] = {pieces[0].substr(open + 5), pieces[1], pieces[2], pieces[3].substr(0, close)};
    for (size_t i = 0; i < 4; ++i) {
        std::string_view id = trimmed(ids[i]);
        if (!isStoreId(id)) return reject(why, "an id is not a store package id");
        index.exitStoreIds[i] = id;
    }
    // Trimmed before the check, because `isPictureLink` refuses blanks anywhere in the link.
    std::string_view url = trimmed(afterOpen.substr(0, imageClose));
    if (!isPictureLink(url)) return reject(why, "the picture is not an http or https link");
    index.pictureUrl = url;
    return index;
}

std::optional<PanelIndex> parsePanelIndex(std::string_view text, std::string* why) {
    if (!checkWhole(text, why)) return std::nullopt;
    std::vector<std::string_view> records;
    if (!split(text, '|', kMaximumPieces, records)) return reject(why, "more than nine records");
    if (records.size() < 5) return reject(why, "fewer than five records");
    // Padding with empty views lets the loop below read all nine positions without a bounds test.
    records.resize(kMaximumPieces);  // records 6 to 9 may be missing: empty

    std::array<std::string_view, kMaximumPieces> values;
    for (size_t i = 0; i < kMaximumPieces; ++i) {
        if (size_t(std::count(records[i].begin(), records[i].end(), '=')) > kMaximumEqualsInRecord)
            return reject(why, "a record has more than three '='");
        // The value is what follows the last '=', so "load=5" gives "5" and "a=b=c" gives "c"; a
        // record without '=' is a value as a whole.
        size_t equals = records[i].rfind('=');
        values[i] = trimmed(equals == std::string_view::npos ? records[i] : records[i].substr(equals + 1));
    }

    PanelIndex index;
    // Only the exact lower-case "on" sets a flag; other text means off and doesn't reject the
    // index.
    index.flag1 = values[0] == "on";
    index.flag2 = values[1] == "on";
    // An empty value fails here too, so these three records are required. Only the two durations
    // are range-checked below; `useCase` may be any int, negative included.
    if (!readInteger(values[2], index.useCase) || !readInteger(values[3], index.load) ||
        !readInteger(values[4], index.show))
        return reject(why, "records 3 to 5 are not whole numbers");
    if (index.load < 0 || index.load > kMaximumLoadingSeconds || index.show < 0 || index.show > kMaximumLoadingSeconds)
        return reject(why, "the loading-screen seconds are out of range");

    if (!values[5].empty()) {
        std::vector<std::string_view> ids;
        // A fifth id makes `split` fail, while too few are caught by the size test.
        if (!split(values[5], ',', 4, ids) || ids.size() != 4)
            return reject(why, "record 6 does not hold four ids");
        for (size_t i = 0; i < 4; ++i) {
            std::string_view id = trimmed(ids[i]);
            if (!isStoreId(id)) return reject(why, "a new-app id is not a store package id");
            index.newAppIds[i] = id;
        }
    }
    if (!values[6].empty() && !isPictureLink(values[6]))
        return reject(why, "the thumbnail is not an http or https link");
    // Emptiness is tested first because `isStoreId` refuses an empty id, yet this record may be
    // left out.
    if (!values[7].empty() && !isStoreId(values[7]))
        return reject(why, "the panel's id is not a store package id");
    if (!values[8].empty() && !isPictureLink(values[8]))
        return reject(why, "the panel picture is not an http or https link");
    index.thumbnailUrl = values[6];
    index.panelStoreId = values[7];
    index.panelUrl = values[8];
    return index;
}

}  // namespace bridge
