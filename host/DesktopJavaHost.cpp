#include "host/DesktopJavaHost.h"

#include <SDL.h>
#include <jansson.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/FileRead.h"
#include "engine/base/FileWrite.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PngFile.h"
#include "engine/content/PictureFile.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/stage/Stage.h"
#include "services/PhotoCapture.h"

namespace host {

namespace {

// Malformed JSON, a missing key or a non-string value all give an empty name, since the jansson
// calls accept null. The name belongs to the message, so it is copied before the decref.
std::string messageName(const std::string& json) {
    json_error_t error;
    json_t* message = json_loadb(json.data(), json.size(), 0, &error);
    const char* name = json_string_value(json_object_get(message, "calling_method_name"));
    std::string result = name ? name : "";
    json_decref(message);
    return result;
}

// The publisher's plum: what stands where a house ad's picture is missing.
void setPlum(SDL_Renderer* renderer) { SDL_SetRenderDrawColor(renderer, 0x5b, 0x2a, 0x55, 0xff); }

}  // namespace

DesktopJavaHost::DesktopJavaHost() {
    // The hook captures this, so the destructor has to remove it before the object goes.
    hookId_ = engine::Stage::instance().addStepHook([this] { step(); });
}

DesktopJavaHost::~DesktopJavaHost() {
    engine::Stage::instance().removeStepHook(hookId_);
    dropPictures();
}

// Both limits are inclusive: 400 gives 32, 401 to 720 give 50, 721 gives 90.
int DesktopJavaHost::bannerHeightFor(int windowHeight) {
    if (windowHeight <= 400) return 32;
    if (windowHeight <= 720) return 50;
    return 90;
}

void DesktopJavaHost::send(const std::string& json) {
    std::string name = messageName(json);
    if (name == "loadAdMobBanner") {
        // The height travels as a string in "bundleid": a window 640 pixels high answers "50".
        int height = bannerHeightFor(static_cast<int>(engine::WindowMetrics::pixelSize().height));
        answerLater(kBannerAnswerSteps, R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
                                            std::to_string(height) + "\"}}");
        bannerLoaded_ = true;
        bannerHeight_ = height;
    } else if (name == "requestAdMobInterstitial") {
        // Prepared; nothing to say back.
    } else if (name == "loadAdMobInterstitial") {
        interstitialUntil_ = engine::Stage::instance().stepCount() + kInterstitialSteps;
        answerLater(kInterstitialSteps, R"({"calling_method_name":"onCloseReturn"})");
    } else if (name == "showAd") {
        // Showing before a load has no effect, and a later load does not make up for it; the game
        // has to ask again.
        bannerVisible_ = bannerLoaded_;
    } else if (name == "hideAd") {
        bannerVisible_ = false;
    } else if (name == "savePhoto") {
        savePhoto();
    } else {
        engine::logLine("desktop java: nothing to do for '%s'", name.c_str());
    }
}

bool DesktopJavaHost::holdsInput() {
    // The cast gives null when another kind of channel is installed, and input is then not held.
    auto* standIn = dynamic_cast<DesktopJavaHost*>(engine::JavaChannel::installed());
    return standIn && standIn->interstitialShowing();
}

void DesktopJavaHost::answerLater(int steps, const std::string& text) {
    answers_.push_back({engine::Stage::instance().stepCount() + steps, text});
}

void DesktopJavaHost::step() {
    long long now = engine::Stage::instance().stepCount();
    // Cleared before the answers go out, so the game hears "onCloseReturn" with the interstitial
    // already over.
    if (interstitialUntil_ && now >= interstitialUntil_) interstitialUntil_ = 0;
    // Due answers, in the order they were given; an answer may make the game send more.
    std::vector<Answer> due;
    // Due answers leave the queue before delivery, because receive can lead back into send, which
    // appends to answers_ and would upset a loop over it.
    std::erase_if(answers_, [&](Answer& answer) {
        if (answer.dueStep > now) return false;
        due.push_back(std::move(answer));
        return true;
    });
    for (const Answer& answer : due) engine::JavaChannel::receive(answer.text);
}

namespace {

// Writes `bytes` whole into the new file `fd` and reads them back: true only when the
// file holds exactly them.
bool writeAndCheck(int fd, const std::string& path, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) return false;
    std::string back;
    return engine::readRegularFile(path, bytes.size(), back) == engine::FileReadResult::Read && back == bytes;
}

// Gives the picture at `temporary` the name `target` if no file has it yet: true when
// taken, false with errno EEXIST when the name is someone's. A hard link takes a name
// only when it is free, as O_EXCL does, and shows the whole picture under it at once;
// where the folder has no links, the name is taken with O_EXCL and the picture
// renamed onto it.
bool takeName(const std::string& temporary, const std::string& target) {
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(target.c_str());
    errno = error == EEXIST ? EIO : error;
    return false;
}

}  // namespace

void DesktopJavaHost::savePhoto() {
    namespace fs = std::filesystem;
    const std::string& folder = engine::FileLookup::instance().writableFolder();
    const std::string photo = (fs::path(folder) / PhotoCapture::photoFile).string();
    std::string bytes;
    if (engine::readRegularFile(photo, engine::FileLookup::kLargestDataFile, bytes) != engine::FileReadResult::Read) {
        engine::logWarning("desktop java: no photo to save");
        return;
    }
    // Only a whole picture is saved: the gallery never gets a broken one.
    if (SDL_Surface* picture = engine::decodePng(bytes)) {
        SDL_FreeSurface(picture);
    } else {
        engine::logWarning("desktop java: the photo could not be saved (the picture does not decode)");
        return;
    }
    const fs::path pictures = fs::path(folder) / "pictures";
    std::error_code failure;
    fs::create_directories(pictures, failure);
    // Written beside its name under a name of its own and read back first: a full disk,
    // a kill or another game saving at the same moment never leaves half a picture
    // under a photo's name, nor a photo reported saved that is not on the disk whole.
    std::string temporary;
    const int fd = engine::createFileBeside((pictures / "Lagoonette.png").string(), ".part", temporary);
    if (fd < 0 || !writeAndCheck(fd, temporary, bytes)) {
        const int error = fd < 0 ? errno : EIO;
        if (fd >= 0) ::unlink(temporary.c_str());
        engine::logWarning("desktop java: the photo could not be saved (%s)", std::strerror(error));
        return;
    }
    for (int number = 1; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Lagoonette-%04d.png", number);
        if (takeName(temporary, (pictures / name).string())) {
            engine::logLine("desktop java: photo saved as pictures/%s", name);
            return;
        }
        if (errno != EEXIST) {
            engine::logWarning("desktop java: the photo could not be saved (%s)", std::strerror(errno));
            ::unlink(temporary.c_str());
            return;
        }
    }
    ::unlink(temporary.c_str());
    engine::logWarning("desktop java: the pictures folder is full");
}

void DesktopJavaHost::makePictures(SDL_Renderer* renderer) {
    if (picturesFor_ == renderer) return;
    dropPictures();
    picturesFor_ = renderer;
    for (auto [picture, name] : {std::pair{&banner_, "adStandIn/banner.png"},
                                 std::pair{&interstitial_, "adStandIn/interstitial.png"}}) {
        // Read as the game reads its pictures (the browser's data has only the
        // load-ready form).
        engine::PictureSource source;
        const char* why = nullptr;
        SDL_Surface* pixels = engine::openPicture(name, source, why) ? engine::decodePicture(source, why) : nullptr;
        if (!pixels) {
            engine::logWarning("desktop java: the ad stand-in %s cannot be read (%s); a plain one shows", name,
                               why ? why : "?");
            continue;
        }
        picture->width = pixels->w;
        picture->height = pixels->h;
        const auto* row = static_cast<const unsigned char*>(pixels->pixels) + (pixels->h / 2) * pixels->pitch;
        for (int channel = 0; channel < 3; ++channel) picture->edge[channel] = row[channel];  // RGBA32
        picture->texture = SDL_CreateTextureFromSurface(renderer, pixels);
        SDL_FreeSurface(pixels);
    }
}

void DesktopJavaHost::dropPictures() {
    for (Picture* picture : {&banner_, &interstitial_}) {
        if (picture->texture) SDL_DestroyTexture(picture->texture);
        *picture = Picture{};
    }
    picturesFor_ = nullptr;
}

void DesktopJavaHost::drawPicture(SDL_Renderer* renderer, const Picture& picture, int x, int y, int width,
                                  int height) {
    SDL_Rect where{x, y, width, height};
    if (!picture.texture) {
        // No picture: a plain panel of the publisher's plum, never an empty box.
        setPlum(renderer);
        SDL_RenderFillRect(renderer, &where);
        return;
    }
    SDL_RenderCopy(renderer, picture.texture, nullptr, &where);
}

void DesktopJavaHost::drawOverlay(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    if (!interstitialShowing() && !bannerVisible_) return;
    makePictures(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (interstitialShowing()) {
        // The interstitial: the house ad over the whole window, stretched as the game is.
        drawPicture(renderer, interstitial_, 0, 0, width, height);
        return;
    }
    // The banner: a strip along the top edge, bannerHeight_ window pixels high, the
    // house ad at its height in the middle and its sky on both sides.
    SDL_Rect strip{0, 0, width, bannerHeight_};
    SDL_SetRenderDrawColor(renderer, banner_.edge[0], banner_.edge[1], banner_.edge[2], 0xff);
    if (!banner_.texture) setPlum(renderer);
    SDL_RenderFillRect(renderer, &strip);
    if (!banner_.texture || banner_.height <= 0) return;
    int adWidth = std::min(width, banner_.width * bannerHeight_ / banner_.height);
    drawPicture(renderer, banner_, (width - adWidth) / 2, 0, adWidth, bannerHeight_);
}

}  // namespace host
