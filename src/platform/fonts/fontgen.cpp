// Build-time generator of the built-in fonts.
//   fontgen OUTPUT.cpp VGA8.psf.gz VGA14.psf.gz TRIPLEX.jhf SANSSERIF.jhf
// Reads PC screen fonts (PSF 1 or 2, gzip'd, with or without a Unicode table) and Hershey
// stroke fonts (.jhf, glyphs for ASCII 32-126 in order) and writes them out as C++ tables.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

// Unicode for each code page 437 character.
constexpr std::array<uint16_t, 256> Cp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) Fail("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  int n;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  if (n < 0) Fail("cannot read " + path);
  gzclose(in);
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 character at d[at], advancing at.
uint32_t Utf8(const std::vector<uint8_t>& d, size_t& at) {
  uint8_t b = d[at++];
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  uint32_t cp = b & (0x3F >> extra);
  for (int i = 0; i < extra && at < d.size(); ++i) cp = cp << 6 | (d[at++] & 0x3F);
  return cp;
}

// The rows of each code page 437 character, looked up through the font's Unicode table.
std::vector<std::vector<uint8_t>> ReadPsf(const std::string& path, int wantHeight) {
  std::vector<uint8_t> d = ReadGzip(path);
  size_t glyphs = 0, height = 0, width = 8, offset = 0, charBytes = 0;
  bool hasTable = false, psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyphs = (d[2] & 0x01) ? 512 : 256;
    hasTable = (d[2] & 0x06) != 0;
    height = charBytes = d[3];
    offset = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    psf2 = true;
    offset = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    glyphs = Le32(d, 16);
    charBytes = Le32(d, 20);
    height = Le32(d, 24);
    width = Le32(d, 28);
  } else {
    Fail(path + " is not a PSF font");
  }
  if (width != 8 || static_cast<int>(height) != wantHeight)
    Fail(path + " is not an 8 x " + std::to_string(wantHeight) + " font");
  if (d.size() < offset + glyphs * charBytes) Fail(path + " is cut short");

  std::map<uint32_t, size_t> glyphOf;
  if (hasTable) {
    size_t at = offset + glyphs * charBytes;
    for (size_t g = 0; g < glyphs && at < d.size(); ++g) {
      bool inSequence = false;
      while (at < d.size()) {
        uint32_t cp;
        if (psf2) {
          if (d[at] == 0xFF) { ++at; break; }
          if (d[at] == 0xFE) { ++at; inSequence = true; continue; }
          cp = Utf8(d, at);
        } else {
          if (at + 1 >= d.size()) break;
          cp = d[at] | d[at + 1] << 8;
          at += 2;
          if (cp == 0xFFFF) break;
          if (cp == 0xFFFE) { inSequence = true; continue; }
        }
        if (!inSequence && !glyphOf.count(cp)) glyphOf[cp] = g;
      }
    }
  }
  std::vector<std::vector<uint8_t>> out(256, std::vector<uint8_t>(height, 0));
  for (int c = 0; c < 256; ++c) {
    size_t g;
    if (hasTable) {
      auto it = glyphOf.find(Cp437[c]);
      if (it == glyphOf.end()) continue;  // not in this font: stays blank
      g = it->second;
    } else {
      g = static_cast<size_t>(c);
    }
    for (size_t r = 0; r < height; ++r) out[c][r] = d[offset + g * charBytes + r];
  }
  return out;
}

struct Hershey {
  std::vector<std::array<int, 4>> glyphs;  // left, right, first, count
  std::vector<std::pair<int, int>> points;
};

Hershey ReadJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::string all, line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Hershey font;
  size_t li = 0;
  while (li < lines.size() && font.glyphs.size() < 95) {
    std::string rec = lines[li++];
    if (rec.size() < 8) continue;
    int count = std::atoi(rec.substr(5, 3).c_str());
    std::string coords = rec.substr(8);
    while (coords.size() < static_cast<size_t>(count) * 2 && li < lines.size()) coords += lines[li++];
    if (coords.size() < static_cast<size_t>(count) * 2 || count < 1) Fail(path + ": a glyph is cut short");
    int left = coords[0] - 'R', right = coords[1] - 'R';
    int first = static_cast<int>(font.points.size());
    for (int i = 1; i < count; ++i) {
      char cx = coords[2 * i], cy = coords[2 * i + 1];
      if (cx == ' ' && cy == 'R')
        font.points.push_back({-128, 0});
      else
        font.points.push_back({cx - 'R', cy - 'R'});
    }
    font.glyphs.push_back({left, right, first, count - 1});
  }
  if (font.glyphs.size() != 95) Fail(path + " does not hold the 95 printable ASCII characters");
  return font;
}

void WriteBitmap(std::ostream& out, const char* name, const std::vector<std::vector<uint8_t>>& rows) {
  size_t h = rows[0].size();
  out << "const uint8_t " << name << "[256][" << h << "] = {\n";
  for (int c = 0; c < 256; ++c) {
    out << "  {";
    for (size_t r = 0; r < h; ++r) out << (r ? "," : "") << static_cast<int>(rows[c][r]);
    out << "},\n";
  }
  out << "};\n\n";
}

void WriteStrokes(std::ostream& out, const char* name, const Hershey& f) {
  // Cell top and capital base line from the letter H.
  const auto& h = f.glyphs['H' - 32];
  int top = 127, base = -127;
  for (int i = 0; i < h[3]; ++i) {
    auto [x, y] = f.points[h[2] + i];
    if (x == -128) continue;
    top = std::min(top, y);
    base = std::max(base, y);
  }
  top -= 3;  // a little room above the capitals, for accents and tall letters
  out << "namespace {\nconst StrokePoint " << name << "Points[] = {";
  for (size_t i = 0; i < f.points.size(); ++i)
    out << (i % 12 ? "" : "\n  ") << "{" << f.points[i].first << "," << f.points[i].second << "},";
  out << "\n};\nconst StrokeGlyph " << name << "Glyphs[95] = {";
  for (size_t i = 0; i < f.glyphs.size(); ++i)
    out << (i % 6 ? "" : "\n  ") << "{" << f.glyphs[i][0] << "," << f.glyphs[i][1] << "," << f.glyphs[i][2]
        << "," << f.glyphs[i][3] << "},";
  out << "\n};\n}  // namespace\n";
  out << "const StrokeFont " << name << "Strokes = {" << name << "Glyphs, " << name << "Points, " << top
      << ", " << base << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: fontgen OUTPUT.cpp VGA8.psf.gz VGA14.psf.gz TRIPLEX.jhf SANSSERIF.jhf");
  std::ostringstream out;
  out << "// Generated by fontgen from Debian's font data; do not edit.\n"
      << "#include \"platform/fonts/builtin_fonts.h\"\n\nnamespace platform::fonts {\n\n";
  WriteBitmap(out, "Bitmap8x8", ReadPsf(argv[2], 8));
  WriteBitmap(out, "Bitmap8x14", ReadPsf(argv[3], 14));
  WriteStrokes(out, "Triplex", ReadJhf(argv[4]));
  WriteStrokes(out, "SansSerif", ReadJhf(argv[5]));
  out << "}  // namespace platform::fonts\n";
  std::ofstream file(argv[1]);
  file << out.str();
  if (!file) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
