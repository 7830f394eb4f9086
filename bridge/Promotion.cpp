/*
 * Fetches two index texts over HTTP, keeps the usable ones in the settings store and downloads the
 * pictures they name. `callForLinks` sends the requests; each accepted answer is stored, parsed
 * and passed through `startPicture` to `downloadImageFromUrl`. Download results come back through
 * the downloader's callbacks and end in `finishDownload`, which uses the batch id to find the
 * picture whose settings change. The `laodingImages` flag is shared by both indexes and all three
 * pictures.
 */
#include "bridge/Promotion.h"

#include <cstdio>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/net/PictureCheck.h"
#include "engine/store/Settings.h"

#ifndef LAGOONETTE_PROMO_SERVER
#define LAGOONETTE_PROMO_SERVER ""
#endif

namespace {

constexpr const char* kExitIndexPath = "/fernwick_extra/universal/back_exit.xml";
constexpr const char* kPanelIndexPath = "/fernwick_extra/universal/start_universal_landscape.txt";
constexpr const char* kRequestTag = "Get Response";

// The three pictures: file name in the writable folder, batch id, path key, done key.
struct Picture {
    const char* fileName;
    // Handed back with each download result; `finishDownload` has nothing else to tell the
    // pictures apart, so the ids must differ.
    const char* batchId;
    std::string_view pathKey;
    // True only once the file has arrived and decoded. The path key is written before the download
    // starts, so a path alone proves nothing.
    std::string_view doneKey;
};
constexpr Picture kExitPicture{"exitImage.png", "exitLoader", app::keys::exitImagePath,
                               app::keys::downloadExitImageComplete};
constexpr Picture kPanelPicture{"adImage.png", "promotionLoader", app::keys::adImagePath,
                                app::keys::downloadAdImageComplete};
constexpr Picture kThumbPicture{"newImage.png", "thumbLoader", app::keys::newImagePath,
                                app::keys::downloadThumbImageComplete};

// Returned by reference so that `instance` can fill the pointer and `destroyInstance` can empty
// it.
std::unique_ptr<Promotion>& theInstance() {
    static std::unique_ptr<Promotion> instance;
    return instance;
}

// Kept outside the instance, so an address set once still holds after `destroyInstance`.
std::string& address() {
    static std::string base = LAGOONETTE_PROMO_SERVER;
    return base;
}

// A file name of our own making: no folders, no way up, bounded.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

engine::Settings& settings() { return engine::Settings::instance(); }

// An index answer is kept when it is a 200 whose body `parse` reads; otherwise it is
// dropped (a body that does not read is logged as the `which` index) and the pictures
// are no longer loading.
template <typename Index>
bool usableIndex(const engine::net::HttpResponse& response, const char* which,
                 std::optional<Index> (*parse)(std::string_view, std::string*)) {
    if (response.succeeded && response.status == 200) {
        // The parsed value is dropped here; the caller parses again from the stored text.
        std::string why;
        if (parse(response.body, &why)) return true;
        engine::logLine("promotion: the %s index is not usable (%s); ignored", which, why.c_str());
    }
    // `callForLinks` skips the panel request only while this flag is true, so a failure of either
    // index makes the next call ask for the panel index again.
    settings().setBool(app::keys::laodingImages, false);
    return false;
}

}  // namespace

Promotion* Promotion::instance() {
    if (!theInstance()) theInstance() = std::make_unique<Promotion>();
    return theInstance().get();
}

void Promotion::destroyInstance() { theInstance().reset(); }

void Promotion::setServerAddress(const std::string& base) {
    std::string trimmed = base;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    address() = trimmed;
}

const std::string& Promotion::serverAddress() { return address(); }

Promotion::Promotion() : downloader_(std::make_unique<engine::net::Downloader>()) {
    // The callbacks hold a bare `this`, so the downloader must not outlive this object; owning it
    // through `downloader_` ensures that.
    downloader_->onSuccess = [this](const std::string& url, const std::string& storagePath, const std::string&,
                                    const std::string& batchId) { successCallback(url, storagePath, batchId); };
    downloader_->onError = [this](const engine::net::DownloadError& error) { errorCallback(error); };
    downloader_->onProgress = [this](double, double, const std::string&, const std::string&) { progressCallback(); };
}

// Set before the members are torn down, so an answer that arrives during destruction is dropped
// too.
Promotion::~Promotion() { *alive_ = false; }

// --- the indexes ------------------------------------------------------------------------------

void Promotion::callForLinks() {
    using engine::net::HttpResponse;
    if (!settings().getBool(app::keys::downloadExitImageComplete, false))
        requestIndex(kExitIndexPath, [this](const HttpResponse& response) { onHttpRequestCompleted(response); });
    // Both flags must be true to skip the request. Starting a download sets `laodingImages` and a
    // success leaves it set, so a finished panel picture normally ends the asking until a failed
    // index clears the flag.
    if (!(settings().getBool(app::keys::downloadAdImageComplete, false) &&
          settings().getBool(app::keys::laodingImages, false)))
        requestIndex(kPanelIndexPath, [this](const HttpResponse& response) { onHttpRequestCompleted2(response); });
}

void Promotion::askAgain(Index index, std::function<void(bool answered)> answered) {
    // Goes round `usableIndex`, so an unanswered probe leaves `laodingImages` and the stored texts
    // as they were.
    requestIndex(index == Index::Exit ? kExitIndexPath : kPanelIndexPath,
                 [answered = std::move(answered)](const engine::net::HttpResponse& response) {
                     if (answered) answered(response.succeeded && response.status == 200);
                 });
}

void Promotion::requestIndex(const char* path, std::function<void(const engine::net::HttpResponse&)> answer) {
    engine::net::HttpRequest request;
    request.url = address() + path;
    request.offline = address().empty();
    request.tag = kRequestTag;
    request.connectTimeoutSeconds = limits_.connectSeconds;
    request.transferTimeoutSeconds = limits_.indexSeconds;
    request.bodyLimit = limits_.indexBytes;
    // The request holds only a weak handle: once the instance is gone, `lock` gives null and
    // `answer`, which may capture the dead `this`, is not called.
    std::weak_ptr<bool> alive = alive_;
    request.callback = [alive, answer = std::move(answer)](const engine::net::HttpResponse& response) {
        if (auto living = alive.lock(); living && *living) answer(response);
    };
    engine::net::HttpClient::shared().send(std::move(request));
}

void Promotion::onHttpRequestCompleted(const engine::net::HttpResponse& response) {
    if (!usableIndex(response, "exit", bridge::parseExitIndex)) return;
    settings().setString(app::keys::rulesExitMetaResponce, response.body);
    // Parsed from the store rather than from the response, so the value kept here is what other
    // readers of the stored text get.
    exitIndex_ = bridge::parseExitIndex(settings().getString(app::keys::rulesExitMetaResponce));
    if (exitIndex_) downLoadImageExit();
}

void Promotion::onHttpRequestCompleted2(const engine::net::HttpResponse& response) {
    if (!usableIndex(response, "panel", bridge::parsePanelIndex)) return;
    settings().setString(app::keys::rulesMetaResponce, response.body);
    panelIndex_ = bridge::parsePanelIndex(settings().getString(app::keys::rulesMetaResponce));
    if (!panelIndex_) return;
    // These numbers are stored before either picture starts, so they do not depend on a download
    // succeeding.
    settings().setInt(app::keys::useCase, panelIndex_->useCase);
    settings().setInt(app::keys::load, panelIndex_->load);
    settings().setInt(app::keys::show, panelIndex_->show);
    // Either link may be empty. That picture is then not started, and its path and done keys keep
    // their earlier values.
    if (!panelIndex_->thumbnailUrl.empty()) downLoadImageThumb();
    if (!panelIndex_->panelUrl.empty()) downLoadImagePro();
}

// --- the pictures -----------------------------------------------------------------------------

namespace {

// The shared shape of the three: once per process, then the keys and the download.
void startPicture(Promotion& promotion, bool& started, const Picture& picture, const std::string& url) {
    if (started) return;
    // Nothing clears the guard, so this instance does not start the picture again after a failure
    // or when a newer index carries another link.
    started = true;
    // Cleared before the download, so a true left from earlier cannot vouch for a file that is
    // about to be replaced.
    settings().setBool(picture.doneKey, false);
    settings().setString(picture.pathKey, engine::FileLookup::instance().writableFolder() + picture.fileName);
    promotion.downloadImageFromUrl({url}, {picture.fileName}, picture.batchId);
}

}  // namespace

void Promotion::downLoadImageExit() {
    if (!exitIndex_) return;
    startPicture(*this, exitStarted_, kExitPicture, exitIndex_->pictureUrl);
}

void Promotion::downLoadImagePro() {
    if (!panelIndex_) return;
    startPicture(*this, panelStarted_, kPanelPicture, panelIndex_->panelUrl);
}

void Promotion::downLoadImageThumb() {
    if (!panelIndex_) return;
    startPicture(*this, thumbStarted_, kThumbPicture, panelIndex_->thumbnailUrl);
}

void Promotion::downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                                     const std::string& batchId) {
    settings().setBool(app::keys::laodingImages, true);
    std::vector<engine::net::DownloadUnit> units;
    const std::string& folder = engine::FileLookup::instance().writableFolder();
    // URLs and names are paired by position and the shorter list decides: three URLs with two
    // names give two units. A refused name drops only its own unit.
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i) {
        if (!isPlainFileName(fileNames[i])) {
            engine::logLine("promotion: refusing to store a download as '%s'", fileNames[i].c_str());
            continue;
        }
        // The folder and name are joined exactly as in `startPicture`, so the file lands where the
        // path key points. No separator is added, so the folder must end in one.
        units.push_back({urls[i], folder + fileNames[i], urls[i]});
    }
    // Applied before each batch, so new values from `setLimits` count from the next batch on.
    downloader_->setConnectionTimeout(limits_.connectSeconds);
    downloader_->setTransferTimeout(limits_.pictureSeconds);
    downloader_->setFileLimit(limits_.pictureBytes);
    downloader_->createDownloadFileTasks(units, batchId);
}

void Promotion::successCallback(const std::string& url, const std::string& storagePath, const std::string& batchId) {
    // A picture that does not decode is not used: it goes, and counts as an error.
    if (!engine::net::decodesAsPng(storagePath)) {
        engine::logLine("promotion: %s is not a usable PNG picture; not used", url.c_str());
        std::remove(storagePath.c_str());
        finishDownload(false, batchId);
        return;
    }
    finishDownload(true, batchId);
}

void Promotion::errorCallback(const engine::net::DownloadError& error) { finishDownload(false, error.batchId); }

void Promotion::progressCallback() {}

void Promotion::finishDownload(bool succeeded, const std::string& batchId) {
    // Counted before the batch id is looked at, so an id that matches no picture still counts but
    // changes no key.
    ++completionCount_;
    if (succeeded) {
        for (const Picture* picture : {&kExitPicture, &kPanelPicture, &kThumbPicture}) {
            if (batchId == picture->batchId) settings().setBool(picture->doneKey, true);
        }
        return;
    }
    // A failed picture takes its index answer with it, so no reader pairs a stale
    // answer with a picture that is not there.
    if (batchId == kExitPicture.batchId) {
        settings().setString(app::keys::rulesExitMetaResponce, app::keys::noValue);
        settings().setBool(app::keys::downloadExitImageComplete, false);
    } else if (batchId == kPanelPicture.batchId) {
        settings().setString(app::keys::rulesMetaResponce, app::keys::noValue);
        settings().setBool(app::keys::downloadAdImageComplete, false);
    }
}
