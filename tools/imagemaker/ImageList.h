// Many plain images from one text list: the folders every image is written
// into (one per language, say) and, per image, its size, colour and path,
// and the words drawn over it, if any. The list is read as hostile input:
// sizes, counts and paths are checked and every refusal names its line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TgaImage;

class ImageList {
 public:
  static constexpr uint32_t kMaxFolders = 16;
  static constexpr uint32_t kMaxImages = 1024;
  static constexpr uint32_t kMaxPathLength = 200;
  // Bound on the pixels of all images in all folders together.
  static constexpr uint64_t kMaxTotalPixels = 64ull * 1024 * 1024;

  struct Entry {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rgba = 0;  // 0xRRGGBBAA
    std::string path;   // relative, '/'-separated, ending in ".tga"
    // The words drawn over the image, as written: "{KEY}" stands for the
    // key's text in the game's text table. Empty: none.
    std::string words;
    // The width, centred on the image, the words must fit in; 0: the
    // image's width.
    uint32_t textWidth = 0;
    // The SVG picture drawn over the image's colour, a file name ending in
    // ".svg" of the pictures' folder. Empty: none.
    std::string picture;
    // Pictures drawn over that one, in order, each stretched into its
    // rectangle of the image (pixels from the image's top left), as a hat
    // is laid on a golfer's head.
    struct Over {
      std::string picture;
      uint32_t x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Over> overs;
    uint32_t line = 0;
  };
  static constexpr size_t kMaxOvers = 4;
  static constexpr size_t kMaxWords = 200;
  // Draws an image's words over it; false with the reason.
  using Painter = std::function<bool(TgaImage& image, const Entry& entry, std::string* pError)>;
  static constexpr size_t kMaxPictureName = 64;

  // Reads the list: "Folders = a b ..." once, before any image, then
  // "Image = width height r g b a path" per image (the path is the rest of
  // the line and may hold spaces), each optionally followed by "Text =
  // words" (up to 200 bytes, once), "Picture = name.svg" (a plain file
  // name, once) and, after its picture, up to four "Over = name.svg x y
  // width height" (a rectangle inside the image); '/' starts a comment
  // line. False with "line N: reason" on anything malformed.
  bool Parse(const std::string& text, std::string* pError);

  const std::vector<std::string>& GetFolders() const { return m_Folders; }
  const std::vector<Entry>& GetImages() const { return m_Images; }

  // Writes every image into every folder under the root, making the
  // folders; the written files (relative to the root) go to pWritten. An
  // image with a picture has it drawn over its colour by the drawer, then
  // its words, if any, by the painter (the drawer draws the pictures laid
  // over it too); without a drawer a list with pictures is refused, and
  // without a painter one with words.
  bool WriteAll(const std::string& root, std::vector<std::string>* pWritten, std::string* pError,
                const Painter& paint = Painter(), const Painter& draw = Painter()) const;

  // A relative path of plain parts: no empty, "." or ".." part, no
  // leading or trailing blank, printable characters that are safe in a
  // file name on every platform.
  static bool IsSafeRelativePath(const std::string& path);
  // A picture's file name: a plain name of the pictures' folder ending in
  // ".svg", of at most 64 bytes.
  static bool IsPictureName(const std::string& name);

 private:
  std::vector<std::string> m_Folders;
  std::vector<Entry> m_Images;
};
