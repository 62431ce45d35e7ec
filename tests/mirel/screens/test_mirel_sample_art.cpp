// The Mirel sample IWAD's own pictures where the engine's fixed colours and
// places meet them: every artifact has an icon told apart from every other
// one at a glance, and the automap page lets the arrows and walls the
// engine draws in fixed palette colours stand out.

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
    // Two icons are told apart at a glance when enough of their pixels
    // differ clearly: a pixel drawn in one and not the other, or colours
    // far apart (two shades of one orange are not).
    const std::string &palette = lumps.at("PLAYPAL");
    auto far_apart = [&](int a, int b)
    {
        if ((a < 0) != (b < 0))
        {
            return true;
        }
        if (a < 0)
        {
            return false;
        }
        double d2 = 0;
        for (int c = 0; c < 3; ++c)
        {
            const double d = static_cast<uint8_t>(palette.at(static_cast<size_t>(a * 3 + c))) -
                             static_cast<double>(static_cast<uint8_t>(palette.at(static_cast<size_t>(b * 3 + c))));
            d2 += d * d;
        }
        return d2 > 60.0 * 60.0;
    };
    std::vector<std::vector<int>> pictures;
    for (const char *icon : icons)
    {
        ASSERT_EQ(lumps.count(icon), 1u) << icon;
        int width = 0;
        int height = 0;
        pictures.push_back(DecodePatch(lumps.at(icon), &width, &height));
        ASSERT_EQ(width, 24) << icon;
        ASSERT_EQ(height, 24) << icon;
    }
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        for (size_t j = i + 1; j < pictures.size(); ++j)
        {
            int differing = 0;
            for (size_t p = 0; p < pictures[i].size(); ++p)
            {
                differing += far_apart(pictures[i][p], pictures[j][p]) ? 1 : 0;
            }
            EXPECT_GE(differing, 20) << icons[i] << " looks like " << icons[j];
        }
    }
}

// The credit page's two lines below the menus' rows (from y 170) stand
// apart, and neither is cut by the screen's last row.
TEST(MirelSampleArt, CreditLinesAreWholeAndApart)
{
    const std::map<std::string, std::string> lumps = SampleLumps();
    int width = 0;
    int height = 0;
    const std::vector<int> page = DecodePatch(lumps.at("CREDIT"), &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    const int ground = page[static_cast<size_t>(199 * width)];
    std::vector<bool> written;
    for (int y = 170; y < height; ++y)
    {
        bool any = false;
        for (int x = 0; x < width; ++x)
        {
            any = any || page[static_cast<size_t>(y * width + x)] != ground;
        }
        written.push_back(any);
    }
    int bands = 0;
    for (size_t i = 0; i < written.size(); ++i)
    {
        bands += written[i] && (i == 0 || !written[i - 1]) ? 1 : 0;
    }
    EXPECT_EQ(bands, 2) << "the heading and the credit line, with a gap";
    EXPECT_FALSE(written.back()) << "the last row is written: a line is cut";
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
