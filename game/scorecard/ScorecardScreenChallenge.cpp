// The challenge hole tally of ScorecardScreen: the result recorded in the
// profile, four result lines, the score counted up beside its icon and
// ticked or greyed against the hole's target, the new bests pulsed, the
// trophies awarded and the summary.
#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "hud/HudMan2.h"
#include "profile/UserProfileMan.h"
#include "scorecard/ScorecardScreen.h"
#include "scoring/StatsService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "widgets/MenuBox.h"

namespace {

constexpr float kLineY[ScorecardScreen::kNumChallengeLines] = {195.0f, 171.0f, 147.0f, 123.0f};
constexpr float kScoreY = -64.0f;
constexpr float kTwoPi = 6.2831855f;

// One challenge type's profile records.
struct ChallengeRecords {
  // These pointers let the tally handle the challenge types with the same code. They are called
  // with the course as key; getTimes returns two times through its references, and the two
  // recorders return whether the value is a new best.
  uint32_t (*getScore)(uint32_t);
  void (*getTimes)(uint32_t, float&, float&);
  bool (*recordTime)(uint32_t, float);
  bool (*recordScore)(uint32_t, uint32_t);
};

// A type without a case falls back to the skill shot functions, so a newly added challenge would
// read and write the skill shot records until it gets a case here.
ChallengeRecords RecordsOf(uint32_t type) {
  switch (type) {
    case ScorecardScreen::kGolf_TimeAttack:
      return {&UserProfileMan::TimeAttackGetScore, &UserProfileMan::TimeAttackGetTimes, &UserProfileMan::TimeAttackTime,
              &UserProfileMan::TimeAttackScore};
    case ScorecardScreen::kGolf_ChipIn:
      return {&UserProfileMan::ChipInGetScore, &UserProfileMan::ChipInGetTimes, &UserProfileMan::ChipInTime,
              &UserProfileMan::ChipInScore};
    case ScorecardScreen::kGolf_Targets:
      return {&UserProfileMan::TargetGetScore, &UserProfileMan::TargetGetTimes, &UserProfileMan::TargetTime,
              &UserProfileMan::TargetScore};
    case ScorecardScreen::kGolf_KeepUps:
      return {&UserProfileMan::KeepUpsGetScore, &UserProfileMan::KeepUpsGetTimes, &UserProfileMan::KeepUpsTime,
              &UserProfileMan::KeepUpsScore};
    default:
      return {&UserProfileMan::SkillShotGetScore, &UserProfileMan::SkillShotGetTimes, &UserProfileMan::SkillShotTime,
              &UserProfileMan::SkillShotScore};
  }
}

// The challenge clock's full time of the type, in ms: time attack and
// targets count down from their own maxima, the others from the skill
// shot's, as the turn logic's clocks do.
float MaxTimeOf(uint32_t type) {
  const CommonGameData* pGame = CommonGameData::c_pTheInstance;
  // Without game data the full time is 0, which makes the time taken 0 as well.
  if (!pGame) return 0.0f;
  switch (type) {
    case ScorecardScreen::kGolf_TimeAttack:
      return float(pGame->m_TimeAttack_ScoreMaxTime);
    case ScorecardScreen::kGolf_Targets:
      return float(pGame->m_Target_ScoreMaxTime);
    default:
      return float(pGame->m_SkillShot_ScoreMaxTime);
  }
}

}  // namespace

// Works out score and time, fills the lines with the previous bests and only then records the
// result. Since this changes the profile, running it again for the same result would compare that
// result with itself. The score's icon, text and tick are left to the first DisplayChallengeScore.
void ScorecardScreen::Populate_HoleTally_Challenge() {
  const uint32_t type = CommonGameData::GetRuvaGameType();
  const uint32_t slot = GolferSlot();
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  CommonGameData* pGame = CommonGameData::c_pTheInstance;

  // 1. The title moves right.
  if (m_pTitleBitmap) m_pTitleBitmap->SetPosition(XVector3{145.0f, 292.0f, 0.0f}, false);

  // 2. The creature, clapping once it shows.
  if (m_pCreature && m_pCreature->m_pMesh) {
    ApplyCreatureLooks();
    ShowCreature(false);
    // The mood only selects a clip for later: ChallengeIdle turns it into one when the update next
    // finds the creature idle.
    m_iCreatureMood = 1;
  }
  PlayRuvaSound("CrowdCheerHi_1");

  // 3 and 4. The golfer's name and the four lines.
  m_pGolferName = MakeText(CommonGameData::GetGameSlotTitle(slot).c_str(), 211.0f, 15.0f, kTallyScene,
                           XVector3{0.0f, 76.0f, 0.0f}, kWhite, kTextJustification_Centre, false);
  if (m_pGolferName && m_pPanelBox) m_pGolferName->AppendToResource(m_pPanelBox->pResource());
  for (uint32_t i = 0; i < kNumChallengeLines; ++i)
    m_pChallengeLines[i] = MakeText("", 150.0f, 12.0f, kTallyScene, XVector3{281.0f, kLineY[i], 0.0f}, kWhite,
                                    kTextJustification_Left, false);

  // 5. The result.
  m_uChallengeScore = 0;
  m_bNewBestScore = false;
  m_bNewBestTime = false;
  m_fTimeTaken = 0.0f;
  TurnsService* pTeams = TurnsService::Teams();
  TurnsService* pTurns = TurnsService::Running();
  StatsService* pScoring = StatsService::Scoring();
  if (type != kGolf_ChipIn && type != kGolf_KeepUps) {
    // One second is taken off the countdown before the rest is turned into milliseconds: 21 on the
    // clock gives 20000.
    const float left = pTurns ? (pTurns->GetCountdownTimeLeft() - 1.0f) * 1000.0f : 0.0f;
    // With a full time of 60000 and 20000 left, 40000 were taken. Less than one second on the
    // clock would make the remainder negative; it is held at 0 so that the time taken cannot
    // exceed the full time.
    m_fTimeTaken = MaxTimeOf(type) - (left > 0.0f ? left : 0.0f);
  }
  // The hole's record is read as the tally always has (a creature of no
  // team is noted in the log); the score comes from the game data.
  if (pScoring) pScoring->GetCurrentHolePoints();
  if (pGame) {
    const uint32_t score = pGame->CalculateCurrentChallengeScore();
    // The value that stands for no score is replaced by 0 here, before it could be counted up,
    // compared with the threshold or recorded.
    m_uChallengeScore = score == RuvaScores::kNoChallengeScore ? 0 : score;
  }
  // Without a profile (nothing to compare with or record in) the bests
  // read 0 and nothing is new.
  const ChallengeRecords records = RecordsOf(type);
  const bool bProfile = UserProfileMan::GetCurrent() != nullptr;
  if (!bProfile) g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: no profile; the challenge is not recorded\n");
  float current = 0.0f;
  float best = 0.0f;
  if (bProfile) records.getTimes(course, current, best);
  const XString countLine = type == kGolf_ChipIn || type == kGolf_Targets
                                ? TextValueString("FEText.NumChipIns", pScoring ? pScoring->GetNumChipIns() : 0)
                            : type == kGolf_KeepUps
                                ? TextValueString("FEText.NumBounces", pScoring ? pScoring->GetNumBallBounces() : 0)
                                : TextValueString("FEText.NumShots", pTeams ? pTeams->GetTeamNumTurns(slot) : 0);
  const float teamTime = pTeams ? pTeams->GetCurrentTeamTime() : 0.0f;
  const XString timeLine = type == kGolf_ChipIn    ? TextTimeString("FEText.TimeSurvived", teamTime)
                           : type == kGolf_KeepUps ? TextTimeString("FEText.TimeAirborne", teamTime)
                                                   : TextTimeString("FEText.TimeTaken", m_fTimeTaken);
  const XString lines[kNumChallengeLines] = {
      TextScoreString("FEText.BestScore", bProfile ? int32_t(records.getScore(course)) : 0),
      TextTimeString("FEText.BestTime", best),
      countLine,
      timeLine,
  };
  for (uint32_t i = 0; i < kNumChallengeLines; ++i)
    if (m_pChallengeLines[i]) m_pChallengeLines[i]->SetUTF8String(lines[i].c_str());
  // The bests shown are those before this result; now it is recorded.
  m_fRecordedTime = type == kGolf_ChipIn || type == kGolf_KeepUps ? teamTime : m_fTimeTaken;
  // bProfile stands first so that the recorder is not called without a profile. The results decide
  // whether steps 4 and 5 pulse their lines.
  m_bNewBestTime = bProfile && records.recordTime(course, m_fRecordedTime);
  m_bNewBestScore = bProfile && records.recordScore(course, m_uChallengeScore);
  const RuvaCourseCatalogue::CourseInfo* pCourse =
      pGame && course < RuvaCourseCatalogue::kNumCourses ? pGame->GetCourseInfo(course) : nullptr;
  const uint32_t threshold = pCourse && hole < RuvaCourseCatalogue::kNumHoleSlots ? pCourse->m_ScoreThreshold[hole] : 0;
  // Reaching the threshold exactly is a pass. Without course data the threshold is 0 and any score
  // passes.
  m_bChallengePassed = m_uChallengeScore >= threshold;

  // 6. The score line starts cleared.
  m_pChallengeIcon = nullptr;
  // With the three pointers cleared, the first DisplayChallengeScore of this tally builds new
  // parts instead of reusing those of an earlier hole.
  m_pChallengeScoreText = nullptr;
  m_pChallengeTick = nullptr;
  m_uChallengeStep = 0;

  // 7. The player may skip.
  EnterSkipMode(&ScorecardScreen::ShowFinalChallengeStats);
}

// Creates whichever part of the score row is missing, then lays the row out again. The layout is
// repeated on each call because the text grows wider as the count gains digits.
void ScorecardScreen::DisplayChallengeScore(uint32_t score, bool bTicked, bool bGreyed) {
  if (!m_pChallengeIcon) {
    ZymPtr<IXResourceInstance> pInstance;
    if (GRM::CreateInstance("HoleIcons", pInstance, kIconScene, false) >= 0 && pInstance &&
        pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pChallengeIcon = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
      AttachToPanel(m_pChallengeIcon.Get());
      m_pChallengeIcon->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
      m_pChallengeIcon->SetScale(XVector3{1.0f, 1.0f, 1.0f}, false);
      m_pChallengeIcon->SetVisibility(true);
      m_pChallengeIcon->SetNumSprites(1);
      // Frame 4 is the one the career tally uses for the skill points objective.
      if (uint8_t* p = m_pChallengeIcon->EditSpriteFrames()) p[0] = 4;
      if (XCoord3f* p = m_pChallengeIcon->EditSpritePositions()) p[0] = XCoord3f{0.0f, kScoreY, 0.0f};
      if (XVector2f* p = m_pChallengeIcon->EditSpriteSizes()) p[0] = XVector2f{24.0f, 24.0f};
      if (XColor4ub* p = m_pChallengeIcon->EditSpriteColors()) p[0] = kWhite;
      if (uint8_t* p = m_pChallengeIcon->EditSpriteVisibilities()) p[0] = 1;
    }
  }
  if (!m_pChallengeScoreText) {
    m_pChallengeScoreText =
        MakeText("", 130.0f, 15.0f, kTallyScene, XVector3{0.0f, kScoreY, 0.0f}, kWhite, kTextJustification_Left, true);
    if (m_pChallengeScoreText && m_pPanelBox) m_pChallengeScoreText->AppendToResource(m_pPanelBox->pResource());
  }
  if (!m_pChallengeTick) {
    m_pChallengeTick = MakeBitmap("Tick", kTallyScene);
    if (m_pChallengeTick) {
      AttachToPanel(m_pChallengeTick.Get());
      m_pChallengeTick->SetScale(XVector3{12.5f, 12.5f, 12.5f}, false);
      m_pChallengeTick->SetVisibility(false);
    }
  }
  // The row is laid out only when it is complete. A part that could not be created stays null and
  // is tried again on the next call.
  if (!m_pChallengeIcon || !m_pChallengeScoreText || !m_pChallengeTick) return;
  m_pChallengeScoreText->SetUTF8String(HudMan2::FormatScore(score));
  // The width is read after the new text is set, because the position of the whole row depends on
  // it.
  const float w = m_pChallengeScoreText->GetWidth();
  // Icon, tick and text share a row w + 53 wide that is centred on 0. For a text 47 wide, x is
  // -50: the icon goes to -26, the tick to -15, and the text runs from 3 to 50.
  const float x = -(w + 53.0f) * 0.5f;
  if (XCoord3f* p = m_pChallengeIcon->EditSpritePositions()) p[0] = XCoord3f{x + 24.0f, kScoreY, 0.0f};
  if (XColor4ub* p = m_pChallengeIcon->EditSpriteColors()) p[0] = bGreyed ? kGrey : kWhite;
  if (bTicked) {
    m_pChallengeTick->SetPosition(XVector3{x + 35.0f, -74.0f, 0.0f}, false);
    m_pChallengeTick->SetVisibility(true);
  } else {
    m_pChallengeTick->SetVisibility(false);
  }
  m_pChallengeScoreText->SetPosition(XVector3{x + 53.0f, kScoreY, 0.0f});
  m_pChallengeScoreText->SetJustification(kTextJustification_Left);
}

// Called when the creature has run out of a clip. A change of mood therefore shows with the next
// clip and does not cut off the current one.
void ScorecardScreen::ChallengeIdle() {
  static const char* const kHappy[4] = {"Cheer", "Win5", "NodPlayer", "ThumbsUp"};
  static const char* const kJoy[3] = {"Dance", "Win2", "Win3"};
  switch (m_iCreatureMood) {
    case 0:
      PlayCreature("Breathe");
      break;
    case 1:
      PlayCreature("Clap");
      break;
    case 2:
      // The mask fits a list of exactly four clips, as the remainder by 3 below fits its list of
      // three. A list that changes length needs its own expression changed with it.
      PlayCreature(kHappy[XApp::SSRLogicalRand() & 3]);
      break;
    case 3:
      PlayCreature(kJoy[XApp::SSRLogicalRand() % 3]);
      break;
    default:
      break;
  }
}

// Plays one pulse on a line, a step per call, and returns true on the call that completes it. The
// caller must reset m_fPulseAngle to 0 before the next line can pulse.
bool ScorecardScreen::PulseLine(uint32_t line) {
  LimitedSizeText* pLine = line < kNumChallengeLines ? m_pChallengeLines[line].Get() : nullptr;
  // An angle of 0 marks the start of a pulse, so the new text, the gold colour and the sounds are
  // not repeated on the calls that follow.
  if (m_fPulseAngle == 0.0f) {
    const XString text = line == 0 ? TextScoreString("FEText.BestScore", int32_t(m_uChallengeScore))
                                   : TextTimeString("FEText.BestTime", m_fRecordedTime);
    if (pLine) {
      pLine->SetUTF8String(text.c_str());
      pLine->SetColor(kGold);
    }
    PlayRuvaSound("Tally_Tick");
    PlayRuvaSound("CrowdCheerHi_1");
    m_iCreatureMood = 2;
  }
  // The angle grows by 10 radians a second whatever the frame rate, so a full turn of about 6.28
  // takes roughly 0.63 seconds.
  m_fPulseAngle += 10.0f * m_fUpdateSeconds;
  const bool bOver = m_fPulseAngle > kTwoPi;
  // Stopping at exactly one turn brings the sine back to about 0, so the line ends at its normal
  // height of 12. On the way the height swings between 15.5 and 8.5.
  if (bOver) m_fPulseAngle = kTwoPi;
  if (pLine) pLine->SetScale(XVector3{12.0f, 12.0f + 3.5f * std::sin(m_fPulseAngle), 12.0f}, true);
  return bOver;
}

// Works like the career update, with one step per call and bDue fixed before the switch. The idle
// clip is chosen from the mood, which the steps set instead of starting clips themselves.
void ScorecardScreen::Update_HoleTally_Challenge(uint32_t time) {
  if (CreatureIdle()) ChallengeIdle();
  const uint32_t T = time;
  const bool bDue = T >= m_uNextStepTime;
  switch (m_uChallengeStep) {
    case 0:
      ShowCreature(true);
      SetTextVisible(m_pGolferName.Get(), true);
      for (const ZymPtr<LimitedSizeText>& p : m_pChallengeLines) SetTextVisible(p.Get(), true);
      // The step moves on in the same call, so the credits are not awarded again by the next
      // update.
      StatsService::Instance().AwardChallengeCompleteCredits();
      m_uNextStepTime = T + 1000;
      m_uChallengeStep = 1;
      break;
    case 1:
      if (!bDue) break;
      m_iCreatureMood = 0;
      // This first call builds the row and shows 0, ready for the count in step 2.
      DisplayChallengeScore(0, false, false);
      m_fChallengeCountUpValue = 0.0f;
      m_uNextStepTime = T + 200;
      m_uChallengeStep = 2;
      break;
    case 2:
      if (!bDue) break;
      StartScoreCount();
      if (CountUp(m_fChallengeCountUpValue, float(m_uChallengeScore))) {
        // The final score is written from the integer, not from the running float, whose fraction
        // is cut off on the passes before.
        DisplayChallengeScore(m_uChallengeScore, false, false);
        StopScoreCount();
        m_uNextStepTime = T + 500;
        m_uChallengeStep = 3;
      } else {
        DisplayChallengeScore(uint32_t(m_fChallengeCountUpValue), false, false);
      }
      break;
    case 3:
      if (!bDue) break;
      if (m_bChallengePassed) {
        DisplayChallengeScore(m_uChallengeScore, true, false);
        PlayRuvaSound("Tally_Tick");
        PlayRuvaSound("CrowdCheerHi_2");
        m_iCreatureMood = 2;
      } else {
        DisplayChallengeScore(m_uChallengeScore, false, true);
        PlayRuvaSound("CrowdDisLo_2");
        m_iCreatureMood = 0;
      }
      m_uNextStepTime = T + 2000;
      m_fPulseAngle = 0.0f;
      m_uChallengeStep = 4;
      break;
    case 4:
      // This test comes before bDue: without a new best score the step does not sit out the 2000
      // set in step 3 but replaces it with 500 from now.
      if (!m_bNewBestScore) {
        m_uNextStepTime = T + 500;
        m_uChallengeStep = 5;
        break;
      }
      if (!bDue) break;
      if (PulseLine(0)) {
        m_uNextStepTime = T + 500;
        // PulseLine left the angle at a full turn. Step 5 needs it back at 0, or the best time
        // line would not get its new text and colour.
        m_fPulseAngle = 0.0f;
        m_uChallengeStep = 5;
      }
      break;
    case 5:
      if (m_bNewBestTime) {
        // The order of the two tests matters: PulseLine is not called before the step is due, and
        // after that it runs on each call until it returns true.
        if (!bDue || !PulseLine(1)) break;
      }
      m_uNextStepTime = T + 500;
      m_uTrophyIndex = 0;
      m_uChallengeStep = 6;
      break;
    case 6:
      if (!bDue) break;
      // Steps 6 and 7 alternate for as long as ShowNextTrophy finds one, and step 7 raises the
      // index in between. The joyful mood stays set after the last trophy, until the summary
      // changes it.
      if (ShowNextTrophy(T, 3000, true)) {
        m_iCreatureMood = 3;
        m_uChallengeStep = 7;
      } else {
        m_uChallengeStep = 8;
      }
      break;
    case 7:
      if (!bDue) break;
      HideTrophy();
      m_uNextStepTime = T + 750;
      ++m_uTrophyIndex;
      m_uChallengeStep = 6;
      break;
    case 8:
      if (!bDue) break;
      ShowFinalChallengeStats();
      break;
    default:
      break;
  }
}

// Ends the tally from step 8 or from a skip. Because a skip can come before the score row exists
// or a best has pulsed, it writes the final state in full instead of relying on earlier steps.
void ScorecardScreen::ShowFinalChallengeStats() {
  StopScoreCount();
  HideTrophy();
  // The pass flag and its opposite are passed together, so the score ends either ticked or greyed,
  // never both.
  DisplayChallengeScore(m_uChallengeScore, m_bChallengePassed, !m_bChallengePassed);
  if (m_bNewBestScore && m_pChallengeLines[0]) {
    m_pChallengeLines[0]->SetUTF8String(TextScoreString("FEText.BestScore", int32_t(m_uChallengeScore)).c_str());
    m_pChallengeLines[0]->SetColor(kGold);
    // A skip during the pulse would leave the line stretched, so its height is set back to 12
    // here.
    m_pChallengeLines[0]->SetScale(XVector3{12.0f, 12.0f, 12.0f}, true);
  }
  if (m_bNewBestTime && m_pChallengeLines[1]) {
    m_pChallengeLines[1]->SetUTF8String(TextTimeString("FEText.BestTime", m_fRecordedTime).c_str());
    m_pChallengeLines[1]->SetColor(kGold);
    m_pChallengeLines[1]->SetScale(XVector3{12.0f, 12.0f, 12.0f}, true);
  }
  PlayRuvaSound("Tally_Stat");
  for (const ZymPtr<LimitedSizeText>& p : m_pChallengeLines) SetTextVisible(p.Get(), true);
  // Returns the creature to the clapping it started with, whether the challenge was passed or not.
  m_iCreatureMood = 1;
  LeaveSkipMode();
  m_uChallengeStep = kChallengeStep_Final;
}
