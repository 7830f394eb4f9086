#include "host/Host.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#elif defined(__linux__)
#include <sys/prctl.h>
#endif

#include "app/AppDelegate.h"
#include "app/DataFolders.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StepRate.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureDecoder.h"
#include "engine/content/PngFile.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/JavaChannel.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"
#include "host/DesktopJavaHost.h"
#include "host/FrameCosts.h"
#include "host/FrameGapLog.h"
#include "host/HostDriver.h"
#include "host/ScriptPlayer.h"
#include "host/StopSignals.h"
#include "host/WindowTouches.h"

#ifndef LAGOONETTE_DEFAULT_DATA
#define LAGOONETTE_DEFAULT_DATA "data"
#endif

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStep = std::chrono::microseconds(1000000 / engine::kStepsPerSecond);
double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }
// Window: decoder threads for the pictures of a scene being built, and how long a
// frame may spend uploading already decoded ones ahead of their first draw.
constexpr int kDecoderThreads = 2;
constexpr double kUploadAheadSeconds = 0.004;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The drawing side: a real window, or (headless) pixels in memory made on the first
// shot or capture, drawn on the CPU: headless loads no video or GL driver at all
// (--frame-costs excepted, see openDisplay).
class Display {
public:
    Display(const Options& options) : options_(options) {}
    ~Display() { close(); }
    void close() {
        glFinish_ = nullptr;
        renderer_.reset();
        sdlRenderer_.reset();
        canvas_.reset();
        window_.reset();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }

    bool open(bool visible) {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps some start-up allocations for the life of the process,
        // from code the leak checker cannot name; they are not ours to free.
        __lsan_disable();
        bool opened = openDisplay(visible);
        __lsan_enable();
        return opened;
#else
        return openDisplay(visible);
#endif
    }

private:
    bool openDisplay(bool visible) {
        // Headless frames are drawn on the CPU, unless every step is drawn to measure
        // what it costs (--frame-costs): that is drawn as the window draws it, on the
        // GPU, through SDL's offscreen driver.
        if (!visible && options_.frameCostsPath.empty()) return openCanvas();
        if (!visible) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure_ = std::string("no display for a window (") + SDL_GetError() + ")";
            engine::logWarning("host: no video (%s)", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        // Without a display SDL falls back on its offscreen driver: a window nobody sees.
        if (visible && !askedFor(SDL_GetCurrentVideoDriver())) {
            failure_ = "no display for a window";
            return false;
        }
        Uint32 flags = visible ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window_.reset(SDL_CreateWindow("Lagoonette", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options_.windowWidth, options_.windowHeight, flags | SDL_WINDOW_OPENGL));
        if (!window_) {
            window_.reset(SDL_CreateWindow("Lagoonette", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           options_.windowWidth, options_.windowHeight, flags));
        }
        if (!window_) {
            failure_ = std::string("cannot open a window (") + SDL_GetError() + ")";
            engine::logWarning("host: cannot open a window (%s)", SDL_GetError());
            return false;
        }
        sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED |
                                                                     (visible ? SDL_RENDERER_PRESENTVSYNC : 0)));
        if (!sdlRenderer_) {
            engine::logWarning("host: no accelerated renderer (%s); drawing in software", SDL_GetError());
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!sdlRenderer_) {
            failure_ = std::string("no renderer at all (") + SDL_GetError() + ")";
            engine::logWarning("host: no renderer at all (%s)", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_.get());
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdlRenderer_.get(), &info) == 0 && info.name && std::string(info.name) == "opengl")
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        return true;
    }

    // Headless: the frame in memory, at the window's pixel size.
    bool openCanvas() {
        canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, options_.windowWidth, options_.windowHeight, 32,
                                                     SDL_PIXELFORMAT_RGBA32));
        if (canvas_) sdlRenderer_.reset(SDL_CreateSoftwareRenderer(canvas_.get()));
        if (!sdlRenderer_) {
            failure_ = std::string("no memory to draw in (") + SDL_GetError() + ")";
            engine::logWarning("host: no memory to draw in (%s)", SDL_GetError());
            canvas_.reset();
            return false;
        }
        renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_.get(), canvas_.get());
        return true;
    }

    // A driver that shows nothing counts only when the user asked for it by name.
    static bool askedFor(const char* driver) {
        if (!driver) return false;
        std::string name = driver;
        if (name != "offscreen" && name != "dummy") return true;
        const char* wanted = std::getenv("SDL_VIDEODRIVER");
        return wanted && name == wanted;
    }

public:
    bool isOpen() const { return renderer_ != nullptr; }
    // Why the window did not open.
    const std::string& failure() const { return failure_; }
    SDL_Window* window() const { return window_.get(); }
    engine::Renderer* renderer() const { return renderer_.get(); }

    // Headless: draws the current frame offscreen (for a screen capture); nullptr
    // when there is no way to draw.
    engine::Renderer* drawOffscreen() {
        if (!isOpen() && !open(false)) return nullptr;
        draw();
        return renderer_.get();
    }

    void draw() {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver compiles shaders on first use and keeps the results for the
        // life of the process, in generated code the leak checker cannot name. The
        // renderer itself is leak-checked by the unit tests on the software renderer.
        __lsan_disable();
        renderer_->drawStage();
        __lsan_enable();
#else
        renderer_->drawStage();
#endif
    }
    // What the desktop Java stand-in shows over the game (the banner strip). Drawn after
    // screen captures: on the device the banner is not part of the game's surface.
    std::function<void(SDL_Renderer*)> overlay;
    void drawOverlay() {
        if (overlay) overlay(sdlRenderer_.get());
    }
    void present() { SDL_RenderPresent(sdlRenderer_.get()); }
    // Has the GPU finish the frame now (for a software GL driver: rasterize it), so
    // that the present on the beat only hands a finished picture over.
    void finishDrawing() {
        SDL_RenderFlush(sdlRenderer_.get());
        if (glFinish_) glFinish_();
    }

    // Draws the current frame and writes it as PNG (window pixel size).
    bool shot(const std::string& path) {
        if (!isOpen() && !open(false)) return false;
        draw();
        drawOverlay();
        SDL_Surface* pixels = renderer_->readPixels();
        if (!pixels) return false;
        bool ok = engine::writePng(pixels, path);
        SDL_FreeSurface(pixels);
        return ok;
    }

private:
    const Options& options_;
    std::string failure_;
    bool videoStarted_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> canvas_;  // headless: the frame drawn
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdlRenderer_;
    std::unique_ptr<engine::Renderer> renderer_;
    void (*glFinish_)() = nullptr;  // the GL renderer's, else nullptr
};

// A script is the command line's to name (a FIFO or /dev/stdin is its right), but no
// script is larger than this.
constexpr std::streamsize kLargestScript = 16 << 20;

#ifndef __EMSCRIPTEN__
// Headless, the settings file is written at most once every this many simulated seconds
// (not in the page, which has no headless run).
constexpr int kHeadlessWriteSeconds = 10;
#endif

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The buffer grows with what the script holds (a FIFO tells no size beforehand).
    out.clear();
    char chunk[64 * 1024];
    while (in && std::streamsize(out.size()) <= kLargestScript) {
        in.read(chunk, sizeof chunk);
        out.append(chunk, size_t(in.gcount()));
    }
    return std::streamsize(out.size()) <= kLargestScript && !in.bad();
}

// The game hears what Java sends; the promotion server address, link hand-off and
// the Java side (the desktop stand-in, or nothing) come from the flags.
DesktopJavaHost* connectPlatform(const Options& options, app::AppDelegate& game) {
    game.connectPlatform(options.promoServer);
    engine::OpenUrl::setHandOff(options.openLinks);
    if (!options.javaHostDesktop) {
        engine::JavaChannel::install(nullptr);
        return nullptr;
    }
    auto standIn = std::make_unique<DesktopJavaHost>();
    DesktopJavaHost* javaHost = standIn.get();
    engine::JavaChannel::install(std::move(standIn));
    return javaHost;
}

// Window input: the mouse and the touch-screen's fingers (WindowTouches), Escape and
// Backspace are the back key.
void handleWindowEvent(const SDL_Event& event, app::AppDelegate& game, bool& quit, WindowTouches& touches) {
    auto& dispatcher = engine::EventDispatcher::instance();
    if (touches.handle(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                                      event.key.keysym.sym == SDLK_AC_BACK) &&
                !DesktopJavaHost::holdsInput()) {
                dispatcher.dispatchKey(engine::KeyCode::Back, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            // A finger still down when the window goes away is gone (the page hidden too).
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                touches.cancelAll();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                engine::WindowMetrics::setPixelSize(event.window.data1, event.window.data2);
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                game.applicationDidEnterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                game.applicationWillEnterForeground();
            }
            break;
        default:
            break;
    }
}

// The input script, read and checked whole before anything runs; nullptr without one.
// On a bad script: the message on stderr and `status` 2.
std::unique_ptr<ScriptPlayer> loadScript(const Options& options, ScriptHost hooks, int& status) {
    status = 0;
    if (options.scriptPath.empty()) return nullptr;
    std::string text, error;
    if (!readText(options.scriptPath, text)) {
        std::fprintf(stderr, "%s: cannot read the script\n", options.scriptPath.c_str());
        status = 2;
        return nullptr;
    }
    Script script;
    if (!parseScript(options.scriptPath, text, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 2;
        return nullptr;
    }
    return std::make_unique<ScriptPlayer>(std::move(script), std::move(hooks));
}

// The generated game data the run plays from.
std::string dataRoot(const Options& options) {
    return options.resourceRoot.empty() ? LAGOONETTE_DEFAULT_DATA : options.resourceRoot;
}

// The game's data is there when the folder holds at least one of its search folders
// (a folder with some files missing still plays, with stand-ins for what is gone).
bool holdsGameData(const std::string& root) {
    std::error_code ignored;
    for (const char* folder : app::searchFolders) {
        if (std::filesystem::is_directory(std::filesystem::path(root) / folder, ignored)) return true;
    }
    return false;
}

// The engine's side of the command line: trace, seed, window metrics, data and
// writable folders, settings. False (message on stderr) when the trace cannot be
// written.
bool setUpEngine(const Options& options) {
    engine::Trace::setClock([] { return engine::Stage::instance().time(); });
    if (!options.tracePath.empty() && !engine::Trace::open(options.tracePath, options.appendTrace)) {
        std::fprintf(stderr, "%s: cannot write the trace\n", options.tracePath.c_str());
        return false;
    }
    engine::Trace::setVerbose(options.verbose);
    engine::Random::seed(options.seed);
    engine::WindowMetrics::setPixelSize(options.windowWidth, options.windowHeight);
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(dataRoot(options));
    std::error_code ignored;
    std::filesystem::create_directories(options.dataDir, ignored);
    lookup.setWritableFolder(std::filesystem::absolute(options.dataDir, ignored).string());
    engine::Settings::instance().open(options.dataDir);
    return true;
}

// When the next step is due. Windowed, steps follow the wall clock (the frame of a
// step is presented when the step is due); headless, they run back to back, except
// while the game waits on the network, when the server gets real seconds.
class FrameClock {
public:
    explicit FrameClock(bool windowed) : windowed_(windowed), pacing_(windowed) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        // The kernel may wake a sleeper up to 50 us late by default to batch timers; a
        // frame presented on the beat wants its wake-up on time.
        if (windowed) (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    }

    void waitForStep(const engine::Stage& stage) {
        bool wantPacing = windowed_ || stage.needsRealTime();
        if (wantPacing && !pacing_) restart(stage);
        pacing_ = wantPacing;
        if (!pacing_) return;
        auto due = anchor_ + kStep * (stage.stepCount() - anchorStep_);
        auto now = Clock::now();
        if (due > now && windowed_) {
            // A sleeper on a busy core can wake a millisecond or two late, and one that
            // yields can be kept out as long: either shows as a frame held past its beat.
            // Sleep to just short of it, then watch the clock (2 ms of a core a frame).
            if (due - now > kSpinBeforeBeat) std::this_thread::sleep_until(due - kSpinBeforeBeat);
            while (Clock::now() < due) {
            }
        } else if (due > now) {
            std::this_thread::sleep_until(due);
        } else if (now - due > kStep * 5) {
            restart(stage);  // fell far behind (a breakpoint, a stall): do not race
        }
    }

private:
    static constexpr auto kSpinBeforeBeat = std::chrono::microseconds(2000);

    void restart(const engine::Stage& stage) {
        anchor_ = Clock::now();
        anchorStep_ = stage.stepCount();
    }

    bool windowed_;
    bool pacing_;
    Clock::time_point anchor_ = Clock::now();
    long long anchorStep_ = 0;
};

// Ends what the run started, in the order the parts depend on each other.
void shutDown(app::AppDelegate& game, Display& display, int status, bool driven) {
    engine::traceEvent("exit").integer("status", status);
    // The last values reach the file before the game ends, also from the writer thread.
    engine::Settings::instance().finishWriting();
    engine::Stage::instance().reset();
    // The promotion downloads, the HTTP client and the Java side end with the stage.
    game.applicationWillTerminate();
    engine::net::HttpClient::shared().shutdown();
    display.overlay = nullptr;
    engine::JavaChannel::install(nullptr);
    engine::JavaChannel::setReceiver(nullptr);
    engine::ScreenCapture::reset();
    engine::Audio::instance().close();
    engine::PictureDecoder::instance().stop();
    engine::TextureCache::instance().removeAllTextures();
    if (!driven) engine::Trace::setLineObserver(nullptr);  // the script player's
    engine::Trace::close();
    display.close();
    SDL_Quit();
}

// The window, or nothing (headless draws offscreen when asked). False with the
// reason on stderr.
bool openDisplay(const Options& options, Display& display) {
    // No SDL timers are used: SDL_INIT_TIMER would only start a thread to join at the end.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "lagoonette: SDL does not start (%s)\n", SDL_GetError());
        return false;
    }
    if (!options.headless && !display.open(true)) {
        std::fprintf(stderr, "lagoonette: %s; play without a window with --headless\n", display.failure().c_str());
        return false;
    }
    return true;
}

// The game loop, one pass a call: a stop signal, the script's (or the driver's) next
// command, the window's input, one fixed step, the driver's verdict, the frame drawn.
// The desktop calls it in a loop; the browser once a display frame, when it then steps
// only if a step is due.
class GameLoop {
public:
    GameLoop(const Options& options, app::AppDelegate& game, Display& display, ScriptPlayer* player,
             HostDriver* driver, const bool& quitRequested, FrameCosts* costs = nullptr)
        : options_(options), game_(game), display_(display), player_(player), driver_(driver),
          quitRequested_(quitRequested),
          windowed_(!options.headless), clock_(windowed_),
          stepLimit_(options.seconds ? engine::secondsToSteps(*options.seconds) : -1), costs_(costs) {}

    // The exit status once the game is over, else nothing.
    std::optional<int> pass() {
        auto& stage = engine::Stage::instance();
        if (stage.hasEnded() || quitRequested_ || windowClosed_) return 0;
        if (int signal = stopSignal()) return 128 + signal;
        if (std::optional<int> ended = playCommands()) return ended;
        if (stepLimit_ >= 0 && stage.stepCount() >= stepLimit_) return 0;
        if (windowed_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handleWindowEvent(event, game_, windowClosed_, touches_);
            if (windowClosed_) return 0;
        }

        // Headless waits here (only while the network holds real time); the window makes
        // its frame first and waits to present it (below).
        if (!windowed_) clock_.waitForStep(stage);
        const FrameCosts::Clock::time_point passStart = FrameCosts::Clock::now();
        const Clock::time_point stepStart = Clock::now();
        stage.step();
        if (stepsBeforeScript_ > 0) --stepsBeforeScript_;
        if (driver_) {
            if (int verdict = driver_->afterStep()) return verdict;
        }
        if (windowed_) presentWindowFrame(passStart, stepStart);
        else drawHeadless(passStart);
        return std::nullopt;
    }

    // The gaps between the window's presented frames (--frame-log).
    const FrameGapLog& frameGaps() const { return frameGaps_; }

#ifdef __EMSCRIPTEN__
    // The browser's frame: a step when one is due (never more than a few to catch up).
    std::optional<int> browserFrame() {
        constexpr double kStepMs = 1000.0 / engine::kStepsPerSecond;
        double now = emscripten_get_now();
        if (nextStepMs_ == 0 || now - nextStepMs_ > kStepMs * 5) nextStepMs_ = now;
        for (int i = 0; i < 3 && now >= nextStepMs_ && !heldByPage(); ++i) {
            nextStepMs_ += kStepMs;
            if (auto status = pass()) return status;
        }
        return std::nullopt;
    }

    // A test may hold the game before a step (Module.holdAt, a step count) to put its
    // fingers down between two steps, exactly where a script would.
    static bool heldByPage() {
        return EM_ASM_INT({ return Module.holdAt != null && $0 >= Module.holdAt ? 1 : 0; },
                          double(engine::Stage::instance().stepCount()));
    }
#endif

private:
    // The script's (or the driver's) commands, once the steps the last one asked for
    // have run: the exit status when they end the game.
    std::optional<int> playCommands() {
        if ((!player_ && !driver_) || stepsBeforeScript_ != 0) return std::nullopt;
        std::string error;
        int steps = player_ ? player_->advance(error) : driver_->advance(error);
        if (steps < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (quitRequested_) return 0;
        if (player_ && player_->finished() && steps == 0 && !options_.seconds) return 0;
        if (driver_ && steps == 0) return 0;
        stepsBeforeScript_ = steps;
        return std::nullopt;
    }

    // The window's frame: drawn at once, presented on the beat of the steps, then the
    // pictures and sounds decoded meanwhile handed over.
    void presentWindowFrame(FrameCosts::Clock::time_point passStart, Clock::time_point stepStart) {
        auto& stage = engine::Stage::instance();
        const Clock::time_point drawStart = Clock::now();
        display_.draw();
        engine::ScreenCapture::fulfil(display_.renderer());
        display_.drawOverlay();
        display_.finishDrawing();
        const Clock::time_point drawn = Clock::now();
        // Frames are shown on the beat of the steps: a step that takes longer than
        // usual (a scene being built) and the drawing itself eat into the wait, not
        // into the gap a child sees.
        clock_.waitForStep(stage);
        const Clock::time_point presentStart = Clock::now();
        display_.present();
        const Clock::time_point presented = Clock::now();
        parts_.stepMs = milliseconds(drawStart - stepStart);
        parts_.drawMs = milliseconds(drawn - drawStart);
        parts_.presentMs = milliseconds(presented - presentStart);
        frameGaps_.handedOver(presentStart, stage.time(), stage.runningScene(), parts_);
        engine::TextureCache::instance().uploadAhead(display_.renderer()->sdl(), kUploadAheadSeconds);
        engine::Audio::instance().startDecodedEffects();
        parts_.uploadMs = milliseconds(Clock::now() - presented);
        // The wait for the beat is not part of what the frame cost.
        if (costs_) costs_->drawn(passStart + (presentStart - drawn));
    }

    // Headless draws a frame only for a capture, or every step to measure it.
    void drawHeadless(FrameCosts::Clock::time_point passStart) {
        if (costs_ && !offscreenFailed_) {
            // Every step drawn offscreen, as the window would draw it.
            engine::Renderer* renderer = display_.drawOffscreen();
            offscreenFailed_ = !renderer;
            engine::ScreenCapture::fulfil(renderer);
            if (renderer) {
                display_.drawOverlay();
                display_.present();
                costs_->drawn(passStart);
            }
        } else if (engine::ScreenCapture::pending()) {
            engine::ScreenCapture::fulfil(display_.drawOffscreen());
        }
    }

    const Options& options_;
    app::AppDelegate& game_;
    Display& display_;
    ScriptPlayer* player_;
    HostDriver* driver_;  // not owned; the monkey, or nullptr
    const bool& quitRequested_;
    const bool windowed_;
    FrameClock clock_;
    const long long stepLimit_;
    int stepsBeforeScript_ = 0;
    WindowTouches touches_;
    bool windowClosed_ = false;
    FrameGapLog frameGaps_;
    FrameCosts* costs_;
    bool offscreenFailed_ = false;
    FrameGapLog::Parts parts_;
#ifdef __EMSCRIPTEN__
    double nextStepMs_ = 0;
#endif
};

// What the script plays on the host: shots, going away and back, the quit.
ScriptHost scriptHooks(Display& display, app::AppDelegate& game, bool& quitRequested) {
    ScriptHost hooks;
    hooks.shot = [&display](const std::string& path) {
        bool written = display.shot(path);
#ifdef __EMSCRIPTEN__
        // The page hears of each shot (a test may take its own picture of the page).
        EM_ASM({ if (Module.onShot) Module.onShot(UTF8ToString($0), $1); }, path.c_str(), written);
#endif
        return written;
    };
    hooks.background = [&game] { game.applicationDidEnterBackground(); };
    hooks.foreground = [&game] { game.applicationWillEnterForeground(); };
    hooks.quit = [&quitRequested] { quitRequested = true; };
    return hooks;
}

// The Java side, the sound, the picture decoders, the settings writer and the frame
// thread's priority, each as the window or headless wants it.
void startPlatform(const Options& options, app::AppDelegate& game, Display& display) {
    if (DesktopJavaHost* javaHost = connectPlatform(options, game))
        display.overlay = [javaHost](SDL_Renderer* renderer) { javaHost->drawOverlay(renderer); };
    // Headless never opens a sound device; the silent back end still checks every sound.
    engine::Audio::instance().open(options.headless);
    // In the window a scene's pictures decode on worker threads while the scene before
    // still shows. Headless decodes a picture on the main thread when it is first drawn
    // (a shot, a capture), so headless runs never wait on a thread and stay the same.
    if (!options.headless) engine::PictureDecoder::instance().start(kDecoderThreads);
#ifndef __EMSCRIPTEN__
    // The settings file's fsync would hold a frame: in the window a thread writes it.
    // Headless writes on the main thread (the trace stays the same), at most once every
    // ten simulated seconds: played some thousand times faster than real time, that is
    // still a write every few milliseconds of the wall clock, more often than a window
    // can; each write (a new file, its fsync, a rename) costs more than those seconds'
    // steps. The end of the run and a stop signal write the last values.
    if (!options.headless) engine::Settings::instance().writeInBackground();
    else engine::Settings::instance().setWriteSpacing(kHeadlessWriteSeconds * engine::kStepsPerSecond);
    // The window's frames are as time-critical as the sound: a kernel or background
    // thread waking on the frame's core must not push its present past the beat. Where
    // the system does not allow it, the thread keeps its normal priority.
    if (!options.headless && SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH) != 0)
        engine::logLine("host: frames at normal priority (%s)", SDL_GetError());
#endif
}

// A launched game's run: the loop and what its end writes and closes. It lives until
// the last pass (in the browser that is long after runHost has returned to the page).
class Run {
public:
    Run(const Options& options, app::AppDelegate& game, Display& display, ScriptPlayer* player, HostDriver* driver,
        const bool& quitRequested)
        : options_(options), game_(game), display_(display), driven_(driver != nullptr),
          // Room for ten minutes of frames' costs.
          costs_(options.frameCostsPath.empty() ? std::nullopt
                                                : std::optional<FrameCosts>(size_t(600 * engine::kStepsPerSecond))),
          loop_(options, game, display, player, driver, quitRequested, costs_ ? &*costs_ : nullptr) {}

    GameLoop& loop() { return loop_; }

    // Writes the logs asked for and ends what the run started; returns `status`.
    int end(int status) {
        if (!options_.frameLogPath.empty() && !loop_.frameGaps().write(options_.frameLogPath))
            std::fprintf(stderr, "lagoonette: cannot write the frame log %s\n", options_.frameLogPath.c_str());
        if (costs_ && !costs_->write(options_.frameCostsPath))
            std::fprintf(stderr, "lagoonette: cannot write the frame costs %s\n", options_.frameCostsPath.c_str());
        shutDown(game_, display_, status, driven_);
        return status;
    }

private:
    const Options& options_;
    app::AppDelegate& game_;
    Display& display_;
    const bool driven_;
    std::optional<FrameCosts> costs_;
    GameLoop loop_;
};

#ifdef __EMSCRIPTEN__
// The browser's pump: called once a display frame, it steps when a step is due, tells
// the page what a frame with steps cost and, on the last one, ends the run.
void browserFrame(void* arg) {
    auto* run = static_cast<Run*>(arg);
    const long long steps = engine::Stage::instance().stepCount();
    const double start = emscripten_get_now();
    std::optional<int> status = run->loop().browserFrame();
    // What a drawn frame cost (steps, drawing), for the page's frame-time figures.
    if (engine::Stage::instance().stepCount() != steps)
        EM_ASM({ if (Module.onFrame) Module.onFrame($0, $1); }, emscripten_get_now() - start,
               double(engine::Stage::instance().stepCount()));
    if (!status) return;
    emscripten_cancel_main_loop();
    run->end(*status);
    EM_ASM({ if (Module.onGameOver) Module.onGameOver($0); }, *status);
}
#endif

// Plays the launched game to its end; returns the exit status.
int play(Run& run) {
#ifdef __EMSCRIPTEN__
    // The browser runs the loop between its display frames. The main loop never returns
    // here (the stack stays as it is), so the run lives on until the last frame, which
    // ends the game and tells the page.
    emscripten_set_main_loop_arg(browserFrame, &run, 0, true);
    return 0;  // not reached
#else
    std::optional<int> ended;
    while (!(ended = run.loop().pass())) {
    }
    return run.end(*ended);
#endif
}

}  // namespace

int runHost(const Options& options, HostDriver* driver) {
    catchStopSignals();
    Display display(options);
    app::AppDelegate game;
    bool quitRequested = false;
    ScriptHost hooks = scriptHooks(display, game, quitRequested);
    if (driver) driver->begin(hooks);
    int status = 0;
    std::unique_ptr<ScriptPlayer> player = loadScript(options, std::move(hooks), status);
    if (status != 0) return status;
    if (!holdsGameData(dataRoot(options))) {
        std::fprintf(stderr, "lagoonette: no game data in %s (tools/ci/build builds it; --data names another folder)\n",
                     dataRoot(options).c_str());
        return 1;
    }
    if (!setUpEngine(options)) return 2;
    if (player && !driver) {
        // A script's `until` reads the trace: without a trace file of the run's own the
        // lines go nowhere after it has heard them.
        if (player->waitsOnTrace() && !engine::Trace::isOpen()) engine::Trace::open("/dev/null");
        engine::Trace::setLineObserver([&player](const std::string& line) { player->observe(line); });
    }
    if (!openDisplay(options, display)) {
        shutDown(game, display, 1, driver != nullptr);
        return 1;
    }
    startPlatform(options, game, display);
    if (!game.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "lagoonette: the game did not start\n");
        shutDown(game, display, 1, driver != nullptr);
        return 1;
    }
    Run run(options, game, display, player.get(), driver, quitRequested);
    return play(run);
}

}  // namespace host
