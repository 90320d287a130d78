/*
 * Lists the stored profiles and makes the chosen one current after a yes/no question. Populate
 * collects and orders them, then fills the menu and m_Listed in the same order, so an item's
 * identifier is also its index in m_Listed. OnChange opens the question and sets m_pStep;
 * LogicUpdate calls that step on each update until an answer clears it. Yes selects the profile
 * and leaves the screen, while No returns to the list.
 */
#include "screens/profile/UserProfileChangeScreen.h"

#include <strings.h>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/DataSource.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileChangeScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xA6BCAB5E, 0x8AA2, 0x445F, 0x81A6, 0x3238D0BC1E61);
ZYM_INTERFACE_MAP(UserProfileChangeScreen, ZYM_INTERFACE(IXSerializable));

namespace {
// Item identifiers by menu position.
const char* const l_ChangeIds[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
}  // namespace

UserProfileChangeScreen::UserProfileChangeScreen() { m_iLayoutFile = kLayoutFileIndex; }

UserProfileChangeScreen::~UserProfileChangeScreen() {
  // Applies the auto-save setting of whichever profile is current on leaving, which may be a newly
  // chosen one; skipped when there is none.
  if (UserProfileMan::GetCurrent()) MemStickUtil::EnableAuto(UserProfileMan::GetIsAutoSave());
}

void UserProfileChangeScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<UserProfileChangeScreen>(), "Change Profile");
}

// A translatable title holds a text key, which is looked up; any other title is shown as it
// stands. A null profile or a missing title gives an empty string.
XString UserProfileChangeScreen::NameOf(const UserProfileData* pProfile) {
  const StringName* pTitle = pProfile ? pProfile->GetTitle() : nullptr;
  if (!pTitle) return XString();
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

// Sorts by name without regard to case, moves profiles not from the default source to the front,
// then puts a guest first among the rest. With Amy (default), Bob (saved) and Guest (default), the
// sort leaves that order, the second step gives Bob, Amy, Guest and the last gives Bob, Guest,
// Amy.
void UserProfileChangeScreen::Order(std::vector<NamedProfile>& profiles) {
  const size_t count = profiles.size();
  // Neighbours swap only when the first compares strictly greater, so equal
  // names keep their store order.
  for (bool bSwapped = true; bSwapped;) {
    // A pass without a swap ends the loop. The strict comparison matters here too: swapping equal
    // names would keep it running for ever.
    bSwapped = false;
    for (size_t i = 1; i < count; ++i)
      if (strcasecmp(profiles[i - 1].second.c_str(), profiles[i].second.c_str()) > 0) {
        std::swap(profiles[i - 1], profiles[i]);
        bSwapped = true;
      }
  }
  // front counts the profiles moved so far and is the next free place; saved profiles keep their
  // sorted order among themselves.
  size_t front = 0;
  for (size_t i = 0; i < count; ++i)
    if (profiles[i].first && profiles[i].first->GetDataSource() != kDataSource_Default)
      std::swap(profiles[i], profiles[front++]);
  // front is now the first default profile, if there is one. Nothing moves when it is already a
  // guest.
  if (front < count && profiles[front].first && !profiles[front].first->GetIsGuest())
    for (size_t i = front + 1; i < count; ++i)
      if (profiles[i].first && profiles[i].first->GetIsGuest()) {
        std::swap(profiles[i], profiles[front]);
        break;
      }
}

TextMenuItem* UserProfileChangeScreen::AddShownItem(ScrolledMenu* pMenu, const char* pIdentifier, const XString& text,
                                                    const ZymPtr<FrontEndCallback>& pCallback) {
  // No key: the row shows only the text given it.
  TextMenuItem* pItem = pMenu ? pMenu->AddTextItem(pIdentifier, "", 15.0f, pCallback) : nullptr;
  if (pItem) pItem->SetValue(text);
  return pItem;
}

void UserProfileChangeScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("UserProfileChange")) : nullptr;
  // A missing list box leaves m_pListBox null and returns before Populate, which uses the pointer
  // untested.
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "UserProfileChangeScreen: the layout has no list box \"UserProfileChange\"\n");
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileChangeScreen::OnCancel, this));
  Populate();
  SetCursor(m_pListBox->pMenu());
}

void UserProfileChangeScreen::Populate() {
  std::vector<NamedProfile> profiles;
  UserProfileMan::ProfileIter it;
  while (UserProfileData* p = it.Next()) {
    if (profiles.size() >= kMaxProfiles) {
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "UserProfileChangeScreen: more than %u profiles; the rest are not listed\n", kMaxProfiles);
      break;
    }
    profiles.emplace_back(p, NameOf(p));
  }
  // Ordered before any item is added, since the position decides both the identifier and the place
  // in m_Listed.
  Order(profiles);
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  m_Listed.clear();
  const XString current = UserProfileMan::GetDisplayName();
  for (size_t i = 0; i < profiles.size(); ++i) {
    TextMenuItem* pItem =
        AddShownItem(pMenu, l_ChangeIds[i], profiles[i].second, FE::Bind(&UserProfileChangeScreen::OnChange, this));
    // Added even when no item was made, so that index i stays the same profile in both lists.
    m_Listed.push_back(profiles[i].first);
    // The current profile cannot be chosen again; it is recognised by its shown name.
    if (pItem && profiles[i].second == current) pItem->Disable();
  }
}

void UserProfileChangeScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

void UserProfileChangeScreen::OnChange(const char* pIdentifier) {
  // While a question is open further choices are ignored, so m_nChosen cannot change under it.
  if (m_pStep) return;
  // "3" gives 3. A null identifier gives -1 and an empty one a negative number, and both are
  // refused below.
  const int32_t index = pIdentifier ? int32_t(pIdentifier[0]) - '0' : -1;
  if (index < 0 || uint32_t(index) >= m_Listed.size()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileChangeScreen: no listed profile \"%s\"\n",
                                           pIdentifier ? pIdentifier : "");
    return;
  }
  m_nChosen = index;
  const XString text =
      TextMan::SearchReplace(TextMan::GetText("Net.Req.Select"), "PROFILE", NameOf(m_Listed[index]).c_str());
  GenericScreen::ShowAlertEx(kConfirmAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
  m_pStep = &UserProfileChangeScreen::Update_Change_1;
}

// Polled from LogicUpdate. Any answer other than 1 or 2 leaves the question open and the step set
// for the next update.
void UserProfileChangeScreen::Update_Change_1() {
  const int32_t answer = GenericScreen::GetOptionEx(kConfirmAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kConfirmAlert);
    m_pStep = nullptr;
    UserProfileData* pChosen = GetListed(uint32_t(m_nChosen));
    if (pChosen) {
      // Selected before the backup is made, so the backup is taken with the new profile as the
      // current one.
      UserProfileMan::SelectProfile(pChosen);
      // The new current profile is what a later discard goes back to.
      UserProfileMan::CreateBackUp();
    }
    FrontEndService::Instance().ScreenStackPop(1);
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kConfirmAlert);
    m_pStep = nullptr;
  }
}

int32_t UserProfileChangeScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void UserProfileChangeScreen::CleanUp() {
  // Cleared first, so no step is left to run on the emptied list.
  m_pStep = nullptr;
  m_Listed.clear();
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
