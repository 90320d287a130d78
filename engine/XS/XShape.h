// The leaf of a scene graph: a geometry drawn with a shader, plus optional
// per-shape parameter blocks. Bits 1 and 2 of Flags (mask 0x6) hold the
// shape's transparency class (0 opaque, 1 transparent, 2 cut-out), which
// the transparency action writes and the cull-sort reads to choose a bin.
//
// Archive versions: SortKey exists from version 2, Parameters from
// version 3; older records leave them at their defaults.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XGeometry.h"
#include "XS/XNode.h"
#include "XS/XParameterChunk.h"
#include "XS/XShader.h"

ZYM_DECLARE_CLASS(XShape);

class XShape : public XNode {
  ZYM_CONTAINER(XShape);

 public:
  // The bits of Flags that hold the transparency class.
  static constexpr uint32_t kTransparencyMask = 0x6;

  explicit XShape(uint32_t id = c_class.GetId()) : XNode(id) {}
  ~XShape() override;

  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }
  // The setters add a reference to the new object, then release the old
  // one.
  XShader* GetShader() const { return m_pShader; }
  void SetShader(XShader* pShader) { ZymSet(m_pShader, pShader); }
  XGeometry* GetGeometry() const { return m_pGeometry; }
  void SetGeometry(XGeometry* pGeometry) { ZymSet(m_pGeometry, pGeometry); }
  uint32_t GetSortKey() const { return m_nSortKey; }
  void SetSortKey(uint32_t key) { m_nSortKey = key; }
  ZymMF<XParameterChunk*>& GetParameters() { return m_Parameters; }
  const ZymMF<XParameterChunk*>& GetParameters() const { return m_Parameters; }

 private:
  uint32_t m_nFlags = 0;
  XShader* m_pShader = nullptr;
  XGeometry* m_pGeometry = nullptr;
  uint32_t m_nSortKey = 0;
  ZymMF<XParameterChunk*> m_Parameters;
};
