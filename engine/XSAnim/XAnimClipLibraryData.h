// The field-described form of a clip library: its name, its attribute table
// and its clips.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"
#include "XSAnim/XAnimClip.h"
#include "XSAnim/XAttributeMap.h"

// Ties a library's name, attribute map and clips together as plain data for the field system. The
// clip array is edited in place through its reference, while the map is replaced as a whole.
ZYM_DECLARE_CLASS(XAnimClipLibraryData);

class XAnimClipLibraryData : public XContainer {
  ZYM_CONTAINER(XAnimClipLibraryData);

 public:
  explicit XAnimClipLibraryData(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~XAnimClipLibraryData() override;

  const XString& GetName() const { return m_name; }
  void SetName(const XString& value) { m_name = value; }
  XAttributeMap* GetAttributeMap() const { return m_pAttributeMap; }
  // The destructor releases this pointer, so a new map goes in through ZymSet and not by plain
  // assignment.
  void SetAttributeMap(XAttributeMap* p) { ZymSet(m_pAttributeMap, p); }
  ZymMF<XAnimClip*>& GetAnimClips() { return m_AnimClips; }
  const ZymMF<XAnimClip*>& GetAnimClips() const { return m_AnimClips; }

 private:
  XString m_name;
  XAttributeMap* m_pAttributeMap = nullptr;
  ZymMF<XAnimClip*> m_AnimClips;
};
