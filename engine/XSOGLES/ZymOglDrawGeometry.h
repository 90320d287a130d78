// The OpenGL draw action's handlers of geometry: vertex attribute sets,
// index and weight sets, and the primitive sets that issue the draw calls.
// Vertex data goes to OpenGL as client-side arrays straight from the
// containers; whether each client array is on is recorded in the wanted
// state of the OpenGL state shadow (Xgl.h), which xglDrawArrays and
// xglDrawElements send right before each draw. Skinned geometry is
// transformed on the processor into scratch arrays first.
//
// The handlers work on the vertex state of the draw action that runs them
// (ZymOglDrawState, which that action owns) and reach the rest of the
// action through ZymOglDrawHooks. Both are shared with the sprite handlers
// (ZymOglDrawSprites.h).
#pragma once

#include <cstdint>
#include <vector>

#include "XCtr/XActionBase.h"
#include "XMath/XMatrix4.h"
#include "XMath/XVector3.h"
#include "XSOGLES/XOglStreamBuffer.h"
#include "XSOGLES/Xgl.h"

class XShader;
class XWeightSet;

// The draw action's vertex state. The action owns one, zeroes
// m_nPolyCount, m_nDrawCalls and m_nFontPage at the start of every frame,
// points the bone palette at the Bones of a skinned shape while that shape
// is drawn, and returns &m_uFlags as its flags word to the texture handlers
// (ZymOglSetTextureDrawHooks), so that one word holds both multi-texture
// bits.
struct ZymOglDrawState {
  // The current geometry's weight set (skinning), or null.
  XWeightSet* m_pWeightSet = nullptr;
  // The palette of the skinned shape being drawn: its Bones elements (XBone
  // containers) and their count; null outside a skinned shape.
  XContainer* const* m_ppBones = nullptr;
  uint32_t m_nBoneCount = 0;
  // The index type (GL_UNSIGNED_SHORT) and first index of the current index
  // set, null when it has none.
  uint32_t m_nIndexType = 0;
  const void* m_pIndices = nullptr;
  // How many indices the current index set holds and the largest of them,
  // and how many elements each bound client array holds (by
  // Xgl::ClientArray, texture coordinates by unit): draws that would make
  // OpenGL read beyond any of them are not made.
  uint32_t m_nIndexCount = 0;
  uint32_t m_nIndexMax = 0;
  uint32_t m_ArrayCounts[Xgl::kClientArrayCount] = {};
  uint32_t m_TexCoordCounts[Xgl::kMaxTextureUnits] = {};
  // Bit 2 (kZymOglFlagMultiTexture) while a multi-texture shader or stage
  // is applied, bit 3 (kZymOglFlagMultiTexCoord) while a multi-texture-
  // coordinate set is applied.
  uint32_t m_uFlags = 0;
  // Statistics of the frame: polygons drawn, draw calls counted.
  uint32_t m_nPolyCount = 0;
  uint32_t m_nDrawCalls = 0;
  // The page of a multi-page font being drawn.
  uint8_t m_nFontPage = 0;
  // Skinned positions and normals; they keep their capacity between frames
  // and hold the last skinned geometry's vertices.
  std::vector<XVector3> m_SkinPositions;
  std::vector<XVector3> m_SkinNormals;
  // The ring the sprite handlers stream their batches through.
  XOglStreamBuffer m_Stream;
};

constexpr uint32_t kZymOglFlagMultiTexCoord = 0x8;

// What the geometry and sprite handlers need of the action beyond its
// vertex state, given by the action (ZymOglSetDrawHooks, at start-up):
// - m_pGetState: the action's vertex state (must not be null);
// - m_pGetFont: the current font (the shader last set with SetFont);
// - m_pMarkTransformDirty: the current transform must be loaded again before
//   the next shape (skinning loads the identity);
// - m_pAllocTemporaryBuffer: bump allocation from the action's temporary
//   buffer (size rounded up to 16 bytes); m_pTemporaryBufferSpace: the most
//   bytes one more allocation may take now; m_pReleaseTemporaryBuffers:
//   empties the buffer.
struct ZymOglDrawHooks {
  ZymOglDrawState* (*m_pGetState)(XActionBase* pAction);
  XShader* (*m_pGetFont)(XActionBase* pAction);
  void (*m_pMarkTransformDirty)(XActionBase* pAction);
  void* (*m_pAllocTemporaryBuffer)(XActionBase* pAction, uint32_t size);
  uint32_t (*m_pTemporaryBufferSpace)(XActionBase* pAction);
  void (*m_pReleaseTemporaryBuffers)(XActionBase* pAction);
};
// Sets the hooks (the table is not copied and must outlive the actions);
// null removes them. Drawing geometry or sprites without hooks is an
// invariant violation.
void ZymOglSetDrawHooks(const ZymOglDrawHooks* pHooks);
const ZymOglDrawHooks* ZymOglGetDrawHooks();
// The action's vertex state through the hooks (both must exist).
ZymOglDrawState& ZymOglDrawStateOf(XActionBase* pAction);

// Skinning on the processor. Each result vertex is the weighted sum of the
// source vertex transformed by bone matrices (row vectors, translation in
// the fourth row). ZymSkin gives every vertex k weights, weight i for
// matrix i; the first term is always added, the others only for non-zero
// weights. ZymSkinStridePalette gives every vertex k weights and k palette
// indices naming the matrix of each term; a weight whose bit pattern is 0
// is skipped; source and destination advance by their strides in bytes.
// ZymNormSkinStridePalette does the same with the 3 x 3 part of the
// matrices (no translation) and scales each result to unit length.
void ZymSkin(const XVector3* pSource, uint32_t k, const float* pWeights, const XMatrix4* const* ppMatrices,
             XVector3* pDest, uint32_t n);
void ZymSkinStridePalette(const void* pSource, uint32_t k, const float* pWeights, const uint8_t* pIndices,
                          const XMatrix4* const* ppMatrices, void* pDest, uint32_t n, uint32_t sourceStride,
                          uint32_t destStride);
void ZymNormSkinStridePalette(const void* pSource, uint32_t k, const float* pWeights, const uint8_t* pIndices,
                              const XMatrix4* const* ppMatrices, void* pDest, uint32_t n, uint32_t sourceStride,
                              uint32_t destStride);

// Attribute, index and weight sets.
int32_t ZymOglDrawIndexSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawWeightSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawCoord3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawCoord3sSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawCoord4fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawNormal3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawColor4ubSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawColor4fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawConstColorSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTexCoord2fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTexCoord3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawMultiTexCoordSet(XActionBase* pAction, XContainer* pContainer);

// Binding a geometry set's attribute sets: 1 when the geometry is compiled
// into a display list (the state is synchronised and the caller draws
// nothing), else 0.
int32_t ZymOglDrawGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedGeoSet(XActionBase* pAction, XContainer* pContainer);

// Primitive sets: bind, then draw. A set whose primitives need more
// vertices than every bound client array holds, more indices than its index
// set holds or an index beyond the vertices, and an indexed set without
// indices, draw nothing (and add no polygons); a set whose number of strip
// or fan lengths differs from PrimitiveCount stops at an assertion.
int32_t ZymOglDrawPointSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawLineSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTriangleSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawLineStripSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTriangleStripSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawTriangleFanSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedPointSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedLineSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedTriangleSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedLineStripSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedTriangleStripSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawIndexedTriangleFanSet(XActionBase* pAction, XContainer* pContainer);

// The method rows binding these handlers to the geometry classes, in the order the
// draw action lists them: for the method table (ZYM_ACTION_METHODS) of an
// action that draws with them.
#define ZYM_OGL_DRAW_GEOMETRY_METHODS                                                                                 \
  ZYM_ACTION_METHOD(XGeoSet, ZymOglDrawGeoSet), ZYM_ACTION_METHOD(XIndexedGeoSet, ZymOglDrawIndexedGeoSet),           \
      ZYM_ACTION_METHOD(XIndexSet, ZymOglDrawIndexSet), ZYM_ACTION_METHOD(XCoord3sSet, ZymOglDrawCoord3sSet),         \
      ZYM_ACTION_METHOD(XCoord3fSet, ZymOglDrawCoord3fSet), ZYM_ACTION_METHOD(XCoord4fSet, ZymOglDrawCoord4fSet),     \
      ZYM_ACTION_METHOD(XConstColorSet, ZymOglDrawConstColorSet),                                                     \
      ZYM_ACTION_METHOD(XColor4fSet, ZymOglDrawColor4fSet), ZYM_ACTION_METHOD(XColor4ubSet, ZymOglDrawColor4ubSet),   \
      ZYM_ACTION_METHOD(XNormal3fSet, ZymOglDrawNormal3fSet), ZYM_ACTION_METHOD(XWeightSet, ZymOglDrawWeightSet),     \
      ZYM_ACTION_METHOD(XMultiTexCoordSet, ZymOglDrawMultiTexCoordSet),                                               \
      ZYM_ACTION_METHOD(XTexCoord2fSet, ZymOglDrawTexCoord2fSet),                                                     \
      ZYM_ACTION_METHOD(XTexCoord3fSet, ZymOglDrawTexCoord3fSet),                                                     \
      ZYM_ACTION_METHOD(XTriangleSet, ZymOglDrawTriangleSet),                                                         \
      ZYM_ACTION_METHOD(XTriangleStripSet, ZymOglDrawTriangleStripSet),                                               \
      ZYM_ACTION_METHOD(XTriangleFanSet, ZymOglDrawTriangleFanSet), ZYM_ACTION_METHOD(XPointSet, ZymOglDrawPointSet), \
      ZYM_ACTION_METHOD(XLineSet, ZymOglDrawLineSet), ZYM_ACTION_METHOD(XLineStripSet, ZymOglDrawLineStripSet),       \
      ZYM_ACTION_METHOD(XIndexedTriangleSet, ZymOglDrawIndexedTriangleSet),                                           \
      ZYM_ACTION_METHOD(XIndexedTriangleStripSet, ZymOglDrawIndexedTriangleStripSet),                                 \
      ZYM_ACTION_METHOD(XIndexedTriangleFanSet, ZymOglDrawIndexedTriangleFanSet),                                     \
      ZYM_ACTION_METHOD(XIndexedPointSet, ZymOglDrawIndexedPointSet),                                                 \
      ZYM_ACTION_METHOD(XIndexedLineSet, ZymOglDrawIndexedLineSet),                                                   \
      ZYM_ACTION_METHOD(XIndexedLineStripSet, ZymOglDrawIndexedLineStripSet)
