// CustomiseSchemeScreen: the screen that holds the scheme editor box for
// one scheme of a profile. It keeps the profile copy and the scheme it was
// pushed with and hands both to its box, which edits, saves and leaves.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class SchemeBox;
class SchemeData;
class UserProfileData;

ZYM_DECLARE_CLASS(CustomiseSchemeScreen);

class CustomiseSchemeScreen : public BaseScreen {
  ZYM_CLASS_EX(CustomiseSchemeScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 98;

  CustomiseSchemeScreen();
  ~CustomiseSchemeScreen() override;

  // Pushes the descriptor "CustomiseScheme" holding the two.
  static void ScreenStackPush(UserProfileData* pProfile, SchemeData* pScheme);
  static void Create(UserProfileData* pProfile, SchemeData* pScheme);
  // The editor on a copy of the scheme and a copy of the current profile.
  static void PushEditScheme(SchemeData* pScheme);
  // The editor on the current profile's scheme at the index (profile
  // order); false, nothing pushed, for an index with no scheme.
  static bool PushEditSchemeAt(uint32_t index);
  // The editor on a new scheme (see NewScheme) and a copy of the current
  // profile.
  static void PushNewScheme();
  // A new scheme of the profile's own source, with no ammunition and no
  // delay for every weapon not yet made available.
  static ZymPtr<SchemeData> NewScheme();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  UserProfileData* GetProfile() const { return m_pProfile.Get(); }
  SchemeData* GetScheme() const { return m_pScheme.Get(); }
  SchemeBox* GetBox() const { return m_pBox.Get(); }

 private:
  ZymPtr<UserProfileData> m_pProfile;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<SchemeBox> m_pBox;
};
