// Sizes boxes to their content: every content size fitter and layout group in a tree, the
// deepest first, so a box that holds a fitted box sees its final size. At the end of every
// frame the canvases rebuild the boxes that have a fitter or a layout group (CanvasSystem);
// code that reads a size right after changing a text rebuilds at once with
// ForceRebuildLayoutImmediate.
#pragma once

#include "platform/core/Vec2.h"

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // Applies the fitters and layout groups in and below `rect` now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The same for a whole canvas (only the active parts).
  static void RebuildTree(RectTransform& root) { ForceRebuildLayoutImmediate(root); }
  // Applies the fitter and the layout group of `rect`'s own object (the ones below are taken
  // as they are).
  static void RebuildBox(RectTransform& rect);

  // The size an element asks of a layout: its layout group's content, else the largest
  // preferred size of its graphics, else its current size. Widths come first: the height is
  // asked for a width, since wrapping texts grow taller as they narrow.
  static float GetPreferredWidth(RectTransform& rect);
  static float GetPreferredHeight(RectTransform& rect, float width);
};

}  // namespace engine
