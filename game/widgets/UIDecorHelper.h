// UIDecorHelper: the rectangles of the themed decoration pieces (frame,
// list cell, scroll bar, wizard page and highlight pieces, and their older
// counterparts), read from "Theme.txt", and the sprite sets whose frames are
// those pieces of the current front-end skin. Framed boxes, list cells and
// wizard pages are drawn with these sets. Class-wide members only; it is
// never instantiated.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "Xrm/XSpriteSetInstance.h"
#include "core/Rect.h"

class UIDecorHelper {
 public:
  static constexpr uint32_t kNumFrameTweaks = 13;
  static constexpr uint32_t kNumListTweaks = 18;
  static constexpr uint32_t kNumScrollBarTweaks = 8;
  static constexpr uint32_t kNumWizardTweaks = 10;
  static constexpr uint32_t kNumHighlightTweaks = 3;

  // Frame entries by role.
  static constexpr uint32_t kFrameTopLeft = 0;
  static constexpr uint32_t kFrameTitle = 9;

  // The token names of each table's entries, in entry order.
  static const char* const kFrameTweakNames[kNumFrameTweaks];
  static const char* const kListTweakNames[kNumListTweaks];
  static const char* const kScrollBarTweakNames[kNumScrollBarTweaks];
  static const char* const kWizardTweakNames[kNumWizardTweaks];
  static const char* const kHighlightTweakNames[kNumHighlightTweaks];
  static const char* const kOldFrameTweakNames[kNumFrameTweaks];
  static const char* const kOldListTweakNames[kNumListTweaks];
  static const char* const kOldScrollBarTweakNames[kNumScrollBarTweaks];
  static const char* const kOldWizardTweakNames[kNumWizardTweaks];

  // The pieces' rectangles in texels of the skin (x, y, width, height; the
  // text form's order), all zero until the theme file is read.
  static Rect c_FrameTweaks[kNumFrameTweaks];
  static Rect c_ListTweaks[kNumListTweaks];
  static Rect c_ScrollBarTweaks[kNumScrollBarTweaks];
  static Rect c_WizardTweaks[kNumWizardTweaks];
  static Rect c_HighlightTweaks[kNumHighlightTweaks];
  static Rect c_OldFrameTweaks[kNumFrameTweaks];
  static Rect c_OldListTweaks[kNumListTweaks];
  static Rect c_OldScrollBarTweaks[kNumScrollBarTweaks];
  static Rect c_OldWizardTweaks[kNumWizardTweaks];

  // Set once the theme file has been read; never cleared.
  static bool c_bTweaksLoaded;

  // The texture size the rectangles are divided by.
  static const XVector2f c_vTextureSize;

  UIDecorHelper() = delete;

  // Reads the rectangles from "Theme.txt" once per run: each line fills the
  // first registered token whose name the line begins with. Without a text
  // parser nothing is read and the next call tries again.
  static void LoadTweaks();

  // A sprite set of the current skin in the layer with 13 (frame), 18
  // (list) or 10 (wizard) hidden sprites per decorated element and the
  // pieces as its frames. Null when the skin cannot be made, or when the
  // sprite count would not fit the sprite set.
  static ZymPtr<XSpriteSetInstance> CreateFrameSpriteset(unsigned char layer, unsigned int count);
  static ZymPtr<XSpriteSetInstance> CreateListSpriteset(unsigned char layer, unsigned int count);
  static ZymPtr<XSpriteSetInstance> CreateWizardSpriteset(unsigned char layer, unsigned int count);

  // Gives the set `sprites` hidden sprites, sprite i showing frame i, and
  // `frames` frames; frames first to last take their rectangles divided by
  // the texture size. Frames outside the set's frame count are left out.
  static void InitializeSpriteSet(XSpriteSetInstance* pSet, unsigned int sprites, const Rect* pRects,
                                  unsigned int first, unsigned int last, unsigned int frames,
                                  const XVector2f& textureSize);

  // The height of the frame's title piece.
  static float GetFrameTitleHeight();
  // The width and height of the older frame's top-left corner piece.
  static XVector2f GetFrameTopLeftDimension();

 private:
  static ZymPtr<XSpriteSetInstance> CreateSpriteset(unsigned char layer, unsigned int count, unsigned int perElement,
                                                    const Rect* pRects);
};
