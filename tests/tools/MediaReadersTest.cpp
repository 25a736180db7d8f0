// The header readers used by the media tests refuse broken files instead of reading past
// their end, so a truncated or corrupted generated file fails its test cleanly.
#include "MediaReaders.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string Media = ZEL_MEDIA_DIR;

} // namespace

TEST(MediaReaders, TruncatedFilesAreRefused) {
    struct Case {
        const char* file;
        bool (*read)(const std::vector<uint8_t>&, std::string&);
    };
    const Case cases[] = {
        {"/sound/click01.wav", [](const std::vector<uint8_t>& d, std::string& w) { WavInfo i; return ReadWav(d, i, w); }},
        {"/mus/olun.mid", [](const std::vector<uint8_t>& d, std::string& w) { MidiInfo i; return ReadMidi(d, i, w); }},
        {"/pic/girlball.avi", [](const std::vector<uint8_t>& d, std::string& w) { AviInfo i; return ReadAvi(d, i, w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> data = ReadFileBytes(Media + c.file);
        ASSERT_GT(data.size(), 100u);
        std::string why;
        EXPECT_TRUE(c.read(data, why)) << why;
        for (size_t keep : {size_t(0), size_t(7), data.size() / 2, data.size() - 1}) {
            const std::vector<uint8_t> cut(data.begin(), data.begin() + keep);
            EXPECT_FALSE(c.read(cut, why)) << "kept " << keep << " bytes";
        }
    }
}
