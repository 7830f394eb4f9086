// The panel index the promotion server sends (up to nine "label=value" records).
#include "bridge/PromotionIndex.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (auto index = bridge::parsePanelIndex(fuzz::text(data, size), &why)) {
        // What the parser lets through is what the game then trusts.
        if (index->load < 0 || index->load > bridge::kMaximumLoadingSeconds || index->show < 0 ||
            index->show > bridge::kMaximumLoadingSeconds)
            __builtin_trap();
        for (const std::string& link : {index->thumbnailUrl, index->panelUrl})
            if (!link.empty() && !bridge::isPictureLink(link)) __builtin_trap();
        if (!index->panelStoreId.empty() && !bridge::isStoreId(index->panelStoreId)) __builtin_trap();
    }
    return 0;
}
