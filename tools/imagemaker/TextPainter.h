// TextPainter: draws one line of words on an image with FreeType from a
// typeface file, so that a placeholder picture says what it stands for (an
// event banner's word, a hole's name): centred, as large as fits the image
// (its letters at most two thirds of its height), light with a dark outline
// so that it reads on any colour. The words' texts come from the game's
// text table: "{KEY}" in a template stands for the key's text there.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TgaImage;

class TextPainter {
 public:
  TextPainter() = default;
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Opens the typeface file; false with the reason.
  bool OpenFace(const std::string& path, std::string* pError);
  // Reads the text table source ("key<TAB>text" lines, '#' comments, as the
  // game's tables are made from); false with the reason naming the line.
  bool ReadTable(const std::string& source, std::string* pError);

  // The words a template stands for: each "{KEY}" replaced by the key's
  // text, looked up as the game looks it up ("PC" + key first, then the
  // key); false with the reason for an unknown key or an unclosed brace.
  bool Expand(const std::string& words, std::string* pText, std::string* pError) const;

  // Draws the text over the image, centred and fitted to the width (the
  // image's with 0); false with the reason when no face is open, the text
  // holds a character the face lacks, or it cannot be made to fit.
  bool Paint(TgaImage& image, const std::string& text, std::string* pError, uint32_t fitWidth = 0) const;

  // Bounds of what is drawn.
  static constexpr size_t kMaxTextBytes = 200;
  static constexpr uint32_t kSmallestPixels = 6;
  static constexpr uint32_t kOutline = 1;

 private:
  void* m_pLibrary = nullptr;  // FT_Library
  void* m_pFace = nullptr;     // FT_Face
  std::map<std::string, std::string> m_Texts;
};
