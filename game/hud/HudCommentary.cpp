/*
 * Queues messages and slides them in and out one at a time. The two commentary Show calls look up
 * a text and hand it to QueuePush, which fills in the names; LogicUpdate takes the oldest message
 * when the shown banner is at position 0, then moves the position one step towards the target.
 * Position, target and countdown are all counted in logic steps. Initialize has to come before the
 * tweaks, because it resets the slide and delay lengths.
 */
#include "hud/HudCommentary.h"

#include <cstdio>
#include <string>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "frontend/api/IFrontEnd.h"
#include "hud/HudText.h"

// Indexed by the category number given to Show, so the order matters. Category 0 covers the keys
// "Com.LandDeath.1" to "Com.LandDeath.17"; a count above the lines that exist would draw keys
// without text.
const HudCommentary::Category HudCommentary::c_Categories[kNumCategories] = {
    {"Com.LandDeath.", 17},       {"Com.TeamDeath.", 20},  {"Com.GameDrawn.", 6},       {"Com.WaterDeath.", 19},
    {"Com.SuddenDeath.", 12},     {"Com.PlobKill1.", 12},  {"Com.PlobKill2.", 10},      {"Com.PlobKill3.", 7},
    {"Com.PlobKill4.", 6},        {"Com.PlobKill5.", 6},   {"Com.PlobKill6.", 6},       {"Com.PlobKill7.", 5},
    {"Com.PlobKill8.", 5},        {"Com.PlobKill9.", 5},   {"Com.3MinsLeft.", 7},       {"Com.CrateDrop.", 8},
    {"Com.WeaponsCrateDrop.", 4}, {"Com.HealthDrop.", 10}, {"Com.ReplayComments.", 10}, {"Com.DelayOver.", 5},
    {"Com.TurnStart.", 10},       {"Com.TeamWin.", 11},
};

namespace {

// Every "%name%" in the text replaced by the value; other percent signs
// stay. Replaced text is not searched again. A result longer than a string
// may hold leaves the text as it was.
XString SearchReplace(const XString& text, const char* pName, const XString& value) {
  const std::string key = std::string("%") + pName + "%";
  const std::string source = text.c_str();
  std::string result;
  size_t from = 0;
  for (size_t at = source.find(key); at != std::string::npos; at = source.find(key, from)) {
    result.append(source, from, at - from);
    result.append(value.c_str());
    // Continuing after the placeholder keeps the search out of the inserted value, and makes from
    // nonzero once anything has matched, which the test for 0 below relies on.
    from = at + key.size();
    if (result.size() > XString::kMaxLength) break;
  }
  if (from == 0) return text;
  result.append(source, from, std::string::npos);
  if (result.size() > XString::kMaxLength) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HudCommentary: the text with %s in place is too long; left as it is\n",
                                           key.c_str());
    return text;
  }
  return XString(result.c_str());
}

}  // namespace

HudCommentary::~HudCommentary() = default;

void HudCommentary::Initialize() {
  m_pText = HudText::CreateFont(kTextScene, "HudCommentary");
  if (XTextInstance* pText = HudText::AsText(m_pText.Get())) {
    pText->SetJustification(kTextJustification_Centre);
    pText->SetColor(XColor4ub{255, 255, 255, 255});
  }
  if (m_pText) {
    m_pText->SetScale(XVector3{15.0f, 15.0f, 0.0f}, false);
    m_pText->SetVisibility(false);
  }
  // These lengths stand only until the tweak file is read.
  m_uSlideFrames = kDefaultSlideFrames;
  m_uTarget = 0;
  m_uPosition = 0;
  m_uDelayFrames = 0;
  m_uCountdown = 1;
  m_bShown = 1;
  m_bSnap = 0;
  m_uCount = m_uHead = m_uTail = 0;
  m_CurrentText = XString();
}

void HudCommentary::CleanUp() { m_pText = nullptr; }

void HudCommentary::InitTweaks(ParserMan* pParser) {
  if (!pParser) return;
  pParser->SetTokenVector2("CommentaryShowPos", &m_ShowPos, 1);
  pParser->SetTokenVector2("CommentaryHidePos", &m_HidePos, 1);
  pParser->SetTokenUint8("CommentarySlideFrames", &m_uSlideFrames, 1);
  pParser->SetTokenUint("CommentaryDelayFrames", &m_uDelayFrames, 1);
}

// GetPlacement and IsShowing both divide by the slide length, so it must not stay 0.
void HudCommentary::DoneTweaks() {
  if (m_uSlideFrames == 0) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HudCommentary: CommentarySlideFrames 0 taken as 1\n");
    m_uSlideFrames = 1;
  }
}

// The animated form leaves the target alone, since the manager repeats it every logic step: a
// banner already sliding out is not turned back.
void HudCommentary::Show(TransitionMethodEnum method) {
  m_bShown = 1;
  if (method == kTransition_Immediate) m_uTarget = m_uPosition = m_uSlideFrames;
}

void HudCommentary::Hide(TransitionMethodEnum method) {
  m_bShown = 0;
  if (method == kTransition_Immediate) m_uTarget = m_uPosition = 0;
}

void HudCommentary::SetTextVisible(bool bVisible) {
  if (m_pText) m_pText->SetVisibility(bVisible);
}

// While hidden, the banner slides back and the queue waits. While shown, a message goes from
// position 0 to m_uSlideFrames, stays for the countdown and returns to 0, where the next one is
// taken, so two messages never overlap.
void HudCommentary::LogicUpdate() {
  if (!m_bShown) {
    m_uTarget = 0;
    if (m_uPosition > 0) --m_uPosition;
  } else {
    if (m_uPosition == m_uSlideFrames) {
      // Fully shown: the countdown runs, and its end starts the slide out.
      if (m_uCountdown != 0) {
        if (--m_uCountdown == 0) m_uTarget = 0;
      } else {
        // A countdown found at 0 is only reloaded on this step. With a delay of 3, the next three
        // steps count 2, 1, 0, and the last of them starts the slide out.
        m_uCountdown = m_uDelayFrames;
      }
    }
    if (m_uPosition == 0) {
      // Fully hidden: the oldest waiting message starts to slide in.
      if (m_uCount != 0) {
        m_CurrentText = m_Queue[m_uHead];
        m_Queue[m_uHead] = XString();
        m_uHead = (m_uHead + 1) % kQueueSize;
        --m_uCount;
        if (XTextInstance* pText = HudText::AsText(m_pText.Get())) pText->SetUTF8String(m_CurrentText.c_str(), nullptr);
        SetTextVisible(true);
        m_uTarget = m_uSlideFrames;
        // After an instant flush the message skips its slide in; the flag is cleared so that later
        // messages slide again.
        if (m_bSnap) {
          m_uPosition = m_uSlideFrames;
          m_bSnap = 0;
        }
      } else {
        SetTextVisible(false);
      }
    }
    if (m_uPosition < m_uTarget)
      ++m_uPosition;
    else if (m_uPosition > m_uTarget)
      --m_uPosition;
  }
  const XVector2f at = GetPlacement();
  if (m_pText) m_pText->SetPosition(XVector3{at.x, at.y, 0.0f}, false);
}

// Eases the slide: fast near the hidden place, slow near the shown one. At position 50 of 100, t
// is 0.5 and f is 1 - 0.25 = 0.75, so the text has already covered three quarters of the way.
XVector2f HudCommentary::GetPlacement() const {
  const float t = (float)m_uPosition / (float)m_uSlideFrames;
  const float u = 1.0f - t;
  const float f = 1.0f - u * u;
  return XVector2f{m_HidePos.x + (m_ShowPos.x - m_HidePos.x) * f, m_HidePos.y + (m_ShowPos.y - m_HidePos.y) * f};
}

bool HudCommentary::IsShowing() const { return (float)m_uPosition / (float)m_uSlideFrames > 0.1f; }

void HudCommentary::Show(unsigned category, bool bFlush, bool bInstant) {
  if (category >= kNumCategories) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HudCommentary: no commentary category %u\n", category);
    return;
  }
  const Category& c = c_Categories[category];
  uint32_t n = XApp::SSRLogicalRandUInt(c.m_uLines);
  // Keeps the line inside the category even if the draw returns the count itself; n + 1 below then
  // turns 0-based draws into keys numbered from 1.
  if (n >= c.m_uLines) n = c.m_uLines - 1;
  char key[64];
  std::snprintf(key, sizeof(key), "%s%u", c.m_pPrefix, n + 1);
  const XString text = g_FrontEnd->GetText(key);
  if (text.IsEmpty()) return;
  if (bFlush) Flush(bInstant);
  QueuePush(text);
}

void HudCommentary::Show(XString text, bool bFlush, bool bInstant) {
  // Flushing has to come before the push, or the new message would be emptied with the old ones.
  if (bFlush) Flush(bInstant);
  const XString localised = g_FrontEnd->GetText(text.c_str());
  QueuePush(localised.IsEmpty() ? text : localised);
}

// Both forms go through Hide, which clears m_bShown, so LogicUpdate takes no new message until
// Show sets it again.
void HudCommentary::Flush(bool bInstant) {
  if (bInstant) {
    m_bSnap = 1;
    Hide(kTransition_Immediate);
  } else {
    Hide(kTransition_Animated);
  }
  for (XString& s : m_Queue) s = XString();
  // Head and tail must meet when the count is 0, because GetQueued and LogicUpdate read from the
  // head while QueuePush writes at the tail.
  m_uHead = m_uTail;
  m_uCount = 0;
  m_uCountdown = m_uDelayFrames;
}

// Names are filled in now rather than when the message appears, so a waiting message keeps the
// creature that was current when it was queued.
void HudCommentary::QueuePush(XString text) {
  if (const Plob* pPlob = PlobMan::GetRunningCurrentPlob()) {
    text = SearchReplace(text, "PlobName", pPlob->m_sPlobName);
    text = SearchReplace(text, "TeamName", pPlob->GetTeamName());
  }
  // Head equals tail both when the queue is full and when it is empty, so only the count tells
  // them apart. Full with both at 1, the queue drops slot 1, moves the head to 2 and writes the
  // new text into slot 1.
  if (m_uCount == kQueueSize) {
    m_Queue[m_uHead] = XString();
    m_uHead = (m_uHead + 1) % kQueueSize;
    --m_uCount;
  }
  m_Queue[m_uTail] = text;
  m_uTail = (m_uTail + 1) % kQueueSize;
  ++m_uCount;
}
