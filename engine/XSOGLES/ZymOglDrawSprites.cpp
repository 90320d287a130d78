#include "XSOGLES/ZymOglDrawSprites.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XParticleSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "XSOGLES/XOglStreamBuffer.h"
#include "XSOGLES/XOglWindowCull.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawGeometry.h"

const float fSinTable[256] = {
    0.000000f,  0.024541f,  0.049068f,  0.073565f,  0.098017f,  0.122411f,  0.146730f,  0.170962f,  0.195090f,
    0.219101f,  0.242980f,  0.266713f,  0.290285f,  0.313682f,  0.336890f,  0.359895f,  0.382683f,  0.405241f,
    0.427555f,  0.449611f,  0.471397f,  0.492898f,  0.514103f,  0.534998f,  0.555570f,  0.575808f,  0.595699f,
    0.615232f,  0.634393f,  0.653173f,  0.671559f,  0.689541f,  0.707107f,  0.724247f,  0.740951f,  0.757209f,
    0.773010f,  0.788346f,  0.803208f,  0.817585f,  0.831470f,  0.844854f,  0.857729f,  0.870087f,  0.881921f,
    0.893224f,  0.903989f,  0.914210f,  0.923880f,  0.932993f,  0.941544f,  0.949528f,  0.956940f,  0.963776f,
    0.970031f,  0.975702f,  0.980785f,  0.985278f,  0.989177f,  0.992480f,  0.995185f,  0.997290f,  0.998795f,
    0.999699f,  1.000000f,  0.999699f,  0.998795f,  0.997290f,  0.995185f,  0.992480f,  0.989177f,  0.985278f,
    0.980785f,  0.975702f,  0.970031f,  0.963776f,  0.956940f,  0.949528f,  0.941544f,  0.932993f,  0.923880f,
    0.914210f,  0.903989f,  0.893224f,  0.881921f,  0.870087f,  0.857729f,  0.844854f,  0.831470f,  0.817585f,
    0.803208f,  0.788346f,  0.773010f,  0.757209f,  0.740951f,  0.724247f,  0.707107f,  0.689541f,  0.671559f,
    0.653173f,  0.634393f,  0.615232f,  0.595699f,  0.575808f,  0.555570f,  0.534998f,  0.514103f,  0.492898f,
    0.471397f,  0.449611f,  0.427555f,  0.405241f,  0.382683f,  0.359895f,  0.336890f,  0.313682f,  0.290285f,
    0.266713f,  0.242980f,  0.219101f,  0.195090f,  0.170962f,  0.146730f,  0.122411f,  0.098017f,  0.073565f,
    0.049068f,  0.024541f,  0.000000f,  -0.024541f, -0.049068f, -0.073565f, -0.098017f, -0.122411f, -0.146730f,
    -0.170962f, -0.195090f, -0.219101f, -0.242980f, -0.266713f, -0.290285f, -0.313682f, -0.336890f, -0.359895f,
    -0.382683f, -0.405241f, -0.427555f, -0.449611f, -0.471397f, -0.492898f, -0.514103f, -0.534998f, -0.555570f,
    -0.575808f, -0.595699f, -0.615232f, -0.634393f, -0.653173f, -0.671559f, -0.689541f, -0.707107f, -0.724247f,
    -0.740951f, -0.757209f, -0.773010f, -0.788346f, -0.803208f, -0.817585f, -0.831470f, -0.844854f, -0.857729f,
    -0.870087f, -0.881921f, -0.893224f, -0.903989f, -0.914210f, -0.923880f, -0.932993f, -0.941544f, -0.949528f,
    -0.956940f, -0.963776f, -0.970031f, -0.975702f, -0.980785f, -0.985278f, -0.989177f, -0.992480f, -0.995185f,
    -0.997290f, -0.998795f, -0.999699f, -1.000000f, -0.999699f, -0.998795f, -0.997290f, -0.995185f, -0.992480f,
    -0.989177f, -0.985278f, -0.980785f, -0.975702f, -0.970031f, -0.963776f, -0.956940f, -0.949528f, -0.941544f,
    -0.932993f, -0.923880f, -0.914210f, -0.903989f, -0.893224f, -0.881921f, -0.870087f, -0.857729f, -0.844854f,
    -0.831470f, -0.817585f, -0.803208f, -0.788346f, -0.773010f, -0.757209f, -0.740951f, -0.724247f, -0.707107f,
    -0.689541f, -0.671559f, -0.653173f, -0.634393f, -0.615232f, -0.595699f, -0.575808f, -0.555570f, -0.534998f,
    -0.514103f, -0.492898f, -0.471397f, -0.449611f, -0.427555f, -0.405241f, -0.382683f, -0.359895f, -0.336890f,
    -0.313682f, -0.290285f, -0.266713f, -0.242980f, -0.219101f, -0.195090f, -0.170962f, -0.146730f, -0.122411f,
    -0.098017f, -0.073565f, -0.049068f, -0.024541f,
};

namespace {

const ZymOglDrawHooks& Hooks() {
  const ZymOglDrawHooks* p = ZymOglGetDrawHooks();
  ZYM_ASSERT(p != nullptr && p->m_pGetFont && p->m_pAllocTemporaryBuffer && p->m_pTemporaryBufferSpace &&
             p->m_pReleaseTemporaryBuffers);
  return *p;
}

// A value in fixed point with the given scale: the scaled value truncated
// toward zero, held to the 16-bit range (NaN gives 0).
int16_t Fixed(float value, float scale) {
  const float f = value * scale;
  if (std::isnan(f)) return 0;
  if (f <= -32768.0f) return INT16_MIN;
  if (f >= 32767.0f) return INT16_MAX;
  return (int16_t)f;
}

// A colour channel 0..1 as a byte: (int)(255 * c), held to 0..255.
uint8_t ChannelByte(float c) {
  const float f = 255.0f * c;
  if (!(f > 0.0f)) return 0;
  if (f >= 255.0f) return 255;
  return (uint8_t)(int)f;
}

constexpr XColor4ub kWhite = {255, 255, 255, 255};

// One sprite's six vertices (two triangles), before conversion.
struct SpriteQuad {
  float x[6], y[6], z[6];
  float u[6], v[6];
  XColor4ub c[6];
};

// The corner offsets of a sprite of half-size (sx, sy), in vertex order,
// turned by the rotation's table step when there is one.
constexpr float kCornerX[6] = {-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kCornerY[6] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f};

void CornerOffsets(float sx, float sy, const float* pRotation, float ox[6], float oy[6]) {
  float s = 0.0f;
  float c = 1.0f;
  if (pRotation) {
    const uint8_t a = ZymOglSpriteAngleStep(*pRotation);
    s = fSinTable[a];
    c = fSinTable[(uint8_t)(a + 64)];
  }
  for (int k = 0; k < 6; ++k) {
    const float x = kCornerX[k] * sx;
    const float y = kCornerY[k] * sy;
    if (pRotation) {
      ox[k] = x * c + y * s;
      oy[k] = -x * s + y * c;
    } else {
      ox[k] = x;
      oy[k] = y;
    }
  }
}

// Texture coordinates of the six vertices over the rectangle from (u0, v0)
// to (u1, v1).
void QuadTexCoords(float u0, float v0, float u1, float v1, SpriteQuad& q) {
  const float us[6] = {u0, u1, u0, u1, u1, u0};
  const float vs[6] = {v0, v0, v1, v0, v1, v1};
  for (int k = 0; k < 6; ++k) {
    q.u[k] = us[k];
    q.v[k] = vs[k];
  }
}

// Texture coordinates of the six vertices over font frame f's rectangle.
void FrameTexCoords(const XTexFont* pFont, uint32_t f, SpriteQuad& q) {
  const XCoord2f corner = pFont->GetCharCoords()[f];
  const XVector2f size = pFont->GetCharSizes()[f];
  QuadTexCoords(corner.x, corner.y, corner.x + size.x, corner.y + size.y, q);
}

// Positions of the six vertices: p moved by the corner offsets in x and y.
void QuadPositions(const XVector3& p, const float ox[6], const float oy[6], SpriteQuad& q) {
  for (int k = 0; k < 6; ++k) {
    q.x[k] = p.x + ox[k];
    q.y[k] = p.y + oy[k];
    q.z[k] = p.z;
  }
}

void QuadColor(const XColor4ub& c, SpriteQuad& q) {
  for (int k = 0; k < 6; ++k) q.c[k] = c;
}

// The eye-space position of p under an OpenGL (column-major) model-view
// matrix.
XVector3 ToEye(const GLfloat m[16], const XVector3& p) {
  return XVector3{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The fixed-point vertices of a run of sprites in the action's temporary
// buffer and the draw calls that draw them. As many sprites as the buffer
// can hold are gathered and drawn with one call; a set with more sprites
// than that is drawn in several calls. When not even one sprite fits,
// nothing is gathered and nothing drawn.
class SpriteBatch {
 public:
  // Interleaved: 16-byte vertices (position, colour, texture coordinate)
  // for multi-page text; otherwise separate position, texture-coordinate
  // and colour arrays. bColors: per-vertex colours; otherwise every vertex
  // takes the state shadow's colour, set to shadowColor for the draw.
  SpriteBatch(XActionBase* pAction, bool bInterleaved, float positionScale, bool bColors, const XColor4ub& shadowColor,
              uint32_t nSprites)
      : m_Stream(ZymOglDrawStateOf(pAction).m_Stream),
        m_bInterleaved(bInterleaved),
        m_fScale(positionScale),
        m_bColors(bColors),
        m_ShadowColor(shadowColor) {
    const uint32_t space = Hooks().m_pTemporaryBufferSpace(pAction);
    const uint32_t perSprite = bInterleaved ? 96 : (bColors ? 96 : 72);
    uint32_t capacity = nSprites < space / perSprite ? nSprites : space / perSprite;
    while (capacity != 0 && Bytes(capacity) > space) --capacity;
    m_nCapacity = capacity;
    if (capacity == 0) return;
    uint8_t* p = static_cast<uint8_t*>(Hooks().m_pAllocTemporaryBuffer(pAction, Bytes(capacity)));
    ZYM_ASSERT(p != nullptr);
    if (bInterleaved) {
      m_pInterleaved = p;
    } else {
      m_pPositions = reinterpret_cast<int16_t*>(p);
      p += Round16(48u * capacity);
      m_pTexCoords = reinterpret_cast<int16_t*>(p);
      p += Round16(24u * capacity);
      m_pColors = bColors ? p : nullptr;
    }
  }
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Whether at least one sprite fits.
  bool CanDraw() const { return m_nCapacity != 0; }

  void Add(const SpriteQuad& q) {
    ZYM_ASSERT(m_nCount < m_nCapacity);
    const uint32_t base = m_nCount * 6;
    for (uint32_t k = 0; k < 6; ++k) {
      const int16_t pos[4] = {Fixed(q.x[k], m_fScale), Fixed(q.y[k], m_fScale), Fixed(q.z[k], m_fScale), 1};
      const int16_t tex[2] = {Fixed(q.u[k], 256.0f), Fixed(q.v[k], 256.0f)};
      const uint8_t col[4] = {q.c[k].r, q.c[k].g, q.c[k].b, q.c[k].a};
      for (int axis = 0; axis < 3; ++axis) {
        m_Low[axis] = std::min(m_Low[axis], pos[axis]);
        m_High[axis] = std::max(m_High[axis], pos[axis]);
      }
      if (m_bInterleaved) {
        uint8_t* pVertex = m_pInterleaved + (base + k) * 16;
        std::memcpy(pVertex, pos, 8);
        std::memcpy(pVertex + 8, col, 4);
        std::memcpy(pVertex + 12, tex, 4);
      } else {
        std::memcpy(m_pPositions + (base + k) * 4, pos, 8);
        std::memcpy(m_pTexCoords + (base + k) * 2, tex, 4);
        if (m_pColors) std::memcpy(m_pColors + (base + k) * 4, col, 4);
      }
    }
    if (++m_nCount == m_nCapacity) Flush();
  }

  // Draws the gathered sprites (when there are any) with one call. The
  // vertices go through the action's stream buffer, so that the driver
  // reads them from a buffer object instead of copying client arrays for
  // the call; without one they are drawn from the temporary buffer.
  // A batch whose sprites all lie beyond one side of the window or the depth
  // range (XOglWindowCull) is not handed to the driver; the array and colour
  // wishes are left as a draw leaves them.
  void Flush() {
    if (m_nCount == 0) return;
    Xgl::State& shadow = *Xgl::g_pApiState;
    if (IsOutside()) {
      shadow.SetWantedClientArray(Xgl::kClientArrayVertex, false);
      Xgl::xglDisableTextureClientState();
      shadow.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      Restart();
      return;
    }
    shadow.SetWantedClientArray(Xgl::kClientArrayNormal, false);
    shadow.SetWantedClientArray(Xgl::kClientArrayVertex, true);
    Xgl::xglEnableTextureClientState();
    const GLsizei stride = m_bInterleaved ? 16 : 0;
    const void* pPositions = m_bInterleaved ? static_cast<const void*>(m_pInterleaved) : m_pPositions;
    const void* pTexCoords = m_bInterleaved ? static_cast<const void*>(m_pInterleaved + 12) : m_pTexCoords;
    const void* pColors = m_bInterleaved ? static_cast<const void*>(m_pInterleaved + 8) : m_pColors;
    const bool bStreamed = Stream(&pPositions, &pTexCoords, &pColors);
    if (m_bColors) {
      shadow.SetWantedClientArray(Xgl::kClientArrayColor, true);
      glColorPointer(4, GL_UNSIGNED_BYTE, stride, pColors);
    } else {
      shadow.SetWantedClientArray(Xgl::kClientArrayColor, false);
      shadow.SetColor(m_ShadowColor.r / 255.0f, m_ShadowColor.g / 255.0f, m_ShadowColor.b / 255.0f,
                      m_ShadowColor.a / 255.0f);
    }
    glTexCoordPointer(2, GL_SHORT, stride, pTexCoords);
    glVertexPointer(4, GL_SHORT, stride, pPositions);
    // The pointers keep the buffer; the next client arrays must not be read
    // as offsets into it.
    if (bStreamed) XOglStreamBuffer::Unbind();

    // The fixed-point scales are undone by the texture and model-view
    // matrices.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(1.0f / 256.0f, 1.0f / 256.0f, 1.0f / 256.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const float inverse = 1.0f / m_fScale;
    glScalef(inverse, inverse, inverse);
    Xgl::xglDrawArrays(GL_TRIANGLES, 0, (int)(6 * m_nCount));
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode((GLenum)mode);

    shadow.SetWantedClientArray(Xgl::kClientArrayVertex, false);
    Xgl::xglDisableTextureClientState();
    shadow.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    Restart();
  }

 private:
  // Empties the batch and the box of its positions.
  void Restart() {
    m_nCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
      m_Low[axis] = INT16_MAX;
      m_High[axis] = INT16_MIN;
    }
  }

  // Whether the gathered positions, as drawn (the fixed-point values scaled
  // back), lie wholly outside the clip volume.
  bool IsOutside() const {
    const float inverse = 1.0f / m_fScale;
    float lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = (float)m_Low[axis] * inverse;
      hi[axis] = (float)m_High[axis] * inverse;
    }
    return XOglWindowCull::IsFilledBoxOutside(lo, hi);
  }

  // Copies the gathered vertices into the stream buffer and turns the array
  // pointers into offsets there, leaving the buffer bound; false (pointers
  // untouched, nothing bound) when the buffer cannot take them.
  bool Stream(const void** ppPositions, const void** ppTexCoords, const void** ppColors) {
    uint32_t offset = 0;
    if (!m_Stream.Reserve(Bytes(m_nCount), &offset)) return false;
    if (m_bInterleaved) {
      m_Stream.Fill(offset, m_pInterleaved, 96u * m_nCount);
      *ppPositions = XOglStreamBuffer::Offset(offset);
      *ppTexCoords = XOglStreamBuffer::Offset(offset + 12);
      *ppColors = XOglStreamBuffer::Offset(offset + 8);
      return true;
    }
    const uint32_t texCoords = offset + Round16(48u * m_nCount);
    const uint32_t colors = texCoords + Round16(24u * m_nCount);
    m_Stream.Fill(offset, m_pPositions, 48u * m_nCount);
    m_Stream.Fill(texCoords, m_pTexCoords, 24u * m_nCount);
    if (m_pColors) m_Stream.Fill(colors, m_pColors, 24u * m_nCount);
    *ppPositions = XOglStreamBuffer::Offset(offset);
    *ppTexCoords = XOglStreamBuffer::Offset(texCoords);
    *ppColors = XOglStreamBuffer::Offset(colors);
    return true;
  }

  static uint32_t Round16(uint32_t n) { return (n + 15u) & ~15u; }
  uint32_t Bytes(uint32_t sprites) const {
    if (m_bInterleaved) return Round16(96u * sprites);
    return Round16(48u * sprites) + Round16(24u * sprites) + (m_bColors ? Round16(24u * sprites) : 0u);
  }

  XOglStreamBuffer& m_Stream;
  bool m_bInterleaved;
  float m_fScale;
  bool m_bColors;
  XColor4ub m_ShadowColor;
  uint32_t m_nCapacity = 0;
  uint32_t m_nCount = 0;
  // The box of the gathered fixed-point positions, axis by axis.
  int16_t m_Low[3] = {INT16_MAX, INT16_MAX, INT16_MAX};
  int16_t m_High[3] = {INT16_MIN, INT16_MIN, INT16_MIN};
  uint8_t* m_pInterleaved = nullptr;
  int16_t* m_pPositions = nullptr;
  int16_t* m_pTexCoords = nullptr;
  uint8_t* m_pColors = nullptr;
};

// Reports, once per kind of set, a set that the temporary buffer cannot
// hold even one sprite of.
void ReportNoRoom(bool& bReported, const char* pWhere) {
  if (bReported) return;
  bReported = true;
  g_Global_LogContext.Error() << pWhere << ": the temporary buffer cannot hold one sprite; the set is not drawn\r\n";
}

// The font the sprites are drawn with: the action's current font, which
// must be a texture font.
const XTexFont* CurrentTexFont(XActionBase* pAction) {
  XShader* pShader = Hooks().m_pGetFont(pAction);
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(&XTexFont::c_class));
  return static_cast<XTexFont*>(pShader);
}

enum class Placement { kSetPlane, kBillboard, kAxes };

int32_t DrawSprites(XActionBase* pAction, XContainer* pContainer, Placement placement, const char* pWhere,
                    bool& bReported) {
  ZYM_ASSERT(pContainer != nullptr);
  const XSpriteSet* pSet = static_cast<XSpriteSet*>(pContainer);
  const uint32_t n = pSet->GetSpriteCount();
  if (n == 0) return 0;
  const ZymOglDrawHooks& hooks = Hooks();
  const XTexFont* pFont = CurrentTexFont(pAction);
  const uint32_t frames = pFont->GetFrameCount();
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);

  const uint32_t nColors = pSet->GetColor().GetCount();
  const uint32_t nSizes = pSet->GetSize().GetCount();
  const bool bRotate = pSet->GetRotation().GetCount() != 0;
  const bool bEnable = pSet->GetEnable().GetCount() != 0;
  const bool bColors = nColors > 1;

  XVector3 xAxis = {0.0f, 0.0f, 0.0f};
  XVector3 yAxis = {0.0f, 0.0f, 0.0f};
  if (placement == Placement::kAxes) {
    const XPlaneAlignedSpriteSet* p = static_cast<const XPlaneAlignedSpriteSet*>(pSet);
    xAxis = p->GetPlaneXAxis();
    yAxis = p->GetPlaneYAxis();
  }
  GLfloat modelView[16];
  if (placement == Placement::kBillboard) {
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glLoadIdentity();
  }

  {
    SpriteBatch batch(pAction, false, 16.0f, bColors, nColors == 1 ? pSet->GetColor()[0] : kWhite, n);
    if (!batch.CanDraw()) ReportNoRoom(bReported, pWhere);
    for (uint32_t i = 0; batch.CanDraw() && i < n; ++i) {
      if (bEnable && pSet->GetEnable()[i] == 0) continue;
      const uint32_t f = pSet->GetFrameNumber()[i];
      // A frame the font does not have has no rectangle to draw.
      if (f >= frames) continue;
      SpriteQuad q;
      FrameTexCoords(pFont, f, q);
      if (bColors) QuadColor(pSet->GetColor()[i], q);
      const XVector2f half = nSizes == 0 ? XVector2f{1.0f, 1.0f} : pSet->GetSize()[nSizes == 1 ? 0 : i];
      float ox[6], oy[6];
      const float rotation = bRotate ? pSet->GetRotation()[i] : 0.0f;
      CornerOffsets(half.x, half.y, bRotate ? &rotation : nullptr, ox, oy);
      XVector3 p = pSet->GetPosition()[i];
      if (placement == Placement::kBillboard) p = ToEye(modelView, p);
      if (placement == Placement::kAxes) {
        for (int k = 0; k < 6; ++k) {
          q.x[k] = p.x + ox[k] * xAxis.x + oy[k] * yAxis.x;
          q.y[k] = p.y + ox[k] * xAxis.y + oy[k] * yAxis.y;
          q.z[k] = p.z + ox[k] * xAxis.z + oy[k] * yAxis.z;
        }
      } else {
        QuadPositions(p, ox, oy, q);
      }
      batch.Add(q);
      state.m_nPolyCount += 2;
    }
    batch.Flush();
  }

  if (placement == Placement::kBillboard) glLoadMatrixf(modelView);
  hooks.m_pReleaseTemporaryBuffers(pAction);
  return 0;
}

// One page of a multi-page set: the enabled characters whose FrameNumber
// names page p.
void RenderPage(XActionBase* pAction, const XMultiPageSpriteSet* pSet, const XMultiTexFontPage* pPage, uint32_t p,
                bool& bReported) {
  const uint32_t n = pSet->GetCharacterCount();
  const ZymOglDrawHooks& hooks = Hooks();
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t cells = pPage->GetCellCount();
  const uint32_t nColors = pSet->GetColor().GetCount();
  const uint32_t nSizes = pSet->GetSize().GetCount();
  const bool bEnable = pSet->GetEnable().GetCount() != 0;
  const GradientFlags gradient = pSet->GetGradientSettings();
  const bool bColors = gradient != kGradientNone || nColors > 1;
  const XColor4ub single = nColors == 1 ? pSet->GetColor()[0] : kWhite;

  // Only the characters of this page take room.
  uint32_t onPage = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (XMultiPageSpriteSet::PageOf(pSet->GetFrameNumber()[i]) == p) ++onPage;
  if (onPage == 0) return;

  {
    SpriteBatch batch(pAction, true, 64.0f, bColors, single, onPage);
    if (!batch.CanDraw()) ReportNoRoom(bReported, "ZymOglDrawMultiPageSpriteSet");
    for (uint32_t i = 0; batch.CanDraw() && i < n; ++i) {
      const uint16_t frameNumber = pSet->GetFrameNumber()[i];
      if (XMultiPageSpriteSet::PageOf(frameNumber) != p) continue;
      if (bEnable && pSet->GetEnable()[i] == 0) continue;
      const uint32_t f = XMultiPageSpriteSet::FrameOf(frameNumber);
      if (f >= cells) continue;
      SpriteQuad q;
      const XCoord2f corner = pPage->GetCharCoords()[f];
      const XVector2f size = pPage->GetCharSizes()[f];
      // The page's rows run from the top: v is flipped.
      QuadTexCoords(corner.x, 1.0f - (corner.y + size.y), corner.x + size.x, 1.0f - corner.y, q);
      const XColor4ub base = nColors > 1 ? pSet->GetColor()[i] : single;
      QuadColor(base, q);
      const GradientFlags g = pSet->GetCharacterGradient(i);
      if (g == kGradientBottom || g == kGradientBoth) q.c[0] = q.c[1] = q.c[3] = pSet->GetBottomColor();
      if (g == kGradientTop || g == kGradientBoth) q.c[2] = q.c[4] = q.c[5] = pSet->GetTopColor();
      const XVector2f half = nSizes == 0 ? XVector2f{1.0f, 1.0f} : pSet->GetSize()[nSizes == 1 ? 0 : i];
      float ox[6], oy[6];
      CornerOffsets(half.x, half.y, nullptr, ox, oy);
      QuadPositions(pSet->GetPosition()[i], ox, oy, q);
      batch.Add(q);
      state.m_nPolyCount += 2;
    }
    batch.Flush();
  }
  hooks.m_pReleaseTemporaryBuffers(pAction);
}

bool l_bSpriteReported = false;
bool l_bBillboardReported = false;
bool l_bPlaneAlignedReported = false;
bool l_bParticleReported = false;
bool l_bMultiPageReported = false;

}  // namespace

uint8_t ZymOglSpriteAngleStep(float angle) {
  const float f = angle * 40.743664f;
  // Angles whose step count does not fit 32 bits (and NaN) take step 0.
  if (!(std::fabs(f) < 2147483648.0f)) return 0;
  return (uint8_t)(uint32_t)(int32_t)f;
}

int32_t ZymOglDrawSpriteSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawSprites(pAction, pContainer, Placement::kSetPlane, "ZymOglDrawSpriteSet", l_bSpriteReported);
}

int32_t ZymOglDrawBillboardSpriteSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawSprites(pAction, pContainer, Placement::kBillboard, "ZymOglDrawBillboardSpriteSet", l_bBillboardReported);
}

int32_t ZymOglDrawPlaneAlignedSpriteSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawSprites(pAction, pContainer, Placement::kAxes, "ZymOglDrawPlaneAlignedSpriteSet", l_bPlaneAlignedReported);
}

int32_t ZymOglDrawParticleSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XParticleSet* pSet = static_cast<XParticleSet*>(pContainer);
  const uint32_t n = pSet->GetParticleCount();
  if (n == 0) return 0;
  const ZymOglDrawHooks& hooks = Hooks();
  const XTexFont* pFont = CurrentTexFont(pAction);
  const uint32_t frames = pFont->GetFrameCount();
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);

  const uint32_t nColors = pSet->GetColor().GetCount();
  const uint32_t nAlphas = pSet->GetAlpha().GetCount();
  const bool bRotate = pSet->GetRotation().GetCount() != 0;
  const bool bColors = nColors > 1 || nAlphas > 1;
  XColor4ub single = kWhite;
  if (nColors == 1) {
    const XColor4f c = pSet->GetColor()[0];
    single = {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
  } else if (nAlphas == 1) {
    single.a = ChannelByte(pSet->GetAlpha()[0]);
  }

  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glLoadIdentity();
  {
    SpriteBatch batch(pAction, false, 16.0f, bColors, single, n);
    if (!batch.CanDraw()) ReportNoRoom(l_bParticleReported, "ZymOglDrawParticleSet");
    for (uint32_t i = 0; batch.CanDraw() && i < n; ++i) {
      const uint32_t f = pSet->GetParticleFrame(i, frames);
      // A font without frames has nothing to draw a particle with.
      if (f >= frames) continue;
      SpriteQuad q;
      FrameTexCoords(pFont, f, q);
      if (nColors > 1) {
        const XColor4f c = pSet->GetColor()[i];
        const float a = nAlphas > 1 ? pSet->GetAlpha()[i] : c.a;
        QuadColor(XColor4ub{ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(a)}, q);
      } else if (nAlphas > 1) {
        QuadColor(XColor4ub{255, 255, 255, ChannelByte(pSet->GetAlpha()[i])}, q);
      }
      const XCoord4f ps = pSet->GetPositionSize()[i];
      float ox[6], oy[6];
      const float rotation = bRotate ? pSet->GetRotation()[i] : 0.0f;
      CornerOffsets(ps.w, ps.w, bRotate ? &rotation : nullptr, ox, oy);
      QuadPositions(ToEye(modelView, XVector3{ps.x, ps.y, ps.z}), ox, oy, q);
      batch.Add(q);
      state.m_nPolyCount += 2;
    }
    batch.Flush();
  }
  glLoadMatrixf(modelView);
  hooks.m_pReleaseTemporaryBuffers(pAction);
  return 0;
}

int32_t ZymOglDrawMultiPageSpriteSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XMultiPageSpriteSet* pSet = static_cast<XMultiPageSpriteSet*>(pContainer);
  if (pSet->GetFrameNumber().GetCount() == 0) return 0;
  XShader* pShader = Hooks().m_pGetFont(pAction);
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(&XMultiTexFont::c_class));
  XMultiTexFont* pFont = static_cast<XMultiTexFont*>(pShader);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  // Page numbers are the high byte of a frame number.
  const uint32_t pages = pFont->GetFontPages().GetCount() < 256 ? pFont->GetFontPages().GetCount() : 256;
  for (uint32_t p = 0; p < pages; ++p) {
    if (const XMultiTexFontPage* pPage = pFont->GetFontPages()[p])
      RenderPage(pAction, pSet, pPage, p, l_bMultiPageReported);
    // The next page's texture is bound by drawing the font again.
    state.m_nFontPage = (uint8_t)(p + 1);
    if (p + 1 < pages) pAction->Dispatch(pFont);
  }
  state.m_nFontPage = 0;
  return 0;
}
