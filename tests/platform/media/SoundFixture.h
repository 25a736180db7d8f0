#pragma once
// Writes WAV and MIDI files for the sound tests.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace soundfixture {

// A 16-bit mono WAV of Ms milliseconds at 44100 Hz holding one constant sample value, so
// that the mixer's output shows which effect was playing.
inline void WriteConstantWav(const std::string& Path, int Ms, int16_t Value) {
    const uint32_t Rate = 44100, Samples = Rate * uint32_t(Ms) / 1000, DataBytes = Samples * 2;
    std::vector<uint8_t> B;
    auto P32 = [&](uint32_t V) {
        for (int I = 0; I < 4; ++I)
            B.push_back(uint8_t(V >> (8 * I)));
    };
    auto P16 = [&](uint16_t V) {
        B.push_back(uint8_t(V));
        B.push_back(uint8_t(V >> 8));
    };
    auto Id = [&](const char* S) { B.insert(B.end(), S, S + 4); };
    Id("RIFF");
    P32(36 + DataBytes);
    Id("WAVE");
    Id("fmt ");
    P32(16);
    P16(1);
    P16(1);
    P32(Rate);
    P32(Rate * 2);
    P16(2);
    P16(16);
    Id("data");
    P32(DataBytes);
    for (uint32_t I = 0; I < Samples; ++I)
        P16(uint16_t(Value));
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
}

// A General-MIDI file (format 0) of Notes short piano notes of NoteMs milliseconds each.
inline void WriteMidi(const std::string& Path, int Notes, int NoteMs) {
    std::vector<uint8_t> T;
    auto Var = [&](uint32_t V) {
        uint8_t Tmp[4];
        int N = 0;
        Tmp[N++] = V & 0x7F;
        while (V >>= 7)
            Tmp[N++] = uint8_t(0x80 | (V & 0x7F));
        while (N)
            T.push_back(Tmp[--N]);
    };
    // 480 ticks a quarter at 500000 us a quarter: one tick is 1.0417 ms.
    const uint32_t Ticks = uint32_t(NoteMs) * 480 / 500;
    Var(0);
    T.insert(T.end(), {0xC0, 0x00}); // piano
    for (int I = 0; I < Notes; ++I) {
        Var(0);
        T.insert(T.end(), {0x90, uint8_t(60 + I % 12), 100});
        Var(Ticks);
        T.insert(T.end(), {0x80, uint8_t(60 + I % 12), 0});
    }
    Var(0);
    T.insert(T.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> B = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                              0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const uint32_t Len = uint32_t(T.size());
    B.insert(B.end(), {uint8_t(Len >> 24), uint8_t(Len >> 16), uint8_t(Len >> 8), uint8_t(Len)});
    B.insert(B.end(), T.begin(), T.end());
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
}

} // namespace soundfixture
