// A data bank: the archive form of the data resources of one section. Its
// arrays hold the resources' details objects by kind; string tables are
// kept apart from other container values.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "Xrm/XResourceDetails.h"

ZYM_DECLARE_CLASS(XDataBank);
ZYM_DECLARE_SUBTYPE(XIntResourceDetails);
ZYM_DECLARE_SUBTYPE(XUintResourceDetails);
ZYM_DECLARE_SUBTYPE(XStringResourceDetails);
ZYM_DECLARE_SUBTYPE(XFloatResourceDetails);
ZYM_DECLARE_SUBTYPE(XVectorResourceDetails);
ZYM_DECLARE_SUBTYPE(XContainerResourceDetails);
ZYM_DECLARE_SUBTYPE(XColorResourceDetails);

class XDataBank : public XContainer {
  ZYM_CONTAINER(XDataBank);

 public:
  explicit XDataBank(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint8_t GetSection() const { return m_nSection; }
  void SetSection(uint8_t section) { m_nSection = section; }

  // Appends the details object itself (a reference is added) to the array
  // of its kind; container details whose value is a string table go to the
  // string-table array. Details of any other class are not appended;
  // returns whether it was.
  bool AppendResource(XResourceDetails* pDetails);

  ZymMF<XIntResourceDetails*>& GetIntResources() { return m_IntResources; }
  ZymMF<XUintResourceDetails*>& GetUintResources() { return m_UintResources; }
  ZymMF<XStringResourceDetails*>& GetStringResources() { return m_StringResources; }
  ZymMF<XFloatResourceDetails*>& GetFloatResources() { return m_FloatResources; }
  ZymMF<XVectorResourceDetails*>& GetVectorResources() { return m_VectorResources; }
  ZymMF<XContainerResourceDetails*>& GetContainerResources() { return m_ContainerResources; }
  ZymMF<XContainerResourceDetails*>& GetStringTableResources() { return m_StringTableResources; }
  ZymMF<XColorResourceDetails*>& GetColorResources() { return m_ColorResources; }

 private:
  uint8_t m_nSection = 0;
  ZymMF<XIntResourceDetails*> m_IntResources;
  ZymMF<XUintResourceDetails*> m_UintResources;
  ZymMF<XStringResourceDetails*> m_StringResources;
  ZymMF<XFloatResourceDetails*> m_FloatResources;
  ZymMF<XVectorResourceDetails*> m_VectorResources;
  ZymMF<XContainerResourceDetails*> m_ContainerResources;
  ZymMF<XContainerResourceDetails*> m_StringTableResources;
  ZymMF<XColorResourceDetails*> m_ColorResources;
};
