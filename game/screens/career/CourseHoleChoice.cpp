/*
 * Builds a list box with two numbered choices and a start entry, and keeps the chosen course and
 * hole. Build prepares the option texts once, makes the list, adds the entries and gives the list
 * the cursor. The menu entries work on this object's members through their addresses, so it must
 * stay in place as long as the list is in use.
 */
#include "screens/career/CourseHoleChoice.h"

#include <cstdio>

#include "XBase/XString.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/FrontEndCallback.h"
#include "shell/api/IApplication.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

CourseHoleChoice::CourseHoleChoice() = default;

CourseHoleChoice::~CourseHoleChoice() = default;

ListBox* CourseHoleChoice::Build(const char* pIdentifier, const char* pTitleKey, BaseWindow* pRoot, BaseScreen* pScreen,
                                 ZymPtr<FrontEndCallback> onStart, ZymPtr<FrontEndCallback> onBack) {
  // The texts are made on the first Build only; a second one would otherwise append the same
  // numbers again.
  if (m_CourseTexts.empty()) {
    char text[8];
    for (uint32_t i = 1; i <= kNumCourses; ++i) {
      std::snprintf(text, sizeof text, "%u", i);
      m_CourseNames.PushBack(text);
    }
    for (uint32_t i = 1; i <= kNumHoles; ++i) {
      std::snprintf(text, sizeof text, "%u", i);
      m_HoleNames.PushBack(text);
    }
    // Pointers are collected in a second pass, after the last name is added, so none is taken
    // while the name lists are still growing.
    for (uint32_t i = 0; i < m_CourseNames.GetCount(); ++i) m_CourseTexts.push_back(m_CourseNames[i]);
    for (uint32_t i = 0; i < m_HoleNames.GetCount(); ++i) m_HoleTexts.push_back(m_HoleNames[i]);
  }

  m_pList = ListBox::Create(pIdentifier, g_App->GetHudCentre(), pTitleKey, XVector2f{20.0f, 10.0f},
                            TextJustificationEnum(0), false, pRoot, pScreen);
  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  // A list without a menu is returned as it is, with no entries or callbacks, and does not become
  // the cursor.
  if (!m_pList || !pMenu) return m_pList.Get();
  m_pList->SetCallbackOnCircle(onBack);
  // The choice is an index from 0 into texts that start at "1", so m_uCourse 2 shows "3".
  if (OptionMenuItem* p = pMenu->AddOptionItem("Course", "FEText.Course", m_CourseTexts.data(), kNumCourses, 280.0f,
                                               &m_uCourse, 15.0f, nullptr, nullptr, 0.6f))
    p->SetDefButtonText(XString("FEText.Back"), 1);
  if (OptionMenuItem* p = pMenu->AddOptionItem("Hole", "FEText.Hole", m_HoleTexts.data(), kNumHoles, 280.0f, &m_uHole,
                                               15.0f, nullptr, nullptr, 0.6f))
    p->SetDefButtonText(XString("FEText.Back"), 1);
  if (TextMenuItem* p = pMenu->AddTextItem("Start", "FEText.Continue", 15.0f, onStart)) {
    p->SetDefButtonText(XString("FEText.Select"), 0);
    p->SetDefButtonText(XString("FEText.Back"), 1);
  }
  pScreen->SetCursor(m_pList.Get());
  return m_pList.Get();
}
