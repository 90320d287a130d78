/*
 * Holds the name keyboard between the moment a screen asks for a name and the moment it takes it.
 * Open remembers the screen the keyboard was put on, TakeName reads the text and closes it, and
 * the static CreateGolfer turns a name into a team of the current profile. Close can be called at
 * any time, since it does nothing without a keyboard.
 */
#include "screens/golfers/GolferNameEntry.h"

#include <cstring>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/basescreens/GenericScreen.h"

void GolferNameEntry::Open(BaseScreen* pOwner, ZymPtr<FrontEndCallback> onEdited,
                           ZymPtr<FrontEndCallback> onCancelled) {
  FrontEndService* pMan = FrontEndService::Running();
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : pOwner;
  if (!pScreen) pScreen = pOwner;
  // Must come before m_pNameScreen changes: Close takes the old keyboard out of the screen stored
  // there.
  Close(pOwner);
  m_pNameScreen = pScreen;
  m_pKeyboard = SWKeyboard2::Create("FEText.GolfersName", onEdited, m_pNameScreen, onCancelled);
  if (!m_pKeyboard) return;
  m_pKeyboard->SetText("");
  m_pKeyboard->Show();
  m_pNameScreen->SetCursor(m_pKeyboard.Get());
}

void GolferNameEntry::Close(BaseScreen* pOwner) {
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  BaseScreen* pScreen = m_pNameScreen ? m_pNameScreen : pOwner;
  if (BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr) pRoot->RemoveChildWindow(m_pKeyboard.Get());
  m_pKeyboard = nullptr;
}

XString GolferNameEntry::TakeName(BaseScreen* pOwner) {
  if (!m_pKeyboard) return XString("");
  // Read before Close, which drops the keyboard.
  XString name = m_pKeyboard->GetText();
  Trim(name);
  Close(pOwner);
  return name;
}

void GolferNameEntry::Trim(XString& text) {
  std::string s = text.c_str();
  size_t first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  // Stops at first, so a text of spaces alone gives an empty string; "  Al B " gives "Al B".
  size_t last = s.size();
  while (last > first && s[last - 1] == ' ') --last;
  text = XString(s.substr(first, last - first).c_str());
}

bool GolferNameEntry::CreateGolfer(const XString& name, const char* pOwner) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next()) {
    const StringName* pTitle = pTeam->GetTitle();
    if (!pTitle) continue;
    // Compared as the player sees it: a translatable title holds a text key, so its text is looked
    // up first. The match is exact, so "Bob" and "bob" can exist side by side.
    const XString title = pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
    if (std::strcmp(title.c_str(), name.c_str()) != 0) continue;
    const XString text =
        TextMan::SearchReplace(TextMan::GetText("FEText.DuplicateTeamName"), "TeamName", title.c_str());
    GenericScreen::ShowAlertEx(kDuplicateAlert, text.c_str(), "FEText.Okay", "", "", "", true);
    return false;
  }
  ZymPtr<TeamData> pTeam = UserProfileMan::CreateGolferTeam();
  if (!pTeam) return false;
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(name);
  // The typed name is literal text; marked translatable, it would be looked up as a key.
  pTitle->SetTranslatable(false);
  pTeam->SetTitle(pTitle.Get());
  if (!UserProfileMan::InsertTeam(pTeam.Get())) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: the profile holds no room for the golfer \"%s\"\n", pOwner,
                                           name.c_str());
    return false;
  }
  return true;
}
