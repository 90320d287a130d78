/*
 * Collects keyed texts and lays them out as one binary lookup table. Parse and Add append to the
 * same entry list and refuse an empty or repeated key; Write only reads that list. It groups the
 * entries by the hash of their key, fixes where the header, the hash rows and the collision rows
 * lie, then appends the strings and fills in their offsets as it goes.
 */
#include "TextTable.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "frontend/TextUtil.h"

namespace {

// "\t" becomes a tab and "\\" a backslash; "\n" stays as it is: the
// game's text layouts break lines at those two characters (a newline byte
// is no break to them and is drawn as nothing, so the lines ran together).
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      // Both characters of a pair are consumed together, so two backslashes and a t give a
      // backslash and a t, not a tab. A backslash before another character, or at the end, is
      // copied as it is.
      if (next == 't' || next == '\\') {
        out += next == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value, bool bBigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bBigEndian ? 24 - 8 * i : 8 * i;
    out[at + i] = uint8_t(value >> shift);
  }
}

}  // namespace

bool TextTable::Add(const std::string& key, const std::string& text) {
  if (key.empty()) return false;
  for (const Entry& entry : m_Entries) {
    if (entry.m_Key == key) return false;
  }
  m_Entries.push_back({key, text});
  return true;
}

// Keys already in the table count as given before, so several sources can be parsed into one
// table. On failure the entries of the lines before the bad one stay in.
bool TextTable::Parse(const std::string& source, std::string& error) {
  size_t start = 0;
  uint32_t line = 0;
  std::unordered_set<std::string> keys;
  for (const Entry& entry : m_Entries) keys.insert(entry.m_Key);
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string text = source.substr(start, end - start);
    start = end + 1;
    ++line;
    // Stripped before the test for an empty line, so that a blank line ending in CR LF is still
    // skipped.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    const size_t tab = text.find('\t');
    const std::string key = tab == std::string::npos ? std::string() : text.substr(0, tab);
    if (tab == std::string::npos || key.empty()) {
      error = "line " + std::to_string(line) + ": no key and tab";
      return false;
    }
    if (!keys.insert(key).second) {
      error = "line " + std::to_string(line) + ": the key " + key + " is given twice";
      return false;
    }
    // Only the first tab splits the line: later ones belong to the text, which may also be empty.
    m_Entries.push_back({key, Unescape(text.substr(tab + 1))});
  }
  return true;
}

std::vector<uint8_t> TextTable::Write(bool bBigEndian) const {
  // Entries by hash, in ascending order.
  std::map<uint32_t, std::vector<const Entry*>> byHash;
  for (const Entry& entry : m_Entries) byHash[TextUtil::Hash(entry.m_Key.c_str())].push_back(&entry);
  uint32_t numCollisions = 0;
  for (const auto& [hash, entries] : byHash) {
    if (entries.size() > 1) numCollisions += uint32_t(entries.size());
  }
  const uint32_t numRows = uint32_t(byHash.size());
  const uint32_t rowsAt = 16;
  // With three keys of which two share a hash there are 2 rows at 16, 2 collision rows at 32, and
  // strings from 48.
  const uint32_t collisionsAt = rowsAt + 8 * numRows;
  uint32_t stringsAt = collisionsAt + 8 * numCollisions;

  std::vector<uint8_t> blob(stringsAt);
  // Returns an offset from the start of the blob, not of the file. Appending may move the blob's
  // memory, so rows are addressed by index and not by pointer.
  auto addString = [&blob](const std::string& s) {
    const uint32_t at = uint32_t(blob.size());
    blob.insert(blob.end(), s.begin(), s.end());
    blob.push_back(0);
    return at;
  };
  PutWord(blob, 0, numRows, bBigEndian);
  PutWord(blob, 4, rowsAt, bBigEndian);
  PutWord(blob, 8, numCollisions, bBigEndian);
  PutWord(blob, 12, collisionsAt, bBigEndian);
  uint32_t row = 0;
  uint32_t collision = 0;
  for (const auto& [hash, entries] : byHash) {
    PutWord(blob, rowsAt + 8 * row, hash, bBigEndian);
    if (entries.size() == 1) {
      PutWord(blob, rowsAt + 8 * row + 4, addString(entries[0]->m_Text), bBigEndian);
    } else {
      // The blob's own header lies at offset 0, so no string can have that offset and 0 marks a
      // shared hash.
      PutWord(blob, rowsAt + 8 * row + 4, 0, bBigEndian);
      for (const Entry* pEntry : entries) {
        const uint32_t key = addString(pEntry->m_Key);
        const uint32_t text = addString(pEntry->m_Text);
        PutWord(blob, collisionsAt + 8 * collision, key, bBigEndian);
        PutWord(blob, collisionsAt + 8 * collision + 4, text, bBigEndian);
        ++collision;
      }
    }
    ++row;
  }
  // An eight-byte header (the version and the blob's size), then the blob.
  std::vector<uint8_t> file(8 + blob.size());
  PutWord(file, 0, 1, bBigEndian);
  PutWord(file, 4, uint32_t(blob.size()), bBigEndian);
  std::copy(blob.begin(), blob.end(), file.begin() + 8);
  return file;
}
