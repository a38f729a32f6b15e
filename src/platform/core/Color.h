// Colours as linear floats with alpha, and parsing of the HTML notation.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

Color Lerp(Color a, Color b, float t);

// Parses "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name ("red", "white", ...).
// Gives nothing for text that is no colour.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
