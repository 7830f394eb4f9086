// The generic value a bridge message carries: nothing, a string, an array or a
// dictionary of string keys, nested freely. Outgoing parameters are built from it and
// incoming parameters reach callbacks as it (numbers and bools arrive as strings).
// A Value owns its elements; dictionaries keep their keys in insertion order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bridge {

class Value {
public:
    enum class Kind { Null, String, Array, Dictionary };

    Value() = default;
    Value(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}

    static Value array() { return Value(Kind::Array); }
    static Value dictionary() { return Value(Kind::Dictionary); }
    // {"bundleid": "loadADMob"} reads `Value::dictionary({{"bundleid", "loadADMob"}})`.
    static Value dictionary(std::initializer_list<std::pair<std::string_view, std::string_view>> members);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isDictionary() const { return kind_ == Kind::Dictionary; }

    // The string's text; "" for anything that is not a string.
    const std::string& text() const { return text_; }

    // Arrays and dictionaries: the number of elements (0 for the others).
    size_t size() const { return items_.size(); }
    const Value& at(size_t index) const { return items_[index]; }
    // Dictionaries: the key of element `index`.
    const std::string& keyAt(size_t index) const { return keys_[index]; }
    // Dictionaries: the member under `key`, or nullptr (also for other kinds).
    const Value* member(std::string_view key) const;

    // Arrays: adds at the end. Ignored on other kinds.
    void append(Value value);
    // Dictionaries: sets or replaces the member. Ignored on other kinds.
    void set(std::string_view key, Value value);

    bool operator==(const Value& other) const = default;

private:
    explicit Value(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Null;
    std::string text_;
    std::vector<Value> items_;
    std::vector<std::string> keys_;  // dictionaries: one per item, same order
};

}  // namespace bridge
