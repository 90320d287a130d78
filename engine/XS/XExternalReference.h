// A reference to a resource by name. Code that wants the reference followed
// stores the container the name stands for in ResolvedTarget; the graph
// actions then visit that target as if it stood in the graph at this place.
// Archives hold only the name: writing leaves the target out, so a reference
// read back has no target until code resolves it again.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XExternalReference);

class XExternalReference : public XContainer {
  ZYM_CONTAINER(XExternalReference);

 public:
  explicit XExternalReference(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~XExternalReference() override;

  // Writes the container with ResolvedTarget null; the target is restored
  // afterwards.
  ZRESULT Write(IXObjectOutputStream* pStream) override;

  const XString& GetResourceName() const { return m_ResourceName; }
  void SetResourceName(const XString& value) { m_ResourceName = value; }
  XContainer* GetResolvedTarget() const { return m_pResolvedTarget; }
  // Holds one reference to the target.
  void SetResolvedTarget(XContainer* pTarget) { ZymSet(m_pResolvedTarget, pTarget); }

 private:
  XString m_ResourceName;
  XContainer* m_pResolvedTarget = nullptr;
};
