// Screenshots through a real (headless) SDL window and software renderer:
// the files are read back by an independent decoder (Python's imaging
// library in a child process) for size and pixels; names are numbered and
// never replace anything; folders that cannot be written and full folders
// give warnings, never a fatal error.

#include <gtest/gtest.h>

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "i_shot.h"
#include "i_video.h"
#include "m_config.h"
#include "m_misc.h"
#include "planted_link.h"
#include "process.h"

namespace
{

const char *const python = "/usr/bin/python3";

const char *const decoder = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
sys.stdout.write('%s %s %d %d\n' % (im.format, im.mode, im.width, im.height))
if sys.argv[2] == '1':
    sys.stdout.write(im.convert('RGB').tobytes().hex())
elif sys.argv[2] == 'at':
    rgb = im.convert('RGB')
    for i in range(3, len(sys.argv), 2):
        sys.stdout.write('%02x%02x%02x' % rgb.getpixel((int(sys.argv[i]), int(sys.argv[i + 1]))))
)";

struct decoded_t
{
    std::string format;  // "PNG", "JPEG"
    std::string mode;    // "RGB" ...
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom
};

// Decodes the file; with_pixels: all pixels; points (x, y pairs): only the
// pixels at those points, in that order.
decoded_t Decode(const std::string &path, bool with_pixels = true, const std::vector<int> &points = {})
{
    decoded_t result;
    std::vector<std::string> args = {python, "-c", decoder, path,
                                      !points.empty() ? "at" : (with_pixels ? "1" : "0")};
    for (int v : points)
    {
        args.push_back(std::to_string(v));
    }
    const process_result_t run = RunProcess(python, args);
    EXPECT_EQ(run.exit_status, 0) << "decoder failed on " << path << ": " << run.err;
    const size_t newline = run.out.find('\n');
    if (run.exit_status != 0 || newline == std::string::npos)
    {
        return result;
    }
    char format[16] = {}, mode[16] = {};
    sscanf(run.out.c_str(), "%15s %15s %d %d", format, mode, &result.width, &result.height);
    result.format = format;
    result.mode = mode;
    const std::string hex = run.out.substr(newline + 1);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        result.rgb.push_back(static_cast<uint8_t>(strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return result;
}

std::vector<std::string> ListFolder(const std::string &path)
{
    std::vector<std::string> names;
    DIR *dir = opendir(path.c_str());
    if (dir == nullptr)
    {
        return names;
    }
    while (dirent *entry = readdir(dir))
    {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        {
            names.push_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The test picture: every pixel different enough to show any misplacement.
uint32_t Pattern(int x, int y)
{
    return 0xFF000000u | (static_cast<uint32_t>(x * 4 & 255) << 16) |
           (static_cast<uint32_t>(y * 6 & 255) << 8) | static_cast<uint32_t>((x * 7 + y * 3) & 255);
}

class ScreenshotTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }

    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override
    {
        saved_folder = screenshotdir;
        screenshotdir = M_StringDuplicate((dir.path() + "/").c_str());
    }

    void TearDown() override
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (screen != nullptr)
        {
            SDL_DestroyWindow(screen);
        }
        texture = nullptr;
        renderer = nullptr;
        screen = nullptr;
        free(screenshotdir);
        screenshotdir = saved_folder;
        screenshots_format = default_format;
        screenshots_png_compression = 6;
        screenshots_jpg_quality = 90;
        cleanshot_pending = 0;
        post_rendering_hook = nullptr;
        video_mirel_engine = 0;
        vid_aspect_ratio_correct = 0;
        SCREENWIDTH = SCREENHEIGHT = SCREENAREA = actualheight = 0;
    }

    // A window of window_w x window_h showing a width x height frame, the
    // picture aspect-corrected to width x shown_height when that differs.
    void Open(int window_w, int window_h, int width, int height, int shown_height)
    {
        screen = SDL_CreateWindow("shot", 0, 0, window_w, window_h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(screen, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SCREENWIDTH = width;
        SCREENHEIGHT = height;
        SCREENAREA = width * height;
        actualheight = shown_height;
        vid_aspect_ratio_correct = shown_height != height;
        if (vid_aspect_ratio_correct)
        {
            SDL_RenderSetLogicalSize(renderer, width, shown_height);
        }
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        ASSERT_NE(texture, nullptr) << SDL_GetError();
    }

    // Uploads a frame buffer (column-major, as the engine draws it) upright,
    // as the video module does.
    void Upload(uint32_t (*pattern)(int, int))
    {
        std::vector<uint32_t> frame(static_cast<size_t>(SCREENAREA));
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                frame[static_cast<size_t>(x) * SCREENHEIGHT + y] = pattern(x, y);
            }
        }
        std::vector<uint32_t> upright(frame.size());
        I_TransposeFrame(frame.data(), SCREENWIDTH, SCREENHEIGHT, upright.data(), SCREENWIDTH);
        ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, upright.data(), SCREENWIDTH * 4), 0);
    }

    // The decoded picture equals the pattern, channel by channel within
    // tolerance.
    void ExpectPicture(const decoded_t &picture, uint32_t (*pattern)(int, int), int tolerance = 0)
    {
        ASSERT_EQ(picture.width, SCREENWIDTH);
        ASSERT_EQ(picture.height, SCREENHEIGHT);
        ASSERT_EQ(picture.rgb.size(), static_cast<size_t>(SCREENAREA) * 3);
        int wrong = 0;
        for (int y = 0; y < SCREENHEIGHT && wrong < 5; ++y)
        {
            for (int x = 0; x < SCREENWIDTH && wrong < 5; ++x)
            {
                const uint32_t want = pattern(x, y);
                const uint8_t *got = &picture.rgb[(static_cast<size_t>(y) * SCREENWIDTH + x) * 3];
                const int channels[3] = {static_cast<int>(want >> 16 & 255),
                                         static_cast<int>(want >> 8 & 255), static_cast<int>(want & 255)};
                for (int c = 0; c < 3; ++c)
                {
                    if (abs(got[c] - channels[c]) > tolerance)
                    {
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << int(got[c])
                                      << " instead of " << channels[c];
                        ++wrong;
                        break;
                    }
                }
            }
        }
    }

    TempDir dir;
    char *saved_folder = nullptr;
    char *const default_format = screenshots_format;
};

void NoHook() {}

TEST_F(ScreenshotTest, PngHoldsTheFrameUpright)
{
    Open(64, 40, 64, 40, 40);
    Upload(Pattern);

    // A clean shot draws the unpresented frame into an off-screen target; a
    // regular shot with a one-shot routine pending draws it into the window
    // first. Both give the frame exactly, upright.
    cleanshot_pending = 1;
    ASSERT_TRUE(V_ScreenShot());
    cleanshot_pending = 0;
    post_rendering_hook = NoHook;
    ASSERT_TRUE(V_ScreenShot());
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"ZARN00.png", "ZARN01.png"}));

    for (const char *name : {"ZARN00.png", "ZARN01.png"})
    {
        SCOPED_TRACE(name);
        const decoded_t picture = Decode(dir.file(name));
        EXPECT_EQ(picture.format, "PNG");
        EXPECT_EQ(picture.mode, "RGB");
        ExpectPicture(picture, Pattern);
    }
}

TEST_F(ScreenshotTest, RegularShotReadsWhatTheWindowShows)
{
    Open(40, 30, 40, 30, 30);
    SDL_SetRenderDrawColor(renderer, 200, 30, 10, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 90, 250, 255);
    const SDL_Rect right = {20, 0, 20, 30};
    SDL_RenderFillRect(renderer, &right);
    SDL_RenderPresent(renderer);

    ASSERT_TRUE(V_ScreenShot());
    ExpectPicture(Decode(dir.file("ZARN00.png")),
                  [](int x, int) { return x < 20 ? 0xFFC81E0Au : 0xFF005AFAu; });
}

TEST_F(ScreenshotTest, JpegWhenTheFormatSaysJpg)
{
    Open(64, 48, 64, 48, 48);
    // Flat 8 x 8 blocks survive the encoding almost unchanged.
    auto blocks = [](int x, int y)
    {
        return 0xFF000000u | (static_cast<uint32_t>((x / 8) * 30) << 16) |
               (static_cast<uint32_t>((y / 8) * 40) << 8) | 0x60u;
    };
    Upload(blocks);
    cleanshot_pending = 1;
    char upper[] = "JPG";
    screenshots_format = upper;
    screenshots_jpg_quality = 100;
    ASSERT_TRUE(V_ScreenShot());
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"ZARN00.jpg"});
    const decoded_t picture = Decode(dir.file("ZARN00.jpg"));
    EXPECT_EQ(picture.format, "JPEG");
    ExpectPicture(picture, blocks, 6);
}

TEST_F(ScreenshotTest, CompressionLevelsAllGiveTheSamePicture)
{
    Open(64, 40, 64, 40, 40);
    Upload(Pattern);
    cleanshot_pending = 1;
    off_t sizes[4] = {};
    const int levels[4] = {0, 9, -5, 42};
    for (int i = 0; i < 4; ++i)
    {
        screenshots_png_compression = levels[i];
        ASSERT_TRUE(V_ScreenShot());
        char name[16];
        snprintf(name, sizeof(name), "ZARN%02d.png", i);
        SCOPED_TRACE(name);
        ExpectPicture(Decode(dir.file(name)), Pattern);
        struct stat st = {};
        ASSERT_EQ(stat(dir.file(name).c_str(), &st), 0);
        sizes[i] = st.st_size;
    }
    EXPECT_GT(sizes[0], sizes[1]);
}

TEST_F(ScreenshotTest, AspectCorrectionCutsTheBars)
{
    // A 1920 x 1080 window showing a 4:3 picture gives 1440 x 1080.
    Open(1920, 1080, 320, 200, 240);
    Upload(Pattern);
    cleanshot_pending = 1;
    ASSERT_TRUE(V_ScreenShot());
    cleanshot_pending = 0;
    post_rendering_hook = NoHook;
    ASSERT_TRUE(V_ScreenShot());
    // Each frame pixel becomes a 4.5 x 5.4 patch; the patch centres show it.
    // Only the clean shot's pixels are compared: the software renderer
    // misplaces letterboxed drawing in the window itself, so what a regular
    // shot reads there is not the picture.
    std::vector<int> points;
    std::vector<uint32_t> expected;
    for (int fx : {0, 1, 150, 319})
    {
        for (int fy : {0, 1, 99, 199})
        {
            points.push_back(fx * 1440 / 320 + 2);
            points.push_back(fy * 1080 / 200 + 2);
            expected.push_back(Pattern(fx, fy) & 0xFFFFFF);
        }
    }
    for (const char *name : {"ZARN00.png", "ZARN01.png"})
    {
        SCOPED_TRACE(name);
        const decoded_t picture = Decode(dir.file(name), false, points);
        EXPECT_EQ(picture.width, 1440);
        EXPECT_EQ(picture.height, 1080);
        if (strcmp(name, "ZARN01.png") == 0)
        {
            break;
        }
        ASSERT_EQ(picture.rgb.size(), expected.size() * 3);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const uint32_t got = static_cast<uint32_t>(picture.rgb[3 * i] << 16 |
                                                       picture.rgb[3 * i + 1] << 8 | picture.rgb[3 * i + 2]);
            EXPECT_EQ(got, expected[i]) << "point " << points[2 * i] << "," << points[2 * i + 1];
        }
    }
}

// Without aspect correction the window has no logical size: the frame
// drawn again for a shot fills the whole window, stretched, as presented.
TEST_F(ScreenshotTest, WithoutAspectCorrectionTheRedrawnFrameFillsTheWindow)
{
    Open(640, 400, 320, 200, 200);
    Upload(Pattern);
    post_rendering_hook = NoHook;
    ASSERT_TRUE(V_ScreenShot());
    std::vector<int> points;
    std::vector<uint32_t> expected;
    for (int fx : {0, 1, 150, 319})
    {
        for (int fy : {0, 1, 99, 199})
        {
            points.push_back(fx * 2 + 1);
            points.push_back(fy * 2 + 1);
            expected.push_back(Pattern(fx, fy) & 0xFFFFFF);
        }
    }
    const decoded_t picture = Decode(dir.file("ZARN00.png"), false, points);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    ASSERT_EQ(picture.rgb.size(), expected.size() * 3);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const uint32_t got = static_cast<uint32_t>(picture.rgb[3 * i] << 16 | picture.rgb[3 * i + 1] << 8 |
                                                   picture.rgb[3 * i + 2]);
        EXPECT_EQ(got, expected[i]) << "point " << points[2 * i] << "," << points[2 * i + 1];
    }
}

TEST_F(ScreenshotTest, NamesAreNumberedAndNeverReplaceAFile)
{
    Open(16, 10, 16, 10, 10);
    Upload(Pattern);
    cleanshot_pending = 1;
    const mode_t mask = umask(0);
    umask(mask);
    dir.write("ZARN00.png", "keep 0");
    dir.write("ZARN01.png", "keep 1");
    dir.write("ZARN00.jpg", "keep jpg");
    ASSERT_EQ(mkdir(dir.file("ZARN02.png").c_str(), 0755), 0);

    ASSERT_TRUE(V_ScreenShot());
    char bmp[] = "bmp";
    screenshots_format = bmp;
    ASSERT_TRUE(V_ScreenShot());
    char jpg[] = "jpg";
    screenshots_format = jpg;
    ASSERT_TRUE(V_ScreenShot());
    video_mirel_engine = 1;
    ASSERT_TRUE(V_ScreenShot());

    // No temporary file is left behind and nothing was overwritten.
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"MIREL00.jpg", "ZARN00.jpg", "ZARN00.png",
                                                                "ZARN01.jpg", "ZARN01.png", "ZARN02.png",
                                                                "ZARN03.png", "ZARN04.png"}));
    EXPECT_EQ(ReadWholeFile(dir.file("ZARN00.png")), "keep 0");
    EXPECT_EQ(ReadWholeFile(dir.file("ZARN01.png")), "keep 1");
    EXPECT_EQ(ReadWholeFile(dir.file("ZARN00.jpg")), "keep jpg");
    // The picture is readable by others as any new file, not private.
    struct stat st = {};
    ASSERT_EQ(stat(dir.file("ZARN03.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~static_cast<unsigned>(mask));
    EXPECT_EQ(Decode(dir.file("ZARN04.png"), false).format, "PNG");
    EXPECT_EQ(Decode(dir.file("ZARN01.jpg"), false).format, "JPEG");

    // Numbers past 99 just grow: ZARN100.png follows ZARN99.png.
    for (int n = 5; n <= 99; ++n)
    {
        char name[16];
        snprintf(name, sizeof(name), "ZARN%02d.png", n);
        dir.write(name, "");
    }
    video_mirel_engine = 0;
    screenshots_format = bmp;
    ASSERT_TRUE(V_ScreenShot());
    EXPECT_EQ(Decode(dir.file("ZARN100.png"), false).width, 16);
}

TEST_F(ScreenshotTest, FailuresWarnAndGoOn)
{
    Open(16, 10, 16, 10, 10);
    Upload(Pattern);
    cleanshot_pending = 1;
    const std::string file = dir.write("plain", "x");
    struct Case
    {
        std::string folder;
        const char *warning;
    };
    const Case cases[] = {
        {dir.file("missing") + "/", "V_ScreenShot: Couldn't create a screenshot in "},
        {file + "/", "V_ScreenShot: Couldn't create a screenshot in "},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.folder);
        free(screenshotdir);
        screenshotdir = M_StringDuplicate(c.folder.c_str());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(V_ScreenShot());
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.warning), std::string::npos);
    }

    // Every name taken: a warning, not a fatal error.
    TempDir full;
    for (int n = 0; n <= 9999; ++n)
    {
        char name[16];
        snprintf(name, sizeof(name), "ZARN%02d.png", n);
        const int fd = open(full.file(name).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    free(screenshotdir);
    screenshotdir = M_StringDuplicate((full.path() + "/").c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(V_ScreenShot());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no free name left"), std::string::npos);
    EXPECT_EQ(ListFolder(full.path()).size(), 10000u);

    // Nothing to read: no renderer.
    free(screenshotdir);
    screenshotdir = M_StringDuplicate((dir.path() + "/").c_str());
    SDL_Renderer *kept = renderer;
    renderer = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(V_ScreenShot());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("V_ScreenShot: Couldn't read"), std::string::npos);
    renderer = kept;
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"plain"});
}

// A picture too large for the room left (here a file-size limit, as a
// full disk) is refused with the system's reason, in either format, and
// leaves nothing behind.
TEST_F(ScreenshotTest, FailedWriteSaysWhy)
{
    Open(256, 256, 256, 256, 256);
    Upload(Pattern);
    // Uncompressed, so that the encoder's own writes meet the limit.
    screenshots_png_compression = 0;
    char png[] = "png";
    char jpg[] = "jpg";
    for (char *format : {png, jpg})
    {
        SCOPED_TRACE(format);
        screenshots_format = format;
        rlimit old_limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        rlimit small = old_limit;
        small.rlim_cur = 1000;
        void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        testing::internal::CaptureStderr();
        const bool written = V_ScreenShot();
        const std::string err = testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);
        EXPECT_FALSE(written);
        EXPECT_EQ(err, "V_ScreenShot: could not write " + dir.file("ZARN00.") + format +
                           ": writing failed: File too large\n");
        EXPECT_TRUE(ListFolder(dir.path()).empty());
    }
}

// A screenshot folder named through a link that another user planted in a
// folder shared by everyone: nothing is made where the link points.
TEST_F(ScreenshotTest, FolderThroughAPlantedLinkIsRefused)
{
    const std::string unavailable = PlantedLinksUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    Open(16, 10, 16, 10, 10);
    Upload(Pattern);
    const std::string mine = dir.file("mine");
    ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
    ASSERT_TRUE(MakeSharedFolder(dir.file("shared")));
    ASSERT_TRUE(PlantLink(mine, dir.file("shared/shots")));
    free(screenshotdir);
    screenshotdir = M_StringDuplicate(dir.file("shared/shots/").c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(V_ScreenShot());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "V_ScreenShot: Couldn't create a screenshot in " + dir.file("shared/shots/") +
                  ": its symbolic link " + dir.file("shared/shots") +
                  " belongs to another user in a sticky folder that anyone may write, so it is not followed\n");
    EXPECT_TRUE(ListFolder(mine).empty());
}

}  // namespace
