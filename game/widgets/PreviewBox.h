// PreviewBox: a grid box that a layout file's "PreviewBox" block makes. It
// sizes itself around its grid menu and title every step (16 wider than the
// wider of the two, as tall as the menu) and sits the menu to one side. Its
// two frame builders lay out sprite sets the box makes and owns: the frame
// set placed over the frame's edges, and an eight-piece highlight outline.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "widgets/GridBox.h"

ZYM_DECLARE_CLASS(PreviewBox);

class PreviewBox : public GridBox {
  ZYM_CLASS_EX(PreviewBox, XEntityClass);

 public:
  // The room the box leaves beside the wider of its title and menu.
  static constexpr float kMargin = 16.0f;
  // The highlight outline's pieces and the thickness of its four edges.
  static constexpr uint32_t kHighlightPieces = 8;
  static constexpr float kEdgeThickness = 5.0f;
  // The sprite set both builders lay out, from the front-end skin.
  static constexpr const char* kFrameSheet = "FE_menus";

  // The frame's edges as BuildFrame stores them.
  struct FrameEdges {
    float left = 0.0f, width = 0.0f, top = 0.0f, height = 0.0f;
    float outerLeft = 0.0f, outerWidth = 0.0f, outerTop = 0.0f, outerHeight = 0.0f;
  };

  PreviewBox();
  ~PreviewBox() override;

  // A box made by class with the background name (when given), placed,
  // sized (size argument 1), coloured, titled, its justification and grid
  // counts set, the screen's first layer its layer, added to the parent when
  // there is one. Null, logged, when the class cannot make one.
  static ZymPtr<PreviewBox> Create(const char* pIdentifier, const char* pBackground, const XVector3& position,
                                   const char* pTitleKey, const XVector2f& size, const XColor4ub& colour,
                                   TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                   BaseWindow* pParent, BaseScreen* pScreen);

  // The window box's update (not the grid box's), then the size rule and
  // the menu's and title's places; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Releases both builders' sprite sets, then the grid box's clean-up.
  void CleanUp() override;

  // Stores the frame's edges for the box's size and places the frame's
  // sprite set (made on first use) at the box's graphic position.
  virtual void BuildFrame();
  // Shows the eight highlight pieces (made on first use) around the grid.
  virtual void BuildHighlight();
  virtual void Decorate() {}

  const FrameEdges& GetFrameEdges() const { return m_Edges; }
  XSpriteSetInstance* GetFrameSprites() const { return m_pFrameSprites.Get(); }
  XSpriteSetInstance* GetHighlightSprites() const { return m_pHighlight.Get(); }
  const XString& GetBackgroundName() const { return m_strBackground; }

 private:
  // A sprite set of the frame sheet hung on the box's graphic; null, logged,
  // when the sheet is missing.
  ZymPtr<XSpriteSetInstance> MakeSprites(const char* pUse);
  // The box's graphic position, where both sets are placed.
  XVector3 GraphicPosition();

  XString m_strBackground;
  FrameEdges m_Edges;
  ZymPtr<XSpriteSetInstance> m_pFrameSprites;
  ZymPtr<XSpriteSetInstance> m_pHighlight;
};
