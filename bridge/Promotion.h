// The promotion downloader: one instance for the whole process. It fetches the two
// promotion index texts from the publisher's server, keeps their parsed values, and
// downloads the three promotion pictures at most once per run into the writable
// folder under fixed names. It reports only through the settings store (the
// promotion keys of app/SettingsKeys.h), where the exit menu and the main menu read.
//
// Everything runs on the main thread: HTTP answers and download results arrive
// during frame steps. The instance owns its downloader; destroying the instance
// (tests) cancels its downloads and drops answers still on their way.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/PromotionIndex.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

class Promotion {
public:
    static Promotion* instance();
    // Drops the instance (tests): the next `instance()` starts afresh.
    static void destroyInstance();

    // The server's base address, like "http://127.0.0.1:8080" ("" = offline: every
    // request fails at the next step). Starts as the build's setting.
    static void setServerAddress(const std::string& address);
    static const std::string& serverAddress();

    // Requests the indexes still needed (the splash scene, every exit menu).
    void callForLinks();
    // The exit index's answer, then the panel index's answer.
    void onHttpRequestCompleted(const engine::net::HttpResponse& response);
    void onHttpRequestCompleted2(const engine::net::HttpResponse& response);

    // Asks for an index once more only to learn whether the server still answers (the
    // exit menu and the main menu do, when they are built, before they trust what is
    // stored): `answered` gets true for a 200. Nothing is stored or parsed. The call
    // comes on the main thread during a later step, never for a destroyed instance.
    enum class Index { Exit, Panel };
    void askAgain(Index index, std::function<void(bool answered)> answered);

    // Each starts its picture's download, at most once per process.
    void downLoadImageExit();
    void downLoadImagePro();
    void downLoadImageThumb();
    // One download unit per URL into the writable folder, as one batch. File names
    // are the game's own; anything with a '/', a "..", or over 64 characters is refused.
    void downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                              const std::string& batchId);
    void successCallback(const std::string& url, const std::string& storagePath, const std::string& batchId);
    void errorCallback(const engine::net::DownloadError& error);
    void progressCallback();

    // Finished downloads of any kind, successful or not.
    int completionCount() const { return completionCount_; }
    // What the last accepted index answers said (nothing before one arrived).
    const std::optional<bridge::ExitIndex>& exitIndex() const { return exitIndex_; }
    const std::optional<bridge::PanelIndex>& panelIndex() const { return panelIndex_; }

    // Time limits in seconds: connecting (4, for indexes and pictures), a whole index
    // request (10) and a whole picture (30). Tests shorten them.
    struct Limits {
        double connectSeconds = 4;
        double indexSeconds = 10;
        double pictureSeconds = 30;
        size_t indexBytes = 64 * 1024;
        size_t pictureBytes = 8 * 1024 * 1024;
    };
    void setLimits(const Limits& limits) { limits_ = limits; }

    Promotion();
    ~Promotion();
    Promotion(const Promotion&) = delete;
    Promotion& operator=(const Promotion&) = delete;

private:
    void requestIndex(const char* path, std::function<void(const engine::net::HttpResponse&)> answer);
    void finishDownload(bool succeeded, const std::string& batchId);

    std::unique_ptr<engine::net::Downloader> downloader_;
    int completionCount_ = 0;
    // Started-once guards, one per picture.
    bool exitStarted_ = false, panelStarted_ = false, thumbStarted_ = false;
    std::optional<bridge::ExitIndex> exitIndex_;
    std::optional<bridge::PanelIndex> panelIndex_;
    Limits limits_;
    // Answers on their way check this still lives (the instance may be destroyed).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
