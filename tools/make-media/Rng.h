#pragma once
// A small deterministic random generator (splitmix64), so that every run of the tool writes
// the same bytes on every machine; the standard distributions differ between libraries.
#include <cstdint>
#include <string_view>

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    // A seed made from a name, so that each file gets its own stream.
    static uint64_t Seed(std::string_view name) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [0, n); 0 when n <= 0.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t s_;
};
