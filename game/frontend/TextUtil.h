// TextUtil: the string table of one language, "AllText<tag>.bin", held in
// memory as one block and looked up by the hash of a text key. The table
// comes from outside the program: it is checked whole before use (sizes,
// offsets inside the block, strings terminated inside it, hash rows in
// ascending order), and a table that fails a check is not kept, so every
// key then counts as missing.
//
// File layout (little-endian u32 words unless the first word reads other
// than 1, which makes every word big-endian): the byte-order word 1, the
// size S of the block, then the block: N hash rows at an offset, C
// collision rows at an offset, and the strings. A hash row is {hash, offset
// of the text} with offset 0 for a hash shared by several keys, whose texts
// are then found through the collision rows {offset of the key, offset of
// the text}. Hash rows are sorted by hash; offsets count from the block's
// first byte; strings are NUL-terminated UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "XBase/XString.h"

namespace TextUtil {

// The key hash every table writer uses: h = 5381, then h = h * 33 XOR b per
// byte, each byte widened as a signed 8-bit value, in 32-bit arithmetic.
uint32_t Hash(const char* pKey);

// Loads the table file at the path in place of the one held. Returns 1 when
// the table is loaded; 0 when the file is missing or malformed, which is
// logged naming the file, and no table is held then.
int32_t Init(const char* pPath);
// The same over the bytes of a whole file; pName names it in the log.
int32_t InitFromMemory(const uint8_t* pData, size_t size, const char* pName);

// The key's text: true with *ppText pointing into the table, or false with
// *ppText null. Repeated lookups of one key hit a 256-entry cache indexed by
// the low byte of the hash.
bool Find(const char* pKey, const char** ppText);

// Frees the table held, if any.
void Done();

// Whether a table is held, and whether its file was in the other byte order.
bool IsLoaded();
bool IsSwapped();

// The text with every placeholder '%' name '%' replaced by the value in one
// pass; other '%' are copied as they are and the value is not scanned again.
XString Replace(const XString& text, const char* pName, const char* pValue);

}  // namespace TextUtil
