// Batching canvas graphics into vertex buffers, and the user-interface shader.
#include "platform/backend/sdl/UiRenderer.h"

#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/Canvas.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/UiMesh.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// Turns canvas graphics into textured quads and draws them with OpenGL. AddCanvas collects a
// canvas's graphics, AddGraphic drops those that cannot be seen, and AddMesh writes their vertices
// in world space and extends or opens a batch. Flush then uploads everything gathered, issues one
// draw call per batch and empties the lists, so each Draw method starts with nothing pending. Init
// must have succeeded before any drawing, and a GL context must be current throughout.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// vShape: position from the shape's centre and its half size. vParams: kind (0 box, 1 rounded
// box, 2 ellipse, 3 star, 4 glyph), corner radius or outline width, radial fill, unused.
// Output is premultiplied by alpha. A software renderer runs every branch for every pixel, so
// the shader comes in three sizes (SHAPES defined in front): 0 boxes and glyphs, 1 also rounded
// boxes and ellipses, 2 also stars and radial fills.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

const float PI = 3.14159265;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

float Ellipse(vec2 p, vec2 halfSize) {
  float k = length(p / halfSize);
  return (k - 1.0) * min(halfSize.x, halfSize.y);
}

// A five-pointed star with its tip up: the angle is folded into one half point, where the
// edge runs from the tip to the inner corner.
float Star(vec2 p, vec2 halfSize) {
  float outer = min(halfSize.x, halfSize.y);
  float inner = outer * 0.5;
  float sector = 2.0 * PI / 5.0;
  float a = atan(p.x, p.y);
  a = mod(a + sector * 0.5, sector) - sector * 0.5;
  a = abs(a);
  vec2 q = length(p) * vec2(sin(a), cos(a));
  vec2 tip = vec2(0.0, outer);
  vec2 corner = inner * vec2(sin(sector * 0.5), cos(sector * 0.5));
  vec2 e = corner - tip;
  vec2 w = q - tip;
  float t = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(w - e * t);
  float side = e.x * w.y - e.y * w.x;
  return side < 0.0 ? -d : d;
}

float Coverage(float d) {
  float pixel = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / pixel, 0.0, 1.0);
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  float kind = vParams.x;
  if (kind > 3.5) {
    float field = texel.r;
    float soft = max(fwidth(field), 1e-4) * 0.75;
    float fill = smoothstep(0.5 - soft, 0.5 + soft, field);
    float edge = 0.5 - vParams.y;
    float ring = smoothstep(edge - soft, edge + soft, field) * (1.0 - fill);
    float alpha = vColor.a * fill + vOutline.a * ring;
    fragColor = vec4(vColor.rgb * vColor.a * fill + vOutline.rgb * vOutline.a * ring, alpha);
    return;
  }
  vec4 color = texel * vColor;
  float coverage = 1.0;
#if SHAPES >= 1
  if (kind > 0.5 && kind < 1.5) coverage = Coverage(RoundedBox(vShape.xy, vShape.zw, vParams.y));
  else if (kind > 1.5 && kind < 2.5) coverage = Coverage(Ellipse(vShape.xy, vShape.zw));
#endif
#if SHAPES >= 2
  else if (kind > 2.5) coverage = Coverage(Star(vShape.xy, vShape.zw));
  if (vParams.z < 1.0) {
    // Radial fill clockwise from the top.
    float turn = atan(vShape.x, vShape.y) / (2.0 * PI);
    if (turn < 0.0) turn += 1.0;
    if (turn > vParams.z) coverage = 0.0;
  }
#endif
  float alpha = color.a * coverage;
  if (alpha <= 0.0) discard;
  fragColor = vec4(color.rgb * alpha, alpha);
}
)";

// The smallest shader size that draws every vertex of `mesh`.
int ShapesOf(const UiMesh& mesh) {
  // A shader built too small would draw a rounded box or ellipse as a plain box, so the most
  // demanding vertex decides for the whole mesh. Boxes (0) and glyphs (4) leave the result at 0.
  int shapes = 0;
  for (const UiVertex& v : mesh.Vertices()) {
    // Size 2 is the largest, so the search can stop here. Kinds are whole numbers carried as
    // floats, hence the comparisons halfway between them: a star, 3, falls between 2.5 and 3.5.
    if (v.fill < 1.0f || (v.kind > 2.5f && v.kind < 3.5f)) return 2;
    if (v.kind > 0.5f && v.kind < 2.5f) shapes = 1;
  }
  return shapes;
}

}  // namespace

UiRenderer::~UiRenderer() {
  // The names are still 0 if Init never ran or failed early, and GL ignores 0 in these delete
  // calls.
  GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(const GlProgramCache& programs) {
  for (int shapes = 0; shapes < kShapeSizes; ++shapes) {
    std::string fragment = Format("#define SHAPES {0}\n", shapes) + kUiFragment;
    // The SHAPES define goes in front of the shared fragment source, so one text gives three
    // programs. A failed build returns before any buffer is made.
    if (!shaders_[shapes].Build(Format("ui {0}", shapes), kUiVertex, fragment, programs)) return false;
    // glUniform1i writes to the program in use, so Use has to come first. Sampler value 0 matches
    // the GL_TEXTURE0 unit that Flush selects.
    shaders_[shapes].Use();
    glUniform1i(shaders_[shapes].Uniform("uTexture"), 0);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array records the attribute layout and the index buffer binding made while it is
  // bound, so Flush only has to bind it again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  auto attribute = [&](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    // The pointer call captures whichever buffer is bound to GL_ARRAY_BUFFER, so vertexBuffer_
    // must be bound before it; the last argument is then a byte offset into that buffer.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 4, offsetof(Vertex, outline));
  attribute(4, 4, offsetof(Vertex, local));  // local and halfSize side by side
  attribute(5, 4, offsetof(Vertex, params));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  return true;
}

void UiRenderer::AddGraphic(const CanvasSystem::DrawnGraphic& drawn) {
  Graphic& graphic = *drawn.graphic;
  Color color = graphic.GetDrawColor();
  // Group alpha multiplies the graphic's own: 0.8 inside a group at 0.5 draws at 0.4. At zero the
  // graphic is skipped before its mesh is even asked for.
  color.a *= drawn.groupAlpha;
  if (color.a <= 0.0f) return;
  const UiMesh& mesh = graphic.GetMesh();
  if (mesh.Empty()) return;
  AddMesh(mesh, graphic.transform().LocalToWorld(), color, graphic.GetTexture());
}

void UiRenderer::AddMesh(const UiMesh& mesh, const Mat4& toWorld, Color color, const TexturePixels* texture) {
  int shapes = ShapesOf(mesh);
  // Only the last batch is compared, because joining an earlier one would change what is painted
  // over what. Textures A, B, A therefore make three batches, not two.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().shapes != shapes) {
    // Four vertices make a quad, so with 40 vertices already queued the new batch starts at quad
    // 10.
    batches_.push_back({texture, shapes, vertices_.size() / 4, 0});
  }
  batches_.back().quadCount += mesh.QuadCount();
  for (const UiVertex& v : mesh.Vertices()) {
    // Positions are transformed here and not in the shader, so graphics with different transforms
    // can share one draw call.
    Vec3 p = toWorld.MultiplyPoint3x4(v.position);
    Vertex out{};
    out.position[0] = p.x;
    out.position[1] = p.y;
    out.position[2] = p.z;
    out.uv[0] = v.uv.x;
    out.uv[1] = v.uv.y;
    Color c{v.color.r * color.r, v.color.g * color.g, v.color.b * color.b, v.color.a * color.a};
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
    out.outline[0] = v.outline.r;
    out.outline[1] = v.outline.g;
    out.outline[2] = v.outline.b;
    // The outline keeps its own colour and takes only the alpha of the tint, so it fades together
    // with the graphic.
    out.outline[3] = v.outline.a * color.a;
    out.local[0] = v.local.x;
    out.local[1] = v.local.y;
    out.halfSize[0] = v.halfSize.x;
    out.halfSize[1] = v.halfSize.y;
    out.params[0] = v.kind;
    out.params[1] = v.radius;
    out.params[2] = v.fill;
    out.params[3] = 0.0f;
    vertices_.push_back(out);
  }
}

void UiRenderer::AddCanvas(const Canvas& canvas) {
  // drawn_ is a member only to reuse its memory from canvas to canvas; its contents matter just
  // within this call.
  drawn_.clear();
  CanvasSystem::Current().CollectGraphics(canvas, drawn_);
  for (const CanvasSystem::DrawnGraphic& d : drawn_) AddGraphic(d);
}

void UiRenderer::Flush(const Mat4& projection, GlTextureCache& textures) {
  if (vertices_.empty()) {
    batches_.clear();
    return;
  }
  size_t quads = vertices_.size() / 4;
  // The index buffer binding belongs to the vertex array, so this must precede the
  // GL_ELEMENT_ARRAY_BUFFER upload below.
  glBindVertexArray(vao_);
  // Growth at least doubles to keep rebuilds rare: with room for 100 quads, a need of 120 gives
  // 200 and a need of 500 gives 500.
  if (quads > indexQuads_) {
    // Every quad is the same two triangles: the index list only ever grows.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indices_.clear();
    for (uint32_t q = 0; q < indexQuads_; ++q) {
      uint32_t b = q * 4;
      // The four corners follow one another around the quad, and both triangles share the diagonal
      // from b to b + 2. Quad 1 gives 4, 5, 6 and 4, 6, 7.
      indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Uniforms belong to a program, so each of the three sizes needs its own copy of the projection.
  for (GlShader& shader : shaders_) {
    shader.Use();
    glUniformMatrix4fv(shader.Uniform("uProjection"), 1, GL_FALSE, projection.m.data());
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha, so the source factor is one; using source
  // alpha here would apply it twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Panels stay visible from behind and when a negative scale flips their winding.
  glDisable(GL_CULL_FACE);
  for (const Batch& b : batches_) {
    shaders_[b.shapes].Use();
    glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture, false));
    // Six indices per quad, and the start is given in bytes: a batch at quad 10 begins at 10 * 6 *
    // 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  vertices_.clear();
  batches_.clear();
}

void UiRenderer::DrawWorldCanvases(const Camera& camera, GlTextureCache& textures) {
  // The count is reset only here. Later screen draws add to it, so LastDrawCalls covers everything
  // since the latest call of this method.
  drawCalls_ = 0;
  worldCanvases_.clear();
  for (const Canvas* c : CanvasSystem::Current().RootCanvases()) {
    if (!c->IsScreenSpace()) worldCanvases_.push_back(c);
  }
  if (worldCanvases_.empty()) return;
  Vec3 eye = camera.transform().GetPosition();
  Vec3 forward = camera.transform().Forward();
  // Blending needs the farthest panel first. Depth is measured along the view direction from each
  // canvas's position, not as straight-line distance.
  std::sort(worldCanvases_.begin(), worldCanvases_.end(), [&](const Canvas* a, const Canvas* b) {
    return Dot(a->transform().GetPosition() - eye, forward) > Dot(b->transform().GetPosition() - eye, forward);
  });
  for (const Canvas* c : worldCanvases_) AddCanvas(*c);
  glEnable(GL_DEPTH_TEST);
  // Panels are tested against the scene's depth but do not write their own, so the transparent
  // parts of one cannot hide another drawn later. Writing is turned back on afterwards, since a
  // depth clear obeys the mask too.
  glDepthMask(GL_FALSE);
  Flush(camera.GetProjectionMatrix() * camera.GetViewMatrix(), textures);
  glDepthMask(GL_TRUE);
}

void UiRenderer::DrawScreenCanvases(Vec2 screen, GlTextureCache& textures) {
  for (const Canvas* c : CanvasSystem::Current().RootCanvases()) {
    if (c->IsScreenSpace()) AddCanvas(*c);
  }
  glDisable(GL_DEPTH_TEST);
  Flush(ScreenProjection(screen), textures);
}

void UiRenderer::DrawScreenMesh(const UiMesh& mesh, const TexturePixels* texture, Vec2 screen,
                                GlTextureCache& textures) {
  if (mesh.Empty()) return;
  // The mesh is already in pixels and coloured, so identity and white leave it as it is.
  AddMesh(mesh, Mat4::Identity(), Color::White(), texture);
  glDisable(GL_DEPTH_TEST);
  Flush(ScreenProjection(screen), textures);
}

Mat4 UiRenderer::ScreenProjection(Vec2 screen) {
  // One unit is one pixel with the origin at the bottom left; the wide depth range keeps tilted or
  // offset graphics from being clipped.
  return Mat4::Orthographic(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f);
}

}  // namespace engine
