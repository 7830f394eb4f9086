// An unordered map keyed by std::string that is looked up by std::string_view without
// building a string: the caches ask by the names the game passes every frame, and a
// lookup must not allocate.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct StringKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename Value>
using StringKeyMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;

}  // namespace engine
