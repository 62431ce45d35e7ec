// Memory streams: reading within the data, growing writes, seeking and misuse.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "memio.h"
#include "z_zone.h"

namespace
{

// Exercises the memory stream calls end to end on real streams. The fixture starts the zone once
// before the first test and shuts it down after the last, so a test has to close its streams
// before it returns. The tests open streams over a local array or a fresh write buffer, then
// compare returned counts, the position and the stored bytes.
class Memio : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }
    static void TearDownTestSuite() { Z_Shutdown(); }
};

// Copies the stream's bytes into a string, with the length taken from the stream, so the result
// stays valid after mem_close and may hold NUL bytes.
std::string Contents(memfile_t *stream)
{
    void *buffer;
    size_t length;
    mem_buffer(stream, &buffer, &length);
    return {static_cast<char *>(buffer), length};
}

}  // namespace

TEST_F(Memio, ReadTakesOnlyWholeItemsLeft)
{
    const char data[] = "0123456789";
    memfile_t *stream = mem_open_read(data, 10);
    char out[16] = {};

    ASSERT_EQ(mem_seek(stream, 5), 0);
    // Five bytes remain from position 5, which makes two whole items of two bytes. The odd byte
    // '9' stays unread, so the position stops at 9 and not at 10.
    EXPECT_EQ(mem_fread(out, 2, 3, stream), 2u);
    EXPECT_EQ(std::string(out, 4), "5678");
    EXPECT_EQ(mem_tell(stream), 9u);

    EXPECT_EQ(mem_fread(out, 2, 1, stream), 0u);
    EXPECT_EQ(mem_tell(stream), 9u);
    EXPECT_EQ(mem_fread(out, 1, 5, stream), 1u);
    EXPECT_EQ(out[0], '9');
    EXPECT_EQ(mem_fread(out, 1, 1, stream), 0u);
    EXPECT_EQ(mem_fread(out, 0, 4, stream), 0u);

    // The caller's bytes are read in place.
    void *buffer;
    size_t length;
    mem_buffer(stream, &buffer, &length);
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(length, 10u);
    mem_close(stream);
}

TEST_F(Memio, ReadAfterPositionSetPastTheDataReadsNothing)
{
    const char data[] = "abcd";
    memfile_t *stream = mem_open_read(data, 4);
    // The field is set directly because mem_seek refuses a target past the data.
    stream->position = 100;
    char out[4];
    EXPECT_EQ(mem_fread(out, 1, 4, stream), 0u);
    EXPECT_EQ(mem_tell(stream), 100u);
    mem_close(stream);
}

TEST_F(Memio, WritesGrowTheBufferByDoubling)
{
    memfile_t *stream = mem_open_write();
    EXPECT_EQ(stream->alloced, 1024);

    std::string big(1500, 'x');
    for (size_t i = 0; i < big.size(); ++i)
    {
        big[i] = static_cast<char>('a' + i % 26);
    }
    // 1500 bytes do not fit in 1024, so one doubling to 2048 is enough.
    EXPECT_EQ(mem_fwrite(big.data(), 1, big.size(), stream), big.size());
    EXPECT_EQ(stream->alloced, 2048);
    EXPECT_EQ(mem_tell(stream), 1500u);
    EXPECT_EQ(Contents(stream), big);

    // One write that needs several doublings at once.
    std::string huge(9000, 'z');
    // The data now ends at 1500 + 9000 = 10500, so the size goes from 2048 through 4096 and 8192
    // to 16384.
    EXPECT_EQ(mem_fwrite(huge.data(), 9, 1000, stream), 1000u);
    EXPECT_EQ(stream->alloced, 16384);
    EXPECT_EQ(Contents(stream), big + huge);
    mem_close(stream);
}

TEST_F(Memio, SeekInWriteStreamOverwritesAndKeepsLength)
{
    memfile_t *stream = mem_open_write();
    mem_fputs("header-body", stream);
    // A null string adds nothing, as the contents checked below show.
    mem_fputs(nullptr, stream);
    ASSERT_EQ(mem_seek(stream, 0), 0);
    mem_fputs("HEAD", stream);
    EXPECT_EQ(Contents(stream), "HEADer-body");
    EXPECT_EQ(mem_tell(stream), 4u);

    // Seeking to the very end is allowed and appends from there.
    ASSERT_EQ(mem_seek(stream, 11), 0);
    EXPECT_EQ(mem_fwrite("!", 1, 1, stream), 1u);
    EXPECT_EQ(Contents(stream), "HEADer-body!");
    mem_close(stream);
}

TEST_F(Memio, SeekPastTheDataFailsAndLeavesPosition)
{
    const char data[] = "abcdef";
    memfile_t *stream = mem_open_read(data, 6);
    ASSERT_EQ(mem_seek(stream, 2), 0);
    // Position 6 equals the length and is the last one accepted; 7 fails below.
    EXPECT_EQ(mem_seek(stream, 6), 0);
    ASSERT_EQ(mem_seek(stream, 2), 0);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(mem_seek(stream, 7), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error seeking to 7\n");
    EXPECT_EQ(mem_tell(stream), 2u);
    mem_close(stream);
}

TEST_F(Memio, WrongDirectionIsRefusedWithZeroCount)
{
    const char data[] = "abcdef";
    memfile_t *reader = mem_open_read(data, 6);
    EXPECT_EQ(mem_fwrite("xy", 1, 2, reader), 0u);
    mem_fputs("xy", reader);
    EXPECT_EQ(mem_tell(reader), 0u);
    EXPECT_EQ(Contents(reader), "abcdef");
    mem_close(reader);

    memfile_t *writer = mem_open_write();
    mem_fputs("abc", writer);
    char out[4] = {};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(mem_fread(out, 1, 3, writer), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "not a read stream\n");
    EXPECT_EQ(mem_tell(writer), 3u);
    mem_close(writer);
}
