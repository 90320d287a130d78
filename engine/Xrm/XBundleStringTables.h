// The bundle string tables: the scene names, callback function names and
// custom data values that descriptors in bundles refer to by position. The
// game loads them once from "bundles:/BundleStrings.zym".
#pragma once

#include "XBase/XString.h"
#include "XCtr/ZymArray.h"
#include "XS/XInteriorNode.h"

ZYM_DECLARE_CLASS(XBundleStringTables);

class XBundleStringTables : public XInteriorNode {
  ZYM_CONTAINER(XBundleStringTables);

 public:
  explicit XBundleStringTables(uint32_t id = c_class.GetId()) : XInteriorNode(id) {}

  // Names of bundles; not read by the resource manager.
  ZymMF<XString>& GetBundleNames() { return m_BundleNames; }
  const ZymMF<XString>& GetBundleNames() const { return m_BundleNames; }
  ZymMF<XString>& GetSceneNames() { return m_SceneNames; }
  const ZymMF<XString>& GetSceneNames() const { return m_SceneNames; }
  ZymMF<XString>& GetCallbackFunctions() { return m_CallbackFunctions; }
  const ZymMF<XString>& GetCallbackFunctions() const { return m_CallbackFunctions; }
  ZymMF<XString>& GetCustomData() { return m_CustomData; }
  const ZymMF<XString>& GetCustomData() const { return m_CustomData; }

 private:
  ZymMF<XString> m_BundleNames;
  ZymMF<XString> m_SceneNames;
  ZymMF<XString> m_CallbackFunctions;
  ZymMF<XString> m_CustomData;
};
