/*
 * Opens the scheme editor as a front-end screen. The push functions prepare a profile copy and a
 * scheme to work on, a stack descriptor keeps the pair until its Create is called, and Create
 * stores them in the new screen. Initialize hands both to the SchemeBox it makes, so they have to
 * be in place before it runs. When a copy can't be made, a warning is logged and nothing is
 * pushed.
 */
#include "screens/setup/CustomiseSchemeScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/UserProfileData.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenStack.h"
#include "golf/WeaponData.h"
#include "profile/UserProfileMan.h"
#include "screens/setup/SchemeBox.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(CustomiseSchemeScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xD89F452D, 0xEF29, 0x48A5, 0x8709, 0x094D864B0D8D);
ZYM_INTERFACE_MAP(CustomiseSchemeScreen, ZYM_INTERFACE(IXSerializable));

CustomiseSchemeScreen::CustomiseSchemeScreen() { m_iLayoutFile = kLayoutFileIndex; }

CustomiseSchemeScreen::~CustomiseSchemeScreen() {
  m_pBox = nullptr;
  m_pScheme = nullptr;
  m_pProfile = nullptr;
}

void CustomiseSchemeScreen::ScreenStackPush(UserProfileData* pProfile, SchemeData* pScheme) {
  // Holds the profile and the scheme until the screen is made from it.
  class Descriptor final : public ScreenStack {
   public:
    Descriptor(UserProfileData* pP, SchemeData* pS) : ScreenStack("CustomiseScheme"), m_pProfile(pP), m_pScheme(pS) {}
    void Create() override { CustomiseSchemeScreen::Create(m_pProfile.Get(), m_pScheme.Get()); }

   private:
    // ZymPtr members, because the push functions hold the pair in local ZymPtrs that end when they
    // return, and Create still needs both objects.
    ZymPtr<UserProfileData> m_pProfile;
    ZymPtr<SchemeData> m_pScheme;
  };
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("CustomiseSchemeScreen: no front end to push onto\n");
    return;
  }
  pMan->ScreenStackPush(new Descriptor(pProfile, pScheme));
}

void CustomiseSchemeScreen::Create(UserProfileData* pProfile, SchemeData* pScheme) {
  BaseScreen::CreateScreenAs<CustomiseSchemeScreen>(CLSID_CustomiseSchemeScreen, [&](CustomiseSchemeScreen& screen) {
    screen.m_pProfile = pProfile;
    screen.m_pScheme = pScheme;
  });
}

void CustomiseSchemeScreen::PushEditScheme(SchemeData* pScheme) {
  if (!pScheme) return;
  // The editor gets clones, so its changes land on the copy and not on the scheme the caller
  // passed in.
  ZymPtr<SchemeData> pCopy(static_cast<SchemeData*>(pScheme->CreateClone()));
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseSchemeScreen: no scheme or profile copy to edit\n");
    return;
  }
  ScreenStackPush(pProfile.Get(), pCopy.Get());
}

bool CustomiseSchemeScreen::PushEditSchemeAt(uint32_t index) {
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (SchemeData* pScheme = it.Next(); pScheme; pScheme = it.Next(), ++i) {
    // Counts schemes in iterator order: index 2 lets two go by and opens the third, and an index
    // past the end falls out of the loop to false.
    if (i != index) continue;
    PushEditScheme(pScheme);
    return true;
  }
  return false;
}

ZymPtr<SchemeData> CustomiseSchemeScreen::NewScheme() {
  ZymPtr<SchemeData> pScheme = UserProfileMan::CreateScheme();
  // A null scheme is passed on as it is; PushNewScheme checks for it.
  if (!pScheme) return pScheme;
  const uint32_t count = pScheme->m_WeaponData.GetCount();
  // Bounded by both the scheme's own weapon count and the editor's number of weapon ids, so
  // neither is overrun.
  for (uint32_t i = 0; i < count && i < SchemeBox::kNumWeaponIds; ++i) {
    if (gf_WeaponPurchased(i)) continue;
    // The two calls differ in the flag alone and together zero the weapon's ammunition and delay.
    UserProfileMan::SetPatchTweak(pScheme.Get(), i, true, 0);
    UserProfileMan::SetPatchTweak(pScheme.Get(), i, false, 0);
  }
  pScheme->SetDataSource(kDataSource_Profile);
  return pScheme;
}

void CustomiseSchemeScreen::PushNewScheme() {
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  ZymPtr<SchemeData> pScheme = NewScheme();
  if (!pProfile || !pScheme) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseSchemeScreen: no profile to make a scheme for\n");
    return;
  }
  ScreenStackPush(pProfile.Get(), pScheme.Get());
}

void CustomiseSchemeScreen::Initialize() {
  BaseScreen::Initialize();
  m_pBox = SchemeBox::Create("SchemeBox", XVector3{240.0f, 136.0f, 0.0f}, "FEText.EditScheme", GetFirstLayer(),
                             GetRootWindow(), this, m_pProfile.Get(), m_pScheme.Get());
}

int32_t CustomiseSchemeScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void CustomiseSchemeScreen::CleanUp() { BaseScreen::CleanUp(); }
