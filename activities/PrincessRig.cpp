/*
 * Joins the hair bones' path with a part's name to look that part up below the princess, and hides
 * parts by group, passing over those she does not have.
 */
#include "activities/PrincessRig.h"

#include <string>

#include "engine/scene/Node.h"

namespace PrincessRig {

engine::Node* hairPart(engine::Node* princess, std::string_view part) {
    if (!princess) return nullptr;
    return princess->childByPath(std::string(hairPath) + std::string(part));
}

engine::Node* roller(engine::Node* princess, int number) { return hairPart(princess, "roll" + std::to_string(number)); }

void hidePoolDayHair(engine::Node* princess, PoolDayHair what) {
    if (what.drops) {
        if (engine::Node* drops = hairPart(princess, "waterDrops")) drops->setVisible(false);
    }
    if (!what.rollers) return;
    // Counts from 1 with the end included, matching the names "roll1" to "roll6"; a missing roller
    // does not stop the rest.
    for (int number = 1; number <= rollerCount; ++number) {
        if (engine::Node* part = roller(princess, number)) part->setVisible(false);
    }
}

}  // namespace PrincessRig
