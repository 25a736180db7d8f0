/*
 * Reads the headers of WAV, Standard MIDI and AVI files from byte vectors so the tests can check
 * the generator's output. Each reader follows the container's framing (RIFF sizes, chunk bounds,
 * MThd/MTrk lengths) and fills its info struct. At the first inconsistency Fail stores a reason in
 * why and returns false, leaving out partly filled. ReadMidi adds to notes, channels and programs
 * instead of resetting them, so it needs a freshly constructed MidiInfo. Little-endian helpers
 * serve the RIFF formats and big-endian ones MIDI.
 */
#include "MediaReaders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// The top byte is widened to uint32_t before shifting by 24, because a promoted int byte of 0x80
// or more shifted that far would overflow int. Be32 does the same for its first byte.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
// Compares four bytes; the caller must ensure all four lie inside the buffer.
bool Is(const uint8_t* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

// Sets the reason and yields false, so a check can end with a single return Fail(...).
bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

} // namespace

// Reads the whole file in binary mode; a missing or unreadable file gives an empty vector, which
// the tests check for.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool ReadWav(const std::vector<uint8_t>& d, WavInfo& out, std::string& why) {
    if (d.size() < 12 || !Is(&d[0], "RIFF") || !Is(&d[8], "WAVE")) return Fail(why, "no RIFF WAVE header");
    // The RIFF size counts everything after its own 8-byte header, so a 44-byte file must store
    // 36.
    if (Le32(&d[4]) + 8 != d.size()) return Fail(why, "RIFF size does not match the file");
    bool fmt = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t size = Le32(&d[at + 4]);
        if (at + 8 + size > d.size()) return Fail(why, "chunk runs past the end");
        const uint8_t* body = &d[at + 8];
        if (Is(&d[at], "fmt ")) {
            if (size < 16) return Fail(why, "short fmt chunk");
            out.format = Le16(body);
            out.channels = Le16(body + 2);
            out.rate = int(Le32(body + 4));
            out.bits = Le16(body + 14);
            // The byte rate must equal rate * channels * bits / 8; 44100 Hz mono 16-bit gives
            // 88200.
            if (Le32(body + 8) != uint32_t(out.rate * out.channels * out.bits / 8))
                return Fail(why, "byte rate does not match");
            fmt = true;
        } else if (Is(&d[at], "data")) {
            if (!fmt) return Fail(why, "data before fmt");
            // Only 16-bit data with at least one channel is measured, which also keeps the frame
            // divisor below from being zero.
            if (out.bits != 16 || out.channels < 1) return Fail(why, "not 16-bit");
            // A frame holds one 2-byte sample per channel, so stereo uses 4 bytes a frame.
            const uint32_t frames = size / (2 * out.channels);
            out.seconds = double(frames) / out.rate;
            int peak = 0;
            // Samples are read as signed 16-bit across all channels; -32768 has magnitude 32768,
            // giving a peak of 1.0.
            for (uint32_t i = 0; i + 1 < size; i += 2) peak = std::max(peak, std::abs(int(int16_t(Le16(body + i)))));
            out.peak = peak / 32768.0;
            // The result comes from the first data chunk; chunks after it are not read.
            return true;
        }
        // Chunk bodies are padded to even length: a 7-byte chunk advances 8 + 7 + 1 = 16 bytes.
        at += 8 + size + (size & 1);
    }
    return Fail(why, "no data chunk");
}

bool ReadMidi(const std::vector<uint8_t>& d, MidiInfo& out, std::string& why) {
    // Only a header length of exactly 6 is accepted.
    if (d.size() < 14 || !Is(&d[0], "MThd") || Be32(&d[4]) != 6) return Fail(why, "no MThd header");
    out.format = Be16(&d[8]);
    out.tracks = Be16(&d[10]);
    out.division = Be16(&d[12]);
    // A set top bit means SMPTE time code; seconds can only be derived from ticks per quarter
    // note.
    if (out.division == 0 || (out.division & 0x8000)) return Fail(why, "no ticks-per-quarter division");
    // One tempo map for all tracks, keyed by absolute tick; a later track's tempo at the same tick
    // replaces an earlier one.
    std::map<uint32_t, uint32_t> tempo; // tick -> microseconds per quarter
    uint32_t lastTick = 0;
    size_t at = 14;
    // Tracks are read back to back, so each must begin exactly where the previous one ended.
    for (int t = 0; t < out.tracks; ++t) {
        if (at + 8 > d.size() || !Is(&d[at], "MTrk")) return Fail(why, "missing MTrk " + std::to_string(t));
        const size_t end = at + 8 + Be32(&d[at + 4]);
        if (end > d.size()) return Fail(why, "track runs past the end");
        size_t p = at + 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        while (p < end && !ended) {
            uint32_t delta = 0;
            // Variable-length quantity: 7 bits per byte, high bit meaning more follows, at most 4
            // bytes; 0x81 0x00 gives 128.
            for (int i = 0;; ++i) {
                if (p >= end || i == 4) return Fail(why, "bad delta time");
                const uint8_t b = d[p++];
                delta = delta << 7 | (b & 0x7F);
                if (!(b & 0x80)) break;
            }
            tick += delta;
            if (p >= end) return Fail(why, "event cut off");
            uint8_t b = d[p];
            // A byte with the high bit is a new status and is consumed. Otherwise running status
            // reuses the last status, and the byte stays as the first data byte.
            if (b & 0x80) {
                status = b;
                ++p;
            } else if (!status) {
                return Fail(why, "running status without a status");
            }
            if (status == 0xFF) {
                if (p + 2 > end) return Fail(why, "meta event cut off");
                const uint8_t type = d[p];
                const uint8_t len = d[p + 1]; // the generator's meta events are short
                // The length is taken as one byte, so a length with the high bit, which would need
                // more VLQ bytes, is rejected.
                if (len & 0x80 || p + 2 + len > end) return Fail(why, "bad meta length");
                // Set Tempo holds 3 big-endian bytes of microseconds per quarter; 07 A1 20 is
                // 500000, which is 120 beats a minute.
                if (type == 0x51 && len == 3) tempo[tick] = uint32_t(d[p + 2]) << 16 | d[p + 3] << 8 | d[p + 4];
                if (type == 0x2F) ended = true;
                p += 2 + len;
                // Clearing status after a meta event makes a following data byte without a status
                // fail instead of reusing the meta status.
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                return Fail(why, "unexpected system-exclusive event");
            } else {
                const int hi = status & 0xF0;
                // Program change and channel pressure carry one data byte; the other channel
                // messages carry two.
                const int n = (hi == 0xC0 || hi == 0xD0) ? 1 : 2;
                if (p + n > end) return Fail(why, "channel event cut off");
                // A note-on with velocity 0 acts as a note-off and is not counted.
                if (hi == 0x90 && d[p + 1] > 0) {
                    ++out.notes;
                    out.channels |= 1 << (status & 0x0F);
                }
                // Program changes are appended in file order, so front() is the first one in the
                // file.
                if (hi == 0xC0) out.programs.push_back(d[p]);
                p += n;
            }
            // lastTick ends as the latest event tick across all tracks, the end of the piece.
            lastTick = std::max(lastTick, tick);
        }
        if (!ended) return Fail(why, "track " + std::to_string(t) + " has no end-of-track event");
        // The end-of-track event must be the track's last bytes.
        if (p != end) return Fail(why, "data after end-of-track");
        at = end;
    }
    // Seconds through the tempo map (120 beats a minute until the first tempo event).
    double seconds = 0;
    uint32_t prevTick = 0, us = 500000;
    for (auto [tk, u] : tempo) {
        if (tk > lastTick) break;
        seconds += double(tk - prevTick) / out.division * us / 1e6;
        prevTick = tk;
        us = u;
    }
    // The final segment runs from the last tempo change to the last event.
    seconds += double(lastTick - prevTick) / out.division * us / 1e6;
    out.seconds = seconds;
    return true;
}

bool ReadAvi(const std::vector<uint8_t>& d, AviInfo& out, std::string& why) {
    if (d.size() < 12 || !Is(&d[0], "RIFF") || !Is(&d[8], "AVI ")) return Fail(why, "no RIFF AVI header");
    if (Le32(&d[4]) + 8 != d.size()) return Fail(why, "RIFF size does not match the file");
    bool avih = false, strf = false;
    // Walks the chunks of a range, descending into LIST chunks.
    auto walk = [&](auto&& self, size_t from, size_t to, bool inMovi) -> bool {
        for (size_t at = from; at + 8 <= to;) {
            const uint32_t size = Le32(&d[at + 4]);
            if (at + 8 + size > to) return Fail(why, "chunk runs past its list");
            const uint8_t* body = &d[at + 8];
            if (Is(&d[at], "LIST")) {
                // A LIST body opens with its 4-byte list type, so its children start at at + 12.
                if (size < 4) return Fail(why, "empty LIST");
                if (!self(self, at + 12, at + 8 + size, Is(body, "movi"))) return false;
            } else if (Is(&d[at], "avih")) {
                if (size < 56) return Fail(why, "short avih");
                // Main header fields: flags at 12, total frames at 16, width at 32 and height at
                // 36. Flag 0x10 marks an index.
                out.frames = Le32(body + 16);
                out.width = Le32(body + 32);
                out.height = Le32(body + 36);
                out.hasIndex = Le32(body + 12) & 0x10;
                avih = true;
            } else if (Is(&d[at], "strf")) {
                if (size < 40) return Fail(why, "short strf");
                // strf holds a BITMAPINFOHEADER: height at 8, bit count at 14 and compression at
                // 16.
                out.bitmapHeight = int32_t(Le32(body + 8));
                out.bitCount = Le16(body + 14);
                out.compression = Le32(body + 16);
                strf = true;
            } else if (inMovi && (Is(&d[at], "00db") || Is(&d[at], "00dc"))) {
                ++out.frameChunks;
            } else if (Is(&d[at], "idx1")) {
                // Each idx1 entry is 16 bytes, so any other size is broken.
                if (size % 16 != 0) return Fail(why, "idx1 of a broken size");
            }
            // Chunks are padded to even length, the same as in ReadWav.
            at += 8 + size + (size & 1);
        }
        return true;
    };
    // The walk starts after the 12-byte RIFF header and covers the whole file as the top range.
    if (!walk(walk, 12, d.size(), false)) return false;
    // Without both headers the fields keep their default zeros, so both are required.
    if (!avih) return Fail(why, "no avih");
    if (!strf) return Fail(why, "no strf");
    return true;
}
