/*
 * Keeps two profiles side by side: the list and the keyboard work on the copy, and the original is
 * written only by Accept. Choosing a phrase stores its index and opens the keyboard; finishing
 * there replaces the phrase in the copy, sets the copy's needs-saved flag and rebuilds the list.
 * That flag decides whether Accept has anything to write and whether Discard has to ask. The
 * answer to the question is picked up later by LogicUpdate.
 */
#include "screens/profile/CustomiseChatScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/DualListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(CustomiseChatScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x61362BBA,
                      0x0CE6, 0x419D, 0x87D7, 0x0F9FEF30FBBF);
ZYM_INTERFACE_MAP(CustomiseChatScreen, ZYM_INTERFACE(IXSerializable));

CustomiseChatScreen::CustomiseChatScreen() { m_iLayoutFile = kLayoutFileIndex; }

CustomiseChatScreen::~CustomiseChatScreen() = default;

void CustomiseChatScreen::ScreenStackPush(UserProfileData* pProfile) {
  if (!pProfile) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseChatScreen: no profile to edit\n");
    return;
  }
  BaseScreen::PushDescriptor(NewScreenDescriptor<CustomiseChatScreen>(
      "CustomiseChat",
      [](CustomiseChatScreen& screen, const ZymPtr<UserProfileData>& pData) {
        // The clone is made when the descriptor makes the screen, not at the push, so it starts
        // from the phrases the profile holds at that moment. The screen's own references keep both
        // profiles alive after this function ends.
        ZymPtr<UserProfileData> pCopy(static_cast<UserProfileData*>(pData->CreateClone()));
        screen.SetProfile(pData.Get(), pCopy.Get());
      },
      ZymPtr<UserProfileData>(pProfile)));
}

// Has to come before Initialize, which fills the list from the copy.
void CustomiseChatScreen::SetProfile(UserProfileData* pProfile, UserProfileData* pCopy) {
  m_pProfile = pProfile;
  m_pCopy = pCopy;
}

// Gives an empty string for a missing profile, an index past the end of the array or an empty
// entry, so a profile with fewer than eight phrases still fills eight rows.
XString CustomiseChatScreen::PhraseText(const UserProfileData* pProfile, uint32_t index) {
  if (!pProfile || index >= pProfile->m_ChatStrings.GetCount()) return XString();
  const StringName* pPhrase = pProfile->m_ChatStrings[index];
  if (!pPhrase) return XString();
  return pPhrase->GetTranslatable() ? TextMan::GetText(pPhrase->GetName().c_str()) : pPhrase->GetName();
}

void CustomiseChatScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<DualListBox*>(GetRootWindow()->FindChild("CustomiseChat")) : nullptr;
  // Both panes are tested once here; the other methods then rely on a non-null m_pList meaning
  // that both exist.
  if (!m_pList || !m_pList->pMenu(0) || !m_pList->pMenu(1)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseChatScreen: the layout has no two-pane list \"CustomiseChat\"\n");
    m_pList = nullptr;
    return;
  }
  m_pList->SetBackground(0, "none");
  m_pList->SetScrollable(0, false);
  m_pList->SetBackground(1, "border");
  m_pList->SetScrollable(1, true);
  // Circle goes through Discard instead of leaving directly, so that edits are not dropped without
  // the question.
  m_pList->pMenu(1)->SetCallbackOnCircle(FE::Bind(&CustomiseChatScreen::Discard, this));
  m_pList->pMenu(0)->AddWrappedTextItem("Instructions", TextMan::GetText("FEText.ChatConfig").c_str(), 15.0f, 300.0f,
                                        nullptr);
  PopulateChatStrings(m_pList->pMenu(1));
}

// Rebuilds the whole pane, at set-up and after each finished edit, and takes the cursor back,
// which the keyboard held in the meantime.
void CustomiseChatScreen::PopulateChatStrings(ScrolledMenu* pMenu) {
  if (!pMenu) return;
  pMenu->ClearItems();
  char id[12];
  for (uint32_t i = 0; i < kNumPhrases; ++i) {
    // The row's identifier is its index in decimal, "0" to "7", which OnEditString reads back.
    std::snprintf(id, sizeof id, "%u", i);
    UserProfileChangeScreen::AddShownItem(pMenu, id, PhraseText(m_pCopy.Get(), i),
                                          FE::Bind(&CustomiseChatScreen::OnEditString, this));
  }
  pMenu->AddTextItem("", "", 15.0f, nullptr);
  pMenu->AddTextItem("Accept", "FEText.Accept", 15.0f, FE::Bind(&CustomiseChatScreen::Accept, this));
  SetCursor(pMenu);
}

void CustomiseChatScreen::OnEditString(const char* pIdentifier) {
  // A second choice is ignored while a keyboard is open, so m_uEdited cannot change under it.
  if (m_pKeyboard || !pIdentifier) return;
  // Accepts exactly one digit: "7" gives 7, while "" and "12" give -1. "8" passes here and is
  // turned away by the range check below.
  const int32_t index = pIdentifier[0] >= '0' && pIdentifier[0] <= '9' && !pIdentifier[1] ? pIdentifier[0] - '0' : -1;
  if (index < 0 || uint32_t(index) >= kNumPhrases) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseChatScreen: no phrase \"%s\"\n", pIdentifier);
    return;
  }
  // The keyboard's callback carries no index, so the phrase being edited is remembered here for
  // OnEditStringDone.
  m_uEdited = uint32_t(index);
  OpenKeyboard(TextMan::GetText("FEText.EditChat").c_str(), PhraseText(m_pCopy.Get(), m_uEdited).c_str());
}

void CustomiseChatScreen::OpenKeyboard(const char* pTitle, const char* pText) {
  m_pKeyboard = SWKeyboard2::Create(pTitle, FE::Bind(&CustomiseChatScreen::OnEditStringDone, this), this,
                                    FE::Bind(&CustomiseChatScreen::EditCancelled, this));
  if (!m_pKeyboard) return;
  m_pKeyboard->SetText(pText);
  m_pKeyboard->Show();
  SetCursor(m_pKeyboard.Get());
}

// Reads the typed text, if it is wanted, before letting the keyboard go. Without a keyboard it
// does nothing, so CleanUp can call it at any time. The cursor is left for the caller to place.
void CustomiseChatScreen::CloseKeyboard(XString* pText) {
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  if (pText) *pText = m_pKeyboard->GetText();
  if (BaseWindow* pRoot = GetRootWindow()) pRoot->RemoveChildWindow(m_pKeyboard.Get());
  m_pKeyboard = nullptr;
}

void CustomiseChatScreen::OnEditStringDone() {
  if (!m_pKeyboard) return;
  XString typed;
  CloseKeyboard(&typed);
  if (!m_pCopy) return;
  ZymPtr<StringName> pPhrase(ZymCreate<StringName>());
  pPhrase->SetName(typed);
  // Typed text is literal; marked translatable, it would be looked up as a text key by PhraseText.
  pPhrase->SetTranslatable(false);
  // The array may be shorter than eight, so it is grown before an entry is set at m_uEdited.
  if (m_pCopy->m_ChatStrings.GetCount() < kNumPhrases) m_pCopy->m_ChatStrings.Edit(kNumPhrases);
  m_pCopy->m_ChatStrings.Set(m_uEdited, pPhrase.Get());
  // Set even when the text was confirmed unchanged, so Discard will ask after any finished edit.
  m_pCopy->SetNeedsSaved(true);
  if (m_pList) PopulateChatStrings(m_pList->pMenu(1));
}

void CustomiseChatScreen::EditCancelled() {
  CloseKeyboard(nullptr);
  // Nothing changed, so the cursor returns without the list being rebuilt.
  if (m_pList) SetCursor(m_pList->pMenu(1));
}

// Writes back only if the copy was modified, but leaves the screen either way.
void CustomiseChatScreen::Accept() {
  if (m_pCopy && m_pProfile && m_pCopy->GetNeedsSaved()) {
    if (m_pProfile->m_ChatStrings.GetCount() < kNumPhrases) m_pProfile->m_ChatStrings.Edit(kNumPhrases);
    for (uint32_t i = 0; i < kNumPhrases && i < m_pCopy->m_ChatStrings.GetCount(); ++i) {
      const StringName* pFrom = m_pCopy->m_ChatStrings[i];
      // An empty entry in the copy leaves the profile's own phrase as it is.
      if (!pFrom) continue;
      // Each phrase is made anew, so the profile does not share phrase objects with the working
      // copy.
      ZymPtr<StringName> pPhrase(ZymCreate<StringName>());
      pPhrase->SetName(pFrom->GetName());
      pPhrase->SetTranslatable(pFrom->GetTranslatable());
      m_pProfile->m_ChatStrings.Set(i, pPhrase.Get());
    }
    m_pProfile->SetNeedsSaved(true);
  }
  FrontEndService::Instance().ScreenStackPop(1);
}

// Leaves at once when nothing was edited. Otherwise it only puts up the question and returns;
// LogicUpdate acts on the answer, finding the alert by the same name.
void CustomiseChatScreen::Discard() {
  if (!m_pCopy || !m_pCopy->GetNeedsSaved()) {
    FrontEndService::Instance().ScreenStackPop(1);
    return;
  }
  const XString text = ScreenText::DiscardSettingsQuestion();
  GenericScreen::ShowAlertEx(kDiscardAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
  // The cursor starts on No, which keeps the phrases being edited.
  GenericScreen::FocusOptionEx(2);
}

int32_t CustomiseChatScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // 1 is Yes and leaves, 2 is No and goes back to editing; with any other value the alert is left
  // standing.
  const int32_t answer = GenericScreen::GetOptionEx(kDiscardAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kDiscardAlert);
    // The pop may free the screen; nothing of it is touched after it.
    FrontEndService::Instance().ScreenStackPop(1);
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kDiscardAlert);
  }
  return 16;
}

void CustomiseChatScreen::CleanUp() {
  // Closing the keyboard detaches it from the root window, so it comes before the base class's
  // clean-up.
  CloseKeyboard(nullptr);
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
