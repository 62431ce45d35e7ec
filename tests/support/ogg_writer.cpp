// Ogg Vorbis files for tests, encoded with libvorbisenc.

#include "ogg_writer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace
{

// Builds a mono test tone and turns float samples into a complete Ogg Vorbis file held in a
// string. Samples pass through the encoder as blocks, then packets, then pages, and each page's
// header and body are appended to the string. That copy is made at once because a page only points
// into the stream's own buffers, which later calls reuse.
void AppendPage(std::string &out, const ogg_page &page)
{
    out.append(reinterpret_cast<const char *>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char *>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

// The length is cut to whole samples: 0.5 s at 11025 Hz gives 5512. Peaks stay within 0.5, half of
// full scale.
std::vector<float> SineWave(int rate, double seconds, double freq)
{
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
    {
        out[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * freq * static_cast<double>(i) / rate));
    }
    return out;
}

std::string MakeOggVorbis(int rate, const std::vector<float> &samples,
                          const std::vector<std::string> &comments)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.5f) != 0)
    {
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string &text : comments)
    {
        vorbis_comment_add(&comment, text.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Flushing forces the headers out even though they don't fill a page, since Vorbis requires
    // audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }

    // Samples go in in chunks; an empty write marks the end.
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // 2500 samples go in as 1024, 1024, 452 and then 0; empty input goes straight to the 0.
        const size_t chunk = std::min<size_t>(1024, samples.size() - done);
        if (chunk > 0)
        {
            float **buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            memcpy(buffer[0], samples.data() + done, chunk * sizeof(float));
            done += chunk;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
        // One write may complete no block or several, so everything ready is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // If no page carried the end-of-stream flag, this writes out what is left and guarantees
        // that the loop ends.
        if (chunk == 0 && !ended)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                AppendPage(out, page);
            }
            ended = true;
        }
    }

    // The block and encoder state go before the info they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
