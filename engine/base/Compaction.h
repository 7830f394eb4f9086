// Removing the entries marked `removed` from a list that is walked while it changes
// (the action manager's actions, the scheduler's timers).
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Drops every entry whose `removed` is set, keeping the others in order. Releasing
// what a dead entry holds can destroy a node whose destructor comes back to the same
// list: the dead entries are moved out first and let go after. `spare` is the buffer
// for them, kept between calls with its capacity, so a steady frame allocates nothing.
template <class Entry>
void compactRemoved(std::vector<Entry>& entries, std::vector<Entry>& spare) {
    if (std::none_of(entries.begin(), entries.end(), [](const Entry& item) { return item.removed; })) return;
    std::vector<Entry> dying = std::move(spare);
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].removed) dying.push_back(std::move(entries[i]));
        else if (kept++ != i) entries[kept - 1] = std::move(entries[i]);
    }
    entries.erase(entries.begin() + long(kept), entries.end());
    dying.clear();
    if (dying.capacity() > spare.capacity()) spare = std::move(dying);
}

// Adds `entry` to the list. The spare buffer grows with the list, here where entries
// are added, so no later compaction (in a step where nothing new happens) has to grow it.
template <class Entry>
void addEntry(std::vector<Entry>& entries, std::vector<Entry>& spare, Entry&& entry) {
    entries.push_back(std::move(entry));
    if (spare.capacity() < entries.capacity()) spare.reserve(entries.capacity());
}

}  // namespace engine
