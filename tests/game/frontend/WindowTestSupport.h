// Shared by the window and screen tests: a graphical resource manager whose
// bundle holds the empty "Null" resource every window hangs its node on, a
// game task manager with a root task the windows and screens hang under, the
// callback pool and a front-end manager (not initialised: its queue, focus
// helper and screen stack only) hung under the root, a text table for the localised texts, and helpers that make
// windows by class and callbacks that note their runs.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "TextTable.h"
#include "XBase/Vezed.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymPtr.h"
#include "Xrm/XNullDescriptor.h"
#include "frontend/BaseWindow.h"
#include "frontend/CallbackPool.h"
#include "frontend/CallbackQueue.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "frontend/TextUtil.h"
#include "game/visuals/VisualsTestSupport.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"

namespace wintest {

// Notes the runs of the callbacks bound to it, with the identifier each
// was queued under.
class Recorder {
 public:
  void Ran(const char* pWhat) { m_Runs.push_back(pWhat); }
  void OnA() { Ran("a"); }
  void OnB() { Ran("b"); }
  void OnId(const char* pId) { m_Runs.push_back(std::string("id ") + pId); }
  std::vector<std::string> m_Runs;
};

class WindowFixture : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    // A fixture that needs larger pools sets its own first.
    if (!m_pPoolSettings) m_pPoolSettings = kPools;
    vistest::VisualsFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/Temp.bdl", {{"Null", pNull.Get()}});
    m_pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(m_pRoot.Get());
    m_pPool = ZymCreate<CallbackPool>();
    m_pPool->Initialize();
    m_pManager = ZymCreate<FrontendMan>();
    ASSERT_EQ(FrontendMan::c_pTheInstance, m_pManager.Get());
    m_pTaskMan->AddChild(m_pRoot.Get(), m_pManager.Get());
  }
  void TearDown() override {
    if (m_pManager) {
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
    }
    if (m_pTaskMan) m_pTaskMan->KillAll();
    m_pRoot = nullptr;
    if (m_pManager) {
      m_pManager->GetCallbackQueue().Clear();
      m_pManager->GetFocusHelper().FocusOn(nullptr, false);
    }
    m_pManager = nullptr;
    TextUtil::Done();
    vistest::VisualsFixture::TearDown();
    m_pPool = nullptr;
  }

  // A window made by class (not added anywhere), with the identifier.
  ZymPtr<BaseWindow> Make(const char* pIdentifier) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
    ZymPtr<BaseWindow> p(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
    EXPECT_TRUE(p);
    if (p) p->SetIdentifier(pIdentifier);
    return p;
  }
  // A top window hung under the root task as a screen hangs its root.
  BaseWindow* MakeTop(const char* pIdentifier) {
    ZymPtr<BaseWindow> p = Make(pIdentifier);
    p->Initialize();
    m_pTaskMan->AddChild(m_pRoot.Get(), p.Get());
    return p.Get();
  }
  // A child window added to the parent.
  BaseWindow* AddTo(BaseWindow* pParent, const char* pIdentifier) {
    ZymPtr<BaseWindow> p = Make(pIdentifier);
    pParent->AddChildWindow(p.Get());
    return p.Get();
  }
  // The identifiers of the window's children in child order.
  static std::vector<std::string> Children(const BaseWindow* pWindow) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < pWindow->GetChildCount(); ++i)
      names.push_back(pWindow->GetChild(i)->GetIdentifier().c_str());
    return names;
  }
  // The front-end manager's callback queue.
  CallbackQueue& Queue() { return m_pManager->GetCallbackQueue(); }
  // Runs every waiting callback as the front-end manager does.
  void Drain() {
    while (!Queue().IsEmpty()) {
      ZymPtr<FrontEndCallback> p = Queue().PopFront();
      p->execute();
    }
  }
  BaseWindow* Focused() { return m_pManager->GetFocusHelper().GetFocusedWindow(); }
  // Loads a text table of the entries as the language table.
  void LoadTexts(const std::vector<std::pair<std::string, std::string>>& entries) {
    TextTable table;
    for (const auto& [key, text] : entries) ASSERT_TRUE(table.Add(key, text)) << key;
    std::vector<uint8_t> bytes = table.Write(false);
    ASSERT_EQ(1, TextUtil::InitFromMemory(bytes.data(), bytes.size(), "window test table"));
  }

  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "8"},
                                            {"GRM.MaxSpriteSets", "8"},
                                            {"GRM.MaxText", "8"},
                                            {"GRM.MaxNulls", "700"},
                                            {nullptr, nullptr}};

  ZymPtr<TaskObject> m_pRoot;
  ZymPtr<CallbackPool> m_pPool;
  ZymPtr<FrontendMan> m_pManager;
  Recorder m_Recorder;
};

}  // namespace wintest
