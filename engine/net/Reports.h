// What the desktop (curl) and browser (fetch) back ends of the HTTP client and the
// downloader do alike: the checks before a transfer starts and what a finished one
// reports (trace line, log line, callback). Internal to engine/net.
#pragma once

#include <string>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

// True when `url` starts with http:// or https:// and has no spaces or control
// characters: the only links the network code follows.
bool isWebAddress(const std::string& url);

// Why the request or the unit cannot start ("offline", "not an http or https address",
// "no storage path"); "" when it may.
std::string refusalOf(const HttpRequest& request);
std::string refusalOf(const DownloadUnit& unit);

// An answer: traced as `http`, a failure logged (not when offline), the callback called.
void deliverAnswer(const HttpRequest& request, const HttpResponse& response);

// A finished download: traced as `download`, then `onSuccess`, or logged and `onError`
// (`problem` says why; `status` is the HTTP status when there was one).
void reportDownload(const Downloader& downloader, const DownloadUnit& unit, const std::string& batchId, int status,
                    const std::string& problem);

}  // namespace engine::net
