// The music: eighteen General-MIDI tracks in three styles, composed from a seed per track.
// Style 1 is calm (slow, soft pads and arpeggios), style 2 upbeat (drums, bass, lead
// synths), style 3 classical (strings, harpsichord, flute, Alberti bass and dance metres).
#include "MakeMedia.h"
#include "Rng.h"
#include "Writers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

enum class Style { Calm, Upbeat, Classical };

struct TrackPlan {
    const char* folder;
    const char* name;
    Style style;
    int root;   // MIDI key of the tonic near middle C
    bool minor;
    double bpm;
    int beats;  // beats per bar
    int lead, chords, bass; // General-MIDI programs
    int progression;
};

// Chord progressions as scale degrees, two bars per chord at slow tempi.
const std::vector<std::vector<int>> Progressions = {
    {0, 4, 5, 3},             // I V vi IV
    {5, 3, 0, 4},             // vi IV I V
    {0, 5, 3, 4},             // I vi IV V
    {1, 4, 0, 5},             // ii V I vi
    {0, 5, 2, 6},             // i VI III VII
    {0, 3, 4, 0},             // i iv V i
    {0, 6, 5, 4},             // i VII VI V
    {0, 3, 6, 2, 5, 1, 4, 0}, // the circle of fifths
    {0, 3, 0, 4},             // I IV I V
};

const TrackPlan Tracks[] = {
    // Style 1: calm.
    {"mus", "MyHeart.mid", Style::Calm, 60, false, 72, 4, 73, 89, 32, 0},
    {"mus", "olun.mid", Style::Calm, 62, true, 66, 4, 11, 48, 42, 4},
    {"mus", "snaiges.mid", Style::Calm, 65, false, 76, 3, 8, 88, 32, 2},
    {"mus", "stranger.mid", Style::Calm, 57, true, 70, 4, 0, 49, 43, 5},
    {"mus", "Vasara.mid", Style::Calm, 67, false, 80, 4, 24, 89, 32, 1},
    {"mus", "angels.mid", Style::Calm, 63, false, 64, 4, 52, 91, 42, 3},
    {"mus", "tylu.mid", Style::Calm, 64, true, 68, 3, 46, 48, 32, 6},
    // Style 2: upbeat.
    {"mus1", "strikes.mid", Style::Upbeat, 64, true, 128, 4, 81, 5, 38, 4},
    {"mus1", "Crazy.mid", Style::Upbeat, 62, false, 136, 4, 80, 4, 33, 0},
    {"mus1", "notlove.mid", Style::Upbeat, 57, true, 118, 4, 29, 16, 34, 6},
    {"mus1", "Says.mid", Style::Upbeat, 60, false, 124, 4, 62, 2, 38, 1},
    {"mus1", "matrix.mid", Style::Upbeat, 59, true, 132, 4, 84, 90, 39, 5},
    {"mus1", "Mind.mid", Style::Upbeat, 65, false, 120, 4, 17, 5, 33, 8},
    {"mus1", "Flower.mid", Style::Upbeat, 67, false, 126, 4, 56, 4, 35, 2},
    // Style 3: classical.
    {"mus2", "Parvena.mid", Style::Classical, 62, true, 84, 4, 68, 48, 42, 6},
    {"mus2", "Classical.mid", Style::Classical, 60, false, 104, 4, 40, 6, 42, 7},
    {"mus2", "Ingratitud.mid", Style::Classical, 64, true, 96, 3, 73, 46, 43, 5},
    {"mus2", "Branle.mid", Style::Classical, 65, false, 112, 2, 72, 6, 42, 8},
};

const int MajorScale[] = {0, 2, 4, 5, 7, 9, 11};
const int MinorScale[] = {0, 2, 3, 5, 7, 8, 10};

class Composer {
public:
    explicit Composer(const TrackPlan& t) : t_(t), rng_(Rng::Seed(std::string(t.folder) + t.name)) {}

    void Write(const QString& path) {
        const int q = midi_.Division();
        midi_.Tempo(0, t_.bpm);
        midi_.TimeSignature(0, t_.beats, 2);
        lead_ = midi_.AddTrack("Melody");
        chords_ = midi_.AddTrack("Harmony");
        bass_ = midi_.AddTrack("Bass");
        Setup(lead_, 0, t_.lead, 100, 64);
        Setup(chords_, 1, t_.chords, t_.style == Style::Calm ? 80 : 72, 40);
        Setup(bass_, 2, t_.bass, 95, 80);
        if (t_.style == Style::Upbeat) {
            drums_ = midi_.AddTrack("Drums");
            midi_.Controller(drums_, 0, 9, 7, 95);
        }
        if (t_.style == Style::Classical) {
            counter_ = midi_.AddTrack("Counterpoint");
            Setup(counter_, 3, 41, 70, 90); // a viola a third below the melody
        }

        const std::vector<int>& prog = Progressions[t_.progression];
        const int barsPerChord = t_.bpm < 90 && t_.beats >= 4 ? 1 : (t_.beats <= 2 ? 2 : 1);
        const int phraseBars = int(prog.size()) * barsPerChord;
        const double barSeconds = t_.beats * 60.0 / t_.bpm;
        // About 100 to 150 seconds: whole phrases, at least four.
        int phrases = std::max(4, int(std::lround(125.0 / (barSeconds * phraseBars))));
        if (phrases * phraseBars * barSeconds > 170) phrases = std::max(2, int(170 / (barSeconds * phraseBars)));

        // Two melodies, A and B; the form is A A B A, repeated, each time slightly varied.
        const std::vector<Note> a = Melody(prog, barsPerChord);
        const std::vector<Note> b = Melody(prog, barsPerChord);
        const int bar = t_.beats * q;
        int at = 0;
        // One bar of harmony alone as an introduction.
        Harmony(at, prog[0], bar, 0);
        at += bar;
        for (int i = 0; i < phrases; ++i) {
            const bool useB = i % 4 == 2;
            const std::vector<Note>& m = useB ? b : a;
            // The repeat of A sounds an octave higher when that stays in a pleasant range.
            int highest = 0;
            for (const Note& n : m) highest = std::max(highest, n.key);
            const int lift = i % 4 == 1 && highest + 12 <= 86 ? 12 : 0;
            for (const Note& n : m) {
                const int key = n.key + lift;
                midi_.Note(lead_, at + n.at, n.len, 0, key, n.vel);
                if (counter_ >= 0 && n.len >= q && (n.at % q) == 0)
                    midi_.Note(counter_, at + n.at, n.len, 3, Third(key), n.vel - 25);
            }
            for (int c = 0; c < int(prog.size()); ++c)
                for (int k = 0; k < barsPerChord; ++k)
                    Harmony(at + (c * barsPerChord + k) * bar, prog[c], bar, i);
            at += phraseBars * bar;
        }
        // The close: the tonic chord held for a bar, then silence for the release.
        const std::vector<int> tonic = Chord(0, 0);
        for (int k : tonic) midi_.Note(chords_, at, bar * 2, 1, k, 70);
        midi_.Note(bass_, at, bar * 2, 2, t_.root - 24, 85);
        midi_.Note(lead_, at, bar * 2, 0, t_.root + 12, 80);
        if (drums_ >= 0) midi_.Note(drums_, at, q, 9, 49, 100);
        midi_.Write(path);
    }

private:
    struct Note {
        int at, len, key, vel;
    };

    void Setup(int track, int channel, int program, int volume, int pan) {
        midi_.Program(track, 0, channel, program);
        midi_.Controller(track, 0, channel, 7, volume);
        midi_.Controller(track, 0, channel, 10, pan);
        midi_.Controller(track, 0, channel, 91, t_.style == Style::Calm ? 90 : 50);
    }

    int Scale(int degree) const {
        const int* s = t_.minor ? MinorScale : MajorScale;
        const int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        const int d = degree - oct * 7;
        int k = t_.root + oct * 12 + s[d];
        return k;
    }

    // Triad on a scale degree; the dominant of a minor key takes its leading note.
    std::vector<int> Chord(int degree, int octave) const {
        std::vector<int> c = {Scale(degree), Scale(degree + 2), Scale(degree + 4)};
        if (t_.minor && (degree % 7) == 4) c[1] += 1;
        for (int& k : c) k += 12 * octave;
        return c;
    }

    int Third(int key) const {
        // A third below, kept in the key by searching the scale.
        for (int d = -30; d < 30; ++d)
            if (Scale(d) >= key) return Scale(d - 2);
        return key - 4;
    }

    std::vector<Note> Melody(const std::vector<int>& prog, int barsPerChord) {
        const int q = midi_.Division();
        std::vector<Note> out;
        // Rhythms in eighths per bar, by style and metre.
        std::vector<std::vector<int>> rhythms;
        if (t_.beats == 3)
            rhythms = {{2, 2, 2}, {4, 2}, {2, 1, 1, 2}, {3, 1, 2}, {6}};
        else if (t_.beats == 2)
            rhythms = {{1, 1, 1, 1}, {2, 1, 1}, {2, 2}, {1, 1, 2}};
        else if (t_.style == Style::Calm)
            rhythms = {{4, 4}, {2, 2, 4}, {6, 2}, {3, 1, 4}, {8}, {2, 2, 2, 2}};
        else if (t_.style == Style::Upbeat)
            rhythms = {{1, 1, 2, 1, 1, 2}, {3, 3, 2}, {2, 1, 1, 2, 2}, {1, 2, 1, 2, 2}, {2, 2, 1, 1, 1, 1}};
        else
            rhythms = {{1, 1, 1, 1, 2, 2}, {2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 1}, {3, 1, 2, 2}, {4, 2, 2}};
        const int eighth = q / 2;
        int degree = 7 + rng_.Below(3) * 2; // start on a chord note of the tonic, an octave up
        int at = 0;
        // A two-bar motif is made once and returns in the phrase, fitted to each chord.
        std::vector<std::pair<int, int>> motif; // (duration in eighths, step)
        for (int i = 0; i < 2; ++i)
            for (int d : rhythms[rng_.Below(int(rhythms.size()))])
                motif.push_back({d, rng_.Below(5) - 2});
        const int bars = int(prog.size()) * barsPerChord;
        for (int b = 0; b < bars; ++b) {
            const int chordDeg = prog[b / barsPerChord];
            const bool fromMotif = (b % 4) < 2 && b % 8 != 6;
            std::vector<std::pair<int, int>> bar;
            if (fromMotif) {
                // The half of the motif that belongs to this bar.
                int sum = 0;
                for (auto& m : motif) {
                    const int barIndex = sum / (t_.beats * 2);
                    if (barIndex == (b % 2)) bar.push_back(m);
                    sum += m.first;
                }
            } else {
                for (int d : rhythms[rng_.Below(int(rhythms.size()))]) bar.push_back({d, rng_.Below(5) - 2});
            }
            bool first = true;
            for (auto [dur, step] : bar) {
                if (first) {
                    // Strong beat: the nearest note of the chord.
                    int best = degree, bestDist = 99;
                    for (int c = -7; c <= 14; ++c) {
                        const int cand = chordDeg + c;
                        if (((cand - chordDeg) % 7 + 7) % 7 % 2 != 0 || ((cand - chordDeg) % 7 + 7) % 7 > 4) continue;
                        const int dist = std::abs(cand - (degree + step));
                        if (dist < bestDist) best = cand, bestDist = dist;
                    }
                    degree = best;
                } else {
                    degree += step == 0 ? (rng_.Chance(0.5) ? 1 : -1) : step;
                }
                degree = std::clamp(degree, 3, 14);
                const bool lastOfPhrase = b == bars - 1 && dur >= 2;
                const int len = dur * eighth - (t_.style == Style::Upbeat ? eighth / 4 : eighth / 8);
                const int vel = (first ? 96 : 82) + rng_.Below(10) - (t_.style == Style::Calm ? 12 : 0);
                out.push_back({at, len, Scale(lastOfPhrase ? 7 : degree), vel});
                at += dur * eighth;
                first = false;
            }
        }
        return out;
    }

    void Harmony(int at, int degree, int bar, int phrase) {
        const int q = midi_.Division();
        const std::vector<int> c = Chord(degree, 0);
        const int root = Scale(degree % 7) - 24;
        switch (t_.style) {
        case Style::Calm: {
            // A pad holding the chord, a broken chord above it and a long bass note.
            for (int k : c) midi_.Note(chords_, at, bar - 10, 1, k, 58);
            const int order[] = {0, 1, 2, 1};
            for (int i = 0; i < t_.beats * 2; ++i)
                midi_.Note(chords_, at + i * q / 2, q / 2, 1,
                           c[order[i % 4]] + 12, 45 + (i == 0 ? 10 : 0));
            midi_.Note(bass_, at, bar - 20, 2, root, 80);
            break;
        }
        case Style::Upbeat: {
            // Stabs on the off-beats, a driving bass in eighths and a rock beat.
            for (int i = 0; i < t_.beats; ++i)
                for (int k : c) midi_.Note(chords_, at + i * q + q / 2, q / 3, 1, k, 70);
            for (int i = 0; i < t_.beats * 2; ++i)
                midi_.Note(bass_, at + i * q / 2, q / 2 - 20, 2, root + (i % 4 == 3 ? 12 : 0), i % 2 ? 80 : 100);
            for (int i = 0; i < t_.beats * 2; ++i) {
                midi_.Note(drums_, at + i * q / 2, q / 4, 9, 42, i % 2 ? 60 : 85);
                if (i % 4 == 0) midi_.Note(drums_, at + i * q / 2, q / 4, 9, 36, 110);
                if (i % 4 == 2) midi_.Note(drums_, at + i * q / 2, q / 4, 9, 38, 105);
                if (i == 7 && phrase % 2 == 1) midi_.Note(drums_, at + i * q / 2 + q / 4, q / 4, 9, 38, 90);
            }
            break;
        }
        case Style::Classical: {
            // An Alberti bass in eighths (low, high, middle, high) and a bass on the beat.
            const int order[] = {0, 2, 1, 2};
            for (int i = 0; i < t_.beats * 2; ++i)
                midi_.Note(chords_, at + i * q / 2, q / 2 - 10, 1, c[order[i % 4]] - 12, 62 + (i % 4 == 0 ? 8 : 0));
            for (int i = 0; i < t_.beats; ++i)
                midi_.Note(bass_, at + i * q, q - 30, 2, i == 0 ? root : root + 7, i == 0 ? 85 : 65);
            break;
        }
        }
    }

    const TrackPlan& t_;
    Rng rng_;
    MidiFile midi_;
    int lead_ = -1, chords_ = -1, bass_ = -1, drums_ = -1, counter_ = -1;
};

} // namespace

void MakeMusic(const QString& mediaDir) {
    for (const TrackPlan& t : Tracks) {
        Composer c(t);
        c.Write(mediaDir + "/" + t.folder + "/" + t.name);
    }
}
