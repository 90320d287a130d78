// The golf career progress on one course, every array indexed by hole: the
// fewest strokes taken (0 until the hole is finished), the most coins and
// gifts collected, the best skill score, whether the hole has been finished
// and the pending completion marker that the hole-progress service clears
// when it hands out the completion credits.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(RuvaCourseProgressionDataContainer);
ZYM_DECLARE_SUBTYPE(RuvaCourseProgressionDataContainer);

class RuvaCourseProgressionDataContainer : public XContainer {
  ZYM_CONTAINER(RuvaCourseProgressionDataContainer);

 public:
  explicit RuvaCourseProgressionDataContainer(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  // Progress type 0: fewest strokes, 0 until the hole is finished.
  ZymMF<unsigned int> m_uCurrentPar;
  // Progress type 2: most coins collected.
  ZymMF<unsigned int> m_uCurrentCoins;
  // Progress type 1: most gifts collected.
  ZymMF<unsigned int> m_uCurrentGifts;
  // Progress type 3: best skill score.
  ZymMF<unsigned int> m_uCurrentScore;
  ZymMF<bool> m_bHolePlayed;
  ZymMF<bool> m_bHolePlayedDirty;
};
