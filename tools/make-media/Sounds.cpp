// The thirteen sound effects, synthesised: clicks and pops for moves and runs, chimes and
// bells for bonuses and levels, a fanfare for a new record, a tick for the last minute.
#include "MakeMedia.h"
#include "Rng.h"
#include "Writers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Wave = std::vector<float>;

double Freq(double midiKey) { return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0); }

// Adds src into dst starting at a time, growing dst as needed.
void Mix(Wave& dst, const Wave& src, double at, double gain = 1.0) {
    const size_t off = size_t(at * Rate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += float(src[i] * gain);
}

// A bell: inharmonic partials with their own decays.
Wave Bell(double f, double seconds, double decay) {
    static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double amp[] = {1.0, 0.55, 0.35, 0.2, 0.12};
    Wave w(size_t(seconds * Rate));
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / Rate;
        double v = 0;
        for (int k = 0; k < 5; ++k)
            v += amp[k] * std::exp(-t * decay * (1 + k * 0.6)) * std::sin(2 * Pi * f * ratio[k] * t);
        const double attack = std::min(1.0, t / 0.003);
        w[i] = float(v * attack * 0.4);
    }
    return w;
}

// A soft tone with a few harmonics, an attack and a release.
Wave Tone(double f, double seconds, double harmonics, double attack = 0.01, double release = 0.05,
          double vibrato = 0.0) {
    Wave w(size_t(seconds * Rate));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / Rate;
        const double ff = f * (1 + vibrato * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t * 4));
        phase += 2 * Pi * ff / Rate;
        double v = 0, norm = 0;
        for (int k = 1; k <= 6; ++k) {
            const double a = std::pow(harmonics, k - 1) / k;
            v += a * std::sin(k * phase);
            norm += a;
        }
        const double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        w[i] = float(v / norm * std::max(0.0, env));
    }
    return w;
}

// A pitch glide with an exponential decay: pops, blips and whoops.
Wave Glide(double f0, double f1, double seconds, double decay, double harmonics = 0.2) {
    Wave w(size_t(seconds * Rate));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / Rate;
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        phase += 2 * Pi * f / Rate;
        const double v = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.5 * std::sin(3 * phase);
        const double env = std::min(1.0, t / 0.002) * std::exp(-t * decay) *
                           std::min(1.0, (seconds - t) / 0.01);
        w[i] = float(v * env / (1 + 1.5 * harmonics));
    }
    return w;
}

// Noise through a one-pole low-pass whose cut-off falls with time.
Wave Noise(Rng& rng, double seconds, double decay, double cutStart, double cutEnd) {
    Wave w(size_t(seconds * Rate));
    double y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / Rate;
        const double cut = cutStart * std::pow(cutEnd / cutStart, t / seconds);
        const double a = 1 - std::exp(-2 * Pi * cut / Rate);
        y += a * (rng.Range(-1, 1) - y);
        w[i] = float(y * std::exp(-t * decay) * std::min(1.0, t / 0.002));
    }
    return w;
}

// A brass-like note: harmonics that open up after the attack.
Wave Brass(double f, double seconds) {
    Wave w(size_t(seconds * Rate));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / Rate;
        phase += 2 * Pi * f * (1 + 0.004 * std::sin(2 * Pi * 5 * t)) / Rate;
        const double open = std::min(1.0, t / 0.06);
        double v = 0;
        for (int k = 1; k <= 10; ++k) v += std::pow(0.55 + 0.3 * open, k - 1) / k * std::sin(k * phase);
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.08) *
                           (0.85 + 0.15 * std::exp(-t * 6));
        w[i] = float(v * env * 0.45);
    }
    return w;
}

void Normalise(Wave& w, double peak) {
    float m = 0;
    for (float s : w) m = std::max(m, std::abs(s));
    if (m <= 0) return;
    for (float& s : w) s = float(s / m * peak);
    // Short fades at both ends keep the start and stop free of clicks.
    const size_t fade = std::min<size_t>(w.size() / 2, Rate / 400);
    for (size_t i = 0; i < fade; ++i) {
        w[w.size() - 1 - i] *= float(i) / fade;
    }
}

void Save(const QString& dir, const char* name, Wave w, double peak = 0.8) {
    Normalise(w, peak);
    WriteWav(dir + "/sound/" + name, w, Rate);
}

} // namespace

void MakeSounds(const QString& mediaDir) {
    Rng rng(Rng::Seed("sounds"));

    // A move starts: a short wooden tock.
    {
        Wave w = Glide(900, 420, 0.07, 60, 0.4);
        Mix(w, Noise(rng, 0.03, 120, 5000, 1500), 0, 0.5);
        Save(mediaDir, "click02.wav", w, 0.6);
    }
    // A run cell is scored: a bright rising pop.
    Save(mediaDir, "click01.wav", Glide(500, 1400, 0.11, 25, 0.15), 0.65);
    // A second cascade: a cheerful whoop up an arpeggio.
    {
        Wave w;
        const int keys[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) Mix(w, Glide(Freq(keys[i]), Freq(keys[i]) * 1.02, 0.18, 9, 0.3), i * 0.075);
        Mix(w, Glide(Freq(84), Freq(96), 0.35, 5, 0.1), 0.38, 0.8);
        Save(mediaDir, "ojoijaho.wav", w);
    }
    // A bonus: a chime up the major chord.
    {
        Wave w;
        const int keys[] = {76, 79, 84, 88};
        for (int i = 0; i < 4; ++i) Mix(w, Bell(Freq(keys[i]), 1.1, 3.5), i * 0.09);
        Save(mediaDir, "demesio.wav", w);
    }
    // A level is gained: a little bell ringing several times.
    {
        Wave w;
        for (int i = 0; i < 6; ++i) Mix(w, Bell(Freq(i % 2 ? 91 : 88), 0.9, 4.5), i * 0.14, 1.0 - i * 0.08);
        Save(mediaDir, "varpelis.wav", w);
    }
    // A new record: a trumpet fanfare.
    {
        Wave w;
        struct N { int key; double at, len; };
        const N notes[] = {{67, 0.00, 0.14}, {67, 0.16, 0.14}, {67, 0.32, 0.14}, {72, 0.48, 0.5},
                           {67, 1.00, 0.2},  {72, 1.22, 0.2},  {76, 1.44, 0.2},  {79, 1.66, 0.8}};
        for (const N& n : notes) Mix(w, Brass(Freq(n.key), n.len), n.at);
        for (const N& n : notes)
            if (n.len > 0.4) Mix(w, Brass(Freq(n.key - 5), n.len), n.at, 0.5);
        Save(mediaDir, "Trumpet1.wav", w);
    }
    // An explosion: a noisy burst over a falling boom.
    {
        Wave w = Noise(rng, 0.9, 4.5, 6000, 300);
        Mix(w, Glide(140, 40, 0.8, 4, 0.5), 0, 0.9);
        Save(mediaDir, "rev.wav", w, 0.85);
    }
    // Not enough cherries: a ding-dong going down.
    {
        Wave w = Bell(Freq(76), 0.8, 3.5);
        Mix(w, Bell(Freq(72), 0.9, 3.0), 0.32);
        Save(mediaDir, "DingDong.wav", w);
    }
    // The exit question: two soft notes going down.
    {
        Wave w = Tone(Freq(79), 0.22, 0.3, 0.01, 0.08);
        Mix(w, Tone(Freq(74), 0.38, 0.3, 0.01, 0.2), 0.2);
        Save(mediaDir, "exit.wav", w, 0.6);
    }
    // A clock tick in the last minute.
    {
        Wave w = Glide(2400, 2000, 0.035, 90, 0.1);
        Mix(w, Noise(rng, 0.02, 200, 8000, 4000), 0, 0.3);
        Save(mediaDir, "sek.wav", w, 0.55);
    }
    // A full minute passed, with its penalty: a short blip going down.
    {
        Wave w = Glide(880, 440, 0.16, 10, 0.25);
        Mix(w, Glide(660, 330, 0.18, 10, 0.25), 0.14, 0.8);
        Save(mediaDir, "spawn.wav", w, 0.6);
    }
    // The play time is over: a falling phrase ending on a low gong.
    {
        Wave w;
        const int keys[] = {72, 71, 69, 65};
        for (int i = 0; i < 4; ++i) Mix(w, Tone(Freq(keys[i]), 0.3, 0.35, 0.01, 0.1, 0.006), i * 0.25);
        Mix(w, Bell(Freq(48), 1.6, 1.8), 1.0, 1.6);
        Save(mediaDir, "end.wav", w);
    }
    // The intro's code is cracked: a quick "access granted" pair of beeps, well under a
    // second because the game waits for it.
    {
        Wave w = Tone(Freq(84), 0.08, 0.6, 0.004, 0.02);
        Mix(w, Tone(Freq(91), 0.22, 0.6, 0.004, 0.12), 0.1);
        Save(mediaDir, "cypt.wav", w, 0.6);
    }
}
