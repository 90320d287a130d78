// XRender::XTextOverlay: plain debugging text drawn over the rendered
// frame. Code writes formatted text into the overlay during a frame; when
// the render manager draws it, every buffered line becomes one item of a
// screen text whose shape ("Debug Text", with a fixed-grid bitmap font as
// its shader) goes through the frame's draw action, and the text is gone.
//
// The font image holds its characters in 16 × 16-texel cells: character
// code i uses cell i, cells numbered left to right, rows from the top down.
#pragma once

#include <cstdint>

#include "XBase/IXStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4f.h"
#include "XMath/XVector2.h"
#include "XS/XScreenText.h"
#include "XS/XShape.h"

class IXDrawAction;

namespace XRender {

class XTextOverlay {
 public:
  // Most bytes one PrintF formats; longer text is cut.
  static constexpr uint32_t kPrintFBufferSize = 1024;
  // Room the text buffer is created with.
  static constexpr uint32_t kInitialBufferSize = 2048;
  // Texels per font cell side.
  static constexpr uint32_t kCellSize = 16;

  // Position (0, 0), colour (1, 0, 0.5, 0.5), font size 12 and an empty
  // text buffer.
  XTextOverlay();
  ~XTextOverlay();
  XTextOverlay(const XTextOverlay&) = delete;
  XTextOverlay& operator=(const XTextOverlay&) = delete;

  // Builds the shape, the screen text and the font from the named image,
  // taken from the scene resource manager. Without the image the shape
  // keeps no geometry and no shader, and the overlay draws nothing.
  void Init(const char* pFont);
  // A writer on the text buffer (field width 0, standard settings).
  XTextStream GetStream();
  // Appends the formatted text, cut to kPrintFBufferSize - 1 bytes.
  void PrintF(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  // Turns the buffered text into screen-text lines (one line per newline or
  // zero byte, empty lines only advance), draws the shape with the action
  // and empties the buffer and the screen text.
  void Render(IXDrawAction* pAction);
  // Discards the buffered text without drawing.
  void Reset();

  XShape* GetShape() const { return m_pShape.Get(); }
  XScreenText* GetScreenText() const { return m_pScreenText.Get(); }
  IXMemoryMappedStream* GetBuffer() const { return m_pBuffer.Get(); }
  const XCoord2f& GetPosition() const { return m_Position; }
  const XColor4f& GetColor() const { return m_Color; }
  uint16_t GetFontSize() const { return m_nFontSize; }

 private:
  ZymPtr<XShape> m_pShape;
  ZymPtr<XScreenText> m_pScreenText;
  ZymPtr<IXMemoryMappedStream> m_pBuffer;
  XCoord2f m_Position;
  XColor4f m_Color;
  uint16_t m_nFontSize = 12;
};

}  // namespace XRender
