// Draws the screen sprites that swap with a state (the lobby's upgrade buttons and their price
// coins, each in an available and an unavailable look) into .png files, so they are made by
// the project and can be remade or recoloured from this one file.
//   make-ui-sprites <output folder>        (the game's sprites live in assets/UI)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), rgba_(static_cast<size_t>(width * height * 4), 0) {}

  // Paints colour `c` with coverage `alpha` over pixel (x, y), y counted from the top.
  void Blend(int x, int y, Rgb c, double alpha) {
    if (alpha <= 0.0) return;
    uint8_t* p = &rgba_[static_cast<size_t>((y * width_ + x) * 4)];
    const double a0 = p[3] / 255.0;
    const double a = alpha + a0 * (1.0 - alpha);
    auto channel = [&](uint8_t old, double value) {
      double v = (value * alpha + old / 255.0 * a0 * (1.0 - alpha)) / std::max(a, 1e-9);
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    p[0] = channel(p[0], c.r);
    p[1] = channel(p[1], c.g);
    p[2] = channel(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::lround(a * 255.0));
  }

  // A rounded box from (x0, y0) to (x1, y1) with corner radius `r`, its colour from `top` to
  // `bottom`, edges smoothed over one pixel.
  void RoundedBox(double x0, double y0, double x1, double y1, double r, Rgb top, Rgb bottom) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double dx = std::max({x0 + r - px, px - (x1 - r), 0.0});
        const double dy = std::max({y0 + r - py, py - (y1 - r), 0.0});
        const double outside = std::hypot(dx, dy) - r;
        const double inside = std::min({px - x0, x1 - px, py - y0, y1 - py});
        const double edge = (dx > 0.0 || dy > 0.0) ? -outside : inside;
        const double t = std::clamp((py - y0) / (y1 - y0), 0.0, 1.0);
        Blend(x, y, Mix(top, bottom, t), std::clamp(edge + 0.5, 0.0, 1.0));
      }
    }
  }

  void Circle(double cx, double cy, double radius, Rgb top, Rgb bottom) {
    RoundedBox(cx - radius, cy - radius, cx + radius, cy + radius, radius, top, bottom);
  }

  // Writes the image with its bottom row last, as PNG readers expect.
  bool Save(const std::string& file) const {
    return stbi_write_png(file.c_str(), width_, height_, 4, rgba_.data(), width_ * 4) != 0;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

constexpr Rgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// A chunky button: a darker lip under a lighter face with a soft shine on top.
Canvas Button(Rgb face, Rgb lip) {
  Canvas c(260, 240);
  const double w = c.Width(), h = c.Height();
  c.RoundedBox(4, 12, w - 4, h - 4, 36, lip, lip);
  c.RoundedBox(4, 4, w - 4, h - 20, 36, Mix(face, Hex(0xFFFFFF), 0.25), face);
  c.RoundedBox(24, 14, w - 24, 60, 20, Mix(face, Hex(0xFFFFFF), 0.55), Mix(face, Hex(0xFFFFFF), 0.3));
  return c;
}

// A coin: a darker rim around a lighter face with a small shine.
Canvas Coin(Rgb face, Rgb rim) {
  Canvas c(64, 64);
  c.Circle(32, 32, 30, rim, rim);
  c.Circle(32, 30, 24, Mix(face, Hex(0xFFFFFF), 0.3), face);
  c.Circle(24, 22, 6, Mix(face, Hex(0xFFFFFF), 0.8), Mix(face, Hex(0xFFFFFF), 0.6));
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-ui-sprites <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const struct {
    const char* name;
    Canvas image;
  } sprites[] = {
      {"Upgrade Available", Button(Hex(0xFFB321), Hex(0xD9741A))},
      {"Upgrade Unavailable", Button(Hex(0xB8BCC6), Hex(0x80848F))},
      {"Coin Available", Coin(Hex(0xFFD23F), Hex(0xE09A12))},
      {"Coin Unavailable", Coin(Hex(0xD5D8DE), Hex(0x9A9EA8))},
  };
  for (const auto& sprite : sprites) {
    const std::string file = dir + "/" + sprite.name + ".png";
    if (!sprite.image.Save(file)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
