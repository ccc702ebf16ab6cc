// The 47 picture files the build makes, as the program's loaders see them and as the screen
// shows them, and the converter abc-corner-picture.
#include <png.h>
#include <sys/stat.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "grf.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "palette.h"
#include "png_file.h"
#include "screen_shape.h"
#include "support/harness.h"
#include "support/recording_machine.h"

namespace fs = std::filesystem;
using picture_kit::IndexedImage;

namespace {

// Reads the file byte for byte: the stream iterators skip no whitespace, and binary mode keeps
// line ends as they are. A file that cannot be opened gives an empty vector rather than an error,
// so a test that needs the file checks the size or the run's status first.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture file as the program opens it, with the size it is made at and where a board puts it.
struct PictureFileCase {
  std::string name;
  // The whole file's size with its padding: 3046 for a card, 470 for an icon.
  // LoadsOntoThePageAsItsPixelsSay also chooses the loader by this number, so an icon entry must
  // keep exactly 470.
  std::size_t bytes;
  int width, height;
  // The top left corner of the picture on the 640 x 350 screen.
  int x, y;
};

// Builds the one table that the file tests and the folder test share: 30 + 2 + 10 + 5 = 47
// entries. A picture added to the build needs an entry here, or the folder test finds a name it
// does not expect.
std::vector<PictureFileCase> ProgramPictures() {
  std::vector<PictureFileCase> files;
  const char* abc[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                       "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "usaflag", "cir", "sqr", "tri"};
  // Six cards to a row, 100 columns and 55 rows apart. Entry 6, "g", starts the second row at (10,
  // 65), and entry 29, "tri", lands at (510, 230).
  for (int k = 0; k < 30; ++k)
    files.push_back({std::string(abc[k]) + ".GRF", 3046, 96, 49, 10 + 100 * (k % 6), 10 + 55 * (k / 6)});
  files.push_back({"s1.GRF", 470, 30, 29, 100, 300});
  files.push_back({"q1.GRF", 470, 30, 29, 400, 300});
  // Counts to 10 so that the nought comes last: d % 10 turns 10 into "0.GRF", which stands fifth
  // in the lower row, at (490, 235).
  for (int d = 1; d <= 10; ++d)
    files.push_back({std::to_string(d % 10) + ".GRF", 3046, 88, 69, 10 + 120 * ((d - 1) % 5), d <= 5 ? 60 : 235});
  const char* rhyme[] = {"shoe", "door", "stiks", "pkup", "face"};
  for (int v = 0; v < 5; ++v) files.push_back({std::string(rhyme[v]) + ".GRF", 3046, 80, 75, 10 + 120 * v, 129});
  return files;
}

// GoogleTest finds this by overload and prints the file's name when a case fails, in place of the
// raw bytes of the struct.
void PrintTo(const PictureFileCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest takes letters, digits and underscores in a case name, so the part from the dot on is
// cut off. "a.GRF" becomes "a" and "7.GRF" becomes "digit7".
std::string CaseName(const testing::TestParamInfo<PictureFileCase>& param) {
  std::string name = param.param.name.substr(0, param.param.name.find('.'));
  return std::isdigit(static_cast<unsigned char>(name[0])) ? "digit" + name : name;
}

class PictureFileTest : public testing::TestWithParam<PictureFileCase> {};

// Checks the file itself, without the program's loaders: the total size, the size in the header,
// zeros after the pixel data, and a place that fits on the screen. A 96 x 49 card has 2356 bytes
// of header and pixels, which leaves 690 bytes of padding; an 88 x 69 card has 3040 and leaves 6.
TEST_P(PictureFileTest, IsAPaddedGrfBlockOfItsBoardSize) {
  const PictureFileCase& c = GetParam();
  const std::vector<uint8_t> bytes = ReadBytes(PicturesFolder() / c.name);
  ASSERT_EQ(bytes.size(), c.bytes) << c.name;
  const IndexedImage picture = picture_kit::DecodeGrf(bytes);
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  const std::size_t data = picture_kit::GrfDataSize(picture.width, picture.height);
  EXPECT_LE(data, c.bytes);
  EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(data), bytes.end(), [](uint8_t b) { return b == 0; }))
      << "the padding is zeros";
  // Something to see: a picture of several colours, not a blank.
  std::vector<int> used(16, 0);
  // Counts the pixels of each colour. A pixel value is used directly as an index, so it has to be
  // one of the 16 colour numbers.
  for (uint8_t p : picture.pixels) ++used[p];
  EXPECT_GE(std::count_if(used.begin(), used.end(), [](int n) { return n > 0; }), 3) << c.name;
  // Inside the screen where its board puts it.
  EXPECT_LE(c.x + picture.width, 640);
  EXPECT_LE(c.y + picture.height, 350);
}

// Draws the file with the program's own loader and compares the page with what picture_kit decodes
// from the same file. The two readers are separate calls, so a layout that one of them reads
// differently shows up as wrong pixels.
TEST_P(PictureFileTest, LoadsOntoThePageAsItsPixelsSay) {
  const PictureFileCase& c = GetParam();
  StartRecordingMachine();
  const fs::path before = fs::current_path();
  // The loader is given a bare name and looks in the working directory, so the test moves into the
  // pictures folder for the load and goes back before it decodes the file.
  fs::current_path(PicturesFolder());
  // The loaders take no position as an argument: PicX and PicY have to be set before the call.
  PicX = static_cast<int16_t>(c.x);
  PicY = static_cast<int16_t>(c.y);
  if (c.bytes == 470) {
    IconFileName = c.name;
    LoadIconPicture(IconFileName);
  } else {
    CardFileName = c.name;
    LoadCardPicture(CardFileName);
  }
  fs::current_path(before);
  const IndexedImage picture = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / c.name));
  // Counts the differing pixels instead of stopping at the first, so a failure gives one line with
  // the extent of the damage rather than thousands.
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) wrong += PagePixel(c.x + x, c.y + y) != picture.At(x, y);
  EXPECT_EQ(wrong, 0) << c.name;
  EXPECT_EQ(platform::HeapInUse(), 0u);
}

// Turns a shipped picture into a PNG and back and expects the same bytes, header and padding
// included. Both directions must get the same options: a PNG made with --raw has the card's own 49
// rows, while one made without it has 67 for the same card.
TEST_P(PictureFileTest, ConvertsToPngAndBackUnchanged) {
  // As the screen shows it (480/350 as tall), and with --raw pixel for pixel.
  const PictureFileCase& c = GetParam();
  struct Way {
    std::vector<std::string> options;
    int pngHeight;
  };
  // The first way stretches the rows as the screen does, the second keeps them. Only the height of
  // the PNG differs; its width stays the card's.
  for (const Way& way : {Way{{}, picture_kit::ShownRows(c.height)}, Way{{"--raw"}, c.height}}) {
    const fs::path folder = ScratchFolder("roundtrip");
    std::vector<std::string> toPngArgs = {PICTURE_CONVERTER_EXE, (PicturesFolder() / c.name).string(), "picture.png"};
    toPngArgs.insert(toPngArgs.end(), way.options.begin(), way.options.end());
    RunResult toPng = RunCommand(toPngArgs, folder);
    ASSERT_EQ(toPng.status, 0) << toPng.errors;
    const picture_kit::ColourImage png = picture_kit::ReadPng((folder / "picture.png").string());
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, way.pngHeight);
    // The output takes the card's own name because the converter picks the size from it. Under
    // another name a 96 x 49 card would be fitted into the default 64 x 95.
    std::vector<std::string> toGrfArgs = {PICTURE_CONVERTER_EXE, "picture.png", c.name};
    toGrfArgs.insert(toGrfArgs.end(), way.options.begin(), way.options.end());
    RunResult toGrf = RunCommand(toGrfArgs, folder);
    ASSERT_EQ(toGrf.status, 0) << toGrf.errors;
    EXPECT_EQ(ReadBytes(folder / c.name), ReadBytes(PicturesFolder() / c.name))
        << c.name << (way.options.empty() ? "" : " --raw");
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFileTest, testing::ValuesIn(ProgramPictures()), CaseName);

// Compares two sets of names, so the order of the directory listing does not matter, and both a
// missing file and an extra one fail. The comparison keeps upper and lower case apart.
TEST(PicturesFolder, HoldsTheProgramsPictureFilesByTheirExactNames) {
  std::set<std::string> made, wanted;
  for (const auto& entry : fs::directory_iterator(PicturesFolder())) made.insert(entry.path().filename().string());
  for (const PictureFileCase& c : ProgramPictures()) wanted.insert(c.name);
  EXPECT_EQ(made, wanted);
}

// The round things on the cards, found by their colours in a part of the card: as tall as
// they are wide on screen, so in the file 350/480 as many rows as columns.
struct RoundThing {
  const char* name;
  // Left is included and right is not, as in a loop from left up to right.
  int left, right;                // the columns to look in
  std::vector<uint8_t> ground;    // the colours around it: the card face, its corners, the panels
  // The expected ratio on screen, before it is turned into file rows: 1 for a circle, 112 / 117 or
  // about 0.96 for the face.
  double tallness;                // its height for a width of 1, as drawn (the face emoji is 117 x 112)
  double rowsWithin;              // how far its rows may lie from that: a pale tip may not be found
};

void PrintTo(const RoundThing& c, std::ostream* out) { *out << c.name; }

class RoundThingTest : public testing::TestWithParam<RoundThing> {};

// Finds the smallest box around the pixels that are not a ground colour, then compares its rows
// with its width. Another coloured thing in the searched columns would widen the box, so the
// columns and the ground colours have to be chosen to leave just the round thing.
TEST_P(RoundThingTest, ShowsAsTallAsItIsWide) {
  const RoundThing& c = GetParam();
  const IndexedImage card = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / c.name));
  // Starts with an inside-out box, which the first pixel found turns into a real one. If nothing
  // is found, right stays -1 and the assertion after the loops fails.
  int left = card.width, right = -1, top = card.height, bottom = -1;
  for (int y = 0; y < card.height; ++y)
    for (int x = c.left; x < c.right; ++x)
      if (std::find(c.ground.begin(), c.ground.end(), card.At(x, y)) == c.ground.end()) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "nothing found";
  const int width = right - left + 1, rows = bottom - top + 1;
  EXPECT_GE(width, 20) << "a thing big enough to measure";
  // A screen pixel is 480/350 as tall as it is wide, so the width is divided by that: a circle 48
  // columns wide should take 35 rows.
  EXPECT_NEAR(rows, width * c.tallness / picture_kit::PixelHeight, c.rowsWithin) << width << " wide, " << rows << " rows";
}

// The card's white face and its black corners; the rhyme card's panels under the face.
const std::vector<uint8_t> AbcGround = {15, 0};
const std::vector<uint8_t> FaceGround = {15, 5, 10};

// The circle is searched for across its whole card. For "s" the search starts at column 48, so the
// letter on the left stays out of the box, and for the face it leaves out three columns at either
// side of the 80.
INSTANTIATE_TEST_SUITE_P(Pictures, RoundThingTest,
                         testing::Values(RoundThing{"cir.GRF", 0, 96, AbcGround, 1, 1},
                                         RoundThing{"face.GRF", 3, 77, FaceGround, 112.0 / 117, 2},
                                         RoundThing{"s.GRF", 48, 93, AbcGround, 1, 2}),
                         [](const testing::TestParamInfo<RoundThing>& param) {
                           return std::string(param.param.name).substr(0, std::string(param.param.name).find('.'));
                         });

// The converter, on pictures made for the test.
class ConverterTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = ScratchFolder("convert"); }
  // Runs the converter with the test's folder as its working directory, so the bare file names in
  // args refer to files there. The list is taken by value because the program's path is put in
  // front of it.
  RunResult Convert(std::vector<std::string> args) {
    args.insert(args.begin(), PICTURE_CONVERTER_EXE);
    return RunCommand(args, folder_);
  }
  IndexedImage ReadGrf(const std::string& name) { return picture_kit::DecodeGrf(ReadBytes(folder_ / name)); }
  // Writes an RGBA PNG whose pixel (x, y) is rgba(x, y).
  void WriteRgbaPng(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& rgba) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The colour is packed as red, green, blue, alpha from the top byte down. Shifting by 24,
        // 16, 8 and 0 writes the bytes in that order on any machine: 0xFF5555FF gives FF 55 55 FF,
        // an opaque light red.
        const uint32_t p = rgba(x, y);
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
      }
    // libpng's simplified interface wants the struct zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps, four bytes to a pixel. On failure the
    // assertion returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, (folder_ / name).c_str(), 0, bytes.data(), 0, nullptr));
  }
  fs::path folder_;
};

// A picture with the proportions of the whole card is taken as the whole card, at two or three
// times the size as well, and shrinks back to identical bytes. This holds for a letter card
// without --whole, although such a card otherwise keeps its face.
TEST_F(ConverterTest, ACardAsTheScreenShowsItEnlargedShrinksToTheSameCard) {
  const IndexedImage card = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / "k.GRF"));
  for (const int zoom : {2, 3}) {
    picture_kit::WritePng((folder_ / "big.png").string(), picture_kit::StretchToShown(card, zoom));
    RunResult run = Convert({"big.png", "k.GRF"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadBytes(folder_ / "k.GRF"), ReadBytes(PicturesFolder() / "k.GRF")) << zoom << " times";
  }
  // With --raw, a card enlarged as it is, square pixels.
  picture_kit::WritePng((folder_ / "big.png").string(), card, 2);
  // The enlarged picture is 192 x 98, twice the file's own pixels, without the screen's stretch.
  // That is why this run needs --raw.
  RunResult run = Convert({"big.png", "k.GRF", "--raw"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(folder_ / "k.GRF"), ReadBytes(PicturesFolder() / "k.GRF")) << "--raw";
}

// The size comes from the card's name, in either case of letters, or from the options for a name
// the program does not use. Such a name gets 64 x 95 by default and 30 x 29 with --icon.
TEST_F(ConverterTest, TakesItsSizeFromTheProgramsNameForTheFileOrFromItsOptions) {
  WriteRgbaPng("photo.png", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
  struct Case {
    std::vector<std::string> args;
    int width, height;
    std::size_t bytes;
  };
  // --size changes the picture but not the length of the file: 80 x 76 needs 3044 bytes and is
  // padded to 3046, and 16 x 29 with --icon is still padded to 470.
  const Case cases[] = {
      {{"photo.png", "A.GRF"}, 96, 49, 3046},         {{"photo.png", "7.grf"}, 88, 69, 3046},
      {{"photo.png", "stiks.GRF"}, 80, 75, 3046},     {{"photo.png", "q1.GRF"}, 30, 29, 470},
      {{"photo.png", "mine.GRF"}, 64, 95, 3046},      {{"photo.png", "mine.GRF", "--icon"}, 30, 29, 470},
      {{"photo.png", "mine.GRF", "--size", "80x76"}, 80, 76, 3046},
      {{"photo.png", "mine.GRF", "--icon", "--size", "16x29"}, 16, 29, 470},
      // The GNU forms: the value after "=", and options before the names.
      {{"photo.png", "mine.GRF", "--size=80x76"}, 80, 76, 3046},
      {{"--icon", "--size=16x29", "photo.png", "mine.GRF"}, 16, 29, 470},
  };
  for (const Case& c : cases) {
    // Several cases write mine.GRF, so the one from the case before is taken away first; otherwise
    // a run that wrote nothing could pass on the old file.
    fs::remove(folder_ / "mine.GRF");
    RunResult run = Convert(c.args);
    // The output is the second argument when the photo comes first. In the case with its options
    // in front, it is the last one.
    const std::string made = c.args[0] == "photo.png" ? c.args[1] : c.args.back();
    ASSERT_EQ(run.status, 0) << made << ": " << run.errors;
    const std::vector<uint8_t> bytes = ReadBytes(folder_ / made);
    EXPECT_EQ(bytes.size(), c.bytes) << made;
    const IndexedImage picture = picture_kit::DecodeGrf(bytes);
    EXPECT_EQ(picture.width, c.width) << made;
    EXPECT_EQ(picture.height, c.height) << made;
  }
}

// Uses --whole because "b" is a letter card, whose face would otherwise stay and leave the picture
// just its right part.
TEST_F(ConverterTest, FitsAPictureOfOtherProportionsCentredOnTheBackground) {
  // A square of light red into a 96 x 49 card, colour 3 around: as the screen shows the card,
  // the square is as wide as it is tall (its rows 350/480 of its width), and fills the height.
  // With --raw a pixel is a pixel: a 48 x 49 picture keeps its size, in the middle.
  struct Case {
    int width, height;
    std::vector<std::string> options;
    int left, right;  // the columns it fills, the whole height
  };
  // The columns follow from the height: 49 rows show 49 x 480/350 = 67.2 tall, so the square takes
  // 67 columns, and (96 - 67) / 2 = 14 puts it in columns 14 to 80. With --raw, 48 columns leave
  // 24 on either side.
  const Case cases[] = {
      {60, 60, {}, 14, 81},          // 49 rows show 67 tall: 67 columns
      {300, 300, {}, 14, 81},        // any size
      {48, 49, {"--raw"}, 24, 72},
  };
  for (const Case& c : cases) {
    WriteRgbaPng("square.png", c.width, c.height, [](int, int) { return 0xFF5555FFu; });
    std::vector<std::string> args = {"square.png", "b.GRF", "--whole", "--background", "3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = Convert(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    const IndexedImage card = ReadGrf("b.GRF");
    // Checks the whole card, so a blended edge between the square's colour 12 and the background's
    // colour 3 fails as well as a wrong position.
    for (int y = 0; y < card.height; ++y)
      for (int x = 0; x < card.width; ++x)
        ASSERT_EQ(card.At(x, y), x >= c.left && x < c.right ? 12 : 3) << c.width << " x " << c.height << " at " << x << ", " << y;
  }
}

TEST_F(ConverterTest, ACardBecomesAPngThatShowsWhatTheScreenShows) {
  // Each row of the card repeated down the 480/350 rows it covers on screen.
  IndexedImage card(96, 49);
  // Neighbouring rows differ by one colour number, and the bands of 12 columns differ too, so a
  // row repeated in the wrong place cannot look right by chance.
  for (int y = 0; y < 49; ++y)
    for (int x = 0; x < 96; ++x) card.Set(x, y, static_cast<uint8_t>((y + x / 12) % 16));
  WriteBytes(folder_ / "a.GRF", picture_kit::EncodeGrf(card, 3046));
  RunResult run = Convert({"a.GRF", "a.png"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const picture_kit::ColourImage png = picture_kit::ReadPng((folder_ / "a.png").string());
  ASSERT_EQ(png.width, 96);
  ASSERT_EQ(png.height, 67);
  std::vector<int> timesShown(49, 0);
  for (int y = 0; y < 67; ++y) {
    // Whole-number division finds the card row under a PNG row: PNG rows 0 and 1 show card row 0,
    // row 2 shows card row 1 and row 3 shows card row 2.
    const int row = y * 49 / 67;
    ++timesShown[static_cast<std::size_t>(row)];
    for (int x = 0; x < 96; ++x) {
      const picture_kit::Rgb& c = picture_kit::Palette[card.At(x, row)];
      // The pixels that were read back are packed with alpha on top, then red, green and blue, so
      // full opacity is the leading FF.
      ASSERT_EQ(png.At(x, y), 0xFF000000u | c.r << 16 | c.g << 8 | c.b) << x << ", " << y;
    }
  }
  // 67 PNG rows over 49 card rows make 18 rows shown twice and 31 shown once, 18 x 2 + 31 = 67. No
  // row is left out or shown three times.
  EXPECT_EQ(std::count(timesShown.begin(), timesShown.end(), 2), 67 - 49) << "the extra rows spread out";
  EXPECT_EQ(std::count(timesShown.begin(), timesShown.end(), 1), 2 * 49 - 67);
}

TEST_F(ConverterTest, ShowsTheBackgroundWhereThePictureIsTransparent) {
  // Left half transparent, right half opaque white, at the card's size as the screen shows it.
  WriteRgbaPng("half.png", 96, 67, [](int x, int) { return x < 48 ? 0xFFFFFF00u : 0xFFFFFFFFu; });
  RunResult run = Convert({"half.png", "c.GRF", "--background", "1"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("c.GRF");
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < card.width; ++x) ASSERT_EQ(card.At(x, y), x < 48 ? 1 : 15) << x << ", " << y;
}

TEST_F(ConverterTest, PutsShadingIntoTheSixteenByMixingThemAndAFlatAreaInOne) {
  // Upper half: middle grey (128), between dark grey (85) and light grey (170): all one of the
  // two. Lower half: grey shading from dark to light grey across the card: a mix of the two,
  // as light on average as the shading.
  const auto shade = [](int x) { return 85 + x * 85 / 95; };
  // The change at row 33 of 67 falls near row 24 of the card's 49. The checks cover rows 0 to 21
  // and 28 to 48 and leave the rows around the border alone.
  WriteRgbaPng("grey.png", 96, 67, [&](int x, int y) {
    const auto v = static_cast<uint32_t>(y < 33 ? 128 : shade(x));
    return v << 24 | v << 16 | v << 8 | 0xFFu;
  });
  RunResult run = Convert({"grey.png", "d.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("d.GRF");
  // 128 lies almost midway, 43 from dark grey and 42 from light grey, so either is accepted. What
  // counts is that the rest of the area has the same one.
  const uint8_t flat = card.At(48, 10);
  EXPECT_TRUE(flat == 7 || flat == 8) << int{flat};
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(card.At(x, y), flat) << x << ", " << y;
  // Compares averages over blocks of 16 columns and 21 rows, 336 pixels, since a single pixel can
  // be just one of the two greys. In the first block the shading averages about 91, so roughly one
  // pixel in 14 should be light grey for the mix to look as light.
  for (int group = 0; group < 96; group += 16) {
    double sum = 0, wanted = 0;
    for (int y = 28; y < 49; ++y)
      for (int x = group; x < group + 16; ++x) {
        ASSERT_TRUE(card.At(x, y) == 7 || card.At(x, y) == 8) << int{card.At(x, y)};
        sum += card.At(x, y) == 7 ? 170 : 85;
        wanted += shade(x);
      }
    EXPECT_NEAR(sum / (21 * 16), wanted / (21 * 16), 8) << "columns " << group << " on";
  }
}

struct ConverterError {
  const char* what;
  // The output's name has to be the second argument, because the test checks that this file does
  // not exist afterwards. It must also differ from the files that prepare makes.
  std::vector<std::string> args;
  // Runs before the converter and is given the test's folder, where it puts the input files the
  // case needs.
  std::function<void(const fs::path&)> prepare;
  // A part of the error text is enough; the test searches for it in the standard error output.
  const char* message;
};

void PrintTo(const ConverterError& c, std::ostream* out) { *out << c.what; }

class ConverterErrorTest : public ConverterTest, public testing::WithParamInterface<ConverterError> {};

// Status 1 stands for a request that cannot be carried out. Status 2 is kept for a call without
// the two names, which WithoutTwoNamesShowsHowToUseIt checks.
TEST_P(ConverterErrorTest, SaysWhatIsWrongAndWritesNothing) {
  const ConverterError& c = GetParam();
  c.prepare(folder_);
  RunResult run = Convert(c.args);
  EXPECT_EQ(run.status, 1) << c.what;
  EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
  EXPECT_FALSE(fs::exists(folder_ / c.args[1])) << c.what;
}

void CopyCard(const fs::path& folder) { fs::copy_file(PicturesFolder() / "a.GRF", folder / "a.GRF"); }
// Writes three bytes, the length that one of the expected messages quotes.
void NotAPicture(const fs::path& folder) { WriteBytes(folder / "text.png", {'h', 'i', '\n'}); }

INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterErrorTest,
    testing::Values(
        ConverterError{"a text file as a PNG", {"text.png", "a.GRF"}, NotAPicture, "text.png is not a PNG or JPEG file"},
        ConverterError{"a cut PNG",
                       {"cut.png", "a.GRF"},
                       [](const fs::path& folder) {
                         std::vector<uint8_t> bytes = ReadBytes(PicturesFolder() / "../contact-sheet.png");
                         // 200 bytes keep the signature at the start, so the file is still
                         // recognised as a PNG and reported as damaged, not as some other kind of
                         // file.
                         bytes.resize(200);
                         WriteBytes(folder / "cut.png", bytes);
                       },
                       "cut.png is a damaged PNG file"},
        ConverterError{"a PNG too big to take in",
                       {"huge.png", "a.GRF"},
                       [](const fs::path& folder) {
                         // The picture has just 18000 pixels, so it is refused for its long side
                         // and not for its area.
                         picture_kit::WritePng((folder / "huge.png").string(), IndexedImage(9000, 2));
                       },
                       "huge.png is too big: 9000 x 2 pixels"},
        ConverterError{"a card size over the bytes read",
                       {"a.png", "mine.GRF", "--size", "96x64"},
                       [](const fs::path& folder) {
                         // The 96 x 64 size asked for is what fails here, not the 10 x 10 picture:
                         // 4 bytes of header and 64 rows of 48 bytes make 3076, which is 30 too
                         // many.
                         picture_kit::WritePng((folder / "a.png").string(), IndexedImage(10, 10));
                       },
                       "a 96 x 64 picture is too big: it needs 3076 bytes, and the program reads 3046"},
        ConverterError{"an icon size over the bytes read",
                       {"a.png", "mine.GRF", "--icon", "--size", "30x30"},
                       [](const fs::path& folder) {
                         // A 30 x 30 icon needs 4 + 30 x 16 = 484 bytes, over the 470 that are
                         // read; the usual 29 rows need 468.
                         picture_kit::WritePng((folder / "a.png").string(), IndexedImage(10, 10));
                       },
                       "a 30 x 30 picture is too big"},
        ConverterError{"no such PNG", {"none.png", "a.GRF"}, [](const fs::path&) {}, "cannot open none.png"},
        ConverterError{"a FIFO as a photo, which nothing writes",
                       {"fifo.jpg", "a.GRF"},
                       [](const fs::path& folder) { ASSERT_EQ(mkfifo((folder / "fifo.jpg").c_str(), 0644), 0); },
                       "fifo.jpg is not a regular file"},
        ConverterError{"a text file as a GRF", {"text.png", "out.png"}, NotAPicture,
                       "text.png is not a GRF picture: it is 3 bytes long, too short for a GRF header"},
        ConverterError{"a GRF cut short",
                       {"cut.GRF", "out.png"},
                       [](const fs::path& folder) {
                         std::vector<uint8_t> bytes = ReadBytes(PicturesFolder() / "a.GRF");
                         // The header survives the cut, so the message can compare the 2356 bytes
                         // it calls for with the 1000 that are there.
                         bytes.resize(1000);
                         WriteBytes(folder / "cut.GRF", bytes);
                       },
                       "cut.GRF is not a GRF picture: its header describes a 96 x 49 picture of 2356 bytes, "
                       "but the file has only 1000"},
        ConverterError{"a PNG as a GRF",
                       {"a.png", "out.png"},
                       [](const fs::path& folder) {
                         picture_kit::WritePng((folder / "a.png").string(), IndexedImage(10, 10));
                       },
                       "a.png is a PNG file, not a GRF picture"},
        ConverterError{"an unknown ending", {"a.GRF", "a.bmp"}, CopyCard,
                       "a.bmp is not a card's name: give a letter (a-z), a digit (0-9)"},
        ConverterError{"a bad size", {"a.GRF", "b.GRF", "--size", "big"}, CopyCard, "--size wants WxH"},
        ConverterError{"a bad colour", {"a.GRF", "b.GRF", "--background", "16"}, CopyCard,
                       "--background wants a colour number from 0 to 15"},
        ConverterError{"a bad colour after =", {"a.GRF", "b.GRF", "--background=blue"}, CopyCard,
                       "--background wants a colour number from 0 to 15, not blue"},
        ConverterError{"a size with no value", {"a.GRF", "b.GRF", "--size"}, CopyCard, "--size needs a value"},
        ConverterError{"an unknown option", {"a.GRF", "b.GRF", "--colour=3"}, CopyCard,
                       "unknown option --colour=3"}),
    [](const testing::TestParamInfo<ConverterError>& param) { return "Case" + std::to_string(param.index); });

// The same usage text goes to two places: to standard error with status 2 when a name is missing,
// and to standard output with status 0 when it was asked for.
TEST_F(ConverterTest, WithoutTwoNamesShowsHowToUseIt) {
  RunResult run = Convert({"only.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("usage: abc-corner-picture"), std::string::npos);
  RunResult help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: abc-corner-picture PICTURE CARD"), std::string::npos);
  EXPECT_NE(help.output.find("--raw"), std::string::npos);
}

// Given a card's name, the converter writes the card into the user's own picture folder.
TEST_F(ConverterTest, ACardNamedGoesIntoTheUsersPictureFolder) {
  // Both folders lie inside the test's own folder and reach the converter through the environment,
  // so the real home folder of whoever runs the tests is not touched.
  const fs::path home = folder_ / "home", dataHome = folder_ / "data";
  picture_kit::WritePng((folder_ / "granny.png").string(), IndexedImage(40, 40, 14));
  struct Case {
    std::vector<std::string> env;
    std::string card;
    fs::path written;
    // Reuses the picture table's type for its size fields; the name and the position stay blank
    // and are not read.
    PictureFileCase size;
  };
  // An empty or relative XDG_DATA_HOME counts as not set, and HOME's .local/share is used. The
  // card's name may be typed in any case, but the file is written in lower case with the ending
  // .GRF: "Pkup" becomes pkup.GRF.
  const Case cases[] = {
      {{"HOME=" + home.string(), "XDG_DATA_HOME="}, "g", home / ".local/share/abc-corner/pictures/g.GRF", {"", 3046, 96, 49, 0, 0}},
      {{"HOME=" + home.string(), "XDG_DATA_HOME=" + dataHome.string()}, "G", dataHome / "abc-corner/pictures/g.GRF",
       {"", 3046, 96, 49, 0, 0}},
      {{"HOME=" + home.string(), "XDG_DATA_HOME=relative/data"}, "7", home / ".local/share/abc-corner/pictures/7.GRF",
       {"", 3046, 88, 69, 0, 0}},
      {{"HOME=" + home.string(), "XDG_DATA_HOME="}, "Pkup", home / ".local/share/abc-corner/pictures/pkup.GRF", {"", 3046, 80, 75, 0, 0}},
      {{"HOME=" + home.string(), "XDG_DATA_HOME="}, "s1", home / ".local/share/abc-corner/pictures/s1.GRF", {"", 470, 30, 29, 0, 0}},
  };
  for (const Case& c : cases) {
    // Both folders are removed before a case, so the file it finds was written by its own run, at
    // the path it expects.
    fs::remove_all(home);
    fs::remove_all(dataHome);
    RunResult run = RunCommand({PICTURE_CONVERTER_EXE, "granny.png", c.card}, folder_, c.env);
    ASSERT_EQ(run.status, 0) << c.card << ": " << run.errors;
    EXPECT_NE(run.output.find(c.written.string()), std::string::npos) << "it says where: " << run.output;
    ASSERT_TRUE(fs::exists(c.written)) << c.written;
    const std::vector<uint8_t> bytes = ReadBytes(c.written);
    EXPECT_EQ(bytes.size(), c.size.bytes) << c.card;
    const IndexedImage picture = picture_kit::DecodeGrf(bytes);
    EXPECT_EQ(picture.width, c.size.width) << c.card;
    EXPECT_EQ(picture.height, c.size.height) << c.card;
    // The square picture, square on screen: a solid box whose rows are 350/480 of its width.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture.At(x, y) == 14) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const int width = right - left + 1, rows = bottom - top + 1;
    // As many yellow pixels as the box has places means the box has no holes and no ragged edges.
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 14), width * rows) << c.card;
    // The allowance of one row is for rounding: a square 45 columns wide would want 32.8 rows.
    EXPECT_NEAR(rows, width / picture_kit::PixelHeight, 1) << c.card << ": " << width << " x " << rows;
    EXPECT_FALSE(fs::exists(folder_ / (c.card + ".GRF"))) << "nothing in the working folder";
  }
  // A card already there is replaced; the folder's other cards stay.
  fs::create_directories(home / ".local/share/abc-corner/pictures");
  // Both old files are too short to be cards, so the new size of g.GRF shows it was replaced,
  // while the three bytes of h.GRF show that its neighbour was left alone.
  WriteBytes(home / ".local/share/abc-corner/pictures/g.GRF", {1, 2, 3});
  WriteBytes(home / ".local/share/abc-corner/pictures/h.GRF", {4, 5, 6});
  RunResult again = RunCommand({PICTURE_CONVERTER_EXE, "granny.png", "g"}, folder_, {"HOME=" + home.string(), "XDG_DATA_HOME="});
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(ReadBytes(home / ".local/share/abc-corner/pictures/g.GRF").size(), 3046u);
  EXPECT_EQ(ReadBytes(home / ".local/share/abc-corner/pictures/h.GRF"), (std::vector<uint8_t>{4, 5, 6}));
}

TEST_F(ConverterTest, ANameThatIsNoCardsOrAFolderItCannotMakeIsRefused) {
  picture_kit::WritePng((folder_ / "granny.png").string(), IndexedImage(40, 40, 14));
  // A plain file used as HOME in one of the cases: no folder can be made beneath it, whatever
  // rights the test runs with.
  WriteBytes(folder_ / "file", {1});
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* message;
  };
  // "10" is refused although 1 and 0 are both cards, since a card has a single digit. --icon is
  // refused together with a card's name because the name already settles the size.
  const Case cases[] = {
      {{"granny.png", "granny"}, {"HOME=" + (folder_ / "home").string(), "XDG_DATA_HOME="}, "granny is not a card's name"},
      {{"granny.png", "10"}, {"HOME=" + (folder_ / "home").string(), "XDG_DATA_HOME="}, "10 is not a card's name"},
      {{"granny.png", "g"}, {"HOME=" + (folder_ / "file").string(), "XDG_DATA_HOME="}, "cannot make the folder"},
      {{"granny.png", "g"}, {"HOME=", "XDG_DATA_HOME="}, "neither XDG_DATA_HOME nor HOME is set"},
      {{"granny.png", "g", "--icon"}, {"HOME=" + (folder_ / "home").string(), "XDG_DATA_HOME="},
       "--size and --icon are for other names"},
      {{"none.png", "g"}, {"HOME=" + (folder_ / "home").string(), "XDG_DATA_HOME="}, "cannot open none.png"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {PICTURE_CONVERTER_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunResult run = RunCommand(argv, folder_, c.env);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(folder_ / "home/.local/share/abc-corner/pictures/g.GRF")) << c.message;
  }
}

// A letter or number card keeps its face: the converter draws the card as the shipped one is
// drawn and puts the picture where the shipped card's picture is.
struct OwnCardCase {
  std::string card;
  int letterColumns;     // the columns of the letter or digit, left of the picture's place
  // The first column of the picture's place and the one after its last: 48 to 92 on a letter card,
  // 32 to 86 on a digit card.
  int pictureLeft, pictureRight;  // the picture's place across (its right end excluded)
};

// Gives 26 letters and the digits 1 to 9, 35 cases. The nought is left to
// NoughtKeepsItsDigitLeftOfThePicture.
std::vector<OwnCardCase> OwnCards() {
  std::vector<OwnCardCase> cards;
  for (char c = 'a'; c <= 'z'; ++c) cards.push_back({std::string(1, c), 48, 48, 93});
  for (char d = '1'; d <= '9'; ++d) cards.push_back({std::string(1, d), 32, 32, 87});
  return cards;
}

void PrintTo(const OwnCardCase& c, std::ostream* out) { *out << c.card; }

class OwnCardTest : public ConverterTest, public testing::WithParamInterface<OwnCardCase> {};

// Compares the new card with the shipped one over the letter's columns, then looks for the photo
// in the rest. Yellow is used because it occurs on none of these faces, so a yellow pixel must
// come from the photo.
TEST_P(OwnCardTest, KeepsTheShippedCardsLetterAndPutsThePictureInItsPlace) {
  const OwnCardCase& c = GetParam();
  // A photo of a flat yellow square: no colour of any card's face.
  WriteRgbaPng("photo.png", 300, 300, [](int, int) { return 0xFFFF55FFu; });
  RunResult run = Convert({"photo.png", c.card + ".GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage made = ReadGrf(c.card + ".GRF");
  const IndexedImage shipped = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / (c.card + ".GRF")));
  ASSERT_EQ(made.width, shipped.width);
  ASSERT_EQ(made.height, shipped.height);
  int letterPixels = 0;
  for (int y = 0; y < made.height; ++y)
    for (int x = 0; x < c.letterColumns; ++x) {
      ASSERT_EQ(made.At(x, y), shipped.At(x, y)) << c.card << " at " << x << ", " << y;
      // Counts the letter's own pixels, away from the card's edge: non-white ones from column 6
      // and in rows 6 to 41. Without this count, a shipped card and a new one that were both blank
      // here would pass as equal.
      letterPixels += x >= 6 && y >= 6 && y < 42 && shipped.At(x, y) != picture_kit::White;
    }
  EXPECT_GT(letterPixels, 150) << "the letter is there";
  // The square, square on screen, as tall as the picture's place allows, centred across it; the
  // face white around it.
  int left = made.width, right = -1, top = made.height, bottom = -1;
  for (int y = 0; y < made.height; ++y)
    for (int x = 0; x < made.width; ++x)
      if (made.At(x, y) == picture_kit::Yellow)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(left, c.pictureLeft) << c.card;
  ASSERT_LT(right, c.pictureRight) << c.card;
  // The empty columns to the left and right of the square may differ by one, which happens when an
  // odd number of columns is left over.
  EXPECT_LE(std::abs((left - c.pictureLeft) - (c.pictureRight - 1 - right)), 1) << c.card << ": centred";
  EXPECT_NEAR(bottom - top + 1, (right - left + 1) / picture_kit::PixelHeight, 1.5) << c.card;
  for (int y = 0; y < made.height; ++y)
    for (int x = c.letterColumns; x < made.width; ++x) {
      const bool inSquare = x >= left && x <= right && y >= top && y <= bottom;
      if (inSquare) {
        ASSERT_EQ(made.At(x, y), picture_kit::Yellow) << c.card << " at " << x << ", " << y;
      } else if (x < c.pictureRight && y > 4 && y < 44) {
        ASSERT_EQ(made.At(x, y), picture_kit::White) << c.card << " at " << x << ", " << y;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, OwnCardTest, testing::ValuesIn(OwnCards()),
                         [](const testing::TestParamInfo<OwnCardCase>& param) {
                           return std::isdigit(static_cast<unsigned char>(param.param.card[0])) ? "digit" + param.param.card
                                                                                                : param.param.card;
                         });

TEST_F(ConverterTest, NoughtKeepsItsDigitLeftOfThePicture) {
  WriteRgbaPng("photo.png", 300, 300, [](int, int) { return 0xFFFF55FFu; });
  RunResult run = Convert({"photo.png", "0.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage made = ReadGrf("0.GRF");
  // The two totals are needed besides the position checks in the loop: a card without a green or
  // yellow pixel would pass those checks without testing anything.
  int digit = 0, square = 0;
  for (int y = 0; y < made.height; ++y)
    for (int x = 0; x < made.width; ++x) {
      digit += made.At(x, y) == picture_kit::Green;  // the nought's colour
      square += made.At(x, y) == picture_kit::Yellow;
      if (made.At(x, y) == picture_kit::Green) {
        ASSERT_LT(x, 32) << "the digit left of the picture";
      }
      if (made.At(x, y) == picture_kit::Yellow) {
        ASSERT_GE(x, 32) << "the picture right of the digit";
      }
    }
  EXPECT_GT(digit, 200);
  EXPECT_GT(square, 1500);
}

// These cards have no face to keep, or lose it through --whole, so the photo is fitted into the
// full card on black.
TEST_F(ConverterTest, TheFlagTheShapesTheRhymesCardsAndWholeTakeTheWholeCard) {
  // A square photo on the card's black, as large as the card allows, square on screen, centred.
  WriteRgbaPng("photo.png", 300, 300, [](int, int) { return 0xFFFF55FFu; });
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  const Case cases[] = {
      {{"photo.png", "usaflag.GRF"}, 96, 49}, {{"photo.png", "cir.GRF"}, 96, 49},
      {{"photo.png", "tri.GRF"}, 96, 49},     {{"photo.png", "shoe.GRF"}, 80, 75},
      {{"photo.png", "face.GRF"}, 80, 75},    {{"photo.png", "g.GRF", "--whole"}, 96, 49},
      {{"photo.png", "7.GRF", "--whole"}, 88, 69},
  };
  for (const Case& c : cases) {
    RunResult run = Convert(c.args);
    ASSERT_EQ(run.status, 0) << c.args[1] << ": " << run.errors;
    const IndexedImage card = ReadGrf(c.args[1]);
    ASSERT_EQ(card.width, c.width) << c.args[1];
    // Works out the largest square that fits, from the height and from the width, each cut to the
    // card. For 96 x 49 that is 67 columns by 49 rows from column 14; for 80 x 75 it is 80 columns
    // by 58 rows from row 8.
    const int columns = std::min(c.width, static_cast<int>(std::lround(c.height * picture_kit::PixelHeight)));
    const int rows = std::min(c.height, static_cast<int>(std::lround(c.width / picture_kit::PixelHeight)));
    const int left = (c.width - columns) / 2, top = (c.height - rows) / 2;
    for (int y = 0; y < card.height; ++y)
      for (int x = 0; x < card.width; ++x)
        ASSERT_EQ(card.At(x, y), x >= left && x < left + columns && y >= top && y < top + rows ? picture_kit::Yellow
                                                                                                 : picture_kit::Black)
            << c.args[1] << " at " << x << ", " << y;
  }
}

// A JPEG file of four coloured quarters, as a camera might store it, with an EXIF orientation.
std::vector<uint8_t> QuartersJpeg(int width, int height, int orientation) {
  // In the order top left, top right, bottom left, bottom right, which the index in the row loop
  // relies on.
  const uint8_t quarters[4][3] = {{255, 85, 85}, {85, 255, 85}, {85, 85, 255}, {255, 255, 85}};
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before the compressor is created, since creating it can
  // already report an error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Given a null pointer, libjpeg allocates the buffer itself and may replace it as the data
  // grows, so out and size are not to be used until the compression is finished.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so it is set before this call; the quality
  // comes after, because the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // A marker can go in just here, after the compression has started and before the first row is
  // written. Orientation 0 writes none, which gives a photo without EXIF data.
  if (orientation != 0) {
    // "Exif\0\0", then a little-endian TIFF header and a directory of one entry: the orientation.
    const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                            0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
  }
  std::vector<uint8_t> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    // The lower half adds 2 and the right half adds 1: in a 64 x 32 picture, pixel (40, 20) takes
    // quarter 3, yellow.
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k)
        row[static_cast<std::size_t>(x * 3 + k)] = quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)][k];
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Copied after finishing, when the size is final. Destroying the compressor does not release
  // this buffer, so it is freed separately.
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

TEST_F(ConverterTest, TakesAJpegPhotoTurnedAsTheCameraSays) {
  // Stored 64 x 32: light red, light green above, light blue, yellow below. Upright as EXIF
  // orientation says (the quarters listed top left, top right, bottom left, bottom right).
  constexpr uint8_t R = picture_kit::LightRed, G = picture_kit::LightGreen, B = picture_kit::LightBlue,
                    Y = picture_kit::Yellow;
  struct Case {
    int orientation;  // 0: no EXIF segment
    bool tall;        // upright, taller than wide
    uint8_t quarters[4];
  };
  // In orientation 6 the stored picture is turned a quarter clockwise: the lower left quarter,
  // light blue, comes to the top left and the upper left one, light red, to the top right.
  // Orientations 5 to 8 swap width and height.
  const Case cases[] = {
      {0, false, {R, G, B, Y}}, {1, false, {R, G, B, Y}}, {2, false, {G, R, Y, B}}, {3, false, {Y, B, G, R}},
      {4, false, {B, Y, R, G}}, {5, true, {R, B, G, Y}},  {6, true, {B, R, Y, G}},  {7, true, {Y, G, B, R}},
      {8, true, {G, Y, R, B}},  {9, false, {R, G, B, Y}},  // not an orientation: as stored
  };
  for (const Case& c : cases) {
    WriteBytes(folder_ / "photo.jpg", QuartersJpeg(64, 32, c.orientation));
    // The name mine.GRF belongs to no card, so --size is allowed, and --raw keeps pixels square so
    // that the place of the quarters is easy to work out.
    RunResult run = Convert({"photo.jpg", "mine.GRF", "--size", "32x32", "--raw"});
    ASSERT_EQ(run.status, 0) << c.orientation << ": " << run.errors;
    const IndexedImage card = ReadGrf("mine.GRF");
    // Fitted into 32 x 32: 16 x 32 in the middle when tall, 32 x 16 when wide.
    const int x0 = c.tall ? 12 : 8, x1 = c.tall ? 19 : 24, y0 = c.tall ? 8 : 12, y1 = c.tall ? 24 : 19;
    const uint8_t seen[4] = {card.At(x0, y0), card.At(x1, y0), card.At(x0, y1), card.At(x1, y1)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(int{seen[k]}, int{c.quarters[k]}) << "orientation " << c.orientation << ", quarter " << k;
    EXPECT_EQ(card.At(c.tall ? 4 : 16, c.tall ? 16 : 4), 0) << "orientation " << c.orientation << ": black beside it";
  }
}

TEST_F(ConverterTest, ACameraSizedJpegIsTakenAndADamagedOneRefused) {
  // A photo far larger than a card (read at a fraction of its size), and the same cut short.
  const std::vector<uint8_t> big = QuartersJpeg(4000, 3000, 6);
  WriteBytes(folder_ / "big.jpg", big);
  RunResult run = Convert({"big.jpg", "g.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("g.GRF");
  // Upright, the photo is 3000 x 4000 and stands in the letter card's picture place, which starts
  // at column 48. Column 60, row 10 is in its upper left quarter.
  EXPECT_EQ(card.At(60, 10), picture_kit::LightBlue) << "turned: the lower left quarter at the top left";
  // Half the file still begins as a JPEG, so it is recognised and then found to be damaged.
  std::vector<uint8_t> cut(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(big.size() / 2));
  WriteBytes(folder_ / "cut.jpg", cut);
  // The good run left this file behind; it has to go before the check that the damaged photo wrote
  // nothing.
  fs::remove(folder_ / "g.GRF");
  RunResult damaged = Convert({"cut.jpg", "g.GRF"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.errors.find("cut.jpg is a damaged JPEG file"), std::string::npos) << damaged.errors;
  EXPECT_FALSE(fs::exists(folder_ / "g.GRF"));
}

TEST_F(ConverterTest, ADrawingsPaleAreaScaledToFitTakesTheStrongColourOfItsHue) {
  // A pale pink drawing, scaled down to fit: its area shows light red, not white or grey.
  WriteRgbaPng("drawing.png", 300, 300, [](int, int) { return 0xFFC8C8FFu; });
  RunResult run = Convert({"drawing.png", "mine.GRF", "--size", "64x44", "--raw"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("mine.GRF");
  for (int y = 0; y < 44; ++y)
    for (int x = 10; x < 54; ++x) ASSERT_EQ(card.At(x, y), picture_kit::LightRed) << x << ", " << y;
}

TEST_F(ConverterTest, APhotosSmoothAreaShowsInOneColourAndItsShadingMixed) {
  // A photo's grain over a flat light grey-blue (rows above), over shading from dark to light
  // grey (rows below): the flat part in one colour, the shading a mix of the greys it lies
  // between, as light as the shading on average.
  uint32_t seed = 12345;
  const auto grain = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    // Takes the upper bits, which are less regular than the lower ones in this kind of generator,
    // and gives a value from -6 to 6.
    return static_cast<int>((seed >> 16) % 13) - 6;
  };
  const auto shade = [](int x) { return 85 + x * 85 / 299; };
  WriteRgbaPng("photo.png", 300, 300, [&](int x, int y) {
    // Drawn once for a pixel and added to all three channels, so the grain changes the lightness
    // and not the hue.
    const int g = grain();
    const auto v = [&](int base) { return static_cast<uint32_t>(std::clamp(base + g, 0, 255)); };
    if (y < 150) return v(160) << 24 | v(165) << 16 | v(180) << 8 | 0xFFu;
    return v(shade(x)) << 24 | v(shade(x)) << 16 | v(shade(x)) << 8 | 0xFFu;
  });
  RunResult run = Convert({"photo.png", "mine.GRF", "--size", "64x44", "--raw"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("mine.GRF");
  const uint8_t flat = card.At(32, 10);
  for (int y = 0; y < 20; ++y)
    for (int x = 12; x < 52; ++x) ASSERT_EQ(card.At(x, y), flat) << "grain shows at " << x << ", " << y;
  double sum = 0, wanted = 0;
  int mixed = 0;
  // Takes 20 x 20 = 400 pixels from the middle of the shading. The rows between 20 and 23 are
  // skipped because the flat part ends at row 22 of the card.
  for (int y = 24; y < 44; ++y)
    for (int x = 22; x < 42; ++x) {
      const uint8_t c = card.At(x, y);
      ASSERT_TRUE(c == picture_kit::LightGray || c == picture_kit::DarkGray) << int{c} << " at " << x << ", " << y;
      sum += c == picture_kit::LightGray ? 170 : 85;
      mixed += c == picture_kit::LightGray;
      // Goes back from the card's column to the photo's: column 22 is 12 into the picture, photo
      // column 81, where the shading is 108; column 41 gives photo column 211 and 144.
      wanted += shade((x - 10) * 300 / 44);
    }
  // Together the two limits ask for between a tenth and nine tenths light grey. The average alone
  // would not show this, as its allowance is 12 levels.
  EXPECT_GT(mixed, 40) << "the shading is mixed, not one grey";
  EXPECT_LT(mixed, 360);
  EXPECT_NEAR(sum / 400, wanted / 400, 12);
}

}  // namespace
