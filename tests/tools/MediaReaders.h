#pragma once
// Readers of the headers of the generated media, independent of the generator's writers,
// so that a fault in a writer shows here. Each returns false with a reason on bad data.
#include <cstdint>
#include <string>
#include <vector>

struct WavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
    double peak = 0; // largest sample magnitude, 0..1
};
bool ReadWav(const std::vector<uint8_t>& data, WavInfo& out, std::string& why);

struct MidiInfo {
    int format = 0, tracks = 0, division = 0;
    int notes = 0;           // note-on events with a velocity
    int channels = 0;        // bit set of the channels that play notes
    std::vector<int> programs;
    double seconds = 0;      // time of the last event, through the tempo map
};
bool ReadMidi(const std::vector<uint8_t>& data, MidiInfo& out, std::string& why);

struct AviInfo {
    uint32_t frames = 0;      // frame count of the main header
    uint32_t width = 0, height = 0;
    uint32_t compression = 0; // BI_RGB 0, BI_RLE8 1
    uint32_t bitCount = 0;
    int32_t bitmapHeight = 0; // positive: bottom-up rows
    uint32_t frameChunks = 0; // "00db"/"00dc" chunks found in "movi"
    bool hasIndex = false;
};
bool ReadAvi(const std::vector<uint8_t>& data, AviInfo& out, std::string& why);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
