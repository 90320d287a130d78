// TextFlow: the front end's two ways of laying a text out by width, both on
// the line-breaking rule of this file. TextFlow lays a text over an array
// of "Font" line instances within a width and a height and returns what
// fitted and what is left; FirstLine splits off the first line that fits a
// width. Words end at a space, the end of the text or the two characters
// backslash and n, which force a break and are never shown; a first word
// too wide for its line is cut at a character boundary, and a width equal
// to the maximum does not fit. Widths are measured on text instances at the
// text's scale, in screen units. Bytes that are not UTF-8 a text instance
// can show are left out before the layout, so the results hold only what
// converts.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"

// A new "Font" text instance in the scene, or null (with a log line naming
// the owner) when the resource manager is not running, has no "Font" or its
// pool is used up.
ZymPtr<XTextInstance> CreateFontInstance(uint8_t scene, const char* pOwner);

// The text without the bytes that are not part of a well-formed UTF-8
// sequence of at most 3 bytes (what a text instance can show).
XString ConvertibleUTF8(const char* pText);

// Lays the text over the first `capacity` entries of pLines (made on demand
// as "Font" instances in the layer, scaled (size, size, 0)); each line is
// placed at the position, the next `size` lower, justified and shown or
// hidden. A maximum height of 0 means no height limit; otherwise lines stop
// once (lines + 1) * size reaches it. Leading empty lines are dropped,
// trailing empty lines released; the instances beyond the result are
// released. fitted receives the text laid out, rest the text after it.
// Returns the number of lines in use. A first line that cannot take even
// one word ends the layout.
uint32_t TextFlow(const XString& text, XString& fitted, XString& rest, const XVector2f& maxSize,
                  const XVector3& position, float size, uint8_t layer, TextJustificationEnum justification,
                  bool bVisible, ZymPtr<XTextInstance>* pLines, uint32_t capacity);

// first receives the first line of the text that fits the maximum width at
// the scale (measured on a temporary "Font" instance in scene 0), rest the
// text after it. Without a "Font" resource everything is rest.
void FirstLine(const XString& text, XString& first, XString& rest, const XVector2f& maxSize, float scale);
