// One piece of a paper-clip figure: a flat polygon given as a list of
// triangles (three rest-pose positions each) with one texture coordinate per
// vertex inside its texture-atlas frame.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"

ZYM_DECLARE_CLASS(XPaperNode);
ZYM_DECLARE_SUBTYPE(XPaperNode);

class XPaperNode : public XContainer {
  ZYM_CONTAINER(XPaperNode);

 public:
  explicit XPaperNode(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }
  uint8_t GetTextureFrameID() const { return m_nTextureFrameID; }
  void SetTextureFrameID(uint8_t id) { m_nTextureFrameID = id; }
  ZymMF<XCoord3f>& GetPositions() { return m_Positions; }
  const ZymMF<XCoord3f>& GetPositions() const { return m_Positions; }
  ZymMF<XCoord2f>& GetUVs() { return m_UVs; }
  const ZymMF<XCoord2f>& GetUVs() const { return m_UVs; }

 private:
  XString m_Name;
  uint8_t m_nTextureFrameID = 0;
  ZymMF<XCoord3f> m_Positions;
  ZymMF<XCoord2f> m_UVs;
};
