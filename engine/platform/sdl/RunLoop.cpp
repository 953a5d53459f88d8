#include "engine/platform/sdl/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/base/Random.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/sdl/AudioBackendOpener.h"
#include "engine/platform/sdl/GameControllers.h"
#include "engine/platform/sdl/HeapReuse.h"
#include "engine/platform/sdl/InputScript.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/LifecycleTracker.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/RunChecks.h"
#include "engine/platform/sdl/Screenshots.h"
#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/resources/FileUtils.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebMainLoop.h"
#endif

namespace eng::sdl {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
// A longer real frame (a drag of the window, a breakpoint) still advances the game this much.
constexpr float kMaxRealStep = 0.1f;
constexpr int kBaseOutputWidth = 640;
constexpr int kBaseOutputHeight = 960;

bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat)
        return false;
    const SDL_Scancode sc = key.keysym.scancode;
    return sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                                      (key.keysym.mod & KMOD_ALT));
}

class SdlSession {
  public:
    ~SdlSession() { SDL_Quit(); }
    bool init(bool headless) {
        // Headless runs never look for a display, whatever the environment says.
        if (headless)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A headless run draws into a surface of its own and gets its input from a script:
        // only the event queue is needed, not a video driver (starting SDL's dummy one still
        // looks for input devices).
        Uint32 systems = SDL_INIT_EVENTS;
        if (!headless)
            systems |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
        if (SDL_Init(systems) != 0) {
            ENG_LOG_ERROR("platform", "cannot start SDL: %s", SDL_GetError());
            return false;
        }
        return true;
    }
};

class Runner {
  public:
    Runner(Application& app, const Options& options, FrameClient& client, const FrameHooks& hooks)
        : app_(app),
          options_(options),
          client_(client),
          hooks_(hooks),
          translator_(client.getInputQueue(), VirtualInput::shared()),
          lifecycle_(app) {
        policy_.integerScale = options.integerScale;
    }

    int run() {
#ifdef __EMSCRIPTEN__
        // The browser runs the passes; the window can only be made from inside one.
        web::runMainLoop([this] { return browserPass(); }, [this] { return frame_; });
#else
        if (const int code = start(); code != kRunning)
            return code;
        while (step()) {
        }
        return finish();
#endif
    }

  private:
    static constexpr int kRunning = -1;

    // kRunning once the application has launched, else the exit code.
    int start() {
        if (const std::string bad = checkRunPaths(options_); !bad.empty()) {
            ENG_LOG_ERROR("platform", "%s", bad.c_str());
            return kUsageExitCode;
        }
        if (!options_.scriptFile.empty()) {
            InputScriptParse parsed = loadInputScript(options_.scriptFile);
            if (!parsed.script) {
                ENG_LOG_ERROR("script", "%s", parsed.error.c_str());
                return kScriptErrorExitCode;
            }
            script_.emplace(std::move(*parsed.script), client_.getInputQueue(),
                            VirtualInput::shared());
        }
        // Before anything is decoded, on this thread or the application's.
        if (options_.headless)
            keepLargeBlocksForReuse();
        prepareResources();
        app_.applicationWillLaunch(wantsPicture(1, frameLimit()));
        if (!session_.init(options_.headless))
            return 1;
        // The sound device opens while the window and its renderer are made.
        AudioBackendOpener opener(options_.mute || options_.headless);
        if (!makeTarget())
            return 1;
        backend_ = std::make_unique<SdlRenderBackend>(
            renderer_, offscreen_ ? offscreen_->getSurface() : nullptr);
        backend_->setShownLive(window_ != nullptr);
        std::unique_ptr<AudioBackend> audio = opener.take();
        mixer_ = dynamic_cast<SdlMixerAudioBackend*>(audio.get());
        AudioEngine::getInstance().setBackend(std::move(audio));
        if (!options_.headless)
            GameControllers::loadSystemMappings();
        client_.attachRenderBackend(backend_.get());
        updateView();

        if (!app_.applicationDidFinishLaunching()) {
            ENG_LOG_ERROR("platform", "the application did not start");
            tearDown();
            return 1;
        }
        // A script counts frames, so a scripted window steps like a headless run.
        fixedStep_ = options_.headless || script_ || options_.fixedStep || framesAreHeld();
        limit_ = frameLimit();
        frequency_ = SDL_GetPerformanceFrequency();
        last_ = SDL_GetPerformanceCounter();
        return kRunning;
    }

    int finish() {
        // The last picture is written while the run is taken down.
        bool ok = startFinalScreenshot();
        tearDown();
        ok = finishScreenshots() && ok;
        return ok ? 0 : 1;
    }

    void tearDown() {
        if (window_)
            window_->rememberPlacement();
        client_.attachRenderBackend(nullptr);
        // The device closes here, before SDL shuts down.
        mixer_ = nullptr;
        AudioEngine::getInstance().setBackend(nullptr);
        controllers_.reset();
        backend_.reset();
        window_.reset();
        offscreen_.reset();
    }

#ifdef __EMSCRIPTEN__
    // One refresh of the page; false once the run is over (or could not start).
    bool browserPass() {
        if (!started_) {
            started_ = true;
            if (start() != kRunning)
                return false;
            SDL_AddEventWatch(&Runner::watchVisibility, this);
        }
        if (step())
            return true;
        SDL_DelEventWatch(&Runner::watchVisibility, this);
        finish();
        return false;
    }

    // A hidden page gets no refreshes, so the game would hear of it only on its return; the
    // page going to the background is handled the moment it happens (its copy in the queue
    // then changes nothing).
    static int watchVisibility(void* self, SDL_Event* event) {
        if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_HIDDEN ||
                                               event->window.event == SDL_WINDOWEVENT_SHOWN))
            static_cast<Runner*>(self)->handleEvent(*event);
        return 1;
    }

    static bool framesAreHeld() {
        return web::framesAreHeld();
    }
#else
    static bool framesAreHeld() {
        return false;
    }
#endif

    bool makeTarget() {
        if (options_.headless) {
            const float scale = options_.scale > 0.0f ? options_.scale : 1.0f;
            const int w = std::max(1, static_cast<int>(kBaseOutputWidth * scale + 0.5f));
            const int h = std::max(1, static_cast<int>(kBaseOutputHeight * scale + 0.5f));
            offscreen_ = std::make_unique<OffscreenTarget>(w, h);
            if (!offscreen_->isValid())
                return false;
            renderer_ = offscreen_->getRenderer();
            return true;
        }
        window_ = SdlWindow::create(options_.windowTitle, options_);
        if (!window_)
            return false;
        renderer_ = window_->getRenderer();
        controllers_ = std::make_unique<GameControllers>();
        return true;
    }

    void prepareResources() {
        if (options_.seed)
            Random::shared().seed(*options_.seed);
        if (options_.dataDir.empty())
            return;
        FileUtils::getInstance().setResourceRoot(options_.dataDir);
    }

    void updateView() {
        SDL_Point output{offscreen_ ? offscreen_->getWidth() : 0,
                         offscreen_ ? offscreen_->getHeight() : 0};
        SDL_Point windowSize = output;
        if (window_) {
            output = window_->getOutputSize();
            windowSize = window_->getWindowSize();
        }
        if (output.x != outputSize_.x || output.y != outputSize_.y || !viewReady_) {
            outputSize_ = output;
            viewReady_ = true;
            RenderView view = makeRenderView(output.x, output.y, policy_);
            backend_->setPlacement(view);
            view.designSize = client_.setFrameSize(view.viewportPixels.size);
            backend_->setView(view);
        }
        // The application may change its design size at any time; touches must follow it.
        translator_.setView(backend_->getView(), windowSize.x, windowSize.y);
    }

    void handleEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                return;
            case SDL_WINDOWEVENT:
                if (lifecycle_.handleWindowEvent(event.window) && lifecycle_.isInBackground()) {
                    translator_.releaseAll();
                    redrawWhileStopped_ = true;
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    viewReady_ = false;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED)
                    redrawWhileStopped_ = true;
                return;
            case SDL_AUDIODEVICEADDED:
            case SDL_AUDIODEVICEREMOVED:
                if (mixer_)
                    mixer_->handleDeviceEvent(event.adevice);
                return;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERDEVICEREMAPPED: {
                bool removed = false;
                if (controllers_)
                    controllers_->handleDeviceEvent(event, removed);
                if (removed)
                    translator_.releaseController();
                return;
            }
            case SDL_KEYDOWN:
                if (window_ && isFullscreenToggle(event.key)) {
                    window_->toggleFullscreen();
                    viewReady_ = false;
                    redrawWhileStopped_ = true;
                    return;
                }
                break;
            default:
                break;
        }
        translator_.handleEvent(event);
    }

    // One pass: the events, then a frame unless the application has stopped its frames.
    // False once the run is over.
    bool step() {
        if (quit_ || (limit_ != 0 && frame_ >= limit_))
            return false;
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        updateView();
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (quit_)
            return false;
        updateView();
        AudioEngine::getInstance().update();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float real = static_cast<float>(now - last_) / static_cast<float>(frequency_);
        last_ = now;
        if (!client_.isAnimationRunning()) {
            if (redrawWhileStopped_) {
                redrawWhileStopped_ = false;
                client_.redraw();
                backend_->present();
            }
            // Stopped frames still count in headless runs so that --frames always ends.
            if (options_.headless)
                ++frame_;
            else if (!kBrowser)
                SDL_WaitEventTimeout(nullptr, 100);
            return true;
        }
        const float dt = fixedStep_ ? kFixedStep : std::clamp(real, 0.0f, kMaxRealStep);
        const int next = frame_ + 1;
        if (script_)
            script_->feedBefore(next);
        if (hooks_.beforeFrame)
            hooks_.beforeFrame(next);
        if (wantsPicture(next, limit_))
            client_.runFrame(dt);
        else
            client_.runFrameUndrawn(dt);
        ++frame_;
        takeScreenshots(limit_);
        backend_->present();
        if (options_.reportFirstFrame && frame_ == 1) {
            std::fputs("first frame shown\n", stdout);
            std::fflush(stdout);
        }
        if (script_ && script_->quitsAfter(frame_))
            quit_ = true;
        if (hooks_.afterFrame && hooks_.afterFrame(frame_))
            quit_ = true;
        // The browser paces its refreshes itself.
        if (!kBrowser && window_ && (fixedStep_ || !window_->hasVsync()))
            pace(frameStart, frequency_);
        return true;
    }

    // A window shows every frame; a headless run draws only the frames it saves.
    bool wantsPicture(int frame, int limit) const {
        if (!options_.headless || (options_.reportFirstFrame && frame == 1))
            return true;
        if (!options_.screenshotDir.empty() && isScreenshotFrame(frame, options_.screenshotEvery))
            return true;
        // A hook may end the run at any frame, so then every frame may be the last one.
        if (!options_.screenshotFile.empty() && (frame == limit || hooks_.afterFrame))
            return true;
        return script_ && !script_->shotsAfter(frame).empty();
    }

    int frameLimit() const {
        if (options_.frames > 0)
            return options_.frames;
        if (!options_.headless)
            return 0;
        // A scripted headless run lasts exactly as long as its script.
        if (script_ && script_->lastFrame() > 0)
            return script_->lastFrame();
        return kDefaultHeadlessFrames;
    }

    // Without vsync a window would spin as fast as it can draw.
    static void pace(Uint64 frameStart, Uint64 frequency) {
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double left = kFixedStep - spent;
        if (left > 0.001)
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }

    void takeScreenshots(int limit) {
        const bool periodic =
            !options_.screenshotDir.empty() && isScreenshotFrame(frame_, options_.screenshotEvery);
        // The final picture is kept every frame: a window can close at any time.
        const bool final =
            !options_.screenshotFile.empty() &&
            (limit == 0 || frame_ == limit || !options_.headless || hooks_.afterFrame);
        std::vector<std::string> scripted;
        if (script_)
            scripted = script_->shotsAfter(frame_);
        if (!periodic && !final && scripted.empty())
            return;
        std::optional<Image> pixels = backend_->readPixels();
        if (!pixels)
            return;
        auto image = std::make_shared<const Image>(std::move(*pixels));
        if (periodic)
            writer().write(image, screenshotPath(options_.screenshotDir, frame_));
        for (const std::string& name : scripted)
            writer().write(image, scriptShotPath(options_.shotsDir, name),
                           [frame = frame_, name](bool written) {
                               if (written)
                                   ENG_LOG_INFO("script", "frame %d: shot %s", frame, name.c_str());
                           });
        if (final)
            lastFrame_ = std::move(image);
    }

    ScreenshotWriter& writer() {
        if (!writer_)
            writer_ = std::make_unique<ScreenshotWriter>();
        return *writer_;
    }

    // Hands the last picture to the writer. False when a screenshot was asked for and no
    // frame was drawn for it.
    bool startFinalScreenshot() {
        if (options_.screenshotFile.empty())
            return true;
        if (!lastFrame_) {
            ENG_LOG_ERROR("screenshot", "no frame was drawn for %s",
                          printableText(options_.screenshotFile).c_str());
            return false;
        }
        writer().write(std::move(lastFrame_), options_.screenshotFile,
                       [this](bool written) { finalWritten_ = written; });
        return true;
    }

    // Waits for every picture under way. False when any screenshot could not be written: a run
    // that lost one of the pictures it was asked for has not done its job.
    bool finishScreenshots() {
        const bool everyOneWritten = !writer_ || writer_->finish();
        if (!options_.screenshotFile.empty() && finalWritten_) {
            const std::string shown = printableText(options_.screenshotFile);
            if (!*finalWritten_) {
                ENG_LOG_ERROR("screenshot", "cannot write %s", shown.c_str());
                return false;
            }
            ENG_LOG_INFO("screenshot", "wrote %s", shown.c_str());
        }
        if (!everyOneWritten)
            ENG_LOG_ERROR("screenshot", "some screenshots of this run could not be written");
        return everyOneWritten;
    }

    Application& app_;
    const Options& options_;
    FrameClient& client_;
    const FrameHooks& hooks_;
    SdlSession session_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<OffscreenTarget> offscreen_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    SdlMixerAudioBackend* mixer_ = nullptr;  // owned by the AudioEngine
    std::unique_ptr<GameControllers> controllers_;
    SdlInputTranslator translator_;
    LifecycleTracker lifecycle_;
    ViewPolicy policy_;
    SDL_Point outputSize_{};
    bool viewReady_ = false;
    // The window changed or the game stopped its frames: show the scene once more.
    bool redrawWhileStopped_ = false;
    bool quit_ = false;
    bool fixedStep_ = false;
    int limit_ = 0;  // 0: no frame limit
    int frame_ = 0;
    Uint64 frequency_ = 1;
    Uint64 last_ = 0;
#ifdef __EMSCRIPTEN__
    bool started_ = false;
#endif
    std::shared_ptr<const Image> lastFrame_;
    // Set on the writer's thread; read once the writer has finished.
    std::optional<bool> finalWritten_;
    std::unique_ptr<ScreenshotWriter> writer_;
    std::optional<InputScriptPlayer> script_;
};

}  // namespace

int run(Application& app, const Options& options, FrameClient& client, const FrameHooks& hooks) {
    return Runner(app, options, client, hooks).run();
}

}  // namespace eng::sdl
