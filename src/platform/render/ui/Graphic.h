// The base of everything a canvas draws (texts, images). A graphic builds its geometry in its
// own units from its rectangle and keeps it until something it depends on changes, so a still
// interface costs no rebuilding. Its colour, a button's tint and the canvas groups' alpha are
// applied when it is drawn, so fading or tinting never rebuilds anything.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/ui/Rect.h"
#include "platform/render/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
struct TexturePixels;

class Graphic : public Component {
  SS_OBJECT(Graphic, Component)

 public:
  Graphic();
  void Fields(FieldVisitor& v) override;

  RectTransform& GetRectTransform() const;
  // The canvas this graphic belongs to, or none.
  Canvas* GetCanvas() const;

  // The geometry for the current rectangle and values, rebuilt when they changed.
  const UiMesh& GetMesh();
  // What the geometry is textured with; none means plain white.
  virtual const TexturePixels* GetTexture() const { return nullptr; }

  // The size this graphic would like for its content, in its own units (a text's measured
  // size); by default its current size. The height is asked for a given width, since a
  // wrapping text grows taller as it narrows.
  virtual float GetPreferredWidth() const;
  virtual float GetPreferredHeight(float width) const;

  // A multiplier over `color` set by code (a button's press tint), never saved.
  Color GetTint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour the geometry is drawn with, before the canvas groups' alpha.
  Color GetDrawColor() const;

  // Designer data.
  Color color = Color::White();
  // Whether presses stop at this graphic (and reach the button it belongs to).
  bool raycastTarget = true;

 protected:
  void OnCreate() override;

  // Fills `mesh` for the rectangle `rect` (element units, relative to the pivot).
  virtual void Populate(UiMesh& mesh, const Rect& rect) = 0;
  // True when a value the geometry depends on changed since the last RememberMeshInputs.
  virtual bool MeshInputsChanged() const = 0;
  virtual void RememberMeshInputs() = 0;

 private:
  UiMesh mesh_;
  Rect meshRect_;
  bool meshValid_ = false;
  Color tint_ = Color::White();
};

}  // namespace engine
