// The two promotion index texts the publisher's server sends, and their parsers.
// Exit index: "<ids>ID1,ID2,ID3,ID4</ids><img>URL</img>". Panel index: up to nine
// "label=value" records separated by "|" (flags, loading-screen numbers, new-app ids,
// picture links, the panel's store id). `Promotion`, the exit menu and the main
// menu's promotion layer all read the stored texts through these parsers.
//
// Both parsers take text from the network: anything past the limits below, or not of
// the expected shape, is rejected whole (std::nullopt, with the reason in `why`).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bridge {

// Limits on what an index may hold.
constexpr size_t kMaximumIndexBytes = 16 * 1024;
constexpr size_t kMaximumPieces = 9;           // "," pieces of the exit index, "|" records of the panel index
constexpr size_t kMaximumEqualsInRecord = 3;
constexpr size_t kMaximumStoreIdLength = 255;
constexpr size_t kMaximumLinkLength = 2048;
// Seconds of the loading screen ("load", "show") an index may ask for.
constexpr int kMaximumLoadingSeconds = 600;

struct ExitIndex {
    // Row 0 of the exit picture holds ids[0] (left) and ids[1]; row 1 ids[2] and ids[3].
    std::array<std::string, 4> exitStoreIds;
    std::string pictureUrl;
};

struct PanelIndex {
    bool flag1 = false;  // record 1 is "on"
    bool flag2 = false;  // record 2 is "on"
    int useCase = 0;
    int load = 0;
    int show = 0;
    std::array<std::string, 4> newAppIds;  // thumbnail cells 0..3 (empty when record 6 is)
    std::string thumbnailUrl;              // record 7, may be empty
    std::string panelStoreId;              // record 8, may be empty
    std::string panelUrl;                  // record 9, may be empty
};

std::optional<ExitIndex> parseExitIndex(std::string_view text, std::string* why = nullptr);
std::optional<PanelIndex> parsePanelIndex(std::string_view text, std::string* why = nullptr);

// A store package id: 1 to 255 of letters, digits, '.', '_' and '-'.
bool isStoreId(std::string_view id);
// An http or https link of bounded length without spaces or control characters.
bool isPictureLink(std::string_view link);

}  // namespace bridge
