// The 3D pass: sky, batched mesh instances, transparent meshes and particles.
#include "platform/backend/sdl/SceneRenderer.h"

#include "platform/backend/sdl/GlPassQueries.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// =============================================================================================
// Shaders

namespace {

// Draws the 3D scene by gathering visible mesh renderers into opaque and transparent lists,
// sorting them, and merging equal neighbours into instanced draws. Draw runs opaque meshes, sky,
// transparent meshes and particles in that order, because each later pass relies on the depth left
// by the opaque one. Meshes are uploaded when first drawn or when their revision changes, and
// their buffers are kept in meshes_ by slot. Init must succeed before Draw, as it creates the
// programs and the instance buffer that mesh uploads refer to. EndFrame advances the frame count
// that decides when unused mesh buffers are deleted.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iMain;
layout(location = 8) in vec4 iShadow;
layout(location = 9) in vec4 iSolid;
layout(location = 10) in vec4 iTiling;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec3 vNormal;
out vec3 vToCamera;
out vec2 vUv;
// One renderer's colours are the same all over it: not interpolated.
flat out vec4 vMain;
flat out vec4 vShadow;
flat out vec4 vSolid;
out float vFog;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vToCamera = uCameraPosition - world.xyz;
  // Fog changes slowly across a triangle: per vertex it costs a software renderer nothing.
  float fog = clamp((length(vToCamera) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  vFog = fog * fog;
  // Scales are near uniform in this game, so the model's own axes carry normals well enough.
  vNormal = mat3(model) * aNormal;
  vUv = aUv * iTiling.xy + iTiling.zw;
  vMain = iMain;
  vShadow = iShadow;
  vSolid = iSolid;
  gl_Position = uViewProjection * world;
}
)";

// Lighting kinds: 0 toon (two tones with a soft edge and a rim), 1 unlit, 2 plain diffuse. Each
// kind, with and without a texture, is a program of its own (LIGHTING and TEXTURED are defined
// in front): a software renderer runs every branch of a shader for every pixel, so one shader
// that picks its kind at run time pays for all of them.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vToCamera;
in vec2 vUv;
flat in vec4 vMain;
flat in vec4 vShadow;
flat in vec4 vSolid;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
#if LIGHTING == 0
  vec3 n = normalize(vNormal);
  float lit = smoothstep(-0.02, 0.08, dot(n, uLightDirection));
  vec3 shade = mix(vMain.rgb * vShadow.rgb, vMain.rgb, lit);
  float facing = 1.0 - max(dot(n, normalize(vToCamera)), 0.0);
  facing *= facing;
  float rim = facing * facing * 0.25 * lit;
  vec4 color = vec4(shade + rim, vMain.a);
#elif LIGHTING == 1
  vec4 color = vMain;
#else
  float light = dot(normalize(vNormal), uLightDirection);
  vec4 color = vec4(vMain.rgb * (0.55 + 0.45 * max(light, 0.0)), vMain.a);
#endif
#if TEXTURED
  color *= texture(uTexture, vUv);
#endif
  color.rgb = mix(color.rgb, vSolid.rgb, clamp(vSolid.a, 0.0, 1.0));
  color.rgb = mix(color.rgb, uFogColor, vFog);
  fragColor = color;
}
)";

// A full-screen triangle shading from the camera's background colour at the top to a paler
// horizon, so the sky never reads as a flat fill.
constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The triangle's corners reach a height of 2, twice the screen, so vHeight runs from 0 at the
// bottom edge to exactly 1 at the top edge of the visible part.
constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Particles: camera-facing round sprites, soft at the edge.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = iPositionSize.xyz + (uRight * corner.x + uUp * corner.y) * (iPositionSize.w * 0.5);
  vCorner = corner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner runs from -1 to 1, so r is 1 at the middle of a side and about 1.41 in a corner. Opacity
// is full up to 0.6 and gone at 1, which cuts the square down to a disc.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (alpha <= 0.0) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Towards the sun, seen from the camera: over its right shoulder, from high up and a little
// behind. Turning with the camera's heading keeps the faces the camera sees lit in every view,
// the chase from behind the runner as well as the lobby's view of his face.
constexpr float kLightRight = 0.35f;
constexpr float kLightUp = 0.85f;
constexpr float kLightBack = 0.4f;
// The vertex shader squares the linear fog amount: at 440 units it is (440 - 180) / 520 = 0.5, so
// a quarter of the fog colour is mixed in. From 700 units on, only fog colour remains.
constexpr float kFogStart = 180.0f;
constexpr float kFogEnd = 700.0f;
constexpr uint64_t kUnusedFrames = 600;
// Below this many pixels across, a round primitive is drawn coarse; at that size its
// silhouette shows no facets either way.
constexpr float kCoarseBelowPixels = 64.0f;

// The height of the view direction is dropped, so looking up or down does not move the light. For
// a heading of (0, 0, 1) the right is (1, 0, 0) and the sum before normalizing is (0.35, 0.85,
// -0.4).
Vec3 LightDirection(Vec3 cameraForward) {
  Vec3 heading{cameraForward.x, 0.0f, cameraForward.z};
  // Looking straight down the heading is undefined: the world's forward stands in.
  heading = Length(heading) > 1e-4f ? Normalize(heading) : Vec3::Forward();
  Vec3 right{heading.z, 0.0f, -heading.x};
  return Normalize(right * kLightRight + Vec3::Up() * kLightUp - heading * kLightBack);
}

// A main colour with alpha 0.5 moves even an opaque material to the blended list. The threshold
// just below 1 tolerates rounding.
bool IsTransparent(const Material& m, Color main) { return m.IsTransparent() || main.a < 0.999f; }

// The result must match the LIGHTING branches of kMeshFragment. A name not listed here is lit as
// toon.
int LightingOf(const std::string& shader) {
  if (shader == "Unlit") return 1;
  if (shader == "Standard" || shader == "Transparent") return 2;
  return 0;
}

// glUniform calls write to the program in use, not to the one passed in, so shader.Use() must come
// first. A name the linked program lacks gives location -1, which GL ignores; that is why the same
// uniforms can be sent to every lighting kind.
void SetMatrix(const GlShader& shader, const char* name, const Mat4& m) {
  glUniformMatrix4fv(shader.Uniform(name), 1, GL_FALSE, m.m.data());
}

void SetVec3(const GlShader& shader, const char* name, Vec3 v) { glUniform3f(shader.Uniform(name), v.x, v.y, v.z); }

}  // namespace

// =============================================================================================
// Set-up

SceneRenderer::~SceneRenderer() {
  for (auto& [slot, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  GLuint buffers[] = {instanceBuffer_, particleBuffer_};
  glDeleteBuffers(2, buffers);
  GLuint arrays[] = {emptyVao_, particleVao_};
  glDeleteVertexArrays(2, arrays);
}

bool SceneRenderer::Init(const GlProgramCache& programs) {
  if (!BuildMeshShaders(programs) || !skyShader_.Build("sky", kSkyVertex, kSkyFragment, programs) ||
      !particleShader_.Build("particle", kParticleVertex, kParticleFragment, programs)) {
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  // A core profile context refuses to draw without a bound vertex array, even when the shader
  // builds its corners from gl_VertexID alone, as the sky does.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    // Two vec4s per particle: position and size at byte 0, colour at byte 16.
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 16)));
    // Advances once per particle, so the four corners of a quad share one position and colour.
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  lowDetail_ = {LowDetail{PrimitiveType::SPHERE, {}, PrimitiveMesh::BuildSphere(12, 8)},
                LowDetail{PrimitiveType::CAPSULE, {}, PrimitiveMesh::BuildCapsule(12, 4)}};
  return true;
}

bool SceneRenderer::BuildMeshShaders(const GlProgramCache& programs) {
  for (int lighting = 0; lighting < kLightingKinds; ++lighting) {
    for (int textured = 0; textured < 2; ++textured) {
      GlShader& shader = MeshShader(lighting, textured == 1);
      // The defines must precede the body, whose #if lines test them. GlShader then puts the
      // version line in front of both.
      std::string fragment = Format("#define LIGHTING {0}\n#define TEXTURED {1}\n", lighting, textured) + kMeshFragment;
      if (!shader.Build(Format("mesh {0}{1}", lighting, textured ? " textured" : ""), kMeshVertex, fragment,
                        programs)) {
        return false;
      }
      // The sampler setting belongs to the program and stays with it, so it is made once here;
      // DrawItems binds its textures to the matching unit 0.
      shader.Use();
      glUniform1i(shader.Uniform("uTexture"), 0);
    }
  }
  return true;
}

void SceneRenderer::ResolveLowDetail() {
  for (LowDetail& l : lowDetail_) {
    // Looks the full mesh up again as long as the handle is empty, so a mesh that is not there
    // yet, or has since been destroyed, is picked up in a later frame.
    if (!l.full.GetObject()) l.full.Set(Resources::Get<Mesh>(PrimitiveMesh::PathOf(l.type)));
  }
}

// Only the full meshes named in lowDetail_ are swapped, recognised by identity. Any other mesh
// comes back unchanged at every size. The returned coarse mesh stays owned by lowDetail_.
Mesh* SceneRenderer::MeshForSize(Mesh* mesh, float pixels) {
  if (pixels >= kCoarseBelowPixels) return mesh;
  for (const LowDetail& l : lowDetail_) {
    if (l.full.GetObject() == mesh) return l.coarse.get();
  }
  return mesh;
}

SceneRenderer::GlMesh* SceneRenderer::Upload(Mesh& mesh) {
  GlMesh& m = meshes_[mesh.SlotIndex()];
  if (m.mesh.GetObject() != &mesh) {
    // A new mesh in this slot (or the first): the old buffers are reused.
    m.mesh.Set(&mesh);
    // A slot's new mesh may carry the same revision number as the old one. This marker makes the
    // check below see a difference and upload it.
    m.revision = UINT32_MAX;
  }
  m.lastUsed = frame_;
  // The frame stamp above is set before this early return, so a mesh that is drawn but never
  // changes does not age out.
  if (m.revision == mesh.Revision()) return &m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
  }
  const auto& positions = mesh.GetVertices();
  const auto& normals = mesh.GetNormals();
  const auto& uvs = mesh.GetUVs();
  std::vector<float> interleaved;
  interleaved.reserve(positions.size() * 8);
  for (size_t i = 0; i < positions.size(); ++i) {
    // Meshes with fewer normals or texture coordinates than positions are filled up with an upward
    // normal and (0, 0), which keeps each vertex at eight floats.
    Vec3 n = i < normals.size() ? normals[i] : Vec3::Up();
    Vec2 uv = i < uvs.size() ? uvs[i] : Vec2();
    interleaved.insert(interleaved.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  // The vertex array remembers its index buffer, so this bind has to happen while m.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  const auto& indices = mesh.GetIndices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The instance attributes read from the shared instance buffer; their offsets are set per draw.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Locations 3 to 6 take the model matrix columns, 7 to 10 the main, shadow and solid colours and
  // the tiling. The divisor makes them advance per instance instead of per vertex.
  for (GLuint a = 3; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(indices.size());
  m.revision = mesh.Revision();
  return &m;
}

const TexturePixels* SceneRenderer::TextureOf(const Material& material) {
  const std::string& path = material.GetTexturePath();
  if (path.empty()) return nullptr;
  TextureSlot& slot = materialTextures_[&material];
  // The map is keyed by address, which a new material may take over from a destroyed one. The
  // handle tells the two apart, and the path check catches a material given another texture. A
  // lookup that finds no sprite is remembered as null until one of these changes.
  if (slot.material.GetObject() != &material || slot.path != path) {
    slot.material.Set(&material);
    slot.path = path;
    const Sprite* sprite = Resources::Get<Sprite>(path);
    slot.pixels = sprite ? &sprite->GetPixels() : nullptr;
  }
  return slot.pixels;
}

// =============================================================================================
// The frame

void SceneRenderer::Draw(const Camera* camera, GlTextureCache& textures) {
  stats_ = {};
  // Blending may still be on from an earlier pass, and the opaque meshes and the sky must
  // overwrite what is there.
  glDisable(GL_BLEND);
  if (!camera) {
    GlPassQueries::Scope pass(passes_, DrawPass::SKY);
    DrawSky(nullptr);
    return;
  }
  Mat4 viewProjection = camera->GetProjectionMatrix() * camera->GetViewMatrix();
  Vec3 eye = camera->transform().GetPosition();
  // Pixels across per world unit at a depth of one: the projection's vertical scale over half
  // the screen's height.
  float pixelsPerUnit = camera->GetProjectionMatrix().At(1, 1) * static_cast<float>(Screen::Height()) * 0.5f;
  // With a vertical scale of 1.732 (a 60 degree view) and a height of 1080, pixelsPerUnit is about
  // 935; at depth 10 one unit then covers about 93 pixels.
  Collect(viewProjection, eye, camera->transform().Forward(), pixelsPerUnit);

  Color fog = camera->backgroundColor;
  Vec3 light = LightDirection(camera->transform().Forward());
  // Uniforms are kept per program, and the items may use any of these, so each one gets the
  // frame's values up front.
  for (GlShader& shader : meshShaders_) {
    shader.Use();
    SetMatrix(shader, "uViewProjection", viewProjection);
    SetVec3(shader, "uLightDirection", light);
    SetVec3(shader, "uCameraPosition", eye);
    // Halfway between the background colour and mid grey: a channel of 0.2 becomes 0.1 + 0.25 =
    // 0.35.
    SetVec3(shader, "uFogColor", Vec3{fog.r, fog.g, fog.b} * 0.5f + Vec3{0.5f, 0.5f, 0.5f} * 0.5f);
    // The end is kept at least one unit past the start, because the vertex shader divides by their
    // difference.
    glUniform2f(shader.Uniform("uFogRange"), kFogStart, std::max(kFogEnd, kFogStart + 1.0f));
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles wind clockwise seen from their front; the projection keeps that on screen.
  glFrontFace(GL_CW);
  // By batch, and near to far within a batch, so hidden pixels are skipped by the depth test.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
  {
    GlPassQueries::Scope pass(passes_, DrawPass::OPAQUE_MESHES);
    DrawItems(opaque_, textures);
  }
  {
    // The sky goes behind what was drawn, so only the pixels it shows are shaded.
    GlPassQueries::Scope pass(passes_, DrawPass::SKY);
    DrawSky(camera);
  }

  // DrawSky leaves culling off and depth writes on, so both are set again for the transparent
  // meshes.
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is kept: 0.5 over an opaque 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still hidden by opaque ones but do not hide each other, so their
  // colours must be laid down far to near.
  glDepthMask(GL_FALSE);
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  {
    GlPassQueries::Scope pass(passes_, DrawPass::TRANSPARENT_MESHES);
    DrawItems(transparent_, textures);
  }

  // Particle quads have no back side to hide, so their winding must not matter.
  glDisable(GL_CULL_FACE);
  {
    GlPassQueries::Scope pass(passes_, DrawPass::PARTICLES);
    DrawParticles(*camera, viewProjection);
  }
  // Clearing the depth buffer obeys this mask; left off, a later clear would have no effect on
  // depth.
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Collect(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, float pixelsPerUnit) {
  opaque_.clear();
  transparent_.clear();
  Frustum view(viewProjection);
  ResolveLowDetail();
  for (Renderer* renderer : RenderWorld::Current().Renderers()) {
    // The type check is what makes the static_cast below valid, since the list holds other kinds
    // of renderer too.
    if (!renderer->GetType().IsA(MeshRenderer::StaticType())) continue;
    Mesh* mesh = static_cast<MeshRenderer*>(renderer)->GetMesh();
    if (!mesh || mesh->GetIndices().empty()) continue;
    if (view.Outside(renderer->GetBounds())) {
      ++stats_.culled;
      continue;
    }
    const Material& material = renderer->GetRenderMaterial();
    const Mat4& model = renderer->transform().LocalToWorld();
    DrawItem item;
    // Depth is measured along the view direction, not as straight distance, and uses the object's
    // origin.
    item.depth = Dot(model.GetTranslation() - cameraPosition, cameraForward);
    // An origin level with or behind the camera gives no usable size, and dividing by its depth
    // would fail, so the full mesh stays.
    if (item.depth > 0.0f) {
      // The bounds' diagonal stands for the size. A ball one unit across has a diagonal of 1.73;
      // at 900 pixels per unit it covers 78 pixels at depth 20 and stays full, but 52 at depth 30
      // and goes coarse.
      float across = 2.0f * Length(renderer->GetBounds().Extents()) * pixelsPerUnit / item.depth;
      mesh = MeshForSize(mesh, across);
    }
    item.mesh = mesh;
    item.lighting = LightingOf(material.GetShader());
    bool toon = item.lighting == 0;
    Instance& in = item.instance;
    std::copy(model.m.begin(), model.m.end(), in.model);
    // Toon materials keep their main colour under another property name than the other kinds.
    in.main = material.GetColor(toon ? "_MainColor" : "_Color");
    in.shadow = toon ? material.GetColor("_ShadowColor") : Color::White();
    in.solid = material.GetColor("_SolidColor");
    Vec2 scale = material.GetTextureScale("_MainTex");
    Vec2 offset = material.GetTextureOffset("_MainTex");
    in.tiling[0] = scale.x;
    in.tiling[1] = scale.y;
    in.tiling[2] = offset.x;
    in.tiling[3] = offset.y;
    item.texture = TextureOf(material);
    uint64_t textureKey = item.texture ? (item.texture->id & 0xFFFFF) : 0;
    // The lighting kind starts at bit 52, the low 20 bits of the texture id at bit 32, and the
    // mesh slot lies below, so sorting groups by program, then texture, then mesh. Two textures
    // may share those 20 bits, which does no harm beyond smaller batches: DrawItems compares the
    // texture pointers themselves.
    item.key = (static_cast<uint64_t>(item.lighting) << 52) | (textureKey << 32) | mesh->SlotIndex();
    (IsTransparent(material, in.main) ? transparent_ : opaque_).push_back(item);
  }
}

void SceneRenderer::DrawItems(std::vector<DrawItem>& items, GlTextureCache& textures) {
  // Consecutive items of one mesh, shader kind and texture form one instanced draw; the whole
  // list goes to the instance buffer at once.
  batch_.clear();
  // Instances are copied in the order of the items, so an item's index is also its place in the
  // buffer.
  for (const DrawItem& item : items) batch_.push_back(item.instance);
  if (batch_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Instance)), batch_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  size_t start = 0;
  while (start < items.size()) {
    size_t end = start + 1;
    // Only neighbours are merged. The transparent list is sorted by depth alone, so equal meshes
    // with something else between them become separate draws.
    while (end < items.size() && items[end].mesh == items[start].mesh && items[end].lighting == items[start].lighting &&
           items[end].texture == items[start].texture) {
      ++end;
    }
    const DrawItem& first = items[start];
    GlMesh* m = Upload(*first.mesh);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // The attribute pointers are moved to the run's first instance, since OpenGL ES 3.0 has no
    // draw call that takes a starting instance. A run beginning at item 3 starts 3 *
    // sizeof(Instance) bytes in.
    size_t base = start * sizeof(Instance);
    for (GLuint a = 0; a < 8; ++a) {
      // Instance must hold eight vec4s of 16 bytes in the order of shader locations 3 to 10. The
      // call also records the buffer bound just above.
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + a * 16));
    }
    MeshShader(first.lighting, first.texture != nullptr).Use();
    // Get may bind textures itself while uploading, so the bind follows it. Without a texture it
    // returns the white pixel, which the untextured program does not sample.
    glBindTexture(GL_TEXTURE_2D, textures.Get(first.texture, true));
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(end - start);
    start = end;
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const Camera* camera) {
  Color top = camera ? camera->backgroundColor : Color(0.19f, 0.30f, 0.47f);
  // Goes 45 percent of the way to white: a blue of 0.47 becomes about 0.71.
  Color horizon = Lerp(top, Color::White(), 0.45f);
  // At the far plane: drawn only where nothing nearer was.
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the same value a depth buffer is normally cleared to, so a strict
  // less-than test would reject it there.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  skyShader_.Use();
  glUniform3f(skyShader_.Uniform("uTop"), top.r, top.g, top.b);
  glUniform3f(skyShader_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawParticles(const Camera& camera, const Mat4& viewProjection) {
  particles_.clear();
  for (ParticleSystem* system : RenderWorld::Current().ParticleSystems()) {
    if (system->Particles().empty()) continue;
    Mat4 toWorld = system->SimulationToWorld();
    for (const ParticleSystem::Particle& p : system->Particles()) {
      // A particle without a positive lifetime counts as finished, which fades it out completely
      // below.
      float life = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
      Vec3 at = toWorld.MultiplyPoint3x4(p.position);
      // Size falls to half and opacity to zero over the life, slowly at first: at half life the
      // size is 0.875 and the alpha 0.75 of the original.
      ParticleInstance instance{{at.x, at.y, at.z}, p.size * (1.0f - 0.5f * life * life), p.color};
      instance.color.a *= 1.0f - life * life;
      particles_.push_back(instance);
    }
  }
  stats_.particles = static_cast<int>(particles_.size());
  if (particles_.empty()) return;
  particleShader_.Use();
  SetMatrix(particleShader_, "uViewProjection", viewProjection);
  // The camera's own right and up axes span each quad, which turns it to face the view.
  SetVec3(particleShader_, "uRight", camera.transform().Right());
  SetVec3(particleShader_, "uUp", camera.transform().Up());
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
               particles_.data(), GL_STREAM_DRAW);
  // No corner data is stored: the vertex shader derives the strip's four corners from gl_VertexID,
  // and the buffer supplies one entry per particle.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

void SceneRenderer::EndFrame() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Upload stamps a mesh in each frame it is drawn, so only buffers left unused for 600 whole
    // frames go. If the mesh is drawn again later, Upload creates them anew.
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // Entries of destroyed materials are dropped (their pointers may be reused).
  std::erase_if(materialTextures_, [](const auto& entry) { return entry.second.material.GetObject() == nullptr; });
}

}  // namespace engine
