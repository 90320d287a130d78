// HostsCustomSchemeScreen: the lobby host's choice of a scheme of the
// current profile: view or edit the chosen one, or make a copy of it the
// match's scheme, tell the lobby and leave (Circle does the same).
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class BaseWindow;

ZYM_DECLARE_CLASS(HostsCustomSchemeScreen);

class HostsCustomSchemeScreen : public BaseScreen {
  ZYM_CLASS_EX(HostsCustomSchemeScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 114;
  static constexpr uint32_t kFirstScheme = 8;

  HostsCustomSchemeScreen();
  ~HostsCustomSchemeScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnEdit();
  void OnApply();

  uint32_t GetChosenScheme() const { return m_uChosen; }
  BaseWindow* GetEditEntry() const { return m_pEdit.Get(); }
  BaseWindow* GetApplyEntry() const { return m_pApply.Get(); }

 private:
  ZymPtr<BaseWindow> m_pApply;
  ZymPtr<BaseWindow> m_pEdit;
  uint32_t m_uChosen = 0;
  std::vector<XString> m_Names;
};
