// Synthesises the game's sounds into a folder:
//   Audio/keyboard_{tap,space,delete,enter}.wav and one variant of each at
//   pitch factors 0.96 … 1.04 (keyboard_tap_p096.wav …), since the sound
//   player has no pitch control of its own;
//   Track_01.wav, the music loop, which the build encodes to MP3.
//
//   soundgen OUT_DIR

#include "tools/soundgen/Synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

using synth::Samples;

namespace {

constexpr int KEY_RATE = 44100;

using KeySound = std::function<Samples(double pitch)>;

double envelope(double t, double attack, double decay) {
    return (t < attack ? t / attack : 1.0) * std::exp(-(t - attack) * decay);
}

Samples tap(double pitch) {
    Samples out(std::size_t(KEY_RATE * 0.06));
    synth::Noise noise(17);
    float previous = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / KEY_RATE;
        const float n = noise.next();
        const float high = n - previous; // a crude high pass: the click
        previous = n;
        out[i] = float(0.5 * high * std::exp(-t * 400.0) +
                       0.6 * std::sin(2 * M_PI * 1750.0 * pitch * t) * envelope(t, 0.001, 90.0));
    }
    return out;
}

Samples space(double pitch) {
    Samples out(std::size_t(KEY_RATE * 0.09));
    synth::Noise noise(23);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / KEY_RATE;
        phase += 2 * M_PI * (300.0 + 160.0 * std::exp(-t * 60.0)) * pitch / KEY_RATE;
        out[i] = float(0.8 * std::sin(phase) * envelope(t, 0.002, 45.0) +
                       0.2 * noise.next() * std::exp(-t * 300.0));
    }
    return out;
}

Samples erase(double pitch) {
    Samples out(std::size_t(KEY_RATE * 0.09));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / KEY_RATE;
        // Two falling blips.
        const bool second = t >= 0.04;
        const double local = second ? t - 0.04 : t;
        phase += 2 * M_PI * (second ? 820.0 : 1150.0) * pitch / KEY_RATE;
        out[i] = float(0.7 * std::sin(phase) * envelope(local, 0.002, 70.0));
    }
    return out;
}

Samples enter(double pitch) {
    Samples out(std::size_t(KEY_RATE * 0.11));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / KEY_RATE;
        const double f = 880.0 * pitch;
        out[i] = float((0.55 * std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * f * 1.5 * t) +
                        0.15 * std::sin(2 * M_PI * f * 3.0 * t)) *
                       envelope(t, 0.003, 32.0));
    }
    // End on silence, never on a step.
    const std::size_t fade = KEY_RATE / 200;
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

// Dastgah-e Shur on D: the second degree a quarter tone low (koron), in
// cents above the tonic; two octaves of it.
constexpr double SHUR_CENTS[] = {0, 150, 300, 500, 700, 800, 1000};

double shur(int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return 293.66 * std::pow(2.0, octave + SHUR_CENTS[step] / 1200.0);
}

Samples music_loop(int rate) {
    constexpr double EIGHTH = 0.25; // seconds; 6/8 bars of 1.5 s
    constexpr int BARS = 48;        // 72 s
    Samples mix(std::size_t(rate * EIGHTH * 6 * BARS));
    const auto at = [&](int bar, double eighth) { return std::size_t((bar * 6 + eighth) * EIGHTH * rate); };

    // The frame drum: dum . tak tak dum tak.
    const Samples dum = synth::drum_dum(rate);
    std::uint32_t seed = 101;
    for (int bar = 0; bar < BARS; ++bar) {
        synth::add(mix, dum, at(bar, 0), 0.55f, true);
        synth::add(mix, synth::drum_tak(rate, seed++), at(bar, 2), 0.22f, true);
        synth::add(mix, synth::drum_tak(rate, seed++), at(bar, 3), 0.18f, true);
        synth::add(mix, dum, at(bar, 4), 0.35f, true);
        synth::add(mix, synth::drum_tak(rate, seed++), at(bar, 5), 0.2f, true);
    }

    // A drone on the tonic and its fifth below, plucked every second bar.
    for (int bar = 0; bar < BARS; bar += 2) {
        synth::add(mix, synth::pluck(rate, shur(-7), 2.8, 0.5, seed++), at(bar, 0), 0.3f, true);
        synth::add(mix, synth::pluck(rate, shur(-10), 2.8, 0.5, seed++), at(bar, 0.05), 0.22f, true);
    }

    // The melody: a walk through the mode in eight-bar phrases, each phrase
    // coming home to the tonic, with tremolo (riz) on the long notes.
    synth::Noise choice(7);
    int degree = 0;
    for (int bar = 0; bar < BARS; ++bar) {
        const bool phrase_end = bar % 8 == 7;
        double eighth = 0;
        while (eighth < 6) {
            const bool long_note = choice.next() > 0.35f || phrase_end;
            const double length = long_note ? 2 : 1;
            if (phrase_end && eighth >= 4) {
                degree = 0;
            } else {
                const float r = choice.next();
                const int step = r < -0.4f ? -1 : r < 0.1f ? 1 : r < 0.5f ? -2 : 2;
                degree = std::clamp(degree + step, -3, 8);
            }
            const double frequency = shur(degree);
            if (long_note && choice.next() > 0.2f) {
                for (int k = 0; k < 6; ++k)
                    synth::add(mix, synth::pluck(rate, frequency, 0.6, 0.8, seed++),
                               at(bar, eighth + k / 3.0), 0.32f - 0.02f * k, true);
            } else {
                synth::add(mix, synth::pluck(rate, frequency, 1.6, 0.85, seed++), at(bar, eighth), 0.45f,
                           true);
            }
            eighth += length;
        }
    }
    synth::normalise(mix, 0.8f);
    return mix;
}

bool write(const std::filesystem::path &path, const Samples &samples, int rate) {
    if (!synth::write_wav(path.string(), samples, rate)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out / "Audio");
    const std::pair<const char *, KeySound> keys[] = {{"keyboard_tap", tap},
                                                      {"keyboard_space", space},
                                                      {"keyboard_delete", erase},
                                                      {"keyboard_enter", enter}};
    for (const auto &[name, sound] : keys) {
        if (!write(out / "Audio" / (std::string(name) + ".wav"), sound(1.0), KEY_RATE))
            return 1;
        for (int percent = 96; percent <= 104; ++percent) {
            char file[64];
            std::snprintf(file, sizeof file, "%s_p%03d.wav", name, percent);
            if (!write(out / "Audio" / file, sound(percent / 100.0), KEY_RATE))
                return 1;
        }
    }
    return write(out / "Track_01.wav", music_loop(22050), 22050) ? 0 : 1;
}
