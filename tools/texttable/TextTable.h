// TextTable: the writer of the localised string tables "AllText<tag>.bin"
// from a UTF-8 source of one key and its text per line. Keys that share a
// hash get collision rows; the others are found by their hash alone.
//
// Source lines: "key<TAB>text"; empty lines and lines starting with '#' are
// skipped; in texts "\n" stands for a line break and stays those two
// characters (the text layouts' line-break escape), "\t" stands for a tab
// and "\\" for a backslash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TextTable {
 public:
  // Adds the source's entries; false with a message naming the line when a
  // line has no tab, an empty key, or a key given before.
  bool Parse(const std::string& source, std::string& error);
  // Adds one entry; false when the key is empty or given before.
  bool Add(const std::string& key, const std::string& text);

  // The table file: little-endian, or big-endian throughout.
  std::vector<uint8_t> Write(bool bBigEndian) const;

  size_t GetCount() const { return m_Entries.size(); }

 private:
  struct Entry {
    std::string m_Key;
    std::string m_Text;
  };
  std::vector<Entry> m_Entries;
};
