// The exit index the promotion server sends ("<ids>...</ids><img>...</img>").
#include "bridge/PromotionIndex.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (auto index = bridge::parseExitIndex(fuzz::text(data, size), &why)) {
        // What the parser lets through is what the game then trusts.
        for (const std::string& id : index->exitStoreIds)
            if (!bridge::isStoreId(id)) __builtin_trap();
        if (!bridge::isPictureLink(index->pictureUrl)) __builtin_trap();
    }
    return 0;
}
