/*
 * Shows the current profile's schemes in one menu entry and lets the lobby host open the chosen
 * one or make it the match's scheme. Initialize collects the titles in m_Names and gives the entry
 * the address of m_uChosen; OnEdit and OnApply turn that index back into a scheme by walking the
 * profile again. The index therefore fits only while the profile keeps the order it had when the
 * names were read.
 */
#include "screens/setup/HostsCustomSchemeScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileMan.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(HostsCustomSchemeScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7D4CDF2C, 0x0794, 0x4D7B, 0x8B55, 0xD7460DE792CE);
ZYM_INTERFACE_MAP(HostsCustomSchemeScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// Walks the profile with the same iterator Initialize uses, so index i here matches m_Names[i]. An
// index past the end, such as 0 in an empty profile, gives null.
SchemeData* HostSchemeAt(uint32_t index) {
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (SchemeData* pScheme = it.Next(); pScheme; pScheme = it.Next(), ++i)
    if (i == index) return pScheme;
  return nullptr;
}

}  // namespace

HostsCustomSchemeScreen::HostsCustomSchemeScreen() { m_iLayoutFile = kLayoutFileIndex; }

HostsCustomSchemeScreen::~HostsCustomSchemeScreen() {
  m_pApply = nullptr;
  m_pEdit = nullptr;
}

void HostsCustomSchemeScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  auto* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("HostsCustomScheme")) : nullptr;
  // A missing window and one that is not a ListBox both end up as null here, because dynamic_cast
  // passes null through.
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HostsCustomSchemeScreen: the layout has no list box \"HostsCustomScheme\"\n");
    return;
  }
  pBox->SetCallbackOnCircle(FE::Bind(&HostsCustomSchemeScreen::OnApply, this));
  ScrolledMenu* pMenu = pBox->pMenu();
  m_Names.clear();
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Current);
  for (SchemeData* pScheme = it.Next(); pScheme; pScheme = it.Next()) {
    const StringName* pTitle = pScheme->GetTitle();
    // A scheme without a title still adds an empty name; skipping it would shift the later names
    // against the indices HostSchemeAt counts.
    m_Names.push_back(!pTitle                     ? XString()
                      : pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str())
                                                  : pTitle->GetName());
  }
  // With 5 schemes the start is 8 % 5 = 3, with 12 it is 8.
  const uint32_t count = uint32_t(m_Names.size());
  // Taken modulo the count only when there is a scheme to choose.
  m_uChosen = count ? kFirstScheme % count : 0;
  if (count) {
    std::vector<const char*> names;
    // The pointers are taken once m_Names is complete, since a growing vector may move its
    // strings.
    for (const XString& n : m_Names) names.push_back(n.c_str());
    OptionMenuItem* pEdit =
        pMenu->AddOptionItem("Edit", "FEText.EditViewScheme", names.data(), count, 300.0f, &m_uChosen, 15.0f,
                             FE::Bind(&HostsCustomSchemeScreen::OnEdit, this), nullptr, 0.5f);
    if (pEdit) pEdit->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    m_pEdit = pEdit;
  }
  m_pApply =
      pMenu->AddTextItem("ApplyScheme", "FEText.ApplyScheme", 15.0f, FE::Bind(&HostsCustomSchemeScreen::OnApply, this));
  SetCursor(pBox);
}

void HostsCustomSchemeScreen::OnEdit() {
  if (SchemeData* pScheme = HostSchemeAt(m_uChosen)) CustomiseSchemeScreen::PushEditScheme(pScheme);
}

void HostsCustomSchemeScreen::OnApply() {
  if (SchemeData* pScheme = HostSchemeAt(m_uChosen)) {
    // The scheme is set before the lobby is told, so the notice never precedes the change. With no
    // scheme found both are skipped and the screen still closes.
    CommonGameData::SetScheme(pScheme);
    g_OnlineScreens.Get().LobbySchemeChanged();
  }
  FrontEndService::Instance().ScreenStackPop(1);
}

int32_t HostsCustomSchemeScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void HostsCustomSchemeScreen::CleanUp() { BaseScreen::CleanUp(); }
