#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small deterministic synthesis: every sound is a pure function of its
// parameters (the noise comes from a fixed-seed generator).
namespace synth {

using Samples = std::vector<float>;

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // Uniform in [-1, 1).
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// A plucked string (Karplus-Strong): `seconds` long at `frequency`,
// `brightness` in (0, 1] keeps more of the pluck's high partials.
Samples pluck(int rate, double frequency, double seconds, double brightness, std::uint32_t seed);
// The frame drum's two strokes: the deep centre "dum" and the rim "tak".
Samples drum_dum(int rate);
Samples drum_tak(int rate, std::uint32_t seed);

// Adds `sound` into `mix` at `start`, scaled by `gain`. With `wrap`, what
// runs past the end comes round to the start, so the mix loops seamlessly.
void add(Samples &mix, const Samples &sound, std::size_t start, float gain, bool wrap);

// Scales the peak to `peak`.
void normalise(Samples &samples, float peak);

// 16-bit mono PCM; false when the file cannot be written.
bool write_wav(const std::string &file_name, const Samples &samples, int rate);

} // namespace synth
