// Every key the game keeps in the engine's settings store, in one table: name, type,
// the value written at every launch (and by whom), and the default its readers pass.
// The names are stored on the device and shared between scenes: spelled exactly as
// they are, odd spellings included. Game code names keys through these constants.
#pragma once

#include <array>
#include <string_view>

namespace app::keys {

// --- touch gate and sound ----------------------------------------------------------
inline constexpr std::string_view touchState = "touchState";
inline constexpr std::string_view soundState = "soundState";
inline constexpr std::string_view effectState = "effectState";
// --- coins and level -----------------------------------------------------------------
inline constexpr std::string_view totalCoins = "totalCoins";
inline constexpr std::string_view currentLevel = "currentLevel";
// --- banner (written by the message bridge when the Java side reports the height) ---
inline constexpr std::string_view scaleY = "scaleY";
inline constexpr std::string_view adData = "adData";
inline constexpr std::string_view bannerAllowed = "bannerAllowed";
// --- interstitial loading screen (the promotion index may change these three) -----
inline constexpr std::string_view useCase = "useCase";
inline constexpr std::string_view load = "load";
inline constexpr std::string_view show = "show";
inline constexpr std::string_view isOnLoading = "isOnLoading";
inline constexpr std::string_view isOnMain = "isOnMain";
inline constexpr std::string_view isAdShowing = "isAdShowing";
// --- promotion downloads --------------------------------------------------------------
inline constexpr std::string_view rulesMetaResponce = "rulesMetaResponce";
inline constexpr std::string_view rulesExitMetaResponce = "rulesExitMetaResponce";
inline constexpr std::string_view adImagePath = "adImagePath";
inline constexpr std::string_view newImagePath = "newImagePath";
inline constexpr std::string_view exitImagePath = "exitImagePath";
inline constexpr std::string_view laodingImages = "laodingImages";
inline constexpr std::string_view downloadAdImageComplete = "downloadAdImageComplete";
inline constexpr std::string_view downloadExitImageComplete = "downloadExitImageComplete";
inline constexpr std::string_view downloadThumbImageComplete = "downloadThumbImageComplete";
// --- the grown-up check before a store, the web or quitting (a parent's choice: kept)
inline constexpr std::string_view grownUpCheck = "grownUpCheck";

// The text the promotion keys hold while there is no answer or no picture.
inline constexpr std::string_view noValue = "NULL";

enum class KeyType { Bool, Integer, String };

// Who writes the launch value: the start-up scene, the splash scene, or nobody (the
// key keeps what the previous launch stored).
enum class ResetBy { Policy, Splash, NotReset };

struct KeyInfo {
    std::string_view name;
    KeyType type;
    ResetBy resetBy;
    // The launch value and the default readers pass, as the key's type reads them
    // (bools and integers in `number`, strings in `text`).
    long long startNumber;
    std::string_view startText;
    long long readDefaultNumber;
    std::string_view readDefaultText;
};

// Rows in the order the game documents them.
inline constexpr std::array<KeyInfo, 24> table{{
    {touchState, KeyType::Bool, ResetBy::Policy, 1, {}, 1, {}},
    {soundState, KeyType::Bool, ResetBy::Policy, 1, {}, 0, {}},
    {effectState, KeyType::Bool, ResetBy::Policy, 1, {}, 0, {}},
    {totalCoins, KeyType::Integer, ResetBy::Policy, 20, {}, 20, {}},
    {currentLevel, KeyType::Integer, ResetBy::Policy, 0, {}, 0, {}},
    {scaleY, KeyType::Bool, ResetBy::Policy, 0, {}, 0, {}},
    {adData, KeyType::Integer, ResetBy::Policy, 0, {}, 0, {}},
    {bannerAllowed, KeyType::Bool, ResetBy::Policy, 0, {}, 0, {}},
    {useCase, KeyType::Integer, ResetBy::Policy, 2, {}, 2, {}},
    {load, KeyType::Integer, ResetBy::Policy, 5, {}, 5, {}},
    {show, KeyType::Integer, ResetBy::Policy, 1, {}, 1, {}},
    {isOnLoading, KeyType::Bool, ResetBy::NotReset, 0, {}, 0, {}},
    {isOnMain, KeyType::Bool, ResetBy::NotReset, 0, {}, 0, {}},
    {isAdShowing, KeyType::Bool, ResetBy::NotReset, 0, {}, 0, {}},  // no reader passes a default
    {rulesMetaResponce, KeyType::String, ResetBy::Splash, 0, noValue, 0, noValue},
    {rulesExitMetaResponce, KeyType::String, ResetBy::Splash, 0, noValue, 0, noValue},
    {adImagePath, KeyType::String, ResetBy::Splash, 0, noValue, 0, noValue},
    {newImagePath, KeyType::String, ResetBy::Splash, 0, noValue, 0, noValue},
    {exitImagePath, KeyType::String, ResetBy::Splash, 0, noValue, 0, noValue},
    {laodingImages, KeyType::Bool, ResetBy::Splash, 1, {}, 0, {}},
    {downloadAdImageComplete, KeyType::Bool, ResetBy::Splash, 0, {}, 0, {}},
    {downloadExitImageComplete, KeyType::Bool, ResetBy::Splash, 0, {}, 0, {}},
    {downloadThumbImageComplete, KeyType::Bool, ResetBy::Splash, 0, {}, 0, {}},
    {grownUpCheck, KeyType::Bool, ResetBy::NotReset, 1, {}, 1, {}},
}};

}  // namespace app::keys
