// Shared by the resource unit's tests: the engine started once for the
// program, a descriptor class and a pooled instance class built the way the
// typed resource classes build on the base classes, an event log of the
// descriptor operations, and helpers that write archives and files.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "XBase/ZymObject.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XBundleRegistry.h"
#include "Xrm/XResourceInstance.h"

namespace XrmTest {

// "load:<name>", "postload:<name>", "unload:<name>", "init:<name>" in call
// order.
extern std::vector<std::string> g_events;
// Load of a descriptor of this name fails (empty: none does).
extern std::string g_failLoadName;
// Descriptors translate their scene positions through this registry.
extern XBundleRegistry* g_pRegistry;

// The object written as a binary archive.
std::string Archive(IXSerializable* pRoot);
// A bundle (graph set) of the given items, each named by its descriptor's
// resource name or by the given name.
struct Item {
  _GUID type;
  IXSerializable* pGraph;
  std::string name;
};
std::string BundleBytes(const std::vector<Item>& items);
// A folder of its own under the test temporary folder, and file writing.
std::string TempFolder();
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Log text without the time stamp and kind mark the log puts in front of
// each line.
std::string WithoutStamps(const std::string& log);

}  // namespace XrmTest

class TestInstance;

ZYM_DECLARE_CLASS(TestDescriptor);

// A loadable descriptor with an archived scene position and a type, sharing
// a pool of four TestInstance objects with every other TestDescriptor.
class TestDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(TestDescriptor);

 public:
  static constexpr unsigned kPoolSize = 4;
  // Puts every pool instance back on the stack (all must be free).
  static void ResetPool();
  static TestInstance& PoolInstance(unsigned i);
  static unsigned FreeInstances();

  TestDescriptor() = default;
  TestDescriptor(const char* pName, uint8_t section, uint8_t scenePosition,
                 ResourceDescriptorTypeEnum type = kResourceDescriptorType_Null);

  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ResourceDescriptorTypeEnum GetType() override { return (ResourceDescriptorTypeEnum)m_nType; }
  const char* GetTypeName() override { return "Test"; }
  ZRESULT Load() override;
  ZRESULT PostLoad() override;
  ZRESULT UnLoad() override;
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  void ForceLoaded(bool b) { SetLoaded(b); }

  IXBaseResourceDescriptor* m_pInitializedFrom = nullptr;

 private:
  uint8_t m_nType = kResourceDescriptorType_Null;
};

// A pooled instance that records what is pushed into its drawing data.
class TestInstance : public XResourceInstance {
 public:
  uint32_t GetResourceType() override { return kResourceDescriptorType_Null; }
  const char* GetResourceTypeName() override { return "TestInstance"; }
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  uint8_t GetSectionID() override;
  ZRESULT OnFinalRelease() override;

  int m_nPositionSets = 0, m_nOrientationSets = 0, m_nScaleSets = 0, m_nMatrixSets = 0, m_nVisibilitySets = 0;
  XMatrix43 m_lastMatrix = XMatrix43::Identity;
  void ClearRecord() { m_nPositionSets = m_nOrientationSets = m_nScaleSets = m_nMatrixSets = m_nVisibilitySets = 0; }

 protected:
  ZRESULT InternalSetPosition(const XVector3&) override {
    ++m_nPositionSets;
    return ZYM_OK;
  }
  ZRESULT InternalSetOrientation(const XVector3&) override {
    ++m_nOrientationSets;
    return ZYM_OK;
  }
  ZRESULT InternalSetMatrix(const XMatrix43& m) override {
    ++m_nMatrixSets;
    m_lastMatrix = m;
    return ZYM_OK;
  }
  ZRESULT InternalSetScale(const XVector3&) override {
    ++m_nScaleSets;
    return ZYM_OK;
  }
  ZRESULT InternalSetVisibility(bool) override {
    ++m_nVisibilitySets;
    return ZYM_OK;
  }
};
