// The field-described form of one animation clip: its name, its duration in
// seconds and its curves.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XSAnim/XAnimChannel.h"

// Groups a name, a duration and an array of curve containers, with no checks of its own: a
// duration is stored as given, even a negative one. The array is handed out by reference, so
// callers add channels to it directly.
ZYM_DECLARE_CLASS(XAnimClip);
ZYM_DECLARE_SUBTYPE(XAnimClip);

class XAnimClip : public XContainer {
  ZYM_CONTAINER(XAnimClip);

 public:
  explicit XAnimClip(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_name; }
  void SetName(const XString& value) { m_name = value; }
  float GetDuration() const { return m_fDuration; }
  void SetDuration(float value) { m_fDuration = value; }
  ZymMF<XAnimChannel*>& GetAnimChannels() { return m_AnimChannels; }
  const ZymMF<XAnimChannel*>& GetAnimChannels() const { return m_AnimChannels; }

 private:
  XString m_name;
  float m_fDuration = 0.0f;
  ZymMF<XAnimChannel*> m_AnimChannels;
};
