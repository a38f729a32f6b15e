// Synthesises the game's sound clips (the effects and the background loop) into .wav files,
// so the sounds are made by the project and can be remade or retuned from this one file.
//   make-sounds <output folder>        (the game's clips live in assets/Sounds)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

using Samples = std::vector<double>;

// A small repeatable noise source, so the files come out the same on every machine.
class Noise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// Adds `voice(t)` starting at `start` seconds for `length` seconds.
void Mix(Samples& out, double start, double length, const std::function<double(double)>& voice) {
  size_t first = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    out[first + i] += voice(static_cast<double>(i) / kRate);
  }
}

// A fast attack and an exponential fall, the shape of every plucked or struck sound here.
double Envelope(double t, double attack, double decay) {
  double rise = t < attack ? t / attack : 1.0;
  return rise * std::exp(-t / decay);
}

// A struck metal tone: a fundamental with a few bright, quickly fading partials.
double Bell(double t, double freq, double decay) {
  return Envelope(t, 0.002, decay) *
         (std::sin(kTwoPi * freq * t) + 0.45 * std::sin(kTwoPi * freq * 2.76 * t) * std::exp(-t / (decay * 0.5)) +
          0.25 * std::sin(kTwoPi * freq * 5.4 * t) * std::exp(-t / (decay * 0.25)));
}

// A tone whose frequency glides from f0 to f1 over `length` seconds (the phase is integrated).
std::function<double(double)> Glide(double f0, double f1, double length, double decay) {
  return [=](double t) {
    double k = std::log(f1 / f0) / length;
    double phase = kTwoPi * f0 * (std::exp(k * t) - 1.0) / k;
    return Envelope(t, 0.004, decay) * (std::sin(phase) + 0.2 * std::sin(2.0 * phase));
  };
}

Samples Steal() {
  Samples s = Silence(0.24);
  Mix(s, 0.0, 0.24, Glide(520.0, 1500.0, 0.24, 0.08));
  Noise n;
  Mix(s, 0.0, 0.05, [&](double t) { return 0.35 * n.Next() * Envelope(t, 0.001, 0.012); });
  return s;
}

Samples Pickup() {
  Samples s = Silence(0.4);
  Mix(s, 0.0, 0.2, [](double t) { return 0.8 * Bell(t, 1046.5, 0.07); });
  Mix(s, 0.1, 0.3, [](double t) { return 0.8 * Bell(t, 1568.0, 0.1); });
  return s;
}

Samples Jump() {
  Samples s = Silence(0.42);
  Mix(s, 0.0, 0.42, [](double t) {
    double wobble = 1.0 + 0.03 * std::sin(kTwoPi * 18.0 * t);
    double f = (220.0 + 520.0 * t / 0.42) * wobble;
    return Envelope(t, 0.005, 0.16) * std::sin(kTwoPi * f * t);
  });
  return s;
}

Samples Glass() {
  Samples s = Silence(0.75);
  Noise n;
  double last = 0.0;
  Mix(s, 0.0, 0.4, [&](double t) {
    double white = n.Next();
    double bright = white - last;  // a first difference keeps the high, glassy part
    last = white;
    return 0.6 * bright * Envelope(t, 0.001, 0.07);
  });
  const double partials[] = {3150.0, 4270.0, 5530.0, 6920.0, 8100.0};
  for (int i = 0; i < 5; ++i) {
    double start = 0.01 + 0.045 * i;
    Mix(s, start, 0.75 - start, [&, i](double t) { return 0.22 * Bell(t, partials[i], 0.09 + 0.02 * i); });
  }
  return s;
}

Samples Sell() {
  Samples s = Silence(0.55);
  Noise n;
  Mix(s, 0.0, 0.03, [&](double t) { return 0.5 * n.Next() * Envelope(t, 0.001, 0.006); });
  Mix(s, 0.03, 0.5, [](double t) { return 0.6 * Bell(t, 1568.0, 0.12); });
  Mix(s, 0.09, 0.46, [](double t) { return 0.6 * Bell(t, 2093.0, 0.16); });
  return s;
}

Samples Stack() {
  Samples s = Silence(0.2);
  Mix(s, 0.0, 0.2, [](double t) {
    return Envelope(t, 0.001, 0.04) * (std::sin(kTwoPi * 2637.0 * t) + 0.5 * std::sin(kTwoPi * 3951.0 * t)) +
           0.5 * Envelope(t, 0.001, 0.02) * std::sin(kTwoPi * 180.0 * t);
  });
  return s;
}

Samples Star() {
  Samples s = Silence(0.7);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 4; ++i) {
    double start = 0.07 * i;
    Mix(s, start, 0.7 - start, [&, i](double t) { return 0.5 * Bell(t, notes[i], 0.12); });
  }
  return s;
}

// A dull thump with a crunch: the runner runs into an obstacle and loses goods.
Samples Hit() {
  Samples s = Silence(0.35);
  Mix(s, 0.0, 0.35, Glide(160.0, 55.0, 0.35, 0.09));
  Noise n;
  Mix(s, 0.0, 0.12, [&](double t) { return 0.6 * n.Next() * Envelope(t, 0.001, 0.03); });
  return s;
}

// A falling "wah-wah": caught with nothing to lose.
Samples Death() {
  Samples s = Silence(1.1);
  const double starts[] = {0.0, 0.28, 0.56};
  const double from[] = {392.0, 370.0, 349.2};
  for (int i = 0; i < 3; ++i) {
    double length = i == 2 ? 0.54 : 0.26;
    Mix(s, starts[i], length, [=](double t) {
      double f = from[i] * std::pow(0.82, t / length);
      double wah = 0.55 + 0.45 * std::sin(kTwoPi * 5.0 * t);
      return 0.7 * Envelope(t, 0.01, 0.3) * wah * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2.0 * f * t));
    });
  }
  return s;
}

// A coin dropped on the pile: a short bright clink.
Samples Drop() {
  Samples s = Silence(0.22);
  Mix(s, 0.0, 0.22, [](double t) { return 0.7 * Bell(t, 2349.3, 0.05); });
  Mix(s, 0.03, 0.19, [](double t) { return 0.4 * Bell(t, 3136.0, 0.04); });
  return s;
}

// A rising three-note chime: an upgrade bought.
Samples Upgrade() {
  Samples s = Silence(0.6);
  const double notes[] = {783.99, 987.77, 1318.5};
  for (int i = 0; i < 3; ++i) {
    double start = 0.08 * i;
    Mix(s, start, 0.6 - start, [&, i](double t) { return 0.6 * Bell(t, notes[i], 0.14); });
  }
  return s;
}

// Two rising siren whoops: the police answer a higher star grade.
Samples Siren() {
  Samples s = Silence(0.9);
  for (int i = 0; i < 2; ++i) {
    Mix(s, 0.45 * i, 0.42, [](double t) {
      double f = 650.0 + 450.0 * std::sin(0.5 * kTwoPi * t / 0.42 * 0.5);
      double fade = std::min(1.0, (0.42 - t) / 0.05);
      double square = std::sin(kTwoPi * f * t) > 0.0 ? 1.0 : -1.0;
      return 0.3 * fade * Envelope(t, 0.01, 1.0) * (0.6 * std::sin(kTwoPi * f * t) + 0.4 * square);
    });
  }
  return s;
}

// A soft click: a button tapped.
Samples Tap() {
  Samples s = Silence(0.06);
  Mix(s, 0.0, 0.06, [](double t) { return Envelope(t, 0.0005, 0.01) * std::sin(kTwoPi * 1800.0 * t); });
  return s;
}

// A short major fanfare: the stage is cleared.
Samples Clear() {
  Samples s = Silence(1.2);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  const double starts[] = {0.0, 0.12, 0.24, 0.36};
  for (int i = 0; i < 4; ++i) {
    double length = 1.2 - starts[i];
    Mix(s, starts[i], length, [&, i](double t) {
      double f = notes[i];
      double decay = i == 3 ? 0.45 : 0.18;
      return 0.5 * Envelope(t, 0.005, decay) *
             (std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2.0 * f * t) + 0.15 * std::sin(kTwoPi * 3.0 * f * t));
    });
  }
  return s;
}

// Eight seconds at 120 beats a minute: bass, a soft chord on every bar and a ticking hat.
// Every note ends inside the loop, so the end meets the start without a click.
Samples Bgm() {
  constexpr double beat = 0.5;
  Samples s = Silence(16 * beat);
  const double bass[] = {110.0, 110.0, 130.81, 98.0};
  const double chords[4][3] = {
      {220.0, 261.63, 329.63}, {220.0, 261.63, 329.63}, {261.63, 329.63, 392.0}, {196.0, 246.94, 293.66}};
  Noise n;
  for (int bar = 0; bar < 4; ++bar) {
    for (int b = 0; b < 4; ++b) {
      double start = (bar * 4 + b) * beat;
      double f = bass[bar] * (b % 2 == 1 ? 1.5 : 1.0);
      Mix(s, start, beat * 0.9, [=](double t) { return 0.35 * Envelope(t, 0.01, 0.18) * std::sin(kTwoPi * f * t); });
      Mix(s, start + beat * 0.5, 0.05, [&](double t) { return 0.08 * n.Next() * Envelope(t, 0.001, 0.01); });
    }
    for (double f : chords[bar]) {
      Mix(s, bar * 4 * beat, 4 * beat * 0.95, [=](double t) {
        double fade = std::min(1.0, (4 * beat * 0.95 - t) / 0.1);
        return 0.07 * Envelope(t, 0.08, 1.2) * fade * std::sin(kTwoPi * f * t);
      });
    }
  }
  return s;
}

void PutU32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void PutU16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

// Writes 16-bit mono PCM, scaled so the loudest sample sits at `peak` of full scale.
bool WriteWav(const std::string& file, const Samples& s, double peak) {
  double loudest = 1e-9;
  for (double v : s) loudest = std::max(loudest, std::fabs(v));
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  auto dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  PutU32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutU32(f, 16);
  PutU16(f, 1);  // PCM
  PutU16(f, 1);  // mono
  PutU32(f, kRate);
  PutU32(f, kRate * 2);
  PutU16(f, 2);
  PutU16(f, 16);
  std::fwrite("data", 1, 4, f);
  PutU32(f, dataBytes);
  for (double v : s) {
    long q = std::lround(v / loudest * peak * 32767.0);
    PutU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(q, -32768L, 32767L))));
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sounds <output folder>\n");
    return 2;
  }
  struct Clip {
    const char* name;
    Samples (*make)();
    double peak;
  };
  const Clip clips[] = {{"STEAL", Steal, 0.8}, {"PICKUP", Pickup, 0.8}, {"JUMP", Jump, 0.8},  {"GLASS", Glass, 0.8},
                        {"SELL", Sell, 0.8},   {"STACK", Stack, 0.7},   {"STAR", Star, 0.8},  {"BGM", Bgm, 0.6},
                        {"HIT", Hit, 0.8},     {"DEATH", Death, 0.7},   {"DROP", Drop, 0.6},  {"UPGRADE", Upgrade, 0.7},
                        {"SIREN", Siren, 0.6}, {"TAP", Tap, 0.5},       {"CLEAR", Clear, 0.8}};
  for (const Clip& c : clips) {
    std::string file = std::string(argv[1]) + "/" + c.name + ".wav";
    if (!WriteWav(file, c.make(), c.peak)) {
      std::fprintf(stderr, "make-sounds: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
