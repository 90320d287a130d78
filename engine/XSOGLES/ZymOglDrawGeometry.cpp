/*
 * Feeds geometry sets to fixed-function OpenGL as client arrays and draws them. A primitive
 * handler first binds its set: the weight, coordinate, color, texture coordinate and normal sets
 * are dispatched through the action, and their handlers point the client arrays and record element
 * counts in the shared ZymOglDrawState. The draw helpers then compare those counts with the
 * vertices or indices the primitives need, and skip the draw when the data falls short. Weights
 * have to be bound before coordinates and normals, since those handlers skin on the CPU with
 * whatever weight set the state holds. The draw hooks must be installed before a handler asks for
 * the state.
 */
#include "XSOGLES/ZymOglDrawGeometry.h"

#include <GL/gl.h>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/InvSqrt.h"
#include "XS/XBone.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet.h"
#include "XS/XCoord4fSet.h"
#include "XS/XGeoSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInteriorNode.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XPointSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XWeightSet.h"
#include "XSOGLES/XOglCoverGrid.h"
#include "XSOGLES/XOglCoveredRows.h"
#include "XSOGLES/XOglOpaqueDraw.h"
#include "XSOGLES/XOglWhiteModulation.h"
#include "XSOGLES/XOglWindowCull.h"
#include "XSOGLES/Xgl.h"

namespace {

// Borrowed, not copied: the hooks object must stay alive for as long as handlers can run. Null
// until ZymOglSetDrawHooks is called.
const ZymOglDrawHooks* l_pHooks = nullptr;

// A client array on with n elements, or off when n is 0.
void WantArray(ZymOglDrawState& state, Xgl::ClientArray array, uint32_t n) {
  // The count is kept beside the on/off wish because OpenGL itself knows only a pointer, not how
  // many elements lie behind it; VertexLimit relies on it.
  state.m_ArrayCounts[array] = n;
  Xgl::g_pApiState->SetWantedClientArray(array, n != 0);
}

// The number of vertices that every client array the next draw reads
// holds. Without the vertex array OpenGL reads no vertices at all.
uint64_t VertexLimit(const ZymOglDrawState& state) {
  const Xgl::State& shadow = *Xgl::g_pApiState;
  // An unbounded limit lets the availability checks pass, so such a draw is still issued and still
  // counted as polygons.
  if (!shadow.m_WantedClientArrays[Xgl::kClientArrayVertex]) return UINT64_MAX;
  uint64_t limit = state.m_ArrayCounts[Xgl::kClientArrayVertex];
  // The shortest array that is on decides: 100 positions with 80 normals give a limit of 80. An
  // array that is off is ignored, whatever count it last recorded.
  for (Xgl::ClientArray a : {Xgl::kClientArrayNormal, Xgl::kClientArrayColor})
    if (shadow.m_WantedClientArrays[a] && state.m_ArrayCounts[a] < limit) limit = state.m_ArrayCounts[a];
  const uint32_t units = shadow.GetUnitsInUse();
  // A unit limits the draw only while its texture coordinate array is wanted; a unit with a
  // texture but no array does not.
  for (uint32_t u = 0; u < units && u < Xgl::kMaxTextureUnits; ++u)
    if ((shadow.m_WantedUnits[u] & Xgl::kUnitTexCoordArray) && state.m_TexCoordCounts[u] < limit)
      limit = state.m_TexCoordCounts[u];
  return limit;
}

// Whether a draw of vertices [first, first + count) reads only vertices the
// arrays hold.
bool VerticesAvailable(const ZymOglDrawState& state, uint64_t first, uint64_t count) {
  // The sum is made in 64 bits so that it cannot wrap for 32-bit counts. Reaching the limit
  // exactly is allowed: 300 vertices starting at 0 use elements 0 to 299.
  return first + count <= VertexLimit(state);
}

// Whether indices [first, first + count) of the current index set exist and
// name only vertices the arrays hold.
bool IndicesAvailable(const ZymOglDrawState& state, uint64_t first, uint64_t count) {
  // The largest index of the whole set is tested, not just that of the range, so one index too
  // high anywhere refuses the draw. Indices count from 0, hence the strict comparison: a largest
  // index of 9 needs 10 vertices. The null test comes first because an empty index set leaves the
  // old maximum in place.
  return state.m_pIndices != nullptr && first + count <= state.m_nIndexCount &&
         (uint64_t)state.m_nIndexMax < VertexLimit(state);
}

// One term of a skinning sum: the point (x, y, z, 1) times the matrix.
inline void TransformPoint(const XVector3& v, const XMatrix4& m, XVector3& out) {
  // Vectors are rows, so the translation sits in m41 to m43. The output must not be the input
  // vector: x is overwritten before y and z are computed from it.
  out.x = v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + m.m41;
  out.y = v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + m.m42;
  out.z = v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + m.m43;
}

// The direction (x, y, z, 0) times the matrix.
inline void TransformDirection(const XVector3& v, const XMatrix4& m, XVector3& out) {
  // Leaving out the fourth row keeps a bone's translation from bending directions. The result is
  // not unit length if the matrix scales; SkinStridePalette normalizes the finished sum. As above,
  // input and output must differ.
  out.x = v.x * m.m11 + v.y * m.m21 + v.z * m.m31;
  out.y = v.x * m.m12 + v.y * m.m22 + v.z * m.m32;
  out.z = v.x * m.m13 + v.y * m.m23 + v.z * m.m33;
}

inline void AddScaled(XVector3& sum, float w, const XVector3& t) {
  sum.x += w * t.x;
  sum.y += w * t.y;
  sum.z += w * t.z;
}

// Copying the bytes reads the bit pattern without breaking the language's aliasing rules, as a
// pointer cast would.
inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Shared body of the position and normal skinning; kNormals selects at compile time whether
// translation applies and whether the sum is normalized. Strides are in bytes, while weights and
// indices are packed, k per vertex. Nothing is checked here: every index with a nonzero weight
// must name a valid matrix, which PaletteWeightsValid establishes for the handlers.
template <bool kNormals>
void SkinStridePalette(const void* pSource, uint32_t k, const float* pWeights, const uint8_t* pIndices,
                       const XMatrix4* const* ppMatrices, void* pDest, uint32_t n, uint32_t sourceStride,
                       uint32_t destStride) {
  const uint8_t* pSrc = static_cast<const uint8_t*>(pSource);
  uint8_t* pDst = static_cast<uint8_t*>(pDest);
  for (uint32_t v = 0; v < n; ++v) {
    XVector3 in;
    // Going through memcpy lets the vectors lie at any byte stride, aligned or not. It also takes
    // the input out before the output is written, so source and destination may be the same array
    // with the same stride.
    std::memcpy(&in, pSrc, sizeof in);
    XVector3 sum = {0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < k; ++i) {
      // Unused influences cost no matrix product. Only positive zero has all bits clear; a weight
      // of -0.0 takes the long way and adds nothing to the sum.
      if (Bits(pWeights[i]) == 0) continue;
      XVector3 t;
      if constexpr (kNormals)
        TransformDirection(in, *ppMatrices[pIndices[i]], t);
      else
        TransformPoint(in, *ppMatrices[pIndices[i]], t);
      AddScaled(sum, pWeights[i], t);
    }
    if constexpr (kNormals) {
      const float lengthSq = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
      // A zero sum has no direction; it stays zero rather than becoming
      // NaN.
      if (lengthSq > 0.0f) {
        // Blended directions are generally shorter than their parts, so the sum is scaled back to
        // unit length: (0, 3, 4) has a squared length of 25, is scaled by about 0.2 and becomes
        // about (0, 0.6, 0.8).
        const float s = invSqrt(lengthSq);
        sum.x *= s;
        sum.y *= s;
        sum.z *= s;
      }
    }
    std::memcpy(pDst, &sum, sizeof sum);
    // Skipped weights still take up their slot, so both arrays advance by the full k: with k = 4,
    // vertex 2 uses entries 8 to 11.
    pWeights += k;
    pIndices += k;
    pSrc += sourceStride;
    pDst += destStride;
  }
}

// The bone matrices of the current palette, or false when the palette is
// missing, has a null entry, or the weight data does not cover n vertices
// of k weights (and, for palette weights, k indices naming palette entries).
// Small palettes are gathered on the stack.
class BoneMatrices {
 public:
  // Checks the palette alone; the callers compare the weight data with Count() afterwards. A false
  // return may leave the table half filled, so Get() is to be used only after true.
  bool Gather(const ZymOglDrawState& state) {
    if (!state.m_ppBones || state.m_nBoneCount == 0) return false;
    m_nCount = state.m_nBoneCount;
    // Up to and including 256 bones the local array is enough and nothing is allocated.
    if (m_nCount > kLocal) {
      m_Heap.resize(m_nCount);
      m_pMatrices = m_Heap.data();
    }
    for (uint32_t i = 0; i < m_nCount; ++i) {
      XContainer* pBone = state.m_ppBones[i];
      if (!pBone || !pBone->GetClass()->IsA(&XBone::c_class)) return false;
      // Stores the address of the bone's own transform, not a copy, so the bones must outlive the
      // use of this table.
      m_pMatrices[i] = &static_cast<XBone*>(pBone)->GetTransform();
    }
    return true;
  }
  const XMatrix4* const* Get() const { return m_pMatrices; }
  uint32_t Count() const { return m_nCount; }

 private:
  static constexpr uint32_t kLocal = 256;
  const XMatrix4* m_Local[kLocal];
  // Points into the object itself or its heap buffer, so an instance must not be copied: the copy
  // would still point into the original.
  const XMatrix4** m_pMatrices = m_Local;
  std::vector<const XMatrix4*> m_Heap;
  uint32_t m_nCount = 0;
};

// The weights and the indices must each cover n vertices: 100 vertices with 4 weights need 400 of
// both, and any surplus is ignored. An index out of the palette fails the whole set even where its
// weight is 0, so the skinning loops need no test of their own.
bool PaletteWeightsValid(const XPaletteWeightSet* pSet, uint32_t n, uint32_t boneCount) {
  const uint64_t needed = (uint64_t)n * pSet->GetWeightCount();
  if (pSet->GetWeight().GetCount() < needed || pSet->GetIndices().GetCount() < needed) return false;
  const uint8_t* pIndices = pSet->GetIndices().GetData();
  for (uint64_t i = 0; i < needed; ++i)
    if (pIndices[i] >= boneCount) return false;
  return true;
}

// Only logs; the calling handler goes on with the set's original coordinates or normals.
void ReportBadSkin(const char* pWhere) {
  g_Global_LogContext.Error() << pWhere << ": the weights do not fit the bone palette; drawn unskinned\r\n";
}

// A client array fed straight from a set's elements: pointed at them through
// pPointer (size components of type, stride bytes apart) when there are any,
// and wanted for as many vertices as there are elements.
template <class TElements>
int32_t PointClientArray(XActionBase* pAction, Xgl::ClientArray array, const TElements& elements,
                         decltype(&glVertexPointer) pPointer, GLint size, GLenum type, GLsizei stride) {
  const uint32_t n = elements.GetCount();
  // OpenGL keeps the address and reads the elements at the draw, so the set's data must not move
  // or be freed before then. With no elements the old pointer stays, which is harmless to the draw
  // because the array is switched off next.
  if (n != 0) pPointer(size, type, stride, elements.GetData());
  WantArray(ZymOglDrawStateOf(pAction), array, n);
  return 0;
}

// Texture coordinates (n of them, size floats each) for the current client
// unit, or that unit's texture coordinate array off when n is 0.
void BindUnitTexCoords(ZymOglDrawState& state, int size, const void* pData, uint32_t n) {
  // The count goes to the client unit that is active now, so the caller has to select the unit
  // first.
  state.m_TexCoordCounts[Xgl::g_pApiState->GetClientActiveUnit()] = n;
  if (n != 0) {
    glTexCoordPointer(size, GL_FLOAT, 0, pData);
    Xgl::xglEnableTextureClientState();
  } else {
    Xgl::xglDisableTextureClientState();
  }
}

// Texture coordinates for the current client unit, or for every unit in use
// outside a multi-texture-coordinate set.
void BindTexCoords(XActionBase* pAction, int size, const void* pData, uint32_t n) {
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  // Inside a multi-texture-coordinate set the unit was already chosen by
  // ZymOglDrawMultiTexCoordSet; spreading to all units here would overwrite the sets bound before.
  if (state.m_uFlags & kZymOglFlagMultiTexCoord) {
    BindUnitTexCoords(state, size, pData, n);
    return;
  }
  const uint32_t units = Xgl::g_pApiState->GetUnitsInUse();
  // All units share the one set: with two units in use, both point at the same coordinates.
  for (uint32_t i = 0; i < units; ++i) {
    Xgl::xglClientActiveTexture(i);
    BindUnitTexCoords(state, size, pData, n);
  }
}

// Binds what the set has and switches off what it lacks, because client arrays carry over from the
// set drawn before and would otherwise be read again. Returns 0 when the caller may go on to draw.
int32_t BindGeoSet(XActionBase* pAction, XGeoSet* pSet) {
  ZYM_ASSERT(pSet != nullptr);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  // A set with renderer data in slot 0 gets no arrays bound. The nonzero result makes the draw
  // helpers return at once, without a draw or a polygon count.
  if (pSet->GetRendererData(0) != 0) {
    Xgl::xglSync();
    return 1;
  }
  // Must come first: the coordinate and normal handlers read m_pWeightSet. Without the reset, the
  // weights of an earlier set would skin this one.
  if (XWeightSet* p = pSet->GetWeightSet())
    pAction->Dispatch(p);
  else
    state.m_pWeightSet = nullptr;
  if (XCoordSet* p = pSet->GetCoordSet())
    pAction->Dispatch(p);
  else
    WantArray(state, Xgl::kClientArrayVertex, 0);
  if (XColorSet* p = pSet->GetColorSet())
    pAction->Dispatch(p);
  else
    WantArray(state, Xgl::kClientArrayColor, 0);
  // Texture coordinates have an array per unit, so a set without them has to clear every unit and
  // not just the active one.
  if (XTexCoordSet* p = pSet->GetTexCoordSet())
    pAction->Dispatch(p);
  else
    Xgl::xglDisableAllTextureClientState();
  if (XNormalSet* p = pSet->GetNormalSet())
    pAction->Dispatch(p);
  else
    WantArray(state, Xgl::kClientArrayNormal, 0);
  return 0;
}

int32_t BindIndexedGeoSet(XActionBase* pAction, XIndexedGeoSet* pSet) {
  const int32_t r = BindGeoSet(pAction, pSet);
  if (r != 0) return r;
  if (XIndexArray* p = pSet->GetIndexSet()) {
    pAction->Dispatch(p);
  } else {
    ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
    // A null pointer makes IndicesAvailable refuse the draw, so indices left by an earlier set are
    // not used.
    state.m_pIndices = nullptr;
    state.m_nIndexCount = 0;
  }
  return 0;
}

// Makes the draw once as it is, or, for a set whose covers hide parts of
// the viewport (rows its XOglCoveredRows covers fill, cells of a later
// XOglCoverGrid source), once per rectangle of its window bounds they
// leave, scissored to it. A scissor some other code set up is left alone.
// A set of primitives of the mode that cannot reach the window
// (XOglWindowCull) is not drawn at all; skinned sets, whose coordinates are
// not the positions drawn, are always drawn.
template <class TDraw>
void DrawUncovered(const ZymOglDrawState& state, const XGeoSet* pSet, GLenum mode, TDraw draw) {
  // With a weight set the stored coordinates say nothing about where the vertices end up, so the
  // window test would cull by the wrong positions.
  if (!state.m_pWeightSet && XOglWindowCull::IsSetOutside(pSet, mode)) return;
  if ((!XOglCoveredRows::Has(pSet) && !(XOglCoverGrid::IsActive() && XOglCoverGrid::IsCovered(pSet))) ||
      glIsEnabled(GL_SCISSOR_TEST)) {
    draw();
    return;
  }
  float modelView[16], projection[16];
  GLint viewport[4];
  // Reads back the matrices in force now, so the set must be bound before this runs: a skinned
  // coordinate set replaces the model-view matrix while binding.
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  XOglCoverGrid::Rect rects[XOglCoverGrid::kMaxRects];
  const int32_t n = XOglCoverGrid::VisibleRects(pSet, modelView, projection, viewport, rects);
  // A negative count means no rectangles are to be used, and the set is drawn whole; zero means
  // nothing of it is left to see.
  if (n < 0) {
    draw();
    return;
  }
  if (n == 0) return;
  glEnable(GL_SCISSOR_TEST);
  // The draw callable runs once per rectangle, so it must start afresh on each call and keep no
  // position from the last one.
  for (int32_t i = 0; i < n; ++i) {
    glScissor(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    draw();
  }
  // Disabling is the right way back, since a scissor test that was already on took the early
  // return above. The scissor box itself keeps the last rectangle.
  glDisable(GL_SCISSOR_TEST);
}

// One call over the first `vertices` vertices.
template <class T>
int32_t DrawArrays(XActionBase* pAction, XContainer* pContainer, GLenum mode, uint32_t perPrimitive) {
  T* pSet = static_cast<T*>(pContainer);
  const int32_t r = BindGeoSet(pAction, pSet);
  if (r != 0) return r;
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t p = pSet->GetPrimitiveCount();
  const uint64_t count = (uint64_t)p * perPrimitive;
  // The count is passed on as an int, hence the upper bound. Too few vertices is not reported as
  // an error: 100 triangles need 300 vertices, and with 299 nothing is drawn and the result is
  // still 0.
  if (count > INT32_MAX || !VerticesAvailable(state, 0, count)) return 0;
  // Both objects are named so that they live across the draw and are destroyed after it; an
  // unnamed temporary would be gone before the first call.
  const XOglOpaqueDraw opaque(pSet->GetColorSet());
  const XOglWhiteModulation white(pSet->GetColorSet());
  DrawUncovered(state, pSet, mode, [&] { Xgl::xglDrawArrays(mode, 0, (int)count); });
  // Counted once per set, however many rectangles it was drawn in, and also when DrawUncovered
  // drew nothing.
  state.m_nPolyCount += p;
  return 0;
}

// One call over the first `indices` indices.
template <class T>
int32_t DrawElements(XActionBase* pAction, XContainer* pContainer, GLenum mode, uint32_t perPrimitive) {
  T* pSet = static_cast<T*>(pContainer);
  const int32_t r = BindIndexedGeoSet(pAction, pSet);
  if (r != 0) return r;
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t p = pSet->GetPrimitiveCount();
  const uint64_t count = (uint64_t)p * perPrimitive;
  // Also refuses a set whose index set is missing or empty, even if it has no primitives.
  if (!IndicesAvailable(state, 0, count)) return 0;
  const XOglOpaqueDraw opaque(pSet->GetColorSet());
  const XOglWhiteModulation white(pSet->GetColorSet());
  DrawUncovered(state, pSet, mode,
                [&] { Xgl::xglDrawElements(mode, (int)count, state.m_nIndexType, state.m_pIndices); });
  state.m_nPolyCount += p;
  return 0;
}

// One call per run of vertices (strips, fans): run i starts where run i - 1
// ended.
int32_t DrawRuns(XActionBase* pAction, XGeoSet* pSet, const ZymMF<uint16_t>& lengths, GLenum mode,
                 uint32_t lessPolygons) {
  // The loops below follow the lengths and not the primitive count, so the two have to agree.
  ZYM_ASSERT(lengths.GetCount() == pSet->GetPrimitiveCount());
  const int32_t r = BindGeoSet(pAction, pSet);
  if (r != 0) return r;
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t n = lengths.GetCount();
  const uint16_t* pLengths = lengths.GetData();
  // Runs lie back to back, so their sum is the number of vertices read: lengths 4, 5 and 3 need
  // 12. It is summed in 64 bits so that many long runs cannot wrap past the check.
  uint64_t total = 0;
  for (uint32_t i = 0; i < n; ++i) total += pLengths[i];
  if (total > INT32_MAX || !VerticesAvailable(state, 0, total)) return 0;
  const XOglOpaqueDraw opaque(pSet->GetColorSet());
  const XOglWhiteModulation white(pSet->GetColorSet());
  DrawUncovered(state, pSet, mode, [&] {
    // Declared inside the lambda because DrawUncovered may call it several times, and each pass
    // has to begin at the first run. Lengths 4, 5 and 3 start at 0, 4 and 9.
    int first = 0;
    for (uint32_t i = 0; i < n; ++i) {
      Xgl::xglDrawArrays(mode, first, pLengths[i]);
      first += pLengths[i];
    }
  });
  // The comparison keeps the unsigned subtraction from wrapping: with lessPolygons 2, a run of 5
  // adds 3 and a run of 1 adds 0. With 0 the full run length is added.
  for (uint32_t i = 0; i < n; ++i) state.m_nPolyCount += pLengths[i] > lessPolygons ? pLengths[i] - lessPolygons : 0;
  return 0;
}

// The same over runs of indices.
int32_t DrawIndexedRuns(XActionBase* pAction, XIndexedGeoSet* pSet, const ZymMF<uint16_t>& lengths, GLenum mode,
                        uint32_t lessPolygons) {
  const int32_t r = BindIndexedGeoSet(pAction, pSet);
  if (r != 0) return r;
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t n = lengths.GetCount();
  const uint16_t* pLengths = lengths.GetData();
  uint64_t total = 0;
  for (uint32_t i = 0; i < n; ++i) total += pLengths[i];
  // One check covers all runs: together they must fit the index count, and the set's largest index
  // must fit the arrays.
  if (!IndicesAvailable(state, 0, total)) return 0;
  const XOglOpaqueDraw opaque(pSet->GetColorSet());
  const XOglWhiteModulation white(pSet->GetColorSet());
  DrawUncovered(state, pSet, mode, [&] {
    // Stepping by 16-bit elements matches the GL_UNSIGNED_SHORT type that ZymOglDrawIndexSet
    // records; another index type would need another step. The pointer restarts on each call, as
    // DrawUncovered may repeat the draw.
    const uint16_t* pIndices = static_cast<const uint16_t*>(state.m_pIndices);
    for (uint32_t i = 0; i < n; ++i) {
      Xgl::xglDrawElements(mode, pLengths[i], state.m_nIndexType, pIndices);
      pIndices += pLengths[i];
    }
  });
  for (uint32_t i = 0; i < n; ++i) state.m_nPolyCount += pLengths[i] > lessPolygons ? pLengths[i] - lessPolygons : 0;
  return 0;
}

}  // namespace

void ZymOglSetDrawHooks(const ZymOglDrawHooks* pHooks) { l_pHooks = pHooks; }
const ZymOglDrawHooks* ZymOglGetDrawHooks() { return l_pHooks; }

// The way from an action to its draw state, through the installed hook. Both the hook and the
// state it returns must be non-null, as the result is a reference.
ZymOglDrawState& ZymOglDrawStateOf(XActionBase* pAction) {
  ZYM_ASSERT(l_pHooks != nullptr && l_pHooks->m_pGetState != nullptr);
  ZymOglDrawState* p = l_pHooks->m_pGetState(pAction);
  ZYM_ASSERT(p != nullptr);
  return *p;
}

// Skins with one weight per matrix for each vertex: weight i always belongs to matrix i, and no
// indices are needed. k must be at least 1, because the first matrix is read unconditionally.
// Weights are used as given: 0.25 and 0.75 over transformed x values of 4 and 8 give 1 + 6 = 7.
void ZymSkin(const XVector3* pSource, uint32_t k, const float* pWeights, const XMatrix4* const* ppMatrices,
             XVector3* pDest, uint32_t n) {
  for (uint32_t v = 0; v < n; ++v) {
    // Taking a copy lets pDest be the same array as pSource.
    const XVector3 in = pSource[v];
    XVector3 t;
    TransformPoint(in, *ppMatrices[0], t);
    // The first term is always added, even with a weight of 0.
    XVector3 sum = {pWeights[0] * t.x, pWeights[0] * t.y, pWeights[0] * t.z};
    for (uint32_t i = 1; i < k; ++i) {
      if (pWeights[i] == 0.0f) continue;
      TransformPoint(in, *ppMatrices[i], t);
      AddScaled(sum, pWeights[i], t);
    }
    pDest[v] = sum;
    pWeights += k;
  }
}

// Skins positions, translation included. The weights are not normalized, so weights adding up to
// 0.5 give a point halfway to the origin.
void ZymSkinStridePalette(const void* pSource, uint32_t k, const float* pWeights, const uint8_t* pIndices,
                          const XMatrix4* const* ppMatrices, void* pDest, uint32_t n, uint32_t sourceStride,
                          uint32_t destStride) {
  SkinStridePalette<false>(pSource, k, pWeights, pIndices, ppMatrices, pDest, n, sourceStride, destStride);
}

// Skins directions and brings each nonzero sum to unit length, so scaling all of a vertex's
// weights by the same positive factor changes nothing but rounding.
void ZymNormSkinStridePalette(const void* pSource, uint32_t k, const float* pWeights, const uint8_t* pIndices,
                              const XMatrix4* const* ppMatrices, void* pDest, uint32_t n, uint32_t sourceStride,
                              uint32_t destStride) {
  SkinStridePalette<true>(pSource, k, pWeights, pIndices, ppMatrices, pDest, n, sourceStride, destStride);
}

int32_t ZymOglDrawIndexSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XIndexSet* pSet = static_cast<XIndexSet*>(pContainer);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t n = pSet->GetIndex().GetCount();
  state.m_nIndexCount = n;
  if (n != 0) {
    state.m_nIndexType = GL_UNSIGNED_SHORT;
    // Points at the set's own indices, which must stay in place until the draw has been made.
    state.m_pIndices = pSet->GetIndex().GetData();
    const uint16_t* p = pSet->GetIndex().GetData();
    // The maximum is found here once per binding, so that IndicesAvailable can check all indices
    // with one comparison: indices 0, 2 and 5 give 5, which needs 6 vertices.
    uint16_t largest = 0;
    for (uint32_t i = 0; i < n; ++i)
      if (p[i] > largest) largest = p[i];
    state.m_nIndexMax = largest;
  } else {
    // Type and maximum keep their old values; they are not used while the pointer is null.
    state.m_pIndices = nullptr;
  }
  return 0;
}

int32_t ZymOglDrawWeightSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XWeightSet* pSet = static_cast<XWeightSet*>(pContainer);
  // An empty weight set counts as none, so the geometry is drawn unskinned without an error in the
  // log.
  ZymOglDrawStateOf(pAction).m_pWeightSet = pSet->GetWeight().GetCount() != 0 ? pSet : nullptr;
  return 0;
}

int32_t ZymOglDrawCoord3fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XCoord3fSet* pSet = static_cast<XCoord3fSet*>(pContainer);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t n = pSet->GetCoord().GetCount();
  if (n == 0) {
    WantArray(state, Xgl::kClientArrayVertex, 0);
    return 0;
  }
  const XVector3* pCoords = pSet->GetCoord().GetData();
  XWeightSet* pWeights = state.m_pWeightSet;
  if (pWeights) {
    BoneMatrices bones;
    // The two kinds of weights are laid out differently. Palette weights hold a few weights per
    // vertex, each with a bone index; plain weights hold one for every bone of the palette, so 100
    // vertices and 20 bones need 2000.
    const bool bPalette = pWeights->GetClass()->IsA(&XPaletteWeightSet::c_class);
    bool bValid = bones.Gather(state);
    if (bValid && bPalette)
      bValid = PaletteWeightsValid(static_cast<XPaletteWeightSet*>(pWeights), n, bones.Count());
    else if (bValid)
      bValid = pWeights->GetWeight().GetCount() >= (uint64_t)n * bones.Count();
    if (bValid) {
      // The result lives in the draw state and not in a local, because OpenGL reads it only at the
      // draw, after this handler has returned.
      state.m_SkinPositions.resize(n);
      XVector3* pOut = state.m_SkinPositions.data();
      if (bPalette) {
        const XPaletteWeightSet* p = static_cast<XPaletteWeightSet*>(pWeights);
        ZymSkinStridePalette(pCoords, p->GetWeightCount(), p->GetWeight().GetData(), p->GetIndices().GetData(),
                             bones.Get(), pOut, n, sizeof(XVector3), sizeof(XVector3));
      } else {
        ZymSkin(pCoords, bones.Count(), pWeights->GetWeight().GetData(), bones.Get(), pOut, n);
      }
      // The skinned vertices are in eye space already.
      if (l_pHooks->m_pMarkTransformDirty) l_pHooks->m_pMarkTransformDirty(pAction);
      // Leaving the model-view matrix in place would transform the skinned vertices a second time.
      // The identity stays loaded when the handler returns; the hook, if there is one, is told
      // beforehand that the transform has changed.
      glLoadIdentity();
      pCoords = pOut;
    } else {
      // The original coordinates are kept, and so is the model-view matrix they need.
      ReportBadSkin("ZymOglDrawCoord3fSet");
    }
  }
  glVertexPointer(3, GL_FLOAT, 0, pCoords);
  WantArray(state, Xgl::kClientArrayVertex, n);
  return 0;
}

int32_t ZymOglDrawCoord3sSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  return PointClientArray(pAction, Xgl::kClientArrayVertex, static_cast<XCoord3sSet*>(pContainer)->GetCoord(),
                          &glVertexPointer, 3, GL_SHORT, 0);
}

int32_t ZymOglDrawCoord4fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // Three floats of each element are read and the stride steps over the rest of it; OpenGL then
  // takes w as 1.
  return PointClientArray(pAction, Xgl::kClientArrayVertex, static_cast<XCoord4fSet*>(pContainer)->GetCoord(),
                          &glVertexPointer, 3, GL_FLOAT, sizeof(XCoord4f));
}

int32_t ZymOglDrawNormal3fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XNormal3fSet* pSet = static_cast<XNormal3fSet*>(pContainer);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  const uint32_t n = pSet->GetNormal().GetCount();
  if (n == 0) {
    WantArray(state, Xgl::kClientArrayNormal, 0);
    return 0;
  }
  const XVector3* pNormals = pSet->GetNormal().GetData();
  XWeightSet* pWeights = state.m_pWeightSet;
  if (pWeights) {
    // Only palette weights skin normals.
    if (!pWeights->GetClass()->IsA(&XPaletteWeightSet::c_class)) {
      // With the array off, OpenGL uses its current normal for all vertices, instead of unskinned
      // normals that would not match the skinned positions.
      WantArray(state, Xgl::kClientArrayNormal, 0);
      return 0;
    }
    const XPaletteWeightSet* p = static_cast<XPaletteWeightSet*>(pWeights);
    BoneMatrices bones;
    if (bones.Gather(state) && PaletteWeightsValid(p, n, bones.Count())) {
      // A buffer apart from m_SkinPositions, since both arrays are read by the same draw.
      state.m_SkinNormals.resize(n);
      ZymNormSkinStridePalette(pNormals, p->GetWeightCount(), p->GetWeight().GetData(), p->GetIndices().GetData(),
                               bones.Get(), state.m_SkinNormals.data(), n, sizeof(XVector3), sizeof(XVector3));
      pNormals = state.m_SkinNormals.data();
    } else {
      ReportBadSkin("ZymOglDrawNormal3fSet");
    }
  }
  glNormalPointer(GL_FLOAT, 0, pNormals);
  WantArray(state, Xgl::kClientArrayNormal, n);
  return 0;
}

int32_t ZymOglDrawColor4ubSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // Unsigned byte colors are scaled by OpenGL, so that 255 means 1.0.
  return PointClientArray(pAction, Xgl::kClientArrayColor, static_cast<XColor4ubSet*>(pContainer)->GetColor(),
                          &glColorPointer, 4, GL_UNSIGNED_BYTE, 0);
}

int32_t ZymOglDrawColor4fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  return PointClientArray(pAction, Xgl::kClientArrayColor, static_cast<XColor4fSet*>(pContainer)->GetColor(),
                          &glColorPointer, 4, GL_FLOAT, 0);
}

int32_t ZymOglDrawConstColorSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XColor4f& c = static_cast<XConstColorSet*>(pContainer)->GetColor();
  // The color array has to be off, or its elements would take the place of the constant color at
  // the draw.
  WantArray(ZymOglDrawStateOf(pAction), Xgl::kClientArrayColor, 0);
  Xgl::g_pApiState->SetColor(c.r, c.g, c.b, c.a);
  return 0;
}

int32_t ZymOglDrawTexCoord2fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XTexCoord2fSet* pSet = static_cast<XTexCoord2fSet*>(pContainer);
  BindTexCoords(pAction, 2, pSet->GetTexCoord().GetData(), pSet->GetTexCoord().GetCount());
  return 0;
}

int32_t ZymOglDrawTexCoord3fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XTexCoord3fSet* pSet = static_cast<XTexCoord3fSet*>(pContainer);
  // Binds the active client unit only, inside a multi-texture-coordinate set or outside it.
  BindUnitTexCoords(ZymOglDrawStateOf(pAction), 3, pSet->GetTexCoord().GetData(), pSet->GetTexCoord().GetCount());
  return 0;
}

int32_t ZymOglDrawMultiTexCoordSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XMultiTexCoordSet* pSet = static_cast<XMultiTexCoordSet*>(pContainer);
  ZymOglDrawState& state = ZymOglDrawStateOf(pAction);
  // Tells BindTexCoords to keep to the unit selected in the loop. It must be cleared again below,
  // or later single sets would reach one unit instead of all.
  state.m_uFlags |= kZymOglFlagMultiTexCoord;
  const uint32_t n = pSet->GetTexCoordSets().GetCount();
  for (uint32_t i = 0; i < n; ++i) {
    // The position in the list is the unit number, and it must be selected before the dispatch
    // because the nested handler binds whatever unit is active.
    Xgl::xglClientActiveTexture(i);
    if (XTexCoordSet* p = pSet->GetTexCoordSets()[i]) pAction->Dispatch(p);
  }
  // Goes back to unit 0, so that later client texture calls do not land on the last unit of this
  // list.
  Xgl::xglClientActiveTexture(0);
  state.m_uFlags &= ~kZymOglFlagMultiTexCoord;
  return 0;
}

int32_t ZymOglDrawGeoSet(XActionBase* pAction, XContainer* pContainer) {
  // Binds the arrays without drawing, for a set that has no primitive type of its own.
  return BindGeoSet(pAction, static_cast<XGeoSet*>(pContainer));
}

int32_t ZymOglDrawIndexedGeoSet(XActionBase* pAction, XContainer* pContainer) {
  return BindIndexedGeoSet(pAction, static_cast<XIndexedGeoSet*>(pContainer));
}

int32_t ZymOglDrawPointSet(XActionBase* pAction, XContainer* pContainer) {
  // The last argument is the number of vertices one primitive uses up: 1 for points, and 2 and 3
  // for the separate lines and triangles below.
  return DrawArrays<XPointSet>(pAction, pContainer, GL_POINTS, 1);
}

int32_t ZymOglDrawLineSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawArrays<XLineSet>(pAction, pContainer, GL_LINES, 2);
}

int32_t ZymOglDrawTriangleSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawArrays<XTriangleSet>(pAction, pContainer, GL_TRIANGLES, 3);
}

int32_t ZymOglDrawLineStripSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XLineStripSet* pSet = static_cast<XLineStripSet*>(pContainer);
  return DrawRuns(pAction, pSet, pSet->GetStripLength(), GL_LINE_STRIP, 0);
}

int32_t ZymOglDrawTriangleStripSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XTriangleStripSet* pSet = static_cast<XTriangleStripSet*>(pContainer);
  return DrawRuns(pAction, pSet, pSet->GetStripLength(), GL_TRIANGLE_STRIP, 0);
}

int32_t ZymOglDrawTriangleFanSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XTriangleFanSet* pSet = static_cast<XTriangleFanSet*>(pContainer);
  return DrawRuns(pAction, pSet, pSet->GetFanLength(), GL_TRIANGLE_FAN, 0);
}

int32_t ZymOglDrawIndexedPointSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawElements<XIndexedPointSet>(pAction, pContainer, GL_POINTS, 1);
}

int32_t ZymOglDrawIndexedLineSet(XActionBase* pAction, XContainer* pContainer) {
  return DrawElements<XIndexedLineSet>(pAction, pContainer, GL_LINES, 2);
}

int32_t ZymOglDrawIndexedTriangleSet(XActionBase* pAction, XContainer* pContainer) {
  // Counted before the set is bound and checked, so a set that is then not drawn is included.
  ++ZymOglDrawStateOf(pAction).m_nDrawCalls;
  return DrawElements<XIndexedTriangleSet>(pAction, pContainer, GL_TRIANGLES, 3);
}

int32_t ZymOglDrawIndexedLineStripSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XIndexedLineStripSet* pSet = static_cast<XIndexedLineStripSet*>(pContainer);
  // Asserted here because DrawIndexedRuns, unlike DrawRuns, does not compare the two counts
  // itself.
  ZYM_ASSERT(pSet->GetStripLength().GetCount() == pSet->GetPrimitiveCount());
  return DrawIndexedRuns(pAction, pSet, pSet->GetStripLength(), GL_LINE_STRIP, 0);
}

int32_t ZymOglDrawIndexedTriangleStripSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XIndexedTriangleStripSet* pSet = static_cast<XIndexedTriangleStripSet*>(pContainer);
  const uint32_t strips = pSet->GetStripLength().GetCount();
  // The mismatch is logged with the name of the parent group, to help find the set in the scene,
  // before the assertion fires. If execution continues past the assertion, the draw goes by the
  // list of strip lengths and still passes the index checks first.
  if (strips != pSet->GetPrimitiveCount()) {
    XTextStream& log = g_Global_LogContext.Error();
    log << "ZymOglDrawIndexedTriangleStripSet: Number of strips (" << strips
        << ") does not match the number of primitives (" << pSet->GetPrimitiveCount() << ")."
        << "\r\n";
    XContainer* pNode = pAction->m_pParentNode;
    if (pNode && pNode->GetClass()->IsA(&XInteriorNode::c_class))
      log << "\tCurrent Group = " << static_cast<XInteriorNode*>(pNode)->GetName() << "\r\n";
    ZYM_ASSERT(strips == pSet->GetPrimitiveCount());
  }
  // Each strip of n indices makes n - 2 triangles.
  return DrawIndexedRuns(pAction, pSet, pSet->GetStripLength(), GL_TRIANGLE_STRIP, 2);
}

int32_t ZymOglDrawIndexedTriangleFanSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XIndexedTriangleFanSet* pSet = static_cast<XIndexedTriangleFanSet*>(pContainer);
  ZYM_ASSERT(pSet->GetFanLength().GetCount() == pSet->GetPrimitiveCount());
  return DrawIndexedRuns(pAction, pSet, pSet->GetFanLength(), GL_TRIANGLE_FAN, 0);
}
