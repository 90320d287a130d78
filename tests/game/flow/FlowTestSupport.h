// Helpers of the flow tests: the engine with its sound unit started once, a
// task that counts its logic steps, a stand-in for a graphical resource
// instance that records what is done to it, and resources of that kind put
// into the real graphical resource manager under given names.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/IXResourceInstance.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "tasks/TaskObject.h"

namespace flowtest {

void StartEngine();

ZYM_DECLARE_CLASS(CountingTask);

// A task that counts its logic steps.
class CountingTask : public TaskObject {
  ZYM_CLASS(CountingTask);

 public:
  int32_t LogicUpdate(uint32_t) override {
    ++m_nSteps;
    return 16;
  }
  int m_nSteps = 0;
};

// A resource instance that only keeps what it is given. Counted; deleted
// by its last Release. The live count tells leaks.
class FakeInstance : public IXResourceInstance {
 public:
  explicit FakeInstance(const std::string& name, uint8_t scene) : m_Name(name), m_nScene(scene) { ++s_nLive; }
  virtual ~FakeInstance() { --s_nLive; }

  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override {
    uint32_t n = --m_nRefs;
    if (n == 0) delete this;
    return n;
  }
  ZRESULT SetParent(IXResourceInstance*) override { return ZYM_OK; }
  IXResourceInstance* GetParent() override { return nullptr; }
  bool GetAttached() override { return false; }
  bool GetRealtime() override { return false; }
  uint32_t GetResourceType() override { return 0; }
  const char* GetResourceTypeName() override { return "fake"; }
  ZRESULT Create(IXBaseResourceDescriptor*, uint8_t, bool) override { return ZYM_OK; }
  ZRESULT Update(float) override { return ZYM_OK; }
  uint8_t GetSectionID() override { return 0; }
  ZRESULT SetInstanceIndex(uint16_t) override { return ZYM_OK; }
  uint16_t GetInstanceIndex() override { return 0; }
  uint8_t GetSceneIndex() override { return m_nScene; }
  IXBaseResourceDescriptor* GetDescriptor() override { return nullptr; }
  void FreeDescriptor() override {}
  ZRESULT StreamCreateStack(XTextStream&) override { return ZYM_OK; }
  ZRESULT SetAccumulationFlags(uint8_t) override { return ZYM_OK; }
  ZRESULT SetPosition(const XVector3& v, bool) override {
    m_Position = v;
    return ZYM_OK;
  }
  ZRESULT SetOrientation(const XVector3& v, bool) override {
    m_Orientation = v;
    return ZYM_OK;
  }
  ZRESULT SetScale(const XVector3& v, bool) override {
    m_Scale = v;
    return ZYM_OK;
  }
  ZRESULT SetVisibility(bool bVisible) override {
    m_bVisible = bVisible;
    return ZYM_OK;
  }
  ZRESULT AppendChild(IXResourceInstance*, const char*) override { return ZYM_OK; }
  ZRESULT RemoveChild(IXResourceInstance*) override { return ZYM_OK; }
  const XVector3& GetPosition() override { return m_Position; }
  const XVector3& GetOrientation() override { return m_Orientation; }
  const XVector3& GetScale() override { return m_Scale; }
  bool GetVisibility() override { return m_bVisible; }
  IXResourceInstance* GetChild(unsigned) override { return nullptr; }
  unsigned GetNumChildren() override { return 0; }
  ZRESULT GetAccumulatedMatrix(XMatrix43&) override { return ZYM_OK; }
  ZRESULT SetCumulativeMatrix(const XMatrix43&) override { return ZYM_OK; }

  std::string m_Name;
  uint8_t m_nScene;
  uint32_t m_nRefs = 0;
  XVector3 m_Position = XVector3{-1.0f, -1.0f, -1.0f};
  XVector3 m_Orientation = XVector3{0.0f, 0.0f, 0.0f};
  XVector3 m_Scale = XVector3{-1.0f, -1.0f, -1.0f};
  bool m_bVisible = false;
  // Text instance state.
  std::string m_Text;
  uint32_t m_nJustification = 0;
  uint8_t m_Colour[4] = {0, 0, 0, 0};

  static int s_nLive;
};

// The engine's application base, not started: it keeps the time scale and
// the running flag that the game flow hands it.
class TestApp : public ZymHelp::ZymTaskAppBase {
 public:
  ZRESULT UpdateScene(uint32_t) override { return ZYM_OK; }
};

ZYM_DECLARE_CLASS(FakeDescriptor);

// A resource whose instances are FakeInstance objects of its name.
class FakeDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(FakeDescriptor);

 public:
  ZRESULT Initialize(IXBaseResourceDescriptor*) override { return ZYM_OK; }
  ZRESULT Load() override { return ZYM_OK; }
  ZRESULT UnLoad() override { return ZYM_OK; }
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool) override;
  ZRESULT DeleteInstance(IXResourceInstance*) override { return ZYM_OK; }
  IXResourceInstance* GetNextInstance(int&) override { return nullptr; }
};

// Makes the graphical resource manager (initialised once for the program)
// know resources of the names while the object lives; their instances are
// FakeInstance objects. Creating instances fails while bFail is set.
class FakeResources {
 public:
  explicit FakeResources(const std::vector<const char*>& names);
  ~FakeResources();
  FakeResources(const FakeResources&) = delete;
  FakeResources& operator=(const FakeResources&) = delete;

  static bool s_bFail;

 private:
  std::vector<ZymPtr<FakeDescriptor>> m_Descriptors;
};

// Runs f with standard output (where the engine's log goes) captured and
// returns what was written.
std::string Logged(const std::function<void()>& f);

}  // namespace flowtest
