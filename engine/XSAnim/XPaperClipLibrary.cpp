/*
 * Describes the library's fields to the container system and decides whether its data can be
 * played. Check walks nodes first and clips second, and the playing code relies on what it has
 * established, as does GetVertexCount, whose sum sizes the vertex arrays. The action function at
 * the end passes a graph action on to the shader.
 */
#include "XSAnim/XPaperClipLibrary.h"

#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionMethodEntry.h"
#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

// The texts stand in the order of the enumerators, from value 0 up, so a new value needs its text
// at the same place.
ZYM_DEFINE_ENUM_SUBTYPE(PaperAxis, "kPaperAxis_Invalid", "kPaperAxis_X", "kPaperAxis_Z");
ZYM_DEFINE_ENUM_SUBTYPE(PaperClipLibraryStatus, "kPaperLib_Invalid", "kPaperLib_NodesComplete", "kPaperLib_Complete");

ZYM_DEFINE_CONTAINER(XPaperClipLibrary, XNode, XSAnim, 0, 0x1E293883, 0x450C, 0x4F3E, 0x8C72, 0x3EB56238D357);
// NumNodes, NumTexFrames and NumPaperClips are fields of their own, not derived from the arrays.
// Check and GetVertexCount go by the array counts instead.
ZYM_CONTAINER_FIELDS(
    XPaperClipLibrary, ZYM_FIELD(Name, m_LibraryName, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
    ZYM_FIELD(Shader, m_pShader, XSFCtrDescriptor, 0x08, nullptr, GetShader, SetShader, &g_SubType_XSimpleShader),
    ZYM_FIELD(Axis, m_eAxis, XSFEnumDescriptor, 0x08, nullptr, GetAxis, SetAxis, kPaperAxis_Invalid,
              &g_SubType_PaperAxis),
    ZYM_FIELD(Status, m_eStatus, XSFEnumDescriptor, 0x08, nullptr, GetStatus, SetStatus, kPaperLib_Invalid,
              &g_SubType_PaperClipLibraryStatus),
    ZYM_FIELD(NumNodes, m_nNumNodes, XSFUint32Descriptor, 0x08, nullptr, GetNumNodes, SetNumNodes, 0),
    ZYM_FIELD(NumTexFrames, m_nNumTexFrames, XSFUint32Descriptor, 0x08, nullptr, GetNumTexFrames, SetNumTexFrames, 0),
    ZYM_FIELD(NumPaperClips, m_nNumPaperClips, XSFUint32Descriptor, 0x08, nullptr, GetNumPaperClips, SetNumPaperClips,
              0),
    ZYM_FIELD(FrameTimeLength, m_fFrameTimeLength, XSFFloat32Descriptor, 0x08, nullptr, GetFrameTimeLength,
              SetFrameTimeLength, 0.0f),
    ZYM_ARRAY_FIELD(FrameUVs, m_FrameUVs, XMFCoord4fDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(PaperNodes, m_PaperNodes, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XPaperNode),
    ZYM_ARRAY_FIELD(PaperClips, m_PaperClips, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XPaperClip));

// Every action hands a paper-clip library over to its shader.
ZYM_ACTION_METHODS_NAMED(XAction, XAction_PaperClipActions,
                         ZYM_ACTION_METHOD(XPaperClipLibrary, ZymActionPaperClipLibrary));

namespace {

// Returns the failure code so that Check can log and leave in one statement.
ZRESULT Refuse(const XPaperClipLibrary* pLibrary, const char* pWhy) {
  g_Global_LogContext.Error().PrintF("Paper-clip library %s: %s\n", pLibrary->GetName().c_str(), pWhy);
  return ZYM_E_FAIL;
}

}  // namespace

// Gives up the reference held through the raw shader pointer.
XPaperClipLibrary::~XPaperClipLibrary() {
  if (m_pShader) m_pShader->Release();
}

// Stops at the first problem, so one call logs at most one reason.
ZRESULT XPaperClipLibrary::Check() const {
  uint32_t nodeCount = m_PaperNodes.GetCount();
  if (nodeCount > kMaxNodes) return Refuse(this, "more than 64 nodes");
  if (m_pShader && !ZymIsOfClass(m_pShader, &XSimpleShader::c_class))
    return Refuse(this, "shader is not a simple shader");
  // The negated comparison turns away NaN along with zero and negative lengths, and isfinite turns
  // away infinity. Update divides the clock by this value.
  if (!(m_fFrameTimeLength > 0.0f) || !std::isfinite(m_fFrameTimeLength))
    return Refuse(this, "frame length is not a positive number");
  // Summed in 64 bits, which 64 counts of 32 bits cannot overflow. The limit tested after the loop
  // keeps the 32-bit sum of GetVertexCount exact.
  uint64_t vertices = 0;
  for (uint32_t n = 0; n < nodeCount; ++n) {
    XPaperNode* pNode = m_PaperNodes[n];
    if (!ZymIsOfClass(pNode, &XPaperNode::c_class)) return Refuse(this, "missing node");
    // Redraw takes its loop count from the texture coordinates and reads the positions with the
    // same index.
    if (pNode->GetPositions().GetCount() != pNode->GetUVs().GetCount())
      return Refuse(this, "node positions and texture coordinates differ in number");
    vertices += pNode->GetPositions().GetCount();
  }
  if (vertices > 0xFFFFFFFFu) return Refuse(this, "too many vertices");
  for (uint32_t c = 0; c < m_PaperClips.GetCount(); ++c) {
    XPaperClip* pClip = m_PaperClips[c];
    if (!ZymIsOfClass(pClip, &XPaperClip::c_class)) return Refuse(this, "missing clip");
    // Has to come before the sum below, which uses the entries of the drawing order as node
    // indices.
    if (const char* pWhy = pClip->Check(nodeCount, m_FrameUVs.GetCount())) return Refuse(this, pWhy);
    // A node drawn twice must not take more vertices than the figure has.
    uint64_t drawn = 0;
    for (uint32_t k = 0; k < nodeCount; ++k) drawn += m_PaperNodes[pClip->GetNodeOrder()[k]]->GetUVs().GetCount();
    // With nodes of 6 and 12 vertices the figure has 18: the order 1, 1 would take 24 and is
    // refused, while 0, 0 takes 12 and passes.
    if (drawn > vertices) return Refuse(this, "drawing order takes more vertices than the nodes have");
  }
  return ZYM_OK;
}

// Counts each node once, whatever the clips' drawing orders say.
uint32_t XPaperClipLibrary::GetVertexCount() const {
  uint32_t vertices = 0;
  for (uint32_t n = 0; n < m_PaperNodes.GetCount(); ++n) vertices += m_PaperNodes[n]->GetPositions().GetCount();
  return vertices;
}

// Returns what the action's Dispatch returns for the shader, or 0 without one. The cast relies on
// the method being listed for XPaperClipLibrary.
int32_t ZymActionPaperClipLibrary(XActionBase* pAction, XContainer* pContainer) {
  XSimpleShader* pShader = static_cast<XPaperClipLibrary*>(pContainer)->GetShader();
  return pShader ? pAction->Dispatch(pShader) : 0;
}
