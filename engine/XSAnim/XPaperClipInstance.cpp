/*
 * Poses the figure on the CPU. Initialize checks the library, sizes the vertex arrays for all its
 * nodes and hangs the shape under the parent, so it has to come before the other calls. Update
 * then turns the clock into a frame number and lets Redraw rewrite the arrays from the current
 * clip. The setters for clip, time and node modifiers only change state, which shows at the next
 * Update that redraws, that is, while an animation is playing.
 */
#include "XSAnim/XPaperClipInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XMath/XMatrix43.h"
#include "XS/XImage.h"
#include "XS/XInteriorNode.h"
#include "XS/XOglTextureMap.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CLASS(XPaperClipInstance, XPaperClipInstance, XSAnim, kCategory_Object, 0x990D9754, 0xDEC7, 0x4EE5, 0x9AE6,
                 0x025F8D709ECA);
ZYM_INTERFACE_MAP(XPaperClipInstance, ZYM_INTERFACE(IXPaperClipInstance), ZYM_INTERFACE(IXTypedObject));

namespace {

// The bounds of the figure's shape: wide enough for any figure.
constexpr float kFigureRadius = 50000.0f;

}  // namespace

// Resets the slot values as well as the node table, where RemoveAllModifiers only detaches the
// nodes.
void XPaperClipInstance::ClearModifiers() {
  for (Modifier& m : m_modifiers) m = Modifier();
  for (const Modifier*& p : m_pNodeModifiers) p = nullptr;
  m_nModifierCount = 0;
}

// The library is checked before it is stored, because the drawing code below guards its indexing
// with asserts alone. The parent must be an interior node, since the cast at the end is a static
// one.
ZRESULT XPaperClipInstance::Initialize(XPaperClipLibrary* pLibrary, XNode* pParent) {
  ClearModifiers();
  ZYM_ASSERT(pLibrary != nullptr && pParent != nullptr);
  ZYM_ASSERT(ZymIsOfClass(pParent, &XInteriorNode::c_class));
  if (pLibrary->Check() < 0) return ZYM_E_FAIL;
  m_pLibrary = pLibrary;
  m_pShape = ZymCreate<XShape>();
  m_pShape->SetShader(pLibrary->GetShader());
  m_nCurrentClip = 0;
  m_nCurrentFrame = 0;
  m_fLastTime = 0.0f;
  m_fCurrentTime = 0.0f;
  m_fTimeScale = 1.0f;

  uint32_t n = pLibrary->GetVertexCount();
  m_pTriangleSet = ZymCreate<XTriangleSet>();
  m_pCoordSet = ZymCreate<XCoord3fSet>();
  m_pTexCoordSet = ZymCreate<XTexCoord2fSet>();
  m_pColorSet = ZymCreate<XColor4ubSet>();
  m_pCoordSet->GetCoord().Edit(n);
  m_pTexCoordSet->GetTexCoord().Edit(n);
  m_pColorSet->GetColor().Edit(n);
  m_pTriangleSet->SetColorSet(m_pColorSet.Get());
  m_pTriangleSet->SetCoordSet(m_pCoordSet.Get());
  m_pTriangleSet->SetTexCoordSet(m_pTexCoordSet.Get());
  // Three vertices make a triangle, so 12 vertices give 4 primitives.
  m_pTriangleSet->SetPrimitiveCount(n / 3);

  m_pShape->SetGeometry(m_pTriangleSet.Get());
  // The bounds are set once and Redraw never updates them, so the sphere has to hold every pose
  // and modifier offset.
  m_pShape->SetBoundMode(kUpdateModeStatic);
  XBoundSphere bounds;
  bounds.x = bounds.y = bounds.z = 0.0f;
  bounds.Radius = kFigureRadius;
  m_pShape->SetBounds(bounds);

  // A library without clips has nothing to show yet.
  if (pLibrary->GetPaperClips().GetCount() != 0) Redraw(0);
  static_cast<XInteriorNode*>(pParent)->GetChildren().Append(m_pShape.Get());
  return ZYM_OK;
}

// Shows the frame for the time reached so far and only then moves the clock. With a frame length
// of 0.25, a time of 0.6 gives position 2.4 and so frame 2.
ZRESULT XPaperClipInstance::Update(float now) {
  if (m_bPlaying) {
    ZYM_ASSERT(m_pLibrary && m_nCurrentClip < m_pLibrary->GetPaperClips().GetCount());
    const XPaperClip* pClip = m_pLibrary->GetPaperClips()[m_nCurrentClip];
    const uint32_t frames = pClip->GetNumFrames();
    // Frames are counted in double precision so that any clock value gives
    // a frame number the clip can hold.
    double position = (double)(m_fCurrentTime / m_pLibrary->GetFrameTimeLength());
    // Written as a negated test so that NaN, like a negative time, ends up at frame 0.
    if (!(position > 0.0)) position = 0.0;
    position = std::floor(position);
    uint32_t frame;
    // The range is tested before the conversion, because converting a double too large for
    // uint32_t is undefined.
    if (position < (double)frames) {
      frame = (uint32_t)position;
    } else if (!m_bLooping) {
      // A clip that does not loop holds its last frame. Check has made sure of at least one frame,
      // so the subtraction cannot wrap.
      frame = frames - 1;
      StopAnim();
    } else {
      // The time past the end is dropped; a clock that jumped more than a
      // whole clip still lands on one of its frames.
      m_fCurrentTime = 0.0f;
      // In a clip of 4 frames, position 9 lands on frame 1. An infinite position is caught first,
      // as fmod would return NaN for it.
      frame = std::isfinite(position) ? (uint32_t)std::fmod(position, (double)frames) : 0;
    }
    Redraw(frame);
    // Has to follow the StopAnim call above, which sets the frame to 0; this way
    // GetPaperNodeMatrix still answers for the last frame drawn.
    m_nCurrentFrame = frame;
  }
  float previous = m_fLastTime;
  // Kept up to date even while the clock is held, so that the held span is not added when
  // advancing is switched on again.
  m_fLastTime = now;
  if (m_bAdvanceTime) m_fCurrentTime += m_fTimeScale * (now - previous);
  return ZYM_OK;
}

// Fills the arrays in the clip's drawing order, so a node's place in them can change from clip to
// clip. With nodes of 6 and 12 vertices and the order 1, 0, node 1 takes vertices 0 to 11 and node
// 0 takes 12 to 17.
void XPaperClipInstance::Redraw(uint32_t frame) {
  const XPaperClipLibrary* pLibrary = m_pLibrary.Get();
  ZYM_ASSERT(m_nCurrentClip < pLibrary->GetPaperClips().GetCount());
  const XPaperClip* pClip = pLibrary->GetPaperClips()[m_nCurrentClip];
  const uint32_t nodeCount = pLibrary->GetPaperNodes().GetCount();
  ZYM_ASSERT(pClip->GetNodeOrder().GetCount() == nodeCount && pClip->GetActiveNodeElements().GetCount() == nodeCount &&
             pClip->GetNodeOffsets().GetCount() == nodeCount);
  const uint32_t total = m_pCoordSet->GetCoord().GetCount();
  XCoord3f* pCoords = m_pCoordSet->GetCoord().Edit(total);
  XCoord2f* pTexCoords = m_pTexCoordSet->GetTexCoord().Edit(total);
  XColor4ub* pColours = m_pColorSet->GetColor().Edit(total);
  const bool bAxisX = pLibrary->GetAxis() == kPaperAxis_X;
  const ZymMF<XCoord4f>& frameUVs = pLibrary->GetFrameUVs();
  uint32_t v = 0;
  for (uint32_t k = 0; k < nodeCount; ++k) {
    uint32_t n = pClip->GetNodeOrder()[k];
    ZYM_ASSERT(n < nodeCount);
    const XPaperNode* pNode = pLibrary->GetPaperNodes()[n];
    const uint32_t count = pNode->GetUVs().GetCount();
    if (count == 0) continue;
    // Compared as total - v, which cannot wrap because v never passes total.
    ZYM_ASSERT(pNode->GetPositions().GetCount() == count && count <= total - v);
    PaperNodeElements e = pClip->GetNodeElements(nodeCount, n, frame);
    ZYM_ASSERT(e.textureFrame >= 0 && (uint32_t)e.textureFrame < frameUVs.GetCount());
    const XCoord4f& uv = frameUVs[(uint32_t)e.textureFrame];
    const Modifier* pModifier = m_pNodeModifiers[n];
    const uint32_t colour = pModifier ? pModifier->m_nColour : 0xFFFFFFFFu;
    for (uint32_t i = 0; i < count; ++i, ++v) {
      const XCoord3f& p = pNode->GetPositions()[i];
      float x, y, z;
      // The 2 x 2 matrix acts in the paper plane and the coordinate along the normal passes
      // through. In the XY plane, a = 0, b = -1, c = 1, d = 0 takes (2, 0) to (0, 2).
      if (bAxisX) {
        x = p.x;
        y = e.a * p.y + e.b * p.z;
        z = e.c * p.y + e.d * p.z;
      } else {
        x = e.a * p.x + e.b * p.y;
        y = e.c * p.x + e.d * p.y;
        z = p.z;
      }
      // The extra rotation comes after the clip's matrix but before its offset, so the piece turns
      // about its own origin. In the XY plane a quarter turn (cos 0, sin 1) takes (1, 0) to (0,
      // -1).
      if (pModifier) {
        const float c = pModifier->m_fCos, s = pModifier->m_fSin;
        if (bAxisX) {
          float ry = y * c + z * s;
          float rz = c * z - s * y;
          y = ry;
          z = rz;
        } else {
          float rx = x * c + y * s;
          float ry = c * y - s * x;
          x = rx;
          y = ry;
        }
      }
      x += e.x;
      y += e.y;
      z += e.z;
      if (pModifier) {
        x += pModifier->m_fOffsetX;
        y += pModifier->m_fOffsetY;
      }
      pCoords[v].x = x;
      pCoords[v].y = y;
      pCoords[v].z = z;
      // The four bytes are copied as they lie in memory, with no reordering of channels.
      std::memcpy(&pColours[v], &colour, sizeof(colour));
      const XCoord2f& t = pNode->GetUVs()[i];
      // Maps the node's own coordinate into its atlas frame: 0.5 with scale 0.25 and offset 0.5
      // gives 0.625.
      pTexCoords[v].x = t.x * uv.z + uv.x;
      pTexCoords[v].y = t.y * uv.w + uv.y;
    }
  }
}

// The comparison is case-sensitive and the first match wins when names repeat. The result is the
// node index the matrix and modifier calls take, or -1.
int XPaperClipInstance::GetPaperNodeID(const char* pName) {
  ZYM_ASSERT(m_pLibrary);
  const ZymMF<XPaperNode*>& nodes = m_pLibrary->GetPaperNodes();
  for (uint32_t n = 0; n < nodes.GetCount(); ++n)
    if (std::strcmp(nodes[n]->GetName().c_str(), pName) == 0) return (int)n;
  return -1;
}

// Gives the clip's transform alone, without the node's modifier.
ZRESULT XPaperClipInstance::GetPaperNodeMatrix(int node, XMatrix43& matrix) {
  ZYM_ASSERT(m_pLibrary);
  const uint32_t nodeCount = m_pLibrary->GetPaperNodes().GetCount();
  ZYM_ASSERT(node >= 0 && (uint32_t)node < nodeCount);
  ZYM_ASSERT(m_nCurrentClip < m_pLibrary->GetPaperClips().GetCount());
  const XPaperClip* pClip = m_pLibrary->GetPaperClips()[m_nCurrentClip];
  if (pClip->GetNumFrames() == 0) return ZYM_E_FAIL;
  // Right after a change to a shorter clip the frame shown is still one of
  // the clip before: the new clip's last frame stands in for it until the
  // next update.
  const uint32_t frame = std::min(m_nCurrentFrame, pClip->GetNumFrames() - 1);
  PaperNodeElements e = pClip->GetNodeElements(nodeCount, (uint32_t)node, frame);
  matrix = XMatrix43::Identity;
  matrix.m41 = e.x;
  matrix.m42 = e.y;
  matrix.m43 = e.z;
  if (m_pLibrary->GetAxis() == kPaperAxis_Z) {
    // b goes to m21 and c to m12 because the matrix is laid out for row vectors: x * m11 + y * m21
    // equals the a * x + b * y of Redraw.
    matrix.m11 = e.a;
    matrix.m21 = e.b;
    matrix.m12 = e.c;
    matrix.m22 = e.d;
  } else {
    matrix.m22 = e.a;
    matrix.m32 = e.b;
    matrix.m23 = e.c;
    matrix.m33 = e.d;
  }
  return ZYM_OK;
}

// Leaves the clock as it is, so a clip that is to start at its beginning also needs
// SetCurrentTime(0). The clip must be an index into the library's clips, which Update asserts.
ZRESULT XPaperClipInstance::SetCurrentAnim(unsigned int clip, bool bLoop) {
  m_bPlaying = true;
  m_bLooping = bLoop;
  m_nCurrentClip = clip;
  m_bAdvanceTime = true;
  return ZYM_OK;
}

// Nothing is redrawn, so the shape keeps the pose it had, and the clock is not reset.
ZRESULT XPaperClipInstance::StopAnim() {
  m_bPlaying = false;
  m_bLooping = false;
  m_nCurrentFrame = 0;
  return ZYM_OK;
}

XSimpleShader* XPaperClipInstance::GetShader() {
  ZYM_ASSERT(m_pShape);
  XShader* pShader = m_pShape->GetShader();
  if (!pShader) return nullptr;
  ZYM_ASSERT(ZymIsOfClass(pShader, &XSimpleShader::c_class));
  return static_cast<XSimpleShader*>(pShader);
}

// Replaces the shader of this shape only; the library keeps its own.
ZRESULT XPaperClipInstance::SetShader(XSimpleShader* pShader) {
  ZYM_ASSERT(m_pShape);
  m_pShape->SetShader(pShader);
  return ZYM_OK;
}

// Changes the shader itself, which is the library's until SetShader replaces it, so other shapes
// using that shader get the image too.
ZRESULT XPaperClipInstance::SetTexture(XImage* pImage) {
  XSimpleShader* pShader = GetShader();
  ZYM_ASSERT(pShader != nullptr);
  // A shader without a texture stage has nothing to take the image.
  if (pShader->GetTextureStages().GetCount() == 0) return ZYM_E_FAIL;
  XTextureStage* pStage = pShader->GetTextureStages()[0];
  ZYM_ASSERT(ZymIsOfClass(pStage, &XOglTextureMap::c_class));
  static_cast<XOglTextureMap*>(pStage)->SetTexture(pImage);
  return ZYM_OK;
}

ZRESULT XPaperClipInstance::SetNodeModifier(int node, unsigned int slot, float x, float y, float angle,
                                            unsigned int colour) {
  ZYM_ASSERT(slot < kModifierSlots);
  ZYM_ASSERT(node >= 0 && (uint32_t)node < XPaperClipLibrary::kMaxNodes);
  // Nodes point at the slot rather than hold a copy, so filling a slot again changes every node
  // that uses it.
  Modifier& m = m_modifiers[slot];
  // Sine and cosine are worked out once here, not for each vertex; tiny angles get exactly 1 and
  // 0.
  if (std::fabs(angle) <= kNoRotation) {
    m.m_fCos = 1.0f;
    m.m_fSin = 0.0f;
  } else {
    m.m_fCos = std::cos(angle);
    m.m_fSin = std::sin(angle);
  }
  m.m_fOffsetX = x;
  m.m_fOffsetY = y;
  m.m_nColour = colour;
  m_pNodeModifiers[node] = &m;
  // Counts calls, not nodes; RemoveAllModifiers only asks whether it is zero.
  ++m_nModifierCount;
  return ZYM_OK;
}

// The slots keep their values, which no longer matter because Redraw reaches them only through the
// node table.
ZRESULT XPaperClipInstance::RemoveAllModifiers() {
  if (m_nModifierCount != 0)
    for (const Modifier*& p : m_pNodeModifiers) p = nullptr;
  m_nModifierCount = 0;
  return ZYM_OK;
}
