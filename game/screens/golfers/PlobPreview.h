// PlobPreview: the preview of the golfer under the cursor that the golfer
// screens show beside their golfer list: an information list of seven rows
// (control method, speech bank, club type, club name, power, charge, shot
// difficulty), three bars of ten pips for the current club's ratings that
// glide to their targets at 20 pips a second, and, where the screen has
// one, the golfer's 3D model with a held club, idle animations and its golf
// ball, which a sneeze can blow away. Each screen gives it its own numbers
// (a Layout); the routines are the same for all.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"

class BaseMesh;
class BaseScreen;
class BaseWindow;
class IXResourceInstance;
class ListBox;
class MenuBox;
class TaskObject;
class TeamData;
class XSpriteSetInstance;

class PlobPreview {
 public:
  static constexpr uint32_t kNumBars = 3;
  static constexpr uint32_t kPipsPerBar = 10;
  static constexpr uint32_t kNumPips = kNumBars * kPipsPerBar;
  static constexpr uint32_t kNumRecords = 17;
  // The new-golfer entry's record and list id.
  static constexpr uint32_t kNewGolfer = 16;
  static constexpr uint32_t kNumClubs = 4;
  static constexpr uint8_t kEmptyPipAlpha = 40;
  static constexpr float kPipsPerSecond = 20.0f;
  static constexpr uint32_t kFlashTime = 500;
  // The sneeze that blows the ball away, in seconds of the clip.
  static constexpr float kSneezeFrom = 1.05f;
  static constexpr float kSneezeTo = 1.1f;
  static constexpr float kSneezeSpeed = 250.0f;
  static constexpr float kBallRest = 30.0f;
  static constexpr float kBallWall = 120.0f;

  // What a golfer screen stores of one listed golfer team.
  struct PlobDetails {
    XString m_Name = XString("PlobDetails");
    uint32_t m_uIndex = 0xFFFFFFFFu;
    uint32_t m_uSpeechBank = 0;
    uint32_t m_uHat = 0;
    uint32_t m_uBall = 0;
    // Driver, iron, wedge and putter skins, by club index.
    uint32_t m_uClubSkin[kNumClubs] = {0, 0, 0, 0};
    uint8_t m_bTapTap = 0;
  };

  // A screen's own numbers.
  struct Layout {
    // The model's and the held club's meshes, and the ball's resource.
    const char* m_pGolferMesh;
    const char* m_pClubMesh;
    const char* m_pBall;
    XVector3 m_vMenuBoxPosition;
    XVector2f m_vMenuBoxSize;
    // With the golfer's model, its club and ball, idle animations, the
    // sneeze and the list flash.
    bool m_bWithModel;
    XVector2f m_vPipSize;
    float m_fPipX;
    float m_fPipStep;
    float m_fPipY[kNumBars];
    // The information list: a name line first or none; the rows' width,
    // ratio and column ratio; the spacers between rows and after each row;
    // the control row scaled to fit.
    bool m_bNameLine;
    float m_fRowWidth;
    float m_fRowRatio;
    float m_fColumnRatio;
    float m_fPadBetween;
    float m_fPadAfter;
    bool m_bFitControl;
    // The information list box's place and size: each golfer screen puts
    // its list where its rows meet its bars.
    XVector3 m_vInfoListPosition;
    XVector2f m_vInfoListSize;
  };
  // The golfer choice's numbers.
  static const Layout kSelectLayout;

  // One pip as the bars draw it.
  struct Pip {
    bool m_bVisible;
    uint8_t m_uAlpha;
  };
  // The ten pips of a bar showing the value: full pips at alpha 255, one
  // partial pip at value x 255, empty pips at alpha 40, hidden for the
  // new-golfer entry.
  static std::array<Pip, kPipsPerBar> DrawBar(float value, bool bNewGolfer);
  // The lists' flash colour's blue with so much of the flash left: 127 at
  // its start, 255 without flash.
  static uint8_t FlashBlue(uint32_t flashLeft);
  // The club skin number of the club in the record: (skin + 1) + 5 x club,
  // as an unsigned byte.
  static uint8_t ClubSkinNumber(const PlobDetails& details, uint32_t club);
  static void SetTeamInformation(const TeamData& team, PlobDetails& details, uint32_t index);

  explicit PlobPreview(const Layout& layout);
  ~PlobPreview();
  PlobPreview(const PlobPreview&) = delete;
  PlobPreview& operator=(const PlobPreview&) = delete;

  // Builds the menu box, the model, club and ball (with a model), the
  // information list under the root window and the pips; the screen owns
  // the tasks made.
  void Build(BaseScreen* pScreen, BaseWindow* pRoot);
  void InitialisePowerBars();
  // Dresses the model for the record and starts its first animation.
  void SetupPlobsLook(uint32_t selection, const PlobDetails& details);
  // Rows, bar targets and model for the selection.
  void UpdatePlobInfo(uint32_t selection, const PlobDetails& details);
  void UpdateClub(const PlobDetails& details);
  // The next club; then the rows again.
  void ChangeClub(uint32_t selection, const PlobDetails& details);
  // Moves the bars by the elapsed milliseconds and redraws those that
  // changed.
  void UpdatePowerBars(uint32_t elapsed, uint32_t selection);
  // The idle animations of a logic step.
  void IdleStep(uint32_t selection, bool bCursorOnDelete);
  void OverDelete();
  // The ball and the list flash at the time (milliseconds).
  void GraphicUpdate(uint32_t now);
  void UpdateListColours();
  // A selection starts the list flash.
  void StartFlash() {
    m_uFlashLeft = kFlashTime;
    m_uFlashStep = 0;
  }
  void ClearFlash() { m_uFlashLeft = 0; }
  void ReleaseBall();
  // Lets the menu box go (the meshes die with the screen's tasks).
  void CleanUp();

  // ---- State read by the screens and their tests -------------------------
  MenuBox* GetMenuBox() const { return m_pMenuBox.Get(); }
  ListBox* GetInfoList() const { return m_pInfoList.Get(); }
  XSpriteSetInstance* GetPips() const { return m_pPips.Get(); }
  BaseMesh* GetGolferMesh() const { return m_pGolfer.Get(); }
  BaseMesh* GetClubMesh() const { return m_pClub.Get(); }
  IXResourceInstance* GetBall() const { return m_pBall.Get(); }
  uint32_t GetClub() const { return m_uClub; }
  // The club previewed (0 to 3; others are ignored).
  void SetClub(uint32_t club) {
    if (club < kNumClubs) m_uClub = club;
  }
  bool IsClubChanged() const { return m_bClubChanged; }
  float GetTarget(uint32_t bar) const { return m_fTarget[bar]; }
  float GetShown(uint32_t bar) const { return m_fShown[bar]; }
  void SetShown(uint32_t bar, float value) { m_fShown[bar] = value; }
  void SetTarget(uint32_t bar, float value) { m_fTarget[bar] = value; }
  float GetBallSpeed() const { return m_fBallSpeed; }
  void SetBallSpeed(float speed) { m_fBallSpeed = speed; }
  void SetBallMoveTime(uint32_t time) { m_uBallMoveTime = time; }
  uint32_t GetFlashLeft() const { return m_uFlashLeft; }
  const XColor4ub& GetListColour() const { return m_ListColour; }
  // The value the row shows (empty when the row is missing).
  XString GetRowValue(const char* pRow) const;
  static int32_t c_nLastReaction;

 private:
  void RedrawBar(uint32_t bar, uint32_t selection);
  void PlayOn(BaseMesh* pMesh, const char* pAnim, float speed);
  void ShowClub(bool bShow);
  void ShowBall(bool bShow);
  void BuildInfoList();
  ZymPtr<BaseMesh> MakeMesh(const char* pName, unsigned char scene, BaseScreen* pScreen);

  Layout m_Layout;
  ZymPtr<MenuBox> m_pMenuBox;
  ZymPtr<XSpriteSetInstance> m_pPips;
  float m_fTarget[kNumBars] = {0.0f, 0.0f, 0.0f};
  float m_fShown[kNumBars] = {0.01f, 0.01f, 0.01f};
  ZymPtr<ListBox> m_pInfoList;
  ZymPtr<BaseMesh> m_pGolfer;
  ZymPtr<BaseMesh> m_pClub;
  uint32_t m_uClub = 0;
  bool m_bClubChanged = false;
  bool m_bToggle = false;
  int32_t m_nCountdown = 20;
  ZymPtr<IXResourceInstance> m_pBall;
  float m_fBallSpeed = 0.0f;
  float m_fBallX = kBallRest;
  float m_fBallRoll = 0.0f;
  uint32_t m_uBallMoveTime = 0;
  int32_t m_nSneezeId = -1;
  XColor4ub m_ListColour = {255, 255, 255, 255};
  uint32_t m_uFlashLeft = 0;
  uint32_t m_uFlashStep = 0;
};
