/*
 * Builds short mono sounds as float samples, mixes them and stores them as 16-bit WAV. The
 * generators each return a fresh buffer at the caller's rate; add() layers such buffers into a
 * mix, which may leave the range -1 to 1. So normalise() belongs after the last add() and before
 * write_wav(), which cuts off whatever still lies outside.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

Samples pluck(int rate, double frequency, double seconds, double brightness, std::uint32_t seed) {
    // One trip round the ring is one period, so its length sets the pitch: 22050 Hz at 293.66 Hz
    // gives 75 samples, which sound at 294 Hz. The minimum of 2 keeps a sample and its neighbour
    // apart.
    const std::size_t period = std::max<std::size_t>(2, std::size_t(std::lround(rate / frequency)));
    Samples ring(period);
    Noise noise(seed);
    // A softened burst: brightness blends the noise with its running mean.
    float previous = 0.0f;
    for (float &value : ring) {
        const float n = noise.next();
        value = float(brightness) * n + float(1.0 - brightness) * previous;
        previous = value;
    }
    Samples out(std::size_t(seconds * rate));
    std::size_t index = 0;
    for (float &value : out) {
        const std::size_t next = (index + 1) % period;
        const float sample = ring[index];
        // Averaging neighbours dulls the high partials first, as on a real string, and the two
        // factors sum to 0.996, so the note also dies away.
        ring[index] = 0.498f * (ring[index] + ring[next]);
        value = sample;
        index = next;
    }
    // A short fade so the note never ends on a step.
    const std::size_t fade = std::min<std::size_t>(out.size(), std::size_t(rate / 50));
    // Runs backwards from the last sample, which is multiplied by 0. At 22050 Hz the fade takes
    // 441 samples, or the whole note if that is shorter.
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

Samples drum_dum(int rate) {
    Samples out(std::size_t(rate * 0.45));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double frequency = 70.0 + 60.0 * std::exp(-t * 30.0);
        // The frequency glides from 130 Hz towards 70 Hz, so the phase is summed step by step;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += 2.0 * M_PI * frequency / rate;
        out[i] = float(std::sin(phase) * std::exp(-t * 9.0));
    }
    return out;
}

Samples drum_tak(int rate, std::uint32_t seed) {
    Samples out(std::size_t(rate * 0.12));
    Noise noise(seed);
    float low = 0.0f;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float n = noise.next();
        // `low` trails the noise as a low pass, so n - low below keeps the bright part.
        low += 0.35f * (n - low);
        phase += 2.0 * M_PI * 620.0 / rate;
        out[i] = float((0.7 * (n - low) + 0.5 * std::sin(phase)) * std::exp(-t * 45.0));
    }
    return out;
}

void add(Samples &mix, const Samples &sound, std::size_t start, float gain, bool wrap) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::size_t at = start + i;
        if (at >= mix.size()) {
            if (!wrap)
                return;
            // The remainder also serves a sound longer than the mix: in a mix of 100, position 205
            // lands on 5.
            at %= mix.size();
        }
        mix[at] += gain * sound[i];
    }
}

void normalise(Samples &samples, float peak) {
    float highest = 0.0f;
    for (const float value : samples)
        highest = std::max(highest, std::abs(value));
    // Silence, or no samples at all, has no peak to divide by.
    if (highest <= 0.0f)
        return;
    for (float &value : samples)
        value *= peak / highest;
}

namespace {

void put16(std::FILE *file, unsigned value) {
    std::fputc(int(value & 0xFF), file);
    std::fputc(int((value >> 8) & 0xFF), file);
}

void put32(std::FILE *file, unsigned value) {
    put16(file, value & 0xFFFF);
    put16(file, value >> 16);
}

} // namespace

bool write_wav(const std::string &file_name, const Samples &samples, int rate) {
    std::FILE *file = std::fopen(file_name.c_str(), "wb");
    if (!file)
        return false;
    const unsigned data_bytes = unsigned(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    put32(file, 36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(file, 16);
    put16(file, 1); // PCM
    put16(file, 1); // mono
    put32(file, unsigned(rate));
    put32(file, unsigned(rate) * 2);
    put16(file, 2);
    put16(file, 16);
    std::fwrite("data", 1, 4, file);
    put32(file, data_bytes);
    for (const float value : samples) {
        const long scaled = std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
        // The mask keeps the two's complement low half, so -1 is written as 0xFFFF.
        put16(file, unsigned(scaled) & 0xFFFF);
    }
    return std::fclose(file) == 0;
}

} // namespace synth
