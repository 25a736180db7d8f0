#pragma once
// Small writers for the file formats the game reads: 16-bit PCM WAV, standard MIDI files,
// uncompressed AVI clips, 24-bit BMP and JPEG pictures. Each throws std::runtime_error with
// the file name when the file cannot be written.
#include <cstdint>
#include <string>
#include <vector>

class QImage;
class QString;

// Mono 16-bit PCM; samples are clipped to the 16-bit range.
void WriteWav(const QString& path, const std::vector<float>& samples, int rate);

// Standard MIDI file, format 1: track 0 holds tempo and metre, the others notes.
class MidiFile {
public:
    explicit MidiFile(int ticksPerQuarter = 480) : division_(ticksPerQuarter) {}
    int Division() const { return division_; }
    // Adds a track and returns its index; index 0 is the conductor track made at first use.
    int AddTrack(const std::string& name);
    void Tempo(int tick, double bpm);
    void TimeSignature(int tick, int num, int denPow2);
    void Program(int track, int tick, int channel, int program);
    void Controller(int track, int tick, int channel, int number, int value);
    void Note(int track, int tick, int length, int channel, int key, int velocity);
    // Tick of the last event of any track.
    int EndTick() const;
    void Write(const QString& path) const;

private:
    struct Event {
        int tick;
        int order; // note-offs before other events at the same tick
        std::vector<uint8_t> bytes;
    };
    struct Track {
        std::string name;
        std::vector<Event> events;
    };
    void EnsureConductor();
    std::vector<Track> tracks_;
    int division_;
};

// Uncompressed 24-bit AVI (BI_RGB, bottom-up rows) with an index; all frames the same size.
void WriteAvi(const QString& path, const std::vector<QImage>& frames, int framesPerSecond);

// 24-bit bottom-up BMP, as the class library's bitmap reads it.
void WriteBmp(const QString& path, const QImage& image);

void WriteJpeg(const QString& path, const QImage& image, int quality);
void WritePng(const QString& path, const QImage& image);
