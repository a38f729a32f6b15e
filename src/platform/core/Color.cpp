// HTML colour notation: hex forms and the common colour names.
#include "platform/core/Color.h"

#include "platform/core/MathUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

// Blends colours and reads them from HTML text. Lerp clamps its parameter, so it never runs past
// either end. ParseHtmlColor sends text starting with '#' to ParseHex and looks up anything else
// in a table of names; both give nothing when the text does not fit.
Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHex(std::string_view hex) {
  size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 1, so the forms with three channels come out opaque.
  std::array<float, 4> channels{0, 0, 0, 1};
  bool shortForm = n <= 4;
  size_t count = shortForm ? n : n / 2;
  for (size_t i = 0; i < count; ++i) {
    int value;
    if (shortForm) {
      int d = HexDigit(hex[i]);
      if (d < 0) return std::nullopt;
      // A single digit stands for itself doubled, and 17 is 0x11: '8' gives 136, the same as "88",
      // and 'f' gives 255.
      value = d * 17;
    } else {
      int hi = HexDigit(hex[2 * i]);
      int lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') return ParseHex(text.substr(1));
  // Names are in lower case because the input is lowered before the comparison. Here "green" is
  // the half-bright HTML green; full green, as in Color::Green(), is "lime".
  static const std::array<std::pair<const char*, Color>, 17> kNames{{
      {"red", {1, 0, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 0.545f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}},
      {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"black", {0, 0, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"green", {0, 0.502f, 0, 1}},
  }};
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [name, color] : kNames) {
    if (lower == name) return color;
  }
  return std::nullopt;
}

}  // namespace engine
