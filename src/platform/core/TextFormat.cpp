// Composite formatting: indexes, fixed-point and zero-padded specifiers.
#include "platform/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// Expands a pattern in one pass: FormatInto copies literal text, resolves doubled braces and hands
// each field's specifier to the argument it names, which appends itself to the output. The helpers
// sort specifiers into fixed-point, zeros or neither, and one that is neither is ignored. A field
// with a bad index yields no text, and an unclosed brace is copied with the rest of the pattern.
void AppendFixed(std::string& out, double v, int decimals) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  // snprintf returns the full length even when it cut the text, so the count is capped at the 63
  // characters that fit.
  if (n > 0) out.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

void AppendShortest(std::string& out, double v, bool asFloat) {
  char buf[64];
  std::to_chars_result r =
      asFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The sign does not count as a digit: -7 with three digits gives "-007". Zero digits means no
// padding.
void AppendPaddedInt(std::string& out, long long v, size_t digits) {
  char buf[32];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
  size_t len = static_cast<size_t>(r.ptr - buf);
  if (v < 0) out.push_back('-');
  for (size_t i = len; i < digits; ++i) out.push_back('0');
  out.append(buf, len);
}

bool IsZeroPattern(std::string_view spec) {
  if (spec.empty()) return false;
  for (char c : spec) {
    if (c != '0') return false;
  }
  return true;
}

// Returns -1 when the specifier is not fixed-point. "F" alone means 2 decimals, and "F12" builds
// 1, then 1 * 10 + 2 = 12.
int FixedDecimals(std::string_view spec) {
  if (spec.size() < 1 || (spec[0] != 'F' && spec[0] != 'f')) return -1;
  if (spec.size() == 1) return 2;
  int d = 0;
  for (size_t i = 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9') return -1;
    d = d * 10 + (spec[i] - '0');
  }
  return d;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  if (const auto* s = std::get_if<std::string_view>(&value_)) {
    out.append(*s);
    return;
  }
  int decimals = FixedDecimals(spec);
  if (const auto* i = std::get_if<long long>(&value_)) {
    if (decimals >= 0) {
      AppendFixed(out, static_cast<double>(*i), decimals);
    } else if (IsZeroPattern(spec)) {
      AppendPaddedInt(out, *i, spec.size());
    } else {
      AppendPaddedInt(out, *i, 0);
    }
    return;
  }
  double d = std::get<double>(value_);
  if (decimals >= 0) {
    AppendFixed(out, d, decimals);
  } else if (IsZeroPattern(spec)) {
    // Halves round away from zero, so 2.5 with "00" gives "03".
    AppendPaddedInt(out, static_cast<long long>(std::llround(d)), spec.size());
  } else {
    // Narrowed to float first: 0.1f held as a double would otherwise print its widening error
    // instead of "0.1".
    AppendShortest(out, d, true);
  }
}

void FormatInto(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args) {
  // The pattern and text arguments are views, so none of them may point into `out`.
  out.clear();
  const FormatArg* argv = args.begin();
  size_t argc = args.size();
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      out.append(pattern.substr(i));
      return;
    }
    std::string_view field = pattern.substr(i + 1, close - i - 1);
    size_t colon = field.find(':');
    // For "{1:000}" the index is "1" and the specifier "000"; without a colon, substr takes the
    // whole field as the index.
    std::string_view indexText = field.substr(0, colon);
    std::string_view spec = colon == std::string_view::npos ? std::string_view{} : field.substr(colon + 1);
    size_t index = 0;
    auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (parsed.ec == std::errc() && index < argc) argv[index].AppendTo(out, spec);
    i = close;
  }
}

std::string FloatToText(float v) {
  std::string out;
  AppendShortest(out, static_cast<double>(v), true);
  return out;
}

}  // namespace engine
