// The one check of a link before the network code follows it (desktop and browser).
#include <algorithm>
#include <string>

#include "engine/net/TransferLoop.h"

namespace engine::net {

bool isWebAddress(const std::string& url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
    if (url.size() > 4096) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7f; });
}

}  // namespace engine::net
