// The data of a paper-clip figure: its nodes (flat pieces), its clips, the
// texture-atlas frames and the shader of the figure's shape. The paper
// plane is the YZ plane for the X axis and the XY plane otherwise. A graph
// action meeting the library visits its shader.
#pragma once

#include "XBase/XString.h"
#include "XCtr/ZymArray.h"
#include "XMath/XVector4.h"
#include "XS/XNode.h"
#include "XS/XSimpleShader.h"
#include "XSAnim/XPaperClip.h"
#include "XSAnim/XPaperNode.h"

class XActionBase;

ZYM_DECLARE_CLASS(XPaperClipLibrary);
ZYM_DECLARE_SUBTYPE(PaperAxis);
ZYM_DECLARE_SUBTYPE(PaperClipLibraryStatus);

// The normal of the paper plane.
enum PaperAxis : uint32_t {
  kPaperAxis_Invalid = 0,
  kPaperAxis_X = 1,
  kPaperAxis_Z = 2,
};

enum PaperClipLibraryStatus : uint32_t {
  kPaperLib_Invalid = 0,
  kPaperLib_NodesComplete = 1,
  kPaperLib_Complete = 2,
};

class XPaperClipLibrary : public XNode {
  ZYM_CONTAINER(XPaperClipLibrary);

 public:
  // The most nodes a figure can have.
  static constexpr uint32_t kMaxNodes = 64;

  explicit XPaperClipLibrary(uint32_t id = c_class.GetId()) : XNode(id) {}
  ~XPaperClipLibrary() override;

  // The library's own name field (the node name of XNode is another field).
  const XString& GetName() const { return m_LibraryName; }
  void SetName(const XString& name) { m_LibraryName = name; }
  XSimpleShader* GetShader() const { return m_pShader; }
  void SetShader(XSimpleShader* pShader) { ZymSet(m_pShader, pShader); }
  PaperAxis GetAxis() const { return m_eAxis; }
  void SetAxis(PaperAxis axis) { m_eAxis = axis; }
  PaperClipLibraryStatus GetStatus() const { return m_eStatus; }
  void SetStatus(PaperClipLibraryStatus status) { m_eStatus = status; }
  uint32_t GetNumNodes() const { return m_nNumNodes; }
  void SetNumNodes(uint32_t n) { m_nNumNodes = n; }
  uint32_t GetNumTexFrames() const { return m_nNumTexFrames; }
  void SetNumTexFrames(uint32_t n) { m_nNumTexFrames = n; }
  uint32_t GetNumPaperClips() const { return m_nNumPaperClips; }
  void SetNumPaperClips(uint32_t n) { m_nNumPaperClips = n; }
  float GetFrameTimeLength() const { return m_fFrameTimeLength; }
  void SetFrameTimeLength(float seconds) { m_fFrameTimeLength = seconds; }
  // Atlas frames: (u offset, v offset, u scale, v scale).
  ZymMF<XCoord4f>& GetFrameUVs() { return m_FrameUVs; }
  const ZymMF<XCoord4f>& GetFrameUVs() const { return m_FrameUVs; }
  ZymMF<XPaperNode*>& GetPaperNodes() { return m_PaperNodes; }
  const ZymMF<XPaperNode*>& GetPaperNodes() const { return m_PaperNodes; }
  ZymMF<XPaperClip*>& GetPaperClips() { return m_PaperClips; }
  const ZymMF<XPaperClip*>& GetPaperClips() const { return m_PaperClips; }

  // Checks the data before it is played: at most 64 nodes, every node and
  // clip present and of its class, positions and texture coordinates in
  // pairs, a shader that is a simple shader (or none), a positive frame
  // length, every clip sound (XPaperClip::Check) and no drawing order that
  // takes more vertices than the nodes have. Logs what is wrong
  // and fails; ZYM_OK when the library can be played safely.
  ZRESULT Check() const;
  // The sum of the nodes' vertex counts (the library must have passed
  // Check).
  uint32_t GetVertexCount() const;

 private:
  XString m_LibraryName;
  XSimpleShader* m_pShader = nullptr;
  PaperAxis m_eAxis = kPaperAxis_Invalid;
  PaperClipLibraryStatus m_eStatus = kPaperLib_Invalid;
  uint32_t m_nNumNodes = 0;
  uint32_t m_nNumTexFrames = 0;
  uint32_t m_nNumPaperClips = 0;
  float m_fFrameTimeLength = 0.0f;
  ZymMF<XCoord4f> m_FrameUVs;
  ZymMF<XPaperNode*> m_PaperNodes;
  ZymMF<XPaperClip*> m_PaperClips;
};

// The method every graph action runs for a paper-clip library: the action
// goes on to the library's shader (nothing when it has none).
int32_t ZymActionPaperClipLibrary(XActionBase* pAction, XContainer* pContainer);
