// The menus in process, for tests of their input, drawing and save pages:
// a test WAD with a HUD font whose glyphs differ in width and colour and
// every picture the classic, save and load pages draw; a frame buffer;
// stand-in colour ranges whose tables turn every index into the range's
// own number, so a drawn pixel tells which translation drew it; a
// recording sound module; and the menu state fresh from M_Init on an
// episode data set of version 1.9 (tests change the game settings and
// call Restart()).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i_input.h"
#include "i_video.h"
#include "process.h"
#include "wad_writer.h"

class MenuFixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs M_Init again after the game settings changed (menu closed).
    void Restart();
    // Loads the test WAD, less the lumps named in drop.
    void LoadWad(const std::vector<std::string> &drop = {});
    // A frame of resolution res and width (in frame pixels), filled with
    // kBackground.
    void Screen(int res, int width);

    // Offers an event to M_Responder; returns whether it was used.
    bool Event(evtype_t type, int data1, int data2 = 0, int data3 = 0, int data4 = 0);
    // A key press (data2 the key, data3 ch).
    bool Key(int key, int ch = 0);
    // The sounds started since the last call, by sound number.
    std::vector<int> Sounds();

    void Clear(pixel_t colour = kBackground);

  public:
    pixel_t At(int x, int y) const { return frame_[static_cast<size_t>(x) * SCREENHEIGHT + y]; }

    // Colour of glyph c of the font (untranslated), and its width.
    static pixel_t GlyphColour(char c);
    static int GlyphWidth(char c);
    // Colour of palette index i.
    static pixel_t IndexColour(int i);
    // The colour a range's translation draws.
    static pixel_t RangeColour(int range) { return IndexColour(range); }

    static constexpr pixel_t kBackground = 0xFF102030u;
    static constexpr int kGlyphHeight = 7;

  protected:
    TempDir dir_;
    std::vector<pixel_t> frame_;
};
