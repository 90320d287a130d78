// ManageSchemesScreen: the list screen that leads into the scheme editor.
// One entry cycles through the current profile's schemes, built-in ones
// included, and opens the shown one; another makes a new scheme and opens
// it, while the profile has room for one.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class OptionMenuItem;
class TextMenuItem;

ZYM_DECLARE_CLASS(ManageSchemesScreen);

class ManageSchemesScreen : public BaseScreen {
  ZYM_CLASS_EX(ManageSchemesScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 99;
  // The shown scheme starts here, modulo the number of schemes.
  static constexpr uint32_t kFirstScheme = 8;

  ManageSchemesScreen();
  ~ManageSchemesScreen() override;

  // Pushes the descriptor "ManageSchemes".
  static void ScreenStackPush();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnEdit();
  void OnCreate();
  void OnBack();

  uint32_t GetCurrentScheme() const { return m_uCurrentScheme; }
  OptionMenuItem* GetEditEntry() const { return m_pEditEntry.Get(); }
  TextMenuItem* GetCreateEntry() const { return m_pCreateEntry.Get(); }

 private:
  ZymPtr<OptionMenuItem> m_pEditEntry;
  ZymPtr<TextMenuItem> m_pCreateEntry;
  uint32_t m_uCurrentScheme = 0;
  std::vector<XString> m_Names;
};
