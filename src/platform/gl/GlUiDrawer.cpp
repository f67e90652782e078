/*
 * Paints the UI by walking the canvases' transform trees and gathering triangles into one pending
 * batch. Draw picks and sorts the canvases and sets the GL state, DrawTree visits the elements,
 * and DrawImage and DrawText turn each into vertices in screen pixels for Add. Add flushes the
 * batch whenever the texture or the coverage flag changes, so merging never alters the painting
 * order. Fonts are baked per file and pixel size and kept until the drawer is destroyed, which
 * needs the GL context.
 */
#include "platform/gl/GlUiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/UiImageGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ghast {

namespace {
// Atlases are baked per whole pixel size; very large titles are drawn from the largest one.
constexpr int kLargestBakedFont = 160;
}  // namespace

GlUiDrawer::GlUiDrawer(World& world, GlTextureCache& textures, GlDynamicMesh& mesh)
    : world_(world),
      textures_(textures),
      mesh_(mesh),
      shader_("ui", glsl::kUiVertex, glsl::kUiFragment) {}

GlUiDrawer::~GlUiDrawer() {
  for (auto& [key, font] : fonts_)
    if (font.texture) glDeleteTextures(1, &font.texture);
}

void GlUiDrawer::Draw(int width, int height) {
  // Reset ahead of the early return, so a frame without canvases reports 0 calls.
  drawCalls_ = 0;
  std::vector<Canvas*> canvases;
  // A nested canvas that does not override sorting is left out here, because the walk of the
  // canvas around it draws it.
  for (Canvas* c : world_.FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting)) canvases.push_back(c);
  if (canvases.empty()) return;
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });

  glViewport(0, 0, width, height);
  // Depth testing is off because drawing order alone decides what covers what.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets a source factor of one so that coverage adds up in the target: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  shader_.Set("uScreenSize", Vector2(static_cast<float>(width), static_cast<float>(height)));
  shader_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  for (Canvas* canvas : canvases) {
    if (canvas->isRootCanvas()) canvas->Refresh();
    DrawTree(canvas->transform(), *canvas);
  }
  // The last batch has no later texture change to push it out.
  Flush();
  glDisable(GL_BLEND);
}

void GlUiDrawer::DrawTree(const Transform& t, const Canvas& canvas) {
  const SceneObject& object = t.sceneObject();
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  // The comparison with `canvas` lets an overriding canvas through in its own turn, where it would
  // otherwise skip itself. A disabled nested canvas does not return here, so its children are
  // drawn as part of the outer one.
  if (const Canvas* nested = object.GetComponent<Canvas>();
      nested && nested != &canvas && nested->overrideSorting && nested->IsActiveAndEnabled())
    return;  // drawn in its own turn
  for (const auto& component : object.components()) {
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      if (image->IsActiveAndEnabled()) DrawImage(*image);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      if (text->IsActiveAndEnabled()) DrawText(*text);
    }
  }
  for (const Transform* child : t.children()) DrawTree(*child, canvas);
}

void GlUiDrawer::DrawImage(const Image& image) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  const Color color = image.DrawColor();
  // Leaving before Add also means an invisible element cannot split a batch.
  if (color.a <= 0.0f) return;
  std::vector<UiVertex> local;
  UiImageGeometry::Build(UiImageShape::Of(image), local);
  if (local.empty()) return;
  const Matrix4 toScreen = rt->LocalToScreenMatrix();
  std::vector<DynamicVertex> vertices;
  vertices.reserve(local.size());
  for (const UiVertex& v : local) {
    // The w of 1 lets the matrix's translation apply; z is dropped, as the UI vertex shader reads
    // only x and y.
    const Vector4 p = toScreen * Vector4(v.position, 0.0f, 1.0f);
    vertices.push_back({Vector3(p.x, p.y, 0.0f), v.uv, color});
  }
  // Without a usable sprite the white texture leaves the vertex colour unchanged, giving a plain
  // coloured shape.
  const GLuint texture = image.sprite && image.sprite->valid() ? textures_.Get(image.sprite->file())
                                                               : textures_.white();
  Add(texture, false, vertices.data(), vertices.size());
}

void GlUiDrawer::DrawText(const Text& text) {
  const RectTransform* rt = text.rectTransform();
  if (!rt || text.text.empty()) return;
  const Color color = text.DrawColor();
  if (color.a <= 0.0f) return;
  const Rect screen = rt->ScreenRect();
  const Rect local = rt->rect();
  // Glyphs grow with the element's scale on screen (canvas scaling, tweened pop-ups).
  const float scale = local.height > 0.0f ? screen.height / local.height : 1.0f;
  // A font size of 20 in a rect 50 high that covers 100 pixels on screen has scale 2 and is baked
  // at 40 pixels.
  const int pixels =
      std::clamp(static_cast<int>(std::lround(text.fontSize * scale)), 1, kLargestBakedFont);
  // Tests the unclamped size, since the clamp has already raised tiny values to 1: size 10 at
  // scale 0.04 gives 0.4 and is skipped.
  if (text.fontSize * scale < 0.5f) return;
  const BakedFont* font = FontFor(text, pixels);
  if (!font) return;
  std::vector<DynamicVertex> vertices;
  for (const PlacedGlyph& g : TextLayout::Layout(*font->face, text.text, screen, text.alignment)) {
    // Atlas rows run top down: the glyph's top edge samples uvMin.y.
    const DynamicVertex a{{g.box.x, g.box.y, 0}, {g.uvMin.x, g.uvMax.y}, color};
    const DynamicVertex b{{g.box.x + g.box.width, g.box.y, 0}, {g.uvMax.x, g.uvMax.y}, color};
    const DynamicVertex c{
        {g.box.x + g.box.width, g.box.y + g.box.height, 0}, {g.uvMax.x, g.uvMin.y}, color};
    const DynamicVertex d{{g.box.x, g.box.y + g.box.height, 0}, {g.uvMin.x, g.uvMin.y}, color};
    // Two triangles share the diagonal from a, the lower left corner, to c, the upper right.
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
  }
  Add(font->texture, true, vertices.data(), vertices.size());
}

// Returns null when the font cannot be loaded. The pointer stays good as more fonts are added,
// because std::map does not move its elements.
const GlUiDrawer::BakedFont* GlUiDrawer::FontFor(const Text& text, int pixelHeight) {
  std::filesystem::path file;
  const std::filesystem::path root = ContentDirectory::Root(world_);
  if (text.font) {
    file = text.font->file();
    // A relative path that exists from the working directory wins over the same path under the
    // content root.
    if (file.is_relative() && !std::filesystem::exists(file)) file = root / file;
  } else {
    file = root / "fonts" / "DejaVuSans.ttf";
  }
  const auto key = std::make_pair(file.string(), pixelHeight);
  if (auto it = fonts_.find(key); it != fonts_.end()) return &it->second;
  // Failures are kept by file alone, so one failed size stops further loads of that file at any
  // size; sizes baked earlier are still found by the lookup above.
  if (failedFonts_.count(key.first)) return nullptr;
  std::string error;
  std::unique_ptr<FontFace> face = FontFace::Load(file, pixelHeight, error);
  if (!face) {
    Log::EngineError("gl: " + error);
    failedFonts_.insert(key.first);
    return nullptr;
  }
  BakedFont baked;
  glGenTextures(1, &baked.texture);
  glBindTexture(GL_TEXTURE_2D, baked.texture);
  // Rows hold one byte per pixel, and GL's default alignment of 4 would expect padding: a 510 wide
  // row would be read as 512 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face->atlasWidth(), face->atlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, face->atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  baked.face = std::move(face);
  return &fonts_.emplace(key, std::move(baked)).first->second;
}

void GlUiDrawer::Add(GLuint texture, bool coverage, const DynamicVertex* v, std::size_t count) {
  if (count == 0) return;
  // Has to run before the two assignments below, because Flush draws the waiting vertices with the
  // old texture and flag.
  if (!batch_.empty() && (texture != batchTexture_ || coverage != batchCoverage_)) Flush();
  batchTexture_ = texture;
  batchCoverage_ = coverage;
  batch_.insert(batch_.end(), v, v + count);
}

void GlUiDrawer::Flush() {
  if (batch_.empty()) return;
  // Bound anew for each batch, since loading a texture or baking a font during the walk changes
  // the binding.
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  shader_.Set("uCoverage", batchCoverage_ ? 1 : 0);
  mesh_.Draw(batch_);
  ++drawCalls_;
  batch_.clear();
}

}  // namespace ghast
