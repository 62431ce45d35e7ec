// marl-bare-present: the best rate at which a plain SDL program can show
// frames of a given size in a window of the engines' default size, so that
// an engine's frame rate in a real window can be read against what
// presentation alone allows on the same display.
//
// Each frame is uploaded whole into a streaming texture (as the engines
// upload theirs), the window is cleared and the texture is copied into it
// without blending (the frames are opaque, as the engines' are) under a
// logical size of width x height * 6 / 5 (the aspect-corrected
// picture), then presented. Every render driver SDL offers on this display
// is timed in a window of its own, with the texture in each of the two
// 32-bit layouts the drivers take (some take one in several times faster
// than the other): a warm-up, then the best of a few windows of frames.
//
// Arguments: WIDTH HEIGHT [SECONDS per driver, default 1.5] [DRIVER ...]
// (only those drivers). Prints one line per driver and layout,
//   "driver NAME/LAYOUT: F frames/s"  (LAYOUT: argb or abgr)
// then "best: NAME/LAYOUT F frames/s". Exit status 1 when no driver could show a
// frame.
// Depends on: SDL2 only.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int WINDOW_WIDTH = 640;
constexpr int WINDOW_HEIGHT = 480;
constexpr int WARMUP_FRAMES = 10;
constexpr int WINDOWS = 3;

// Frames a second of one driver, 0 when it cannot be used here.
double TimeDriver(int index, Uint32 format, int width, int height, double seconds)
{
    SDL_Window *window = SDL_CreateWindow("bare present", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH, WINDOW_HEIGHT,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
    {
        return 0;
    }
    double best = 0;
    SDL_Renderer *renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE);
    SDL_Texture *texture = nullptr;
    if (renderer != nullptr)
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        // The frames are opaque: copied without blending, the renderer
        // need not read back the window pixels the picture covers.
        if (texture != nullptr)
        {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
    }
    if (texture != nullptr)
    {
        SDL_RenderSetLogicalSize(renderer, width, height * 6 / 5);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        std::vector<uint32_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
        const SDL_Rect dest = {0, 0, width, height * 6 / 5};
        uint32_t shade = 0;
        auto show = [&] {
            // A different frame each time, as a game's are.
            frame[shade % frame.size()] = 0xff000000u | shade;
            ++shade;
            SDL_UpdateTexture(texture, nullptr, frame.data(), width * 4);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &dest);
            SDL_RenderPresent(renderer);
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
            }
        };
        for (int i = 0; i < WARMUP_FRAMES; ++i)
        {
            show();
        }
        using clock = std::chrono::steady_clock;
        for (int w = 0; w < WINDOWS; ++w)
        {
            const auto start = clock::now();
            int frames = 0;
            double elapsed = 0;
            do
            {
                show();
                ++frames;
                elapsed = std::chrono::duration<double>(clock::now() - start).count();
            } while (elapsed < seconds / WINDOWS);
            const double rate = frames / elapsed;
            best = rate > best ? rate : best;
        }
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr)
    {
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s WIDTH HEIGHT [SECONDS] [DRIVER ...]\n", argv[0]);
        return 2;
    }
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    const double seconds = argc > 3 ? atof(argv[3]) : 1.5;
    if (width < 1 || height < 1 || width > 8192 || height > 8192 || seconds <= 0)
    {
        fprintf(stderr, "%s: bad frame size or time\n", argv[0]);
        return 2;
    }
    // As the engines do: the software renderer draws into the window's own
    // framebuffer rather than one SDL would put in an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
    {
        fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }

    std::string best_name;
    double best = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
    {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0)
        {
            continue;
        }
        const std::string name = info.name;
        bool wanted = argc <= 4;
        for (int a = 4; a < argc; ++a)
        {
            wanted = wanted || name == argv[a];
        }
        bool repeated = false;
        for (const std::string &s : seen)
        {
            repeated = repeated || s == name;
        }
        if (!wanted || repeated)
        {
            continue;
        }
        seen.push_back(name);
        const struct
        {
            Uint32 format;
            const char *layout;
        } layouts[] = {{SDL_PIXELFORMAT_ARGB8888, "argb"}, {SDL_PIXELFORMAT_ABGR8888, "abgr"}};
        for (const auto &layout : layouts)
        {
            const std::string label = name + "/" + layout.layout;
            const double rate = TimeDriver(i, layout.format, width, height, seconds);
            if (rate <= 0)
            {
                printf("driver %s: unusable (%s)\n", label.c_str(), SDL_GetError());
                continue;
            }
            printf("driver %s: %.1f frames/s\n", label.c_str(), rate);
            fflush(stdout);
            if (rate > best)
            {
                best = rate;
                best_name = label;
            }
        }
    }
    SDL_Quit();
    if (best <= 0)
    {
        fprintf(stderr, "%s: no render driver could show a frame\n", argv[0]);
        return 1;
    }
    printf("best: %s %.1f frames/s\n", best_name.c_str(), best);
    return 0;
}
