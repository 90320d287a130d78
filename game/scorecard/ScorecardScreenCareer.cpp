// The career hole tally of ScorecardScreen: the four objectives counted one
// after the other with the golfer reacting, the announcements the hole
// earned and the summary.
#include <cstdio>
#include <string>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "hud/HudMan2.h"
#include "scorecard/ScorecardScreen.h"
#include "scoring/EventsSFX.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"

namespace {

// The objectives' icon frames, in display order: par, coins, crates, skill
// points.
constexpr uint8_t kObjectiveFrames[ScorecardScreen::kNumObjectives] = {0, 2, 3, 4};
// The icons and their ticks both take their x from here. The columns stand 50.6 apart and mirror
// each other around 0, so a further objective would mean respacing the whole row.
constexpr float kIconX[ScorecardScreen::kNumObjectives] = {-75.9f, -25.3f, 25.3f, 75.9f};
constexpr float kIconY = -69.0f;
constexpr float kIconSize = 22.0f;
// Index of the crates in the objective arrays. The summary uses it to leave the crate icon blank
// on a hole that has no crates.
constexpr uint32_t kCrateObjective = 2;

// The hole progress kinds and pickup sub types the tally reads.
constexpr uint32_t kProgressCrates = 1;
// Progress kinds and sub types are separate numberings: coins are kind 2 when their count is read
// but sub type 1 when their total is asked for, and crates are 1 and 3. Mixing the two sets would
// measure one pickup against the other's total.
constexpr uint32_t kProgressCoins = 2;
constexpr uint32_t kCoinSubType = 1;
constexpr uint32_t kCrateSubType = 3;

// The "EndShot" picture of a par result, or null.
const char* ParResultFile(uint32_t result) {
  // A result without a case gives null. No picture is made then, and step 2 of the tally writes
  // the stroke difference as text instead.
  switch (result) {
    case 1:
      return "EndShot/event_holeinone.tga";
    case 4:
      return "EndShot/event_albatross.tga";
    case 5:
      return "EndShot/event_eagle.tga";
    case 6:
      return "EndShot/event_birdie.tga";
    case 7:
      return "EndShot/event_par.tga";
    case 8:
      return "EndShot/event_bogey.tga";
    case 9:
      return "EndShot/event_doublebogey.tga";
    case 10:
      return "EndShot/event_triplebogey.tga";
    default:
      return nullptr;
  }
}

// The line under the panel that says what opens a next hole this hole left
// locked.
const XVector3 kNextHoleLockedPosition{325.0f, 30.0f, 0.0f};
constexpr float kNextHoleLockedWidth = 330.0f;
constexpr float kNextHoleLockedSize = 11.0f;

XString Number(uint32_t n) {
  // Sixteen characters hold the largest value, 4294967295, and its terminator, so the number is
  // not cut.
  char text[16];
  std::snprintf(text, sizeof text, "%u", n);
  return XString(text);
}

// Indexed by the trophy number, 0 to 3, that is passed to IsTrophyRecent, so the keys must stay in
// trophy order.
constexpr const char* kCourseCompleteKeys[4] = {"FEText.BritanniaComplete", "FEText.CarnivalComplete",
                                                "FEText.GraveyardComplete", "FEText.PirateCavernComplete"};

}  // namespace

// Both tallies call this while they populate, before the creature is shown. A slot without a team
// is dressed with helmet 0 and skin 0.
void ScorecardScreen::ApplyCreatureLooks() {
  if (!m_pCreature || !m_pCreature->m_pMesh) return;
  const uint32_t slot = GolferSlot();
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot);
  EntityVisualsService::Instance().DressPlob(pTeam ? pTeam->GetHelmet() : 0, pTeam ? pTeam->GetSkin() : 0, slot,
                                             m_pCreature.Get(), false, false);
}

// Gathers the hole's results into members and builds the texts and pictures ahead of time, so that
// Update_HoleTally_Career mostly switches them on and off. Pieces that do not apply to this hole
// are not built, and later steps test their pointers to choose a branch.
void ScorecardScreen::Populate_HoleTally_Career() {
  m_uTallyStep = 0;
  const uint32_t slot = GolferSlot();
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  CommonGameData* pGame = CommonGameData::c_pTheInstance;

  // 2. The creature in its idle loop, hidden until the first step.
  if (m_pCreature && m_pCreature->m_pMesh) {
    ApplyCreatureLooks();
    ShowCreature(false);
    PlayCreature("Breathe", true);
  }

  // 3. The golfer's name in the panel.
  m_pGolferName = MakeText(CommonGameData::GetGameSlotTitle(slot).c_str(), 211.0f, 15.0f, kTallyScene,
                           XVector3{0.0f, 76.0f, 0.0f}, kWhite, kTextJustification_Centre, false);
  if (m_pGolferName && m_pPanelBox) m_pGolferName->AppendToResource(m_pPanelBox->pResource());

  // 4. The five summary lines.
  for (uint32_t i = 0; i < kNumStatLines; ++i)
    m_pStatLines[i] = MakeText("", 150.0f, 12.0f, kTallyScene, XVector3{281.0f, 200.0f - 21.0f * float(i), 0.0f},
                               kWhite, kTextJustification_Left, false);

  // 5. The objectives.
  TurnsService* pTeams = TurnsService::Teams();
  const uint32_t strokes = pTeams ? pTeams->GetTeamNumTurns(slot) : 0;
  const uint32_t par = HolePar(course, hole);
  // Both counts are made signed before the subtraction: 3 strokes on a par 4 give -1, where
  // unsigned arithmetic would wrap to a huge number.
  m_iStrokeDifference = int32_t(strokes) - int32_t(par);
  StatsService& progress = StatsService::Instance();
  m_iCoins = int32_t(progress.GetHoleProgressScore(kProgressCoins, course, hole));
  m_iCrates = int32_t(progress.GetHoleProgressScore(kProgressCrates, course, hole));
  const int32_t points = StatsService::Instance().GetCurrentHoleTotal();
  // A negative total is held at 0. The value is later cast to unsigned for FormatScore, where a
  // negative one would turn into an enormous score.
  m_iSkillPoints = points > 0 ? points : 0;
  const uint32_t crateTotal = HoleProgressHelper::GetTotalObjectivesForHole(kCrateSubType, course, hole);
  // Needed beside m_bObjectiveMet[2], which cannot tell the cases apart: with a total of 0, zero
  // crates already count as met. The flag makes both the steps and the summary pass over the
  // crates.
  m_bHasCrateObjectives = crateTotal != 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse =
      pGame && course < RuvaCourseCatalogue::kNumCourses ? pGame->GetCourseInfo(course) : nullptr;
  // Course and hole are checked against the catalogue's bounds before the array is read. Without
  // course data the threshold is 0, which the clamped skill points always reach.
  const uint32_t threshold = pCourse && hole < RuvaCourseCatalogue::kNumHoleSlots ? pCourse->m_ScoreThreshold[hole] : 0;
  // Par or better meets the objective: 4 strokes on a par 4 give 0 and pass, 5 strokes give 1 and
  // miss.
  m_bObjectiveMet[0] = m_iStrokeDifference < 1;
  m_bObjectiveMet[1] = m_iCoins >= int32_t(HoleProgressHelper::GetTotalObjectivesForHole(kCoinSubType, course, hole));
  m_bObjectiveMet[2] = m_iCrates >= int32_t(crateTotal);
  m_bObjectiveMet[3] = m_iSkillPoints >= int32_t(threshold);

  // 6. The summary's texts.
  const XString lines[kNumStatLines] = {
      TextMan::GetText("FEText.HolePar") + ": " + TextDeltaStrokesString(m_iStrokeDifference),
      TextValueString("FEText.CoinsCollected", uint32_t(m_iCoins)),
      TextValueString("FEText.CratesCollected", uint32_t(m_iCrates)),
      TextTimeString("FEText.TimePlayed", pTeams ? pTeams->GetCurrentTeamTime() : 0.0f),
      TextScoreString("FEText.SkillPoints", m_iSkillPoints),
  };
  // The texts are set now and shown by ShowFinalCareerStats, so a skip finds them ready whichever
  // step it interrupts.
  for (uint32_t i = 0; i < kNumStatLines; ++i)
    if (m_pStatLines[i]) m_pStatLines[i]->SetUTF8String(lines[i].c_str());

  // 7. The label and value of the steps.
  m_pStatLabel = MakeText("", 150.0f, 17.0f, kTallyScene, XVector3{356.0f, 170.0f, 0.0f}, kWhite,
                          kTextJustification_Centre, false);
  // Step 22 writes to this text directly on each pass while the skill points count up.
  m_pStatValue = MakeText("", 150.0f, 17.0f, kTallyScene, XVector3{356.0f, 144.0f, 0.0f}, kWhite,
                          kTextJustification_Centre, false);

  // 8 and 9. The ticks and the icons.
  for (uint32_t i = 0; i < kNumObjectives; ++i) {
    m_pTicks[i] = MakeBitmap("Tick", kTallyScene);
    // A tick that could not be made leaves its own slot null and the other objectives still get
    // theirs.
    if (!m_pTicks[i]) continue;
    AttachToPanel(m_pTicks[i].Get());
    m_pTicks[i]->SetScale(XVector3{12.0f, 12.0f, 12.0f}, false);
    // Each tick keeps the same offset from its icon: the first icon, at -75.9 and -69, has its
    // tick at -65.9 and -77.
    m_pTicks[i]->SetPosition(XVector3{kIconX[i] + 10.0f, kIconY - 8.0f, 0.0f}, false);
    m_pTicks[i]->SetVisibility(false);
  }
  {
    ZymPtr<IXResourceInstance> pInstance;
    // The type is checked before the cast, because static_cast would accept another kind of
    // resource without notice. On failure m_pTallyIcons is not set and only a warning is logged.
    if (GRM::CreateInstance("HoleIcons", pInstance, kIconScene, false) >= 0 && pInstance &&
        pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pTallyIcons = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
      AttachToPanel(m_pTallyIcons.Get());
      m_pTallyIcons->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
      m_pTallyIcons->SetScale(XVector3{1.0f, 1.0f, 1.0f}, false);
      // The sprite count is set before the arrays are fetched, since the loop below writes
      // kNumObjectives entries into each one.
      m_pTallyIcons->SetNumSprites(kNumObjectives);
      uint8_t* pFrames = m_pTallyIcons->EditSpriteFrames();
      XCoord3f* pPositions = m_pTallyIcons->EditSpritePositions();
      uint8_t* pVisible = m_pTallyIcons->EditSpriteVisibilities();
      XVector2f* pSizes = m_pTallyIcons->EditSpriteSizes();
      XColor4ub* pColours = m_pTallyIcons->EditSpriteColors();
      for (uint32_t i = 0; i < kNumObjectives; ++i) {
        // The sprites are visible but carry the blank frame. The first step of each objective puts
        // the real frame in, which is what makes the icons appear one after the other.
        if (pFrames) pFrames[i] = kBlankIconFrame;
        if (pPositions) pPositions[i] = XCoord3f{kIconX[i], kIconY, 0.0f};
        if (pVisible) pVisible[i] = 1;
        if (pSizes) pSizes[i] = XVector2f{kIconSize, kIconSize};
        if (pColours) pColours[i] = kWhite;
      }
      m_pTallyIcons->SetVisibility(true);
    } else {
      g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: no sprite set \"HoleIcons\"\n");
    }
  }

  // 10. The par result's picture.
  if (const char* pFile = ParResultFile(StatsService::Instance().GetParResult(slot))) {
    XString path;
    // The language is a folder in the path, so each language needs its own set of pictures. Result
    // 7 reads EndShot/event_par.tga below that folder.
    path.PrintF("common:/ET/%s/%s", EventsSFX::GetEventLanguage().c_str(), pFile);
    m_pParResultBitmap = MakePanelBitmap("ParResultPlaceHolder", kTallyScene, path.c_str(), XVector3{30.0f, 9.0f, 0.0f},
                                         XVector3{78.0f, 19.5f, 0.0f}, false);
  }

  // 11. The bonus gift collected on the hole.
  const RuvaShopCatalogue::ShopItemInfo* pItem =
      pGame ? pGame->GetCollectedShopItem(course, hole, true, true) : nullptr;
  // The gift is revealed in two stages: the mesh and its text in step 16, then the item's picture
  // and name in step 18. Without an item none of the four is built here.
  if (pItem) {
    m_pGiftMesh = MakeMesh("Gift", kTallyScene);
    // The BaseMesh and the mesh inside it are tested separately, because the object can exist with
    // nothing to draw. The gift steps repeat the inner test for the same reason.
    if (m_pGiftMesh && m_pGiftMesh->m_pMesh) {
      AttachToPanel(m_pGiftMesh->m_pMesh.Get());
      m_pGiftMesh->m_pMesh->SetPosition(XVector3{30.0f, 15.0f, 0.0f}, false);
      m_pGiftMesh->m_pMesh->SetScale(XVector3{4.5f, 4.5f, 4.5f}, false);
      m_pGiftMesh->m_pMesh->SetVisibility(false);
    }
    // This wording is only a starting value: step 16 replaces it with FEText.NewItemUnlocked
    // before it makes the text visible.
    m_pGiftText = MakeText(TextMan::GetText("FEText.BonusGiftCollected").c_str(), 150.0f, 14.0f, kTallyScene,
                           XVector3{355.0f, 120.0f, 0.0f}, kWhite, kTextJustification_Centre, false);
    XString image;
    image.PrintF("common:/%s", pItem->m_SmallImage.c_str());
    // The catalogue's adjuster multiplies a base scale of 26, so an adjuster of 1.5 gives 39 on
    // each axis.
    const float scale = pItem->m_ScaleAdjuster * 26.0f;
    m_pUnlockBitmap = MakePanelBitmap("UnlockPlaceHolder", kTallyScene, image.c_str(), XVector3{30.0f, 15.0f, 0.0f},
                                      XVector3{scale, scale, scale}, false);
    // The lookup is done twice because the text found under the item's name is itself the key of
    // the name to display. A single lookup would put that inner key on screen.
    const XString name = TextMan::GetText(TextMan::GetText(pItem->m_ItemName.c_str()).c_str());
    m_pUnlockText = MakeText(name.c_str(), 150.0f, 14.0f, kTallyScene, XVector3{355.0f, 120.0f, 0.0f}, kWhite,
                             kTextJustification_Centre, false);
  }

  // 12. The hole this one unlocked.
  uint32_t nextCourse = course;
  uint32_t nextHole = hole + 1;
  // The last hole of a course leads to hole 0 of the next one. After the last hole of course 3,
  // nextCourse becomes 4 and fails the bounds below, so neither an unlock nor a locked note is
  // prepared.
  if (hole >= kLastHoleOfCourse) {
    nextCourse = course + 1;
    nextHole = 0;
  }
  const RuvaCourseCatalogue::CourseInfo* pNextCourse =
      pGame && nextCourse < 4 ? pGame->GetCourseInfo(nextCourse) : nullptr;
  // Only the just unlocked status is announced; a hole that was already open gets neither this
  // announcement nor the locked note. The index bounds are tested before the status is asked for.
  if (nextHole <= kLastHoleOfCourse && nextCourse < 4 && pGame &&
      pGame->GetHoleUnlockStatus(nextCourse, nextHole, false) == RuvaUnlockRules::kUnlock_JustUnlocked && pNextCourse) {
    // The course data names the picture with its extension; the path adds
    // it, so a name ending in ".tga" is taken without it.
    std::string name = pNextCourse->m_InfoImage[nextHole].c_str() ? pNextCourse->m_InfoImage[nextHole].c_str() : "";
    // A name such as "picture.tga" becomes "picture", and the path then ends in a single
    // extension. The length test comes first because size() - 4 would wrap around on a shorter
    // name.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0) name.resize(name.size() - 4);
    XString info;
    info.PrintF("common:/RuvaScreens/%s.tga", name.c_str());
    m_pNextHoleBitmap = MakePanelBitmap("NextHolePlaceHolder", kTallyScene, info.c_str(), XVector3{30.0f, 15.0f, 0.0f},
                                        XVector3{75.0f, 38.0f, 0.0f}, false);
    // Index 0 can only come from stepping into the following course, so it is worded as a new
    // course rather than a new hole.
    m_pNextHoleText =
        MakeText(TextMan::GetText(nextHole != 0 ? "FEText.NewHoleUnlocked" : "FEText.NewCourseUnlocked").c_str(),
                 150.0f, 14.0f, kTallyScene, XVector3{355.0f, 115.0f, 0.0f}, kGold, kTextJustification_Centre, false);
    XString intro;
    intro.PrintF("common:/ET/%s/%s", EventsSFX::GetEventLanguage().c_str(),
                 EventsSFX::GetHoleIntroResourceName(nextCourse, nextHole).c_str());
    // Step 6 makes the announcement only if this picture, the next hole's picture and the text
    // were all created.
    m_pHoleNameBitmap = MakePanelBitmap("HoleNamePlaceHolder", kHoleNameScene, intro.c_str(),
                                        XVector3{30.0f, 15.0f, 0.0f}, XVector3{72.0f, 18.0f, 0.0f}, false);
  }

  // The next hole stays locked: it opens once this hole is finished within
  // its par, which the player reads under the panel from the announcements
  // on, up to the buttons that offer no next hole.
  if (nextHole <= kLastHoleOfCourse && nextCourse < 4 && pGame && pNextCourse &&
      pGame->GetHoleUnlockStatus(nextCourse, nextHole, false) == RuvaUnlockRules::kUnlock_Locked) {
    XString note = TextMan::GetText(nextHole != 0 ? "FEText.NextHoleLocked" : "FEText.NextCourseLocked");
    // PAR and HOLE are placeholders inside the translated text. The par is that of the hole just
    // played, while the number belongs to the next hole and is counted from 1, so index 3 reads as
    // 4.
    note = TextMan::SearchReplace(note, "PAR", Number(par).c_str());
    note = TextMan::SearchReplace(note, "HOLE", Number(nextHole + 1).c_str());
    m_pNextHoleLockedText = MakeText(note.c_str(), kNextHoleLockedWidth, kNextHoleLockedSize, kTallyScene,
                                     kNextHoleLockedPosition, kWhite, kTextJustification_Centre, false);
  }

  // 13. A completed course.
  StatsService& trophies = StatsService::Instance();
  if (trophies.GetNumRecentTrophies() != 0) {
    for (uint32_t t = 0; t < 4; ++t) {
      if (!trophies.IsTrophyRecent(t)) continue;
      m_pCourseCompleteText = MakeText(TextMan::GetText(kCourseCompleteKeys[t]).c_str(), 180.0f, 13.0f, kTallyScene,
                                       XVector3{349.0f, 159.0f, 0.0f}, kGold, kTextJustification_Centre, false);
      // There is a single course text, so the first recent trophy in index order supplies it.
      // Steps 25 and 26 go through the trophies separately.
      break;
    }
  }

  // 14. The tally runs; the player may skip it.
  EnterSkipMode(&ScorecardScreen::ShowFinalCareerStats);
}

// A state machine that runs at most one step per call. A step does its work, then stores the next
// step and usually the time it is due; calls before that time leave at the bDue test. Steps that
// must wait for something other than the clock do not look at bDue.
void ScorecardScreen::Update_HoleTally_Career(uint32_t time) {
  // This comes before the switch so that a reaction started by a step in the same call follows the
  // idle clip instead of being replaced by it. In the summary the mask gives 0 to 3, so about one
  // idle in four is a clap.
  if (CreatureIdle()) {
    if (m_uTallyStep == kCareerStep_Final)
      PlayCreature((XApp::SSRLogicalRand() & 3) == 0 ? "Clap" : "Breathe");
    else
      PlayCreature("Breathe");
  }
  const uint32_t T = time;
  // Worked out once, before the switch. A step that stores T as the next due time is therefore
  // followed by its successor on the next call, not within this one.
  const bool bDue = T >= m_uNextStepTime;
  switch (m_uTallyStep) {
    case 0:
      ShowCreature(true);
      SetInstanceVisible(m_pTallyIcons.Get(), true);
      SetTextVisible(m_pGolferName.Get(), true);
      m_uNextStepTime = T + 1000;
      m_uTallyStep = 1;
      break;
    case 1:
      if (!bDue) break;
      SetIconFrame(0, kObjectiveFrames[0]);
      PlayRuvaSound("Tally_Stat");
      m_uNextStepTime = T;
      m_uTallyStep = 2;
      break;
    case 2:
      if (!bDue) break;
      // The picture stands in for the label and value when there is one. Step 4 makes the same
      // test to take away whichever was shown, so the two must change together.
      if (m_pParResultBitmap)
        m_pParResultBitmap->SetVisibility(true);
      else
        ShowStat(TextMan::GetText("FEText.HolePar"), TextDeltaStrokesString(m_iStrokeDifference));
      if (m_bObjectiveMet[0]) {
        PlayCreature("ThumbsUp");
        PlayRuvaSound("CrowdCheerHi_1");
      } else {
        PlayCreature("SadShakeHead");
        PlayRuvaSound("CrowdDisHi_1");
      }
      m_uNextStepTime = T + 2000;
      m_uTallyStep = 3;
      break;
    case 3:
      if (!bDue) break;
      // The golfer's reaction came in step 2; the verdict on the icon follows here, either a tick
      // or a grey icon but not both.
      if (m_bObjectiveMet[0]) {
        PlayRuvaSound("Tally_Tick");
        ShowTick(0, true);
      } else {
        SetIconColour(0, kGrey);
      }
      m_uNextStepTime = T + 1000;
      m_uTallyStep = 4;
      break;
    case 4:
      if (!bDue) break;
      if (m_pParResultBitmap)
        m_pParResultBitmap->SetVisibility(false);
      else
        HideStat();
      if (m_pCourseCompleteText) {
        m_pCourseCompleteText->SetVisibility(true);
        PlayCreature("Win2");
        PlayRuvaSound("Tally_Unlock");
        PlayRuvaSound("CrowdCheerHi_1");
        m_uNextStepTime = T + 3000;
        m_uTallyStep = 5;
      } else {
        // No due time is needed, since step 6 does not test bDue and runs on the next call.
        m_uTallyStep = 6;
      }
      break;
    case 5:
      if (!bDue) break;
      SetTextVisible(m_pCourseCompleteText.Get(), false);
      m_uTallyStep = 6;
      break;
    case 6:
      // If one of the three is missing, the tally takes the other branch and shows the locked
      // note, which was built only for a next hole that is still locked. No later step hides that
      // note, so it stays through to the summary.
      if (m_pNextHoleBitmap && m_pNextHoleText && m_pHoleNameBitmap) {
        m_pNextHoleBitmap->SetVisibility(true);
        m_pNextHoleText->SetVisibility(true);
        m_pHoleNameBitmap->SetVisibility(true);
        PlayCreature("Win6");
        PlayRuvaSound("Tally_Unlock");
        PlayRuvaSound("CrowdCheerHi_2");
        m_uNextStepTime = T + 3000;
        m_uTallyStep = 7;
      } else {
        SetTextVisible(m_pNextHoleLockedText.Get(), true);
        m_uNextStepTime = T + 750;
        m_uTallyStep = 8;
      }
      break;
    case 7:
      if (!bDue) break;
      SetInstanceVisible(m_pNextHoleBitmap.Get(), false);
      SetTextVisible(m_pNextHoleText.Get(), false);
      SetInstanceVisible(m_pHoleNameBitmap.Get(), false);
      m_uNextStepTime = T + 750;
      m_uTallyStep = 8;
      break;
    case 8:
      if (!bDue) break;
      SetIconFrame(1, kObjectiveFrames[1]);
      PlayRuvaSound("Tally_Stat");
      m_uNextStepTime = T;
      m_uTallyStep = 9;
      break;
    case 9: {
      if (!bDue) break;
      XString value;
      value.PrintF("%d", (int)m_iCoins);
      ShowStat(TextMan::GetText("FEText.CoinsCollected"), value);
      // The creature reacts to the count, while the tick in step 10 depends on the hole's total.
      // With 3 coins out of 5 it claps and the icon still turns grey.
      if (m_iCoins < 1) {
        PlayCreature("Cry");
        PlayRuvaSound("CrowdDisLo_1");
      } else {
        PlayCreature("Clap");
        PlayRuvaSound("CrowdCheerHi_2");
      }
      m_uNextStepTime = T + 2000;
      m_uTallyStep = 10;
      break;
    }
    case 10:
      if (!bDue) break;
      if (m_bObjectiveMet[1]) {
        PlayRuvaSound("Tally_Tick");
        ShowTick(1, true);
      } else {
        SetIconColour(1, kGrey);
      }
      m_uNextStepTime = T + 1000;
      m_uTallyStep = 11;
      break;
    case 11:
      if (!bDue) break;
      HideStat();
      m_uNextStepTime = T + 750;
      // A hole without crates goes straight to the skill points at step 20. That jump also passes
      // over steps 16 to 19, which are entered only from step 15.
      m_uTallyStep = m_bHasCrateObjectives ? 12 : 20;
      break;
    case 12:
      if (!bDue) break;
      SetIconFrame(2, kObjectiveFrames[2]);
      PlayRuvaSound("Tally_Stat");
      m_uNextStepTime = T;
      m_uTallyStep = 13;
      break;
    case 13: {
      if (!bDue) break;
      XString value;
      value.PrintF("%d", (int)m_iCrates);
      ShowStat(TextMan::GetText("FEText.CratesCollected"), value);
      if (m_iCrates < 1) {
        PlayCreature("Doh");
        PlayRuvaSound("CrowdDisLo_1");
      } else {
        PlayCreature("NodPlayer");
        PlayRuvaSound("CrowdCheerHi_1");
      }
      m_uNextStepTime = T + 2000;
      m_uTallyStep = 14;
      break;
    }
    case 14:
      if (!bDue) break;
      if (m_bObjectiveMet[2]) {
        PlayRuvaSound("Tally_Tick");
        ShowTick(2, true);
      } else {
        SetIconColour(2, kGrey);
      }
      m_uNextStepTime = T + 1000;
      m_uTallyStep = 15;
      break;
    case 15:
      if (!bDue) break;
      HideStat();
      m_uNextStepTime = T + 750;
      // Steps 16 to 18 use the gift mesh and its text without testing those two pointers again, so
      // this condition has to keep covering both.
      m_uTallyStep = m_pGiftMesh && m_pGiftText ? 16 : 20;
      break;
    case 16:
      if (!bDue) break;
      if (m_pGiftMesh->m_pMesh) m_pGiftMesh->m_pMesh->SetVisibility(true);
      // A negative id means there is no such clip, and the gift is then shown without the
      // animation.
      if (const int32_t loop = m_pGiftMesh->GetAnimID("Loop"); loop >= 0)
        m_pGiftMesh->PlayAnim(uint32_t(loop), 1.0f, true, false, 0.0f, false);
      m_pGiftText->SetUTF8String(TextMan::GetText("FEText.NewItemUnlocked").c_str());
      m_pGiftText->SetVisibility(true);
      PlayCreature("Win2");
      PlayRuvaSound("CrowdCheerHi_2");
      m_uNextStepTime = T + 3000;
      m_uTallyStep = 17;
      break;
    case 17:
      if (!bDue) break;
      if (const int32_t activate = m_pGiftMesh->GetAnimID("Activate"); activate >= 0)
        m_pGiftMesh->PlayAnim(uint32_t(activate), 1.0f, false, false, 0.0f, false);
      m_pGiftText->SetVisibility(false);
      PlayRuvaSound("Balloon_Pop");
      // No due time is stored, because step 18 waits for the mesh's clip to end rather than for
      // the clock.
      m_uTallyStep = 18;
      break;
    case 18:
      // A gift whose mesh never came up has no clip to wait for.
      if (m_pGiftMesh->m_pMesh && m_pGiftMesh->GetCurrentAnim() != BaseMesh::kNoAnim) break;
      SetInstanceVisible(m_pUnlockBitmap.Get(), true);
      SetTextVisible(m_pUnlockText.Get(), true);
      PlayCreature("Cheer");
      PlayRuvaSound("CrowdCheerHi_1");
      PlayRuvaSound("Tally_Unlock");
      m_uNextStepTime = T + 3000;
      m_uTallyStep = 19;
      break;
    case 19:
      if (!bDue) break;
      SetInstanceVisible(m_pUnlockBitmap.Get(), false);
      SetTextVisible(m_pUnlockText.Get(), false);
      m_uNextStepTime = T + 750;
      m_uTallyStep = 20;
      break;
    case 20:
      if (!bDue) break;
      SetIconFrame(3, kObjectiveFrames[3]);
      PlayRuvaSound("Tally_Stat");
      m_uNextStepTime = T;
      m_uTallyStep = 21;
      break;
    case 21:
      if (!bDue) break;
      ShowStat(TextMan::GetText("FEText.SkillPoints"), XString("0"));
      // CountUp advances this member through a reference in step 22, so it has to be back at 0
      // before the count begins.
      m_fCountUpValue = 0.0f;
      m_uNextStepTime = T + 400;
      m_uTallyStep = 22;
      break;
    case 22:
      if (!bDue) break;
      // Step 22 repeats on each call until CountUp reports the end, so StartScoreCount is called
      // on each of those passes. StopScoreCount follows at the end of the count, or from
      // ShowFinalCareerStats when the player skips.
      StartScoreCount();
      if (CountUp(m_fCountUpValue, float(m_iSkillPoints))) {
        // The last text is written from the integer rather than from the running float, so it
        // shows the exact score.
        if (m_pStatValue) m_pStatValue->SetUTF8String(HudMan2::FormatScore(unsigned(m_iSkillPoints)));
        StopScoreCount();
        m_uNextStepTime = T + 750;
        m_uTallyStep = 23;
      } else if (m_pStatValue) {
        // The inner cast drops the fraction: a running value of 1234.7 is shown as 1234.
        m_pStatValue->SetUTF8String(HudMan2::FormatScore(unsigned(int32_t(m_fCountUpValue))));
      }
      break;
    case 23:
      if (!bDue) break;
      if (m_bObjectiveMet[3]) {
        PlayRuvaSound("Tally_Tick");
        ShowTick(3, true);
        PlayRuvaSound("CrowdCheerHi_2");
        PlayCreature("Dance");
      } else {
        SetIconColour(3, kGrey);
        PlayRuvaSound("CrowdDisHi_1");
        PlayCreature("Tantrum2");
      }
      m_uNextStepTime = T + 1000;
      m_uTallyStep = 24;
      break;
    case 24:
      if (!bDue) break;
      HideStat();
      m_uNextStepTime = T + 750;
      // Starts the walk through the trophies: steps 25 and 26 alternate, one showing and one
      // hiding, until ShowNextTrophy returns false.
      m_uTrophyIndex = 0;
      m_uTallyStep = 25;
      break;
    case 25:
      if (!bDue) break;
      // Success stores no due time in this step; the current time and the 4000 are handed to
      // ShowNextTrophy instead.
      if (ShowNextTrophy(T, 4000, false)) {
        PlayCreature("Win5");
        m_uTallyStep = 26;
      } else {
        m_uTallyStep = 27;
      }
      break;
    case 26:
      if (!bDue) break;
      HideTrophy();
      m_uNextStepTime = T + 750;
      // Without this increment step 25 would ask for the same trophy again and the loop would not
      // move on.
      ++m_uTrophyIndex;
      m_uTallyStep = 25;
      break;
    case 27:
      if (!bDue) break;
      ShowFinalCareerStats();
      break;
    default:
      break;
  }
}

// Reached from step 27 or, through skip mode, from an earlier step. It therefore assumes nothing
// about what is on screen: it hides what the steps may have left showing, then sets the lines,
// icons and ticks to their end state.
void ScorecardScreen::ShowFinalCareerStats() {
  // The credits are awarded with the summary, so a player who skips the tally receives them as
  // well.
  StatsService::Instance().AwardHoleCompleteCredits();
  // A skip can interrupt the count in step 22, before that step has stopped it.
  StopScoreCount();
  HideStat();
  if (m_pGiftMesh && m_pGiftMesh->m_pMesh) m_pGiftMesh->m_pMesh->SetVisibility(false);
  SetTextVisible(m_pGiftText.Get(), false);
  SetInstanceVisible(m_pUnlockBitmap.Get(), false);
  SetTextVisible(m_pUnlockText.Get(), false);
  SetInstanceVisible(m_pNextHoleBitmap.Get(), false);
  SetTextVisible(m_pNextHoleText.Get(), false);
  SetInstanceVisible(m_pHoleNameBitmap.Get(), false);
  SetInstanceVisible(m_pParResultBitmap.Get(), false);
  SetTextVisible(m_pCourseCompleteText.Get(), false);
  HideTrophy();
  PlayRuvaSound("Tally_Stat");
  for (const ZymPtr<LimitedSizeText>& p : m_pStatLines) SetTextVisible(p.Get(), true);
  // Step 6 may not have run yet when the player skips, so the note is shown from here too.
  SetTextVisible(m_pNextHoleLockedText.Get(), true);
  for (uint32_t i = 0; i < kNumObjectives; ++i) {
    // The crate icon keeps its blank frame on a hole without crates. Without this test it would
    // appear and be ticked, since zero out of zero counts as met.
    if (i == kCrateObjective && !m_bHasCrateObjectives) continue;
    // An objective the tally had not reached still carries the blank frame, so the frame is set
    // before the tick or the grey.
    SetIconFrame(i, kObjectiveFrames[i]);
    if (m_bObjectiveMet[i])
      ShowTick(i, true);
    else
      SetIconColour(i, kGrey);
  }
  LeaveSkipMode();
  // The idle choice at the top of the update tests for this value before it mixes claps into the
  // breathing.
  m_uTallyStep = kCareerStep_Final;
}
