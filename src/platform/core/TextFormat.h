// Composite formatting of texts: "{0}" the value as it is, "{0:F1}" a number with one decimal,
// "{1:000}" an integer with at least three digits, "{{" and "}}" for literal braces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class FormatArg {
 public:
  FormatArg(int v) : value_(static_cast<long long>(v)) {}
  FormatArg(long v) : value_(static_cast<long long>(v)) {}
  FormatArg(long long v) : value_(v) {}
  FormatArg(unsigned v) : value_(static_cast<long long>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<long long>(v)) {}
  FormatArg(float v) : value_(static_cast<double>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(bool v) : value_(std::string_view(v ? "True" : "False")) {}
  FormatArg(const char* v) : value_(std::string_view(v)) {}
  FormatArg(std::string_view v) : value_(v) {}
  FormatArg(const std::string& v) : value_(std::string_view(v)) {}

  // Appends the value formatted by `spec` (the part after the colon, maybe empty).
  void AppendTo(std::string& out, std::string_view spec) const;

 private:
  std::variant<long long, double, std::string_view> value_;
};

// Formats into `out` (cleared first) without allocating once `out` has grown large enough.
void FormatInto(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  std::string out;
  FormatInto(out, pattern, {FormatArg(args)...});
  return out;
}

// A float as the shortest text that reads back the same ("12.5", "3", "0.1").
std::string FloatToText(float v);

}  // namespace engine
