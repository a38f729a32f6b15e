// Texts: measuring with the font's metrics, line breaks and wrapping, placement inside the
// box, best fit, and boxes sized to their text.
#include "platform/render/ui/Text.h"

#include "platform/render/ui/ContentSizeFitter.h"
#include "platform/render/ui/HorizontalLayoutGroup.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/LayoutRebuilder.h"
#include "platform/render/ui/TextLayout.h"
#include "platform/render/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Font;
using engine::Rect;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

// Checks text layout at two levels. The first tests call TextLayout directly, taking settings from
// this helper and comparing measured widths, heights, broken lines and decoded characters. The
// later ones build a canvas with Text components, then read back the mesh, the drawn font size or
// the box's rectangle. Expected sizes there are mostly computed with the same TextLayout
// functions, so those tests check that components agree with the measuring code, while the first
// tests tie the measuring itself to the font.
TextSettings Settings(float size = 32.0f) {
  TextSettings s;
  s.font = Font::Get(engine::FontStyle::NORMAL);
  s.fontSize = size;
  return s;
}

// Line begin and end are offsets into the text that was passed in, with end exclusive, so a line
// is cut out as a substring. Spaces or carriage returns dropped at a break simply lie outside
// these ranges.
std::vector<std::string> LinesOf(std::string_view text, const TextSettings& s, float width) {
  TextLayout layout;
  layout.Break(text, s, width);
  std::vector<std::string> lines;
  for (const TextLayout::Line& l : layout.Lines()) lines.emplace_back(text.substr(l.begin, l.end - l.begin));
  return lines;
}

class TextTest : public testing_support::UiTest {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies may dereference the font
  // without checking it.
  void SetUp() override {
    ASSERT_NE(Font::Get(engine::FontStyle::NORMAL), nullptr) << "DejaVu Sans is missing: install fonts-dejavu-core";
  }
};

TEST_F(TextTest, WidthsComeFromTheFontAndGrowWithTheSize) {
  TextSettings s = Settings(32);
  float hello = TextLayout::Measure("Hello", 0, 5, s);
  // DejaVu Sans is about 0.6 em per letter on average.
  EXPECT_GT(hello, 5 * 32 * 0.45f);
  EXPECT_LT(hello, 5 * 32 * 0.75f);
  // Twice the size must give twice the width almost exactly, which would fail if advances were
  // rounded to whole pixels at each size.
  EXPECT_NEAR(TextLayout::Measure("Hello", 0, 5, Settings(64)), 2 * hello, 1e-3f);
  EXPECT_GT(TextLayout::Measure("WWW", 0, 3, s), TextLayout::Measure("iii", 0, 3, s));
  // A line is one ascent plus one descent high.
  const Font& font = *s.font;
  // The descent is a signed number below the baseline, so subtracting it adds its depth to the
  // ascent.
  EXPECT_NEAR(TextLayout::HeightOf(1, s), (font.Ascent() - font.Descent()) * 32, 1e-3f);
  // Going from two lines to three adds one line height, not another ascent plus descent; the
  // font's line spacing may differ from that sum.
  EXPECT_NEAR(TextLayout::HeightOf(3, s) - TextLayout::HeightOf(2, s), font.LineHeight() * 32, 1e-3f);
}

struct BreakCase {
  const char* name;
  std::string text;
  // The box width, as the width of this text on one line plus a margin.
  std::string widthOf;
  // Added in the same units as the measured width. It gives slack against rounding while staying
  // too small to admit the next letter or word.
  float margin;
  std::vector<std::string> lines;
};

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
  // In the second case the box is the width of "one two" plus 1, so " three" cannot fit and moves
  // down. In the fourth, "abcd" plus 0.5 has no room for "e", and as there is no space to break
  // at, the word itself is split.
  const BreakCase cases[] = {
      {"fits exactly", "one two three", "one two three", 0.0f, {"one two three"}},
      {"wraps at the last space that fits", "one two three", "one two", 1.0f, {"one two", "three"}},
      {"runs of spaces vanish at a wrap", "one   two", "one", 1.0f, {"one", "two"}},
      {"a word too long for the box breaks inside", "abcdefgh", "abcd", 0.5f, {"abcd", "efgh"}},
      {"explicit breaks, empty lines kept", "a\n\nb", "a b c d", 0.0f, {"a", "", "b"}},
      {"carriage returns belong to the break", "a\r\nb", "a b c d", 0.0f, {"a", "b"}},
      {"trailing spaces are not part of the line", "ab  ", "ab  ", 0.0f, {"ab"}},
      {"empty text is one empty line", "", "a", 0.0f, {""}},
  };
  TextSettings s = Settings(32);
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The measured range includes trailing spaces, so the box for "ab  " has room for them; the
    // expected "ab" therefore shows them being dropped even when they fit.
    float width = TextLayout::Measure(c.widthOf, 0, c.widthOf.size(), s) + c.margin;
    EXPECT_EQ(LinesOf(c.text, s, width), c.lines);
  }
  // Without wrapping only the explicit breaks count.
  s.horizontalOverflow = engine::HorizontalWrapMode::OVERFLOW;
  // A width of 1 would split every word if it were still taken into account, so whole lines prove
  // that it is ignored.
  EXPECT_EQ(LinesOf("one two three\nfour", s, 1.0f), (std::vector<std::string>{"one two three", "four"}));
}

TEST_F(TextTest, Utf8IsDecodedAndBrokenBytesDoNotRunOver) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  // A broken sequence costs one replacement character per bad byte, and decoding resumes at the
  // very next byte. The two stray bytes after "a" thus give two 0xFFFD, and the "b" after a lone
  // lead byte is still read as a letter rather than swallowed.
  const Case cases[] = {
      {"$5", {'$', '5'}},
      {"\xE2\x82\xAC"
       "5",
       {0x20AC, '5'}},                       // euro sign
      {"\xE2\x98\x85", {0x2605}},            // black star
      {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},  // cut short at the end
      {"\xFF"
       "b",
       {0xFFFD, 'b'}},  // no such lead byte
      {"\xC3"
       "b",
       {0xFFFD, 'b'}},  // lead byte without its continuation
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> read;
    // NextCodepoint moves the offset forward itself. The loop ends only because each call consumes
    // at least one byte, even a malformed one.
    for (size_t at = 0; at < c.text.size();) read.push_back(TextLayout::NextCodepoint(c.text, at));
    EXPECT_EQ(read, c.codepoints) << c.text;
  }
}

// The box around the ink of the glyph quads (quads carry the distance field's padding).
Rect InkBox(const engine::UiMesh& mesh, float size) {
  // The padding is counted in atlas pixels; dividing by the atlas pixels per em and multiplying by
  // the font size turns it into drawn units.
  float pad = static_cast<float>(Font::FIELD_PADDING) / Font::ATLAS_EM_PIXELS * size;
  const auto& v = mesh.Vertices();
  engine::Vec2 min{1e9f, 1e9f};
  engine::Vec2 max{-1e9f, -1e9f};
  for (const auto& p : v) {
    // Shifting every vertex by the same pad leaves the outermost one outermost, so the minimum is
    // the quads' lower left edge moved inwards. The maximum is moved in the opposite direction.
    min = {std::min(min.x, p.position.x + pad), std::min(min.y, p.position.y + pad)};
    max = {std::max(max.x, p.position.x - pad), std::max(max.y, p.position.y - pad)};
  }
  return Rect::MinMax(min, max);
}

TEST_F(TextTest, GlyphsLandInsideTheBoxAtEveryAlignment) {
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& box = MakeRect("Label", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto& text = Add<engine::Text>(box);
  text.text = "Snatch\nStreet";
  text.fontSize = 40;
  Rect r = box.GetRect();
  // The nine anchors run row by row from the top, left to right within a row. For example, 5 gives
  // column 2 and row 1, the right side at middle height.
  for (int a = 0; a < 9; ++a) {
    text.alignment = static_cast<TextAnchor>(a);
    SCOPED_TRACE(std::string(engine::EnumName(text.alignment)));
    const engine::UiMesh& mesh = text.GetMesh();
    // Six letters on each line give twelve quads, and the newline gives none. Stopping here on a
    // mismatch also keeps InkBox from working on an empty mesh.
    ASSERT_EQ(mesh.QuadCount(), 12u);
    Rect ink = InkBox(mesh, 40);
    EXPECT_GE(ink.XMin(), r.XMin() - 1);
    EXPECT_LE(ink.XMax(), r.XMax() + 1);
    EXPECT_GE(ink.YMin(), r.YMin() - 1);
    EXPECT_LE(ink.YMax(), r.YMax() + 1);
    int column = a % 3;
    int row = a / 3;
    // Each alignment hugs its side within a few pixels of side bearing.
    float inkX = column == 0 ? ink.XMin() : column == 1 ? ink.Center().x : ink.XMax();
    float boxX = column == 0 ? r.XMin() : column == 1 ? r.Center().x : r.XMax();
    // Y grows upwards, so the top row compares the upper edges and the bottom row the lower ones.
    float inkY = row == 0 ? ink.YMax() : row == 1 ? ink.Center().y : ink.YMin();
    float boxY = row == 0 ? r.YMax() : row == 1 ? r.Center().y : r.YMin();
    EXPECT_NEAR(inkX, boxX, 6);
    // The vertical tolerance is wider because the line's box reaches beyond the letters: neither
    // word has a descender, so at the bottom the ink ends about one descent above the box's edge.
    EXPECT_NEAR(inkY, boxY, 12);
  }
}

TEST_F(TextTest, LinesThatDoNotFitAreTruncatedUnlessOverflowing) {
  engine::Canvas& canvas = MakeCanvas();
  TextSettings s = Settings(30);
  float twoLines = TextLayout::HeightOf(2, s);
  // One unit more than two lines absorbs rounding but is far too little for a third. Each line
  // holds a single letter, so the quad count equals the number of lines drawn.
  engine::RectTransform& box = MakeRect("Label", canvas, {0.5f, 0.5f}, {0, 0}, {300, twoLines + 1});
  auto& text = Add<engine::Text>(box);
  text.text = "a\nb\nc";
  text.fontSize = 30;
  EXPECT_EQ(text.GetMesh().QuadCount(), 2u);
  // The mesh has already been built once, so this also checks that changing a field makes the next
  // GetMesh build it anew.
  text.verticalOverflow = engine::VerticalWrapMode::OVERFLOW;
  EXPECT_EQ(text.GetMesh().QuadCount(), 3u);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& box = MakeRect("Label", canvas, {0.5f, 0.5f}, {0, 0}, {200, 60});
  auto& text = Add<engine::Text>(box);
  text.text = "99999";
  text.bestFit = true;
  text.minSize = 10;
  text.maxSize = 100;
  int size = text.GetDrawnFontSize();
  // Repeats the fitting rule independently of the component, with a hundredth of a unit allowed
  // for float error.
  auto fits = [&](int px) {
    TextSettings s = Settings(static_cast<float>(px));
    return TextLayout::Measure("99999", 0, 5, s) <= 200.01f && TextLayout::HeightOf(1, s) <= 60.01f;
  };
  EXPECT_TRUE(fits(size));
  // Together with the check above, this pins the result to the largest whole size that fits. It
  // works because the box, not maxSize, is what limits the text here.
  EXPECT_FALSE(fits(size + 1));
  // A roomy box is capped at the largest size; a box too small for anything takes the smallest.
  box.SetSizeDelta({2000, 2000});
  EXPECT_EQ(text.GetDrawnFontSize(), 100);
  box.SetSizeDelta({5, 5});
  EXPECT_EQ(text.GetDrawnFontSize(), 10);
}

TEST_F(TextTest, AFittedBoxTakesTheSizeOfItsText) {
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& box = MakeRect("Score", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& text = Add<engine::Text>(box);
  text.fontSize = 40;
  auto& fitter = Add<engine::ContentSizeFitter>(box);
  // Only the vertical fit is set, yet the width is expected to follow the text as well, so the
  // test relies on the fitter's default for the horizontal fit.
  fitter.verticalFit = engine::FitMode::PREFERRED_SIZE;
  text.text = "12345";
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  TextSettings s = Settings(40);
  EXPECT_NEAR(box.GetSize().x, TextLayout::Measure("12345", 0, 5, s), 1e-3f);
  EXPECT_NEAR(box.GetSize().y, TextLayout::HeightOf(1, s), 1e-3f);
  // The text still fits on one line in the box it sized.
  EXPECT_EQ(text.GetMesh().QuadCount(), 5u);
  // Without an explicit rebuild the end of the frame catches up.
  text.text = "1";
  // The new text has only marked the layout as out of date; stepping a frame is what resizes the
  // box.
  Step();
  EXPECT_NEAR(box.GetSize().x, TextLayout::Measure("1", 0, 1, s), 1e-3f);
}

TEST_F(TextTest, ARowOfIconAndTextGrowsWithTheText) {
  engine::Canvas& canvas = MakeCanvas();
  engine::RectTransform& badge = MakeRect("Badge", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& row = Add<engine::HorizontalLayoutGroup>(badge);
  // Left and right padding differ so that swapping them would shift the children and fail the edge
  // checks below.
  row.paddingLeft = 12;
  row.paddingRight = 8;
  row.paddingTop = row.paddingBottom = 4;
  row.spacing = 6;
  auto& fitter = Add<engine::ContentSizeFitter>(badge);
  fitter.verticalFit = engine::FitMode::PREFERRED_SIZE;
  engine::RectTransform& icon = MakeRect("Icon", badge, {0.5f, 0.5f}, {0, 0}, {40, 40});
  Add<engine::Image>(icon);
  engine::RectTransform& value = MakeRect("Value", badge, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& text = Add<engine::Text>(value);
  text.fontSize = 30;
  text.text = "$ 19";
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(badge);
  float textWidth = TextLayout::Measure("$ 19", 0, 4, Settings(30));
  // The spacing counts once, between the two children, so the width is 66 plus the text's own
  // width.
  EXPECT_NEAR(badge.GetSize().x, 12 + 40 + 6 + textWidth + 8, 1e-3f);
  // The height follows the taller child, the 40 unit icon, plus 4 of padding above and below.
  EXPECT_NEAR(badge.GetSize().y, 40 + 8, 1e-3f);
  Rect b = badge.GetWorldRect();
  Rect i = icon.GetWorldRect();
  Rect t = value.GetWorldRect();
  EXPECT_NEAR(i.XMin(), b.XMin() + 12, 1e-3f);
  EXPECT_NEAR(t.XMin(), i.XMax() + 6, 1e-3f);
  EXPECT_NEAR(t.XMax(), b.XMax() - 8, 1e-3f);
  // Centred across the row.
  EXPECT_NEAR(i.Center().y, b.Center().y, 1e-3f);
  EXPECT_NEAR(t.Center().y, b.Center().y, 1e-3f);
}

}  // namespace
