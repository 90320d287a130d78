/*
 * Builds a menu with one entry that cycles through the current profile's schemes and one that
 * creates a new scheme, both leading into the scheme editor. Initialize reads the names in profile
 * order and ties the edit entry to m_uCurrentScheme, the index OnEdit later passes on. The work is
 * done by callbacks bound in Initialize; LogicUpdate adds nothing to the base class's update.
 */
#include "screens/setup/ManageSchemesScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/SchemeBox.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ManageSchemesScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xC6AD65AD,
                      0xBAA4, 0x43D0, 0xA586, 0xC21400AE1DE6);
ZYM_INTERFACE_MAP(ManageSchemesScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// Accepts null, and gives an empty name for a null scheme or one without a title, so each scheme
// still takes one place in m_Names. A translatable title holds a text key that is looked up
// through TextMan; another title is shown as it is.
XString ManagedSchemeName(const SchemeData* pScheme) {
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  if (!pTitle) return XString();
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

}  // namespace

ManageSchemesScreen::ManageSchemesScreen() { m_iLayoutFile = kLayoutFileIndex; }

ManageSchemesScreen::~ManageSchemesScreen() = default;

void ManageSchemesScreen::ScreenStackPush() {
  ScreenText::PushByClass<ManageSchemesScreen>("ManageSchemes", CLSID_ManageSchemesScreen);
}

void ManageSchemesScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("ManageSchemes")) : nullptr;
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ManageSchemesScreen: the layout has no list box \"ManageSchemes\"\n");
    // Leaves the screen without entries and without a cursor set here; both entry pointers stay as
    // they were.
    return;
  }
  pBox->SetCallbackOnCircle(FE::Bind(&ManageSchemesScreen::OnBack, this));
  ScrolledMenu* pMenu = pBox->pMenu();
  m_Names.clear();
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Current);
  for (SchemeData* pScheme = it.Next(); pScheme; pScheme = it.Next()) m_Names.push_back(ManagedSchemeName(pScheme));
  // The count decides the start: 8 % 6 = 2 with 6 schemes, 8 % 8 = 0 with 8, and 8 itself with 9
  // or more.
  const uint32_t count = uint32_t(m_Names.size());
  // Taken modulo the count only when there is a scheme to show.
  m_uCurrentScheme = count ? kFirstScheme % count : 0;
  // An empty profile gets no edit entry, so index 0 is then never offered for editing, while the
  // create entry below is still added.
  if (count) {
    std::vector<const char*> names;
    for (const XString& n : m_Names) names.push_back(n.c_str());
    m_pEditEntry = pMenu->AddOptionItem("Edit", "FEText.EditViewScheme", names.data(), count, 300.0f, &m_uCurrentScheme,
                                        15.0f, FE::Bind(&ManageSchemesScreen::OnEdit, this), nullptr, 0.5f);
    if (m_pEditEntry) {
      m_pEditEntry->SetDefButtonText(2, "FEText.Select", "FEText.Back");
      m_pEditEntry->m_bValueAreaClickOnly = false;
    }
  }
  m_pCreateEntry =
      pMenu->AddTextItem("Create", "FEText.CreateScheme", 15.0f, FE::Bind(&ManageSchemesScreen::OnCreate, this));
  if (m_pCreateEntry) {
    m_pCreateEntry->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    // Compared with >= so that a profile already above the limit is blocked as well. The entry
    // stays in the menu, but disabled.
    if (UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Current) >= SchemeBox::kMaxSchemes)
      m_pCreateEntry->Disable();
  }
  SetCursor(pBox);
}

void ManageSchemesScreen::OnEdit() { CustomiseSchemeScreen::PushEditSchemeAt(m_uCurrentScheme); }

void ManageSchemesScreen::OnCreate() { CustomiseSchemeScreen::PushNewScheme(); }

void ManageSchemesScreen::OnBack() { FrontEndService::Instance().ScreenStackPop(1); }

int32_t ManageSchemesScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

// Drops the references to the entries before the base class cleans up. m_Names keeps its strings
// until the next Initialize clears them.
void ManageSchemesScreen::CleanUp() {
  m_pEditEntry = nullptr;
  m_pCreateEntry = nullptr;
  BaseScreen::CleanUp();
}
