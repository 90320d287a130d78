/*
 * Turns a text list into sets of TGA files in two passes. Parse reads the list line by line into
 * the folder list and the image entries; a key such as Text, Picture or Over applies to the latest
 * Image, so the order of lines matters. WriteAll then walks what Parse stored and relies on the
 * paths, sizes and rectangles having been checked there. It builds each file from a plain image,
 * with the picture and the words added by the callbacks it is handed.
 */
#include "ImageList.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "TgaImage.h"

namespace {

// One unsigned decimal number no greater than max.
bool ReadNumber(std::istringstream& in, uint32_t max, uint32_t* pOut) {
  std::string word;
  // Ten digits cannot overflow the 64-bit conversion below, so the comparison with max sees the
  // true value. Signs and hex prefixes are refused because only decimal digits pass.
  if (!(in >> word) || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long v = std::strtoull(word.c_str(), nullptr, 10);
  if (v > max) return false;
  *pOut = (uint32_t)v;
  return true;
}

std::string Trim(const std::string& s) {
  // Carriage returns count as blanks, so a list with CRLF line ends reads the same as one with
  // plain newlines.
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool ImageList::IsPictureName(const std::string& name) {
  // The last test refuses a bare ".svg", which passes the others but has no name before its
  // ending.
  return name.size() <= kMaxPictureName && name.find('/') == std::string::npos && IsSafeRelativePath(name) &&
         EndsWith(name, ".svg") && name.size() > 4;
}

bool ImageList::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
  // size, and the part found there is empty. A leading slash gives an empty first part, so
  // absolute paths fail too.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.front() == ' ' || part.back() == ' ' || part.back() == '.')
      return false;
    for (char c : part)
      if (c < 0x20 || c > 0x7E || std::string("\\:\"*?<>|").find(c) != std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

bool ImageList::Parse(const std::string& text, std::string* pError) {
  *this = ImageList();
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  uint64_t totalPixels = 0;
  std::set<std::string> paths;
  // Empties the list before reporting, so a failed Parse never leaves half of its entries behind.
  // It returns false so that callers can return its result directly.
  auto fail = [&](const std::string& why) {
    *this = ImageList();
    *pError = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted as well, so the number in a message matches the line in
    // the text.
    ++number;
    const std::string whole = Trim(line);
    if (whole.empty() || whole[0] == '/') continue;
    // Only the first '=' splits the line; later ones stay in the value, so a Text may contain
    // them.
    const size_t eq = whole.find('=');
    if (eq == std::string::npos) return fail("not a \"key = value\" line");
    const std::string key = Trim(whole.substr(0, eq));
    std::istringstream in(whole.substr(eq + 1));
    if (key == "Folders") {
      if (!m_Folders.empty()) return fail("Folders is given twice");
      std::string folder;
      std::set<std::string> seen;
      while (in >> folder) {
        if (!IsSafeRelativePath(folder)) return fail("\"" + folder + "\" is not a plain relative folder");
        if (!seen.insert(folder).second) return fail("the folder \"" + folder + "\" is named twice");
        if (m_Folders.size() == kMaxFolders) return fail("more than 16 folders");
        m_Folders.push_back(folder);
      }
      if (m_Folders.empty()) return fail("Folders names no folder");
    } else if (key == "Image") {
      // The pixel total below multiplies by the number of folders, which therefore has to be final
      // before the first image.
      if (m_Folders.empty()) return fail("Folders must come first");
      if (m_Images.size() == kMaxImages) return fail("more than 1024 images");
      Entry e;
      uint32_t c[4];
      if (!ReadNumber(in, TgaImage::kMaxSide, &e.width) || !ReadNumber(in, TgaImage::kMaxSide, &e.height) ||
          e.width == 0 || e.height == 0)
        return fail("Image needs a width and a height of 1 to 4096");
      for (uint32_t& v : c)
        if (!ReadNumber(in, 255, &v)) return fail("Image needs red, green, blue and alpha (0 to 255) after its size");
      // Red goes in the top byte and alpha in the lowest: 255 128 0 255 becomes 0xFF8000FF.
      e.rgba = c[0] << 24 | c[1] << 16 | c[2] << 8 | c[3];
      std::string rest;
      std::getline(in, rest);
      e.path = Trim(rest);
      if (e.path.empty()) return fail("Image needs a path after its colour");
      if (!IsSafeRelativePath(e.path) || !EndsWith(e.path, ".tga"))
        return fail("\"" + e.path + "\" is not a plain relative path ending in .tga");
      if (!paths.insert(e.path).second) return fail("the image \"" + e.path + "\" is listed twice");
      // Each image counts once per folder, widened to 64 bits before multiplying. One 4096 x 4096
      // image is 16,777,216 pixels, so in four folders it just reaches the limit of 67,108,864 and
      // in five it is refused.
      totalPixels += (uint64_t)e.width * e.height * m_Folders.size();
      if (totalPixels > kMaxTotalPixels) return fail("the images are too large together");
      e.line = number;
      m_Images.push_back(e);
    } else if (key == "Text") {
      if (m_Images.empty()) return fail("Text belongs to the image before it");
      Entry& e = m_Images.back();
      if (!e.words.empty()) return fail("the image has its Text already");
      std::string rest;
      std::getline(in, rest);
      const std::string words = Trim(rest);
      // Empty words are refused because an empty string marks an image without Text, which the
      // duplicate test above and WriteAll both depend on.
      if (words.empty() || words.size() > kMaxWords) return fail("Text takes words of 1 to 200 bytes");
      e.words = words;
    } else if (key == "TextWidth") {
      if (m_Images.empty()) return fail("TextWidth belongs to the image before it");
      Entry& e = m_Images.back();
      if (e.textWidth != 0) return fail("the image has its TextWidth already");
      // The image's own width is the upper limit, and 0 is refused because it stands for "not
      // given".
      if (!ReadNumber(in, e.width, &e.textWidth) || e.textWidth == 0)
        return fail("TextWidth takes a width of 1 to the image's width");
    } else if (key == "Picture") {
      if (m_Images.empty()) return fail("Picture belongs to the image before it");
      Entry& e = m_Images.back();
      if (!e.picture.empty()) return fail("the image has its Picture already");
      std::string rest;
      std::getline(in, rest);
      const std::string name = Trim(rest);
      if (!IsPictureName(name)) return fail("Picture takes the file name of an SVG picture, \"name.svg\"");
      e.picture = name;
    } else if (key == "Over") {
      // Requiring a Picture first means an entry with overs always has a picture, so WriteAll need
      // only look at the picture to know that it needs the drawer.
      if (m_Images.empty() || m_Images.back().picture.empty()) return fail("Over belongs to the Picture before it");
      Entry& e = m_Images.back();
      if (e.overs.size() == kMaxOvers) return fail("more than 4 pictures over one image");
      Entry::Over over;
      in >> over.picture;
      if (!IsPictureName(over.picture)) return fail("Over takes the file name of an SVG picture, \"name.svg\"");
      // Each number is at most 4096, so the sums cannot wrap. The far edge may touch the image's
      // edge: in an image 64 wide, x 48 with width 16 passes and width 17 does not.
      if (!ReadNumber(in, TgaImage::kMaxSide, &over.x) || !ReadNumber(in, TgaImage::kMaxSide, &over.y) ||
          !ReadNumber(in, TgaImage::kMaxSide, &over.width) || !ReadNumber(in, TgaImage::kMaxSide, &over.height) ||
          over.width == 0 || over.height == 0 || over.x + over.width > e.width || over.y + over.height > e.height)
        return fail("Over needs x, y, width and height of a rectangle inside the image");
      std::string rest;
      std::getline(in, rest);
      if (!Trim(rest).empty()) return fail("Over takes a picture and four numbers");
      e.overs.push_back(over);
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  // Reached by a list that is empty or holds only comments and Folders; no single line is to
  // blame, so the message carries no line number.
  if (m_Images.empty()) {
    *this = ImageList();
    *pError = "the list names no image";
    return false;
  }
  pError->clear();
  return true;
}

bool ImageList::WriteAll(const std::string& root, std::vector<std::string>* pWritten, std::string* pError,
                         const Painter& paint, const Painter& draw) const {
  namespace fs = std::filesystem;
  pWritten->clear();
  // Missing callbacks are looked for over the whole list first, so such a refusal comes before any
  // folder or file is made.
  for (const Entry& e : m_Images) {
    if (!e.words.empty() && !paint) {
      *pError = "line " + std::to_string(e.line) + ": the image has words and nothing can draw them";
      return false;
    }
    if (!e.picture.empty() && !draw) {
      *pError = "line " + std::to_string(e.line) + ": the image has a picture and nothing can draw it";
      return false;
    }
  }
  for (const std::string& folder : m_Folders)
    for (const Entry& e : m_Images) {
      const std::string relative = folder + "/" + e.path;
      const fs::path file = fs::path(root) / relative;
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      if (ec) {
        *pError = "cannot make the folder of " + relative + ": " + ec.message();
        return false;
      }
      // The image is built afresh for each folder, so the callbacks run once per folder and entry.
      TgaImage image;
      if (!image.MakePlain(e.width, e.height, e.rgba)) {
        *pError = "line " + std::to_string(e.line) + ": bad size";
        return false;
      }
      std::string why;
      // The picture must go on before the words, or it would be drawn over them.
      if (!e.picture.empty() && !draw(image, e, &why)) {
        *pError = "line " + std::to_string(e.line) + ": " + why;
        return false;
      }
      if (!e.words.empty() && !paint(image, e, &why)) {
        *pError = "line " + std::to_string(e.line) + ": " + why;
        return false;
      }
      const std::string bytes = image.Encode();
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), (std::streamsize)bytes.size());
      // Closing flushes the buffered bytes, so a write that fails only at that point still shows
      // in the test below.
      out.close();
      if (!out) {
        // Removes the partial file, so that it is not taken for a finished image. Files completed
        // earlier stay on disk and remain listed in pWritten.
        fs::remove(file, ec);
        *pError = "cannot write " + relative;
        return false;
      }
      pWritten->push_back(relative);
    }
  pError->clear();
  return true;
}
