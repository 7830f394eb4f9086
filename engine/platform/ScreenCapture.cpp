#include "engine/platform/ScreenCapture.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/SdlHandle.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PngFile.h"
#include "engine/content/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

struct Request {
    std::string fileName;  // as the game named it; traced as such
    ScreenCapture::Completion completion;
    WeakHandle<Ref> owner;
    bool owned = false;  // an owner was given: deliver only while it lives
};

std::vector<Request>& waiting() {
    static std::vector<Request> requests;
    return requests;
}

}  // namespace

void ScreenCapture::captureScreen(std::string_view fileName, Completion completion, Ref* owner) {
    Request request;
    request.fileName = fileName;
    request.completion = std::move(completion);
    request.owner = WeakHandle<Ref>(owner);
    request.owned = owner != nullptr;
    waiting().push_back(std::move(request));
}

bool ScreenCapture::pending() { return !waiting().empty(); }

void ScreenCapture::fulfil(Renderer* renderer) {
    if (waiting().empty()) return;
    std::vector<Request> requests;
    requests.swap(waiting());

    const SurfaceHandle pixels(renderer ? renderer->readPixels() : nullptr);
    if (!pixels) logWarning("capture: no frame to capture");
    const std::string& folder = FileLookup::instance().writableFolder();
    if (folder.empty()) logWarning("capture: there is no writable folder");

    for (Request& request : requests) {
        std::string fullPath = folder + request.fileName;
        bool ok = pixels && !folder.empty() && !request.fileName.empty() && writePng(pixels.get(), fullPath);
        if (!ok && pixels && !folder.empty()) {
            logWarning("capture: cannot write %s into the writable folder", request.fileName.c_str());
        }
        // A picture cached under this path is now out of date; sprites that show it
        // keep their copy, the next one made reads the new file.
        if (ok) TextureCache::instance().removeTextureForKey(fullPath);

        Stage::instance().post([request = std::move(request), ok, fullPath] {
            traceEvent("capture").str("file", request.fileName).boolean("ok", ok);
            if (request.owned && !request.owner.alive()) return;
            if (request.completion) request.completion(ok, fullPath);
        });
    }
}

void ScreenCapture::reset() { waiting().clear(); }

}  // namespace engine
