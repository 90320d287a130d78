// TeafileScreen: the small list box in which the player puts a downloaded
// flag on the current profile or on one of the profile's own teams. It shows
// the flag in its title bar and stores a copy of the chosen record with the
// new flag.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "widgets/ListBox.h"

class BaseScreen;
class FlagData;
class TeamData;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(TeafileScreen);

class TeafileScreen : public ListBox {
  ZYM_CLASS_EX(TeafileScreen, XEntityClass);

 public:
  static constexpr uint32_t kMaxTeams = 16;
  static constexpr uint32_t kFilledRows = 10;
  static constexpr uint8_t kPreviewScene = 39;
  static constexpr uint32_t kInGameState = 5;

  TeafileScreen();
  ~TeafileScreen() override;

  // Opens the box over the screen (whose root window is deactivated) with
  // the flag; null, with a log line, without the screen's root window.
  static ZymPtr<TeafileScreen> Create(BaseScreen* pScreen, FlagData* pFlag);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnProfile();
  void OnTeam();
  void OnCancel();
  // Closes the box; the previously focused window takes the cursor again.
  void Delete();
  void Populate();

  XSpriteSetInstance* GetFlagSprite() const { return m_pSprite.Get(); }
  const std::vector<TeamData*>& GetTeams() const { return m_Teams; }

 private:
  ZymPtr<BaseWindow> m_pPrevFocus;
  ZymPtr<FlagData> m_pFlag;
  ZymPtr<XSpriteSetInstance> m_pSprite;
  std::vector<TeamData*> m_Teams;
};
