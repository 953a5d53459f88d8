// Start-up to the first frame on screen, the game's title against a bare SDL program that
// starts SDL, makes its window (or the headless offscreen target) and renderer with the
// game's flags and presents one cleared frame. Both are timed the same way, side by side in
// one run: from spawning the process to its "first frame shown" line.
//
// Usage: startup_bench GAME DATA_DIR [RUNS]      (headless, and in a window when DISPLAY is set)
//        startup_bench --bare [--headless]       (the baseline itself)

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kMarker = "first frame shown";

// SDL started the usual way, its video included (the dummy driver headless), with the window,
// renderer and surface choices of SdlWindow and OffscreenTarget. The game's headless run starts
// only SDL's event queue; the yardstick keeps the plain start.
int bareFirstFrame(bool headless) {
    if (headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!headless)
        systems |= SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(systems) != 0)
        return 1;
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window =
            SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window) {
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            SDL_ShowWindow(window);
        }
    }
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("%s\n", kMarker);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    if (surface)
        SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

// Milliseconds from spawning `args` to its marker line; negative when it never came.
double timeToMarker(const std::vector<std::string>& args, const std::string& saveDir) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A fresh save each time: no remembered window, no settings carried over.
    std::vector<std::string> env{"XDG_DATA_HOME=" + saveDir};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string seen;
        char buffer[512];
        ssize_t n = 0;
        while (ms < 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<std::size_t>(n));
            if (seen.find(kMarker) != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               start)
                         .count();
        }
        while (read(out[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0)
        return bareFirstFrame(argc >= 3 && std::strcmp(argv[2], "--headless") == 0);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME DATA_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string game = argv[1], data = argv[2];
    const int runs = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 15;
    char saveTemplate[] = "/tmp/startup_bench_XXXXXX";
    const char* made = mkdtemp(saveTemplate);
    if (!made)
        return 1;
    const std::string save = made;

    std::vector<bool> modes{true};
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        modes.push_back(false);
    int failures = 0;
    for (bool headless : modes) {
        std::vector<std::string> bare{self, "--bare"};
        std::vector<std::string> title{game,       "--data", data, "--report-first-frame",
                                       "--frames", "1"};
        if (headless) {
            bare.emplace_back("--headless");
            title.emplace_back("--headless");
        } else {
            title.insert(title.end(), {"--windowed", "--scale", "1", "--mute"});
        }
        std::vector<double> bareMs, titleMs;
        // Alternated, so that a busy moment of the machine falls on both.
        for (int i = 0; i < runs; ++i) {
            std::filesystem::remove_all(save);
            std::filesystem::create_directories(save);
            bareMs.push_back(timeToMarker(bare, save));
            std::filesystem::remove_all(save);
            std::filesystem::create_directories(save);
            titleMs.push_back(timeToMarker(title, save));
        }
        if (std::count_if(bareMs.begin(), bareMs.end(), [](double v) { return v < 0; }) ||
            std::count_if(titleMs.begin(), titleMs.end(), [](double v) { return v < 0; })) {
            std::printf("%s: a run never showed its first frame\n",
                        headless ? "headless" : "window");
            ++failures;
            continue;
        }
        const double b = median(bareMs), t = median(titleMs);
        std::printf(
            "%-8s bare SDL first present %7.1f ms | game title first frame %7.1f ms | "
            "%.2fx (median of %d)\n",
            headless ? "headless" : "window", b, t, t / b, runs);
    }
    std::filesystem::remove_all(save);
    return failures ? 1 : 0;
}
