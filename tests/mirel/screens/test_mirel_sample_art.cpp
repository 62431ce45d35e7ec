// The Mirel sample IWAD's own pictures where the engine's fixed colours and
// places meet them: every artifact has an icon of its own, and the automap
// page lets the arrows and walls the engine draws in fixed palette colours
// stand out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "wad_writer.h"

namespace
{

std::map<std::string, std::string> SampleLumps()
{
    std::map<std::string, std::string> lumps;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
    {
        lumps[lump.name] = lump.data;
    }
    return lumps;
}

int U16(const std::string &b, size_t at)
{
    return static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8;
}

size_t U32(const std::string &b, size_t at)
{
    return static_cast<size_t>(U16(b, at)) | static_cast<size_t>(U16(b, at + 2)) << 16;
}

// A column-post picture as width x height palette indices, -1 where
// nothing is drawn.
std::vector<int> DecodePatch(const std::string &patch, int *width, int *height)
{
    *width = U16(patch, 0);
    *height = U16(patch, 2);
    std::vector<int> pixels(static_cast<size_t>(*width * *height), -1);
    for (int x = 0; x < *width; ++x)
    {
        size_t at = U32(patch, 8 + 4 * static_cast<size_t>(x));
        for (int top = static_cast<uint8_t>(patch.at(at)); top != 0xFF; top = static_cast<uint8_t>(patch.at(at)))
        {
            const int length = static_cast<uint8_t>(patch.at(at + 1));
            for (int i = 0; i < length; ++i)
            {
                const int y = top + i;
                if (y < *height)
                {
                    pixels[static_cast<size_t>(y * *width + x)] = static_cast<uint8_t>(patch.at(at + 3 + i));
                }
            }
            at += static_cast<size_t>(length) + 4;
        }
    }
    return pixels;
}

// Relative luminance of a palette entry (sRGB weights).
double Luminance(const std::string &palette, int index)
{
    double channel[3];
    for (int c = 0; c < 3; ++c)
    {
        const double v = static_cast<uint8_t>(palette.at(static_cast<size_t>(index * 3 + c))) / 255.0;
        channel[c] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

// Contrast ratio of two palette entries: 1 for equal brightness, 21 for
// black on white.
double Contrast(const std::string &palette, int a, int b)
{
    const double la = Luminance(palette, a);
    const double lb = Luminance(palette, b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(MirelSampleArt, EveryArtifactHasAnIconOfItsOwn)
{
    const std::map<std::string, std::string> lumps = SampleLumps();
    // In the order of the artifact types, from type 1.
    const char *const icons[] = {
        "ARTIINVU", "ARTIPTN2", "ARTISPHL", "ARTIHRAD", "ARTISUMN", "ARTITRCH", "ARTIPORK", "ARTISOAR",
        "ARTIBLST", "ARTIPSBG", "ARTITELO", "ARTISPED", "ARTIBMAN", "ARTIBRAC", "ARTIATLP", "ARTISKLL",
        "ARTIBGEM", "ARTIGEMR", "ARTIGEMG", "ARTIGMG2", "ARTIGEMB", "ARTIGMB2", "ARTIBOK1", "ARTIBOK2",
        "ARTISKL2", "ARTIFWEP", "ARTICWEP", "ARTIMWEP", "ARTIGEAR", "ARTIGER2", "ARTIGER3", "ARTIGER4",
    };
    std::map<std::vector<int>, std::string> seen;
    for (const char *icon : icons)
    {
        ASSERT_EQ(lumps.count(icon), 1u) << icon;
        int width = 0;
        int height = 0;
        std::vector<int> pixels = DecodePatch(lumps.at(icon), &width, &height);
        pixels.push_back(width);
        pixels.push_back(height);
        const auto [at, fresh] = seen.emplace(pixels, icon);
        EXPECT_TRUE(fresh) << icon << " looks like " << at->second;
    }
}

// Over the page the automap draws every network player's arrow in colour 0
// and its walls in colours 80, 96 and 112, which smoothed lines draw as
// 107, 83 and 96; all but the dark 107 are light in the sample's palette.
// Each must stand out from every colour of the page.
TEST(MirelSampleArt, AutomapArrowsAndWallsStandOutFromThePage)
{
    const std::map<std::string, std::string> lumps = SampleLumps();
    const std::string palette = lumps.at("PLAYPAL").substr(0, 768);
    const std::string &page = lumps.at("AUTOPAGE");
    ASSERT_GE(page.size(), 320u * 158u);
    std::set<int> page_colours;
    for (size_t i = 0; i < 320u * 158u; ++i)
    {
        page_colours.insert(static_cast<uint8_t>(page[i]));
    }
    const struct
    {
        const char *what;
        int colour;
    } marks[] = {
        {"network arrow", 0}, {"wall", 80}, {"wall", 96}, {"wall", 112}, {"smoothed wall", 83},
    };
    for (const auto &mark : marks)
    {
        for (const int colour : page_colours)
        {
            EXPECT_GE(Contrast(palette, mark.colour, colour), 2.0)
                << mark.what << " colour " << mark.colour << " on page colour " << colour;
        }
    }
}

// The engine's texts write '[' where they mean '_' (the typing cursor,
// "GUS[PATCH[PATH"): the small fonts' last glyph is a low bar, on or below
// the base line of the letters, not a bracket.
TEST(MirelSampleArt, SmallFontsLastGlyphIsTheUnderscore)
{
    const std::map<std::string, std::string> lumps = SampleLumps();
    for (const std::string font : {"FONTA", "FONTAY"})
    {
        // Rows that hold drawn pixels: of "A" (place 33) and of the last
        // glyph, '[' (place 59).
        auto rows = [&](const std::string &lump) {
            int width = 0;
            int height = 0;
            const std::vector<int> pixels = DecodePatch(lumps.at(lump), &width, &height);
            std::set<int> drawn;
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    if (pixels[static_cast<size_t>(y * width + x)] >= 0)
                    {
                        drawn.insert(y);
                    }
                }
            }
            return drawn;
        };
        const std::set<int> letter = rows(font + "33");
        const std::set<int> last = rows(font + "59");
        ASSERT_FALSE(letter.empty()) << font;
        ASSERT_EQ(last.size(), 1u) << font << ": the last glyph is not one bar";
        EXPECT_GE(*last.begin(), *letter.rbegin()) << font << ": the bar is above the letters' base";
    }
}

}  // namespace
