// Screenshots: reading the picture back from the renderer, encoding it as
// PNG (zlib, chunks written here) or JPEG (stb_image_write), and placing it
// under the first free numbered name without ever replacing a file.
// Depends on: i_video (renderer, textures, sizes, cleanshot_pending),
// m_config (screenshotdir), m_misc, m_atomic (writing the file), zlib,
// stb_image_write.

#include "i_shot.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "i_video.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"

// Only the JPEG writer is used; everything is static so that no other module
// can clash with these symbols.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

static char default_screenshots_format[] = "png";
char *screenshots_format = default_screenshots_format;
int screenshots_png_compression = 6;
int screenshots_jpg_quality = 90;

void (*post_rendering_hook)() = nullptr;

// ---- PNG ----

static void PutBig32(uint8_t *at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

static bool WriteChunk(FILE *file, const char *type, const uint8_t *data, uint32_t length)
{
    uint8_t head[8];
    PutBig32(head, length);
    memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0)
    {
        crc = crc32(crc, data, length);
    }
    uint8_t tail[4];
    PutBig32(tail, static_cast<uint32_t>(crc));
    return fwrite(head, 1, 8, file) == 8 && (length == 0 || fwrite(data, 1, length, file) == length) &&
           fwrite(tail, 1, 4, file) == 4;
}

// Encodes width x height pixels of 4 bytes (R, G, B, A; alpha dropped) as an
// 8-bit RGB PNG at zlib level `level` onto file. False when encoding or
// writing fails.
static bool WritePNG(FILE *file, const uint8_t *rgba, int width, int height, int level)
{
    // PNG limits each side to 2^31 - 1; a row must also fit zlib's counters.
    if (file == nullptr || rgba == nullptr || width <= 0 || height <= 0 || width > (1 << 28))
    {
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering (every row uses filter 0)
    header[12] = 0;  // not interlaced
    if (fwrite(signature, 1, 8, file) != 8 || !WriteChunk(file, "IHDR", header, 13))
    {
        return false;
    }

    const size_t row_bytes = 1 + 3 * static_cast<size_t>(width);
    constexpr size_t out_size = 65536;
    uint8_t *row = static_cast<uint8_t *>(malloc(row_bytes));
    uint8_t *out = static_cast<uint8_t *>(malloc(out_size));
    z_stream stream{};
    bool ok = row != nullptr && out != nullptr &&
              deflateInit(&stream, std::clamp(level, 0, 9)) == Z_OK;
    const bool started = ok;

    // The rows go through deflate one at a time, with the alpha dropped, so
    // no copy of the whole picture is needed.
    for (int y = 0; ok && y < height; ++y)
    {
        const uint8_t *source = rgba + static_cast<size_t>(y) * width * 4;
        row[0] = 0;
        for (int x = 0; x < width; ++x)
        {
            row[1 + 3 * x] = source[4 * x];
            row[2 + 3 * x] = source[4 * x + 1];
            row[3 + 3 * x] = source[4 * x + 2];
        }
        stream.next_in = row;
        stream.avail_in = static_cast<uInt>(row_bytes);
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            stream.next_out = out;
            stream.avail_out = static_cast<uInt>(out_size);
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
            {
                ok = false;
                break;
            }
            const uint32_t produced = static_cast<uint32_t>(out_size - stream.avail_out);
            if (produced > 0 && !WriteChunk(file, "IDAT", out, produced))
            {
                ok = false;
                break;
            }
        } while (stream.avail_out == 0);
    }
    if (started)
    {
        deflateEnd(&stream);
    }
    free(row);
    free(out);
    return ok && WriteChunk(file, "IEND", nullptr, 0) && ferror(file) == 0;
}

// ---- JPEG ----

void stbi_write_fwrite_callback(void *context, void *data, int size)
{
    if (context != nullptr && data != nullptr && size > 0)
    {
        fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE *>(context));
    }
}

// ---- Reading the picture ----

// Draws the frame texture upright over the whole logical area, as a frame is
// presented, without presenting it.
static void RedrawFrame()
{
    I_RefreshFrameTexture();
    I_ForgetWindowBars();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (vid_smooth_scaling && texture_upscaled != nullptr)
    {
        SDL_RenderCopy(renderer, texture_upscaled, nullptr, nullptr);
    }
    else if (texture != nullptr)
    {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
}

// Draws the uploaded frame into a new off-screen target of width x height
// and reads it into buffer. The target is made for this one shot: a kept one
// would outlive a renderer that the video module re-creates.
static bool ReadUnpresentedFrame(uint8_t *buffer, int width, int height)
{
    I_RefreshFrameTexture();
    if (texture == nullptr)
    {
        return false;
    }
    SDL_Texture *target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr)
    {
        return false;
    }
    bool ok = SDL_SetRenderTarget(renderer, target) == 0;
    if (ok)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The frame texture holds the picture upright; it is stretched to
        // the target.
        ok = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
        SDL_RenderFlush(renderer);
        const SDL_Rect all = {0, 0, width, height};
        ok = ok && SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, buffer, width * 4) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_DestroyTexture(target);
    return ok;
}

void I_RenderReadPixels(uint8_t **pixels, int *width, int *height)
{
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    int out_w = 0;
    int out_h = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0 || out_w <= 0 ||
        out_h <= 0)
    {
        return;
    }

    // With aspect correction only the picture is saved, not the bars.
    SDL_Rect rect = {0, 0, out_w, out_h};
    if (vid_aspect_ratio_correct && actualheight > 0 && SCREENWIDTH > 0)
    {
        const int64_t a = actualheight;
        const int64_t sw = SCREENWIDTH;
        if (out_h * sw < out_w * a)
        {
            rect.w = static_cast<int>(out_h * sw / a);
            rect.x = (out_w - rect.w) / 2;
        }
        else if (out_w * a < out_h * sw)
        {
            rect.h = static_cast<int>(out_w * a / sw);
            rect.y = (out_h - rect.h) / 2;
        }
    }
    if (rect.w <= 0 || rect.h <= 0)
    {
        return;
    }

    // Zeroed: the renderer may fill only the part of the rectangle inside
    // its viewport.
    uint8_t *buffer = static_cast<uint8_t *>(calloc(static_cast<size_t>(rect.w) * rect.h, 4));
    if (buffer == nullptr)
    {
        return;
    }
    bool ok;
    if (cleanshot_pending)
    {
        ok = ReadUnpresentedFrame(buffer, rect.w, rect.h);
    }
    else
    {
        if (post_rendering_hook != nullptr)
        {
            RedrawFrame();
        }
        ok = SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, buffer, rect.w * 4) == 0;
    }
    if (!ok)
    {
        free(buffer);
        return;
    }
    *pixels = buffer;
    *width = rect.w;
    *height = rect.h;
}

// ---- Saving ----

// Creates the first free name stem00.ext .. stem9999.ext as an empty file,
// which holds the number until the picture is renamed over it. Null (with a
// warning) when the folder cannot be written or every name is taken.
static char *ReserveName(const char *extension)
{
    const char *stem = video_mirel_engine ? "MIREL" : "ZARN";
    const char *folder = screenshotdir != nullptr ? screenshotdir : "";
    // The name is held by a file made through the folder's links, so they
    // must pass the writer's rule for links before anything is made there.
    std::string resolved;
    std::string why;
    if (!M_ResolveLinks(folder[0] != '\0' ? folder : ".", &resolved, &why))
    {
        fprintf(stderr, "V_ScreenShot: Couldn't create a screenshot in %s: %s\n", folder, why.c_str());
        return nullptr;
    }
    for (int number = 0; number <= 9999; ++number)
    {
        char name[16];
        M_snprintf(name, sizeof(name), "%s%02i.%s", stem, number, extension);
        char *path = M_StringJoin(folder, name, nullptr);
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            close(fd);
            return path;
        }
        const int error = errno;
        free(path);
        // A file or folder of that name: try the next number.
        if (error != EEXIST)
        {
            fprintf(stderr, "V_ScreenShot: Couldn't create a screenshot in %s: %s\n", folder,
                    strerror(error));
            return nullptr;
        }
    }
    fprintf(stderr, "V_ScreenShot: Couldn't create a screenshot: %s has no free name left.\n", folder);
    return nullptr;
}

// Writes the picture to a temporary file beside path and renames it over
// path when complete; on failure nothing is left behind.
static bool WritePicture(const char *path, bool jpeg, const uint8_t *pixels, int width, int height)
{
    atomic_file_t file;
    if (!M_AtomicOpen(&file, path, "V_ScreenShot"))
    {
        return false;
    }
    // A write that fails leaves its reason in errno, and the stream keeps
    // its error flag for what the encoders do not check themselves.
    errno = 0;
    bool ok;
    if (jpeg)
    {
        ok = stbi_write_jpg_to_func(stbi_write_fwrite_callback, file.stream, width, height, 4, pixels,
                                    std::clamp(screenshots_jpg_quality, 1, 100)) != 0;
    }
    else
    {
        ok = WritePNG(file.stream, pixels, width, height, screenshots_png_compression);
    }
    if (!ok || ferror(file.stream))
    {
        file.failed = true;
        file.error = errno != 0 ? errno : EIO;
    }
    return M_AtomicCommit(&file);
}

bool V_ScreenShot()
{
    const bool jpeg = screenshots_format != nullptr && strcasecmp(screenshots_format, "jpg") == 0;

    uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    I_RenderReadPixels(&pixels, &width, &height);
    if (pixels == nullptr)
    {
        fprintf(stderr, "V_ScreenShot: Couldn't read the picture on screen.\n");
        return false;
    }

    char *path = ReserveName(jpeg ? "jpg" : "png");
    bool ok = false;
    if (path != nullptr)
    {
        ok = WritePicture(path, jpeg, pixels, width, height);
        if (!ok)
        {
            // The writer said why; the reserved name is given back.
            unlink(path);
        }
    }
    free(path);
    free(pixels);
    return ok;
}
