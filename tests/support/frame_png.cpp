// Frames written out as PNG files: the rows of the column-major frame,
// unfiltered and compressed, in one IDAT chunk of an 8-bit RGB image.
// Depends on: zlib, the screen size globals.

#include "frame_png.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <zlib.h>

static void PutBE32(std::string &out, uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
    {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

static void PutChunk(std::string &out, const char *type, const std::string &data)
{
    // The length counts the data alone, while the checksum covers type and data together, hence
    // the joined body.
    PutBE32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBE32(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size()))));
}

bool WriteFramePNG(const std::string &path, const std::vector<pixel_t> &frame, int width, int height)
{
    // The product is taken in size_t, where int could overflow. A frame with more pixels than
    // needed is accepted.
    if (width <= 0 || height <= 0 || frame.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        return false;
    }
    std::string raw;
    // Each row is one filter byte and three bytes a pixel: 320 pixels make 961 bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x)
        {
            // From columns to rows: at height 200, pixel (2, 5) is entry 2 * 200 + 5 = 405.
            const pixel_t p = frame[static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y)];
            raw.push_back(static_cast<char>(p >> 16));
            raw.push_back(static_cast<char>(p >> 8));
            raw.push_back(static_cast<char>(p));
        }
    }
    // The bound is the worst case. compress2 takes packed_size as the room it has and leaves the
    // size used in it, to which the string is cut afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size()), 6) != Z_OK)
    {
        return false;
    }
    packed.resize(packed_size);
    std::string header;
    PutBE32(header, static_cast<uint32_t>(width));
    PutBE32(header, static_cast<uint32_t>(height));
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
    {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and a failing close counts too: buffered bytes
    // may reach the disk only then.
    return std::fclose(f) == 0 && written;
}

bool DumpFramePNG(const char *env_var, const std::string &name, const std::vector<pixel_t> &frame)
{
    const char *where = std::getenv(env_var);
    if (where == nullptr || *where == '\0')
    {
        return true;
    }
    return WriteFramePNG(std::string(where) + "/" + name + ".png", frame, SCREENWIDTH, SCREENHEIGHT);
}
