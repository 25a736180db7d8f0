/*
 * Each binary writer builds its whole file in memory, then hands it to Save, which writes it in
 * one go and throws std::runtime_error when opening or writing fails. Bytes adds little-endian
 * fields. Where a chunk size is not known yet, the writer stores 0, remembers the position, and
 * fills in the real size with PatchU32 once the chunk is done. MidiFile only collects events per
 * track; Write sorts them and encodes them. WriteAvi and WriteBmp share BottomUpBgr for their
 * pixel rows. JPEG and PNG go through QImageWriter.
 */
#include "Writers.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Little-endian byte buffer.
struct Bytes {
    std::vector<uint8_t> b;
    void U8(uint32_t v) { b.push_back(uint8_t(v)); }
    // Low byte first, and U32 writes its low half first, so 0x12345678 comes out as 78 56 34 12.
    void U16(uint32_t v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void FourCC(const char* s) { b.insert(b.end(), s, s + 4); }
    void Raw(const std::vector<uint8_t>& r) { b.insert(b.end(), r.begin(), r.end()); }
    // The position comes from Size() taken just before a placeholder U32(0), so it always lies
    // inside the buffer.
    void PatchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    }
    size_t Size() const { return b.size(); }
};

void Save(const QString& path, const std::vector<uint8_t>& data) {
    QFile f(path);
    // Truncate lets a shorter new file fully replace an old one, and a partial write counts as a
    // failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) !=
            qint64(data.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// MIDI variable-length number: seven bits per byte, most significant group first, with the top bit
// set on every byte but the last. For 200, buf gets 0x48 and then 0x81, and the output is 81 48.
// Five bytes hold the 35 bits a uint32_t can need.
void VarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = uint8_t((v & 0x7F) | 0x80);
    while (n) out.push_back(buf[--n]);
}

void BigU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Rows of 24-bit blue, green, red pixels, bottom row first, each padded to 4 bytes.
std::vector<uint8_t> BottomUpBgr(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // Rows are rounded up to a multiple of 4 bytes, so width 5 gives 15 bytes and a stride of 16,
    // with the pad bytes left at 0.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> out(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        // Source rows are read from the last to the first, and red and blue swap places in each
        // pixel.
        const uchar* src = rgb.constScanLine(h - 1 - y);
        uint8_t* dst = out.data() + size_t(stride) * y;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return out;
}

} // namespace

void WriteWav(const QString& path, const std::vector<float>& samples, int rate) {
    Bytes w;
    // Two bytes per mono sample. The RIFF size of 36 + dataSize counts "WAVE", the 24-byte fmt
    // chunk and the 8-byte data header.
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    w.FourCC("RIFF");
    w.U32(36 + dataSize);
    w.FourCC("WAVE");
    w.FourCC("fmt ");
    w.U32(16);
    w.U16(1); // PCM
    w.U16(1); // mono
    w.U32(uint32_t(rate));
    w.U32(uint32_t(rate) * 2);
    w.U16(2);
    w.U16(16);
    w.FourCC("data");
    w.U32(dataSize);
    for (float s : samples) {
        // Clamped first so the scaling cannot overflow; -1 maps to -32767, and the cast keeps the
        // two's-complement bytes.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        w.U16(uint16_t(int16_t(v)));
    }
    Save(path, w.b);
}

void MidiFile::EnsureConductor() {
    // The conductor is made lazily but always first, so it stays at index 0 and the first AddTrack
    // returns 1.
    if (tracks_.empty()) tracks_.push_back({"Conductor", {}});
}

int MidiFile::AddTrack(const std::string& name) {
    EnsureConductor();
    tracks_.push_back({name, {}});
    return int(tracks_.size()) - 1;
}

void MidiFile::Tempo(int tick, double bpm) {
    EnsureConductor();
    // The tempo event stores microseconds per quarter note in three bytes: 120 bpm gives 500000.
    const uint32_t us = uint32_t(std::lround(60000000.0 / bpm));
    tracks_[0].events.push_back(
        {tick, 1, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}});
}

void MidiFile::TimeSignature(int tick, int num, int denPow2) {
    EnsureConductor();
    // The last two bytes are the MIDI standard's 24 clocks per metronome click and 8 thirty-second
    // notes per quarter; denPow2 is an exponent, so 2 means quarters.
    tracks_[0].events.push_back(
        {tick, 1, {0xFF, 0x58, 0x04, uint8_t(num), uint8_t(denPow2), 24, 8}});
}

void MidiFile::Program(int track, int tick, int channel, int program) {
    // at() throws for a bad track index; channel is ORed in unmasked and must be 0 to 15.
    tracks_.at(track).events.push_back(
        {tick, 1, {uint8_t(0xC0 | channel), uint8_t(program & 0x7F)}});
}

void MidiFile::Controller(int track, int tick, int channel, int number, int value) {
    tracks_.at(track).events.push_back(
        {tick, 1, {uint8_t(0xB0 | channel), uint8_t(number & 0x7F), uint8_t(value & 0x7F)}});
}

void MidiFile::Note(int track, int tick, int length, int channel, int key, int velocity) {
    // Empty notes and keys outside 0 to 127 are dropped without error. Velocity is kept at 1 or
    // more, because a note-on with velocity 0 acts as a note-off.
    if (length <= 0 || key < 0 || key > 127) return;
    const uint8_t k = uint8_t(key), v = uint8_t(std::clamp(velocity, 1, 127));
    auto& ev = tracks_.at(track).events;
    // The order is 0 for note-off, 1 for other events and 2 for note-on. A note ending at tick 480
    // therefore stops before a new note on the same key starts at 480.
    ev.push_back({tick, 2, {uint8_t(0x90 | channel), k, v}});
    ev.push_back({tick + length, 0, {uint8_t(0x80 | channel), k, 0}});
}

int MidiFile::EndTick() const {
    int end = 0;
    for (const auto& t : tracks_)
        for (const auto& e : t.events) end = std::max(end, e.tick);
    return end;
}

void MidiFile::Write(const QString& path) const {
    // Header chunk: length 6, format 1, then the track count and ticks per quarter, both
    // big-endian.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    out.push_back(uint8_t(tracks_.size() >> 8));
    out.push_back(uint8_t(tracks_.size()));
    out.push_back(uint8_t(division_ >> 8));
    out.push_back(uint8_t(division_));
    for (const auto& t : tracks_) {
        // Sorted on a copy because Write is const. The stable sort keeps insertion order among
        // events with the same tick and order.
        std::vector<Event> ev = t.events;
        std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> body;
        VarLen(body, 0);
        body.insert(body.end(), {0xFF, 0x03, uint8_t(t.name.size())});
        body.insert(body.end(), t.name.begin(), t.name.end());
        int last = 0;
        for (const auto& e : ev) {
            // After sorting, deltas are never negative.
            VarLen(body, uint32_t(e.tick - last));
            last = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        VarLen(body, 0);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk length is known only once the body is built.
        BigU32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    Save(path, out);
}

void WriteAvi(const QString& path, const std::vector<QImage>& frames, int framesPerSecond) {
    if (frames.empty()) throw std::runtime_error("no frames for " + path.toStdString());
    const int w = frames[0].width(), h = frames[0].height();
    const uint32_t frameSize = uint32_t(((w * 3 + 3) & ~3) * h);
    const uint32_t n = uint32_t(frames.size());
    Bytes a;
    a.FourCC("RIFF");
    // Patched at the end with the total size minus the 8 bytes of the RIFF id and size field.
    const size_t riffSize = a.Size();
    a.U32(0);
    a.FourCC("AVI ");

    a.FourCC("LIST");
    const size_t hdrlSize = a.Size();
    a.U32(0);
    a.FourCC("hdrl");
    a.FourCC("avih");
    a.U32(56);
    // Integer division: 30 frames per second gives 33333.
    a.U32(uint32_t(1000000 / framesPerSecond)); // microseconds per frame
    a.U32(frameSize * uint32_t(framesPerSecond));
    a.U32(0);
    a.U32(0x10); // AVIF_HASINDEX
    a.U32(n);
    a.U32(0);
    a.U32(1);
    a.U32(frameSize);
    a.U32(uint32_t(w));
    a.U32(uint32_t(h));
    for (int i = 0; i < 4; ++i) a.U32(0);

    a.FourCC("LIST");
    const size_t strlSize = a.Size();
    a.U32(0);
    a.FourCC("strl");
    a.FourCC("strh");
    a.U32(56);
    a.FourCC("vids");
    a.FourCC("DIB ");
    a.U32(0);
    a.U16(0);
    a.U16(0);
    a.U32(0);
    a.U32(1);                        // scale
    a.U32(uint32_t(framesPerSecond)); // rate
    a.U32(0);
    a.U32(n);
    a.U32(frameSize);
    a.U32(0xFFFFFFFFu);
    a.U32(0);
    a.U16(0);
    a.U16(0);
    a.U16(uint32_t(w));
    a.U16(uint32_t(h));
    a.FourCC("strf");
    a.U32(40);
    a.U32(40);
    a.U32(uint32_t(w));
    a.U32(uint32_t(h)); // positive: rows bottom-up
    a.U16(1);
    a.U16(24);
    a.U32(0); // BI_RGB
    a.U32(frameSize);
    a.U32(0);
    a.U32(0);
    a.U32(0);
    a.U32(0);
    // strl is patched before hdrl because it lies inside hdrl. Each size counts the bytes after
    // its own size field.
    a.PatchU32(strlSize, uint32_t(a.Size() - strlSize - 4));
    a.PatchU32(hdrlSize, uint32_t(a.Size() - hdrlSize - 4));

    a.FourCC("LIST");
    const size_t moviSize = a.Size();
    a.U32(0);
    // idx1 offsets count from the "movi" code, not from the start of the file.
    const size_t moviStart = a.Size();
    a.FourCC("movi");
    std::vector<uint32_t> offsets;
    for (const QImage& f : frames) {
        if (f.width() != w || f.height() != h)
            throw std::runtime_error("frames of different sizes in " + path.toStdString());
        offsets.push_back(uint32_t(a.Size() - moviStart));
        a.FourCC("00db");
        a.U32(frameSize);
        a.Raw(BottomUpBgr(f));
    }
    a.PatchU32(moviSize, uint32_t(a.Size() - moviSize - 4));

    a.FourCC("idx1");
    // Each index entry is 16 bytes.
    a.U32(16 * n);
    for (uint32_t off : offsets) {
        a.FourCC("00db");
        a.U32(0x10); // AVIIF_KEYFRAME
        a.U32(off);
        a.U32(frameSize);
    }
    a.PatchU32(riffSize, uint32_t(a.Size() - 8));
    Save(path, a.b);
}

void WriteBmp(const QString& path, const QImage& image) {
    const std::vector<uint8_t> pixels = BottomUpBgr(image);
    Bytes b;
    b.U8('B');
    b.U8('M');
    // 14-byte file header plus 40-byte info header plus the padded pixel rows.
    b.U32(uint32_t(14 + 40 + pixels.size()));
    b.U32(0);
    b.U32(14 + 40);
    b.U32(40);
    b.U32(uint32_t(image.width()));
    b.U32(uint32_t(image.height()));
    b.U16(1);
    b.U16(24);
    b.U32(0);
    b.U32(uint32_t(pixels.size()));
    b.U32(3780); // 96 dpi
    b.U32(3780);
    b.U32(0);
    b.U32(0);
    b.Raw(pixels);
    Save(path, b.b);
}

void WriteJpeg(const QString& path, const QImage& image, int quality) {
    QImageWriter w(path, "jpeg");
    w.setQuality(quality);
    w.setOptimizedWrite(true);
    // JPEG has no alpha, so the image is first converted to an opaque 32-bit format.
    if (!w.write(image.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 w.errorString().toStdString());
}

void WritePng(const QString& path, const QImage& image) {
    QImageWriter w(path, "png");
    if (!w.write(image))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 w.errorString().toStdString());
}
