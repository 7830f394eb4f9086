/*
 * Lookup and editing for bridge values: a dictionary is two parallel vectors, `keys_[i]` naming
 * `items_[i]`, searched from the front.
 */
#include "bridge/MessageValue.h"

namespace bridge {

Value Value::dictionary(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    Value result(Kind::Dictionary);
    for (const auto& [key, text] : members) result.set(key, Value(text));
    return result;
}

const Value* Value::member(std::string_view key) const {
    if (kind_ != Kind::Dictionary) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return &items_[i];
    }
    return nullptr;
}

void Value::append(Value value) {
    if (kind_ == Kind::Array) items_.push_back(std::move(value));
}

// A repeated key replaces its item in place and keeps its first position; a new key grows both
// vectors, which must stay equal in length.
void Value::set(std::string_view key, Value value) {
    if (kind_ != Kind::Dictionary) return;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    }
    keys_.emplace_back(key);
    items_.push_back(std::move(value));
}

}  // namespace bridge
