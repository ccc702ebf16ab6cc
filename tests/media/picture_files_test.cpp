// The 47 picture files the build makes, as the program's loaders see them and as the screen
// shows them, and the converter abc-corner-picture.
#include <png.h>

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

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture file as the program opens it, with the size it is made at and where a board puts it.
struct PictureFileCase {
  std::string name;
  std::size_t bytes;
  int width, height;
  int x, y;
};

std::vector<PictureFileCase> ProgramPictures() {
  std::vector<PictureFileCase> files;
  const char* abc[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                       "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "usaflag", "cir", "sqr", "tri"};
  for (int k = 0; k < 30; ++k)
    files.push_back({std::string(abc[k]) + ".GRF", 3046, 96, 49, 10 + 100 * (k % 6), 10 + 55 * (k / 6)});
  files.push_back({"s1.GRF", 470, 30, 29, 100, 300});
  files.push_back({"q1.GRF", 470, 30, 29, 400, 300});
  for (int d = 1; d <= 10; ++d)
    files.push_back({std::to_string(d % 10) + ".GRF", 3046, 88, 69, 10 + 120 * ((d - 1) % 5), d <= 5 ? 60 : 235});
  const char* rhyme[] = {"shoe", "door", "stiks", "pkup", "face"};
  for (int v = 0; v < 5; ++v) files.push_back({std::string(rhyme[v]) + ".GRF", 3046, 80, 75, 10 + 120 * v, 129});
  return files;
}

void PrintTo(const PictureFileCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const testing::TestParamInfo<PictureFileCase>& param) {
  std::string name = param.param.name.substr(0, param.param.name.find('.'));
  return std::isdigit(static_cast<unsigned char>(name[0])) ? "digit" + name : name;
}

class PictureFileTest : public testing::TestWithParam<PictureFileCase> {};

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
  for (uint8_t p : picture.pixels) ++used[p];
  EXPECT_GE(std::count_if(used.begin(), used.end(), [](int n) { return n > 0; }), 3) << c.name;
  // Inside the screen where its board puts it.
  EXPECT_LE(c.x + picture.width, 640);
  EXPECT_LE(c.y + picture.height, 350);
}

TEST_P(PictureFileTest, LoadsOntoThePageAsItsPixelsSay) {
  const PictureFileCase& c = GetParam();
  StartRecordingMachine();
  const fs::path before = fs::current_path();
  fs::current_path(PicturesFolder());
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
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) wrong += PagePixel(c.x + x, c.y + y) != picture.At(x, y);
  EXPECT_EQ(wrong, 0) << c.name;
  EXPECT_EQ(platform::HeapInUse(), 0u);
}

TEST_P(PictureFileTest, ConvertsToPngAndBackUnchanged) {
  // As the screen shows it (480/350 as tall), and with --raw pixel for pixel.
  const PictureFileCase& c = GetParam();
  struct Way {
    std::vector<std::string> options;
    int pngHeight;
  };
  for (const Way& way : {Way{{}, picture_kit::ShownRows(c.height)}, Way{{"--raw"}, c.height}}) {
    const fs::path folder = ScratchFolder("roundtrip");
    std::vector<std::string> toPngArgs = {PICTURE_CONVERTER_EXE, (PicturesFolder() / c.name).string(), "picture.png"};
    toPngArgs.insert(toPngArgs.end(), way.options.begin(), way.options.end());
    RunResult toPng = RunCommand(toPngArgs, folder);
    ASSERT_EQ(toPng.status, 0) << toPng.errors;
    const picture_kit::ColourImage png = picture_kit::ReadPng((folder / "picture.png").string());
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, way.pngHeight);
    std::vector<std::string> toGrfArgs = {PICTURE_CONVERTER_EXE, "picture.png", c.name};
    toGrfArgs.insert(toGrfArgs.end(), way.options.begin(), way.options.end());
    RunResult toGrf = RunCommand(toGrfArgs, folder);
    ASSERT_EQ(toGrf.status, 0) << toGrf.errors;
    EXPECT_EQ(ReadBytes(folder / c.name), ReadBytes(PicturesFolder() / c.name))
        << c.name << (way.options.empty() ? "" : " --raw");
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFileTest, testing::ValuesIn(ProgramPictures()), CaseName);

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
  int left, right;                // the columns to look in
  std::vector<uint8_t> ground;    // the colours around it: the card face, its corners, the panels
  double tallness;                // its height for a width of 1, as drawn (the face emoji is 117 x 112)
  double rowsWithin;              // how far its rows may lie from that: a pale tip may not be found
};

void PrintTo(const RoundThing& c, std::ostream* out) { *out << c.name; }

class RoundThingTest : public testing::TestWithParam<RoundThing> {};

TEST_P(RoundThingTest, ShowsAsTallAsItIsWide) {
  const RoundThing& c = GetParam();
  const IndexedImage card = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / c.name));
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
  EXPECT_NEAR(rows, width * c.tallness / picture_kit::PixelHeight, c.rowsWithin) << width << " wide, " << rows << " rows";
}

// The card's white face and its black corners; the rhyme card's panels under the face.
const std::vector<uint8_t> AbcGround = {15, 0};
const std::vector<uint8_t> FaceGround = {15, 5, 10};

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
        const uint32_t p = rgba(x, y);
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
      }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, (folder_ / name).c_str(), 0, bytes.data(), 0, nullptr));
  }
  fs::path folder_;
};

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
  RunResult run = Convert({"big.png", "k.GRF", "--raw"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(folder_ / "k.GRF"), ReadBytes(PicturesFolder() / "k.GRF")) << "--raw";
}

TEST_F(ConverterTest, TakesItsSizeFromTheProgramsNameForTheFileOrFromItsOptions) {
  WriteRgbaPng("photo.png", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
  struct Case {
    std::vector<std::string> args;
    int width, height;
    std::size_t bytes;
  };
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
    fs::remove(folder_ / "mine.GRF");
    RunResult run = Convert(c.args);
    const std::string made = c.args[0] == "photo.png" ? c.args[1] : c.args.back();
    ASSERT_EQ(run.status, 0) << made << ": " << run.errors;
    const std::vector<uint8_t> bytes = ReadBytes(folder_ / made);
    EXPECT_EQ(bytes.size(), c.bytes) << made;
    const IndexedImage picture = picture_kit::DecodeGrf(bytes);
    EXPECT_EQ(picture.width, c.width) << made;
    EXPECT_EQ(picture.height, c.height) << made;
  }
}

TEST_F(ConverterTest, FitsAPictureOfOtherProportionsCentredOnTheBackground) {
  // A square of light red into a 96 x 49 card, colour 3 around: as the screen shows the card,
  // the square is as wide as it is tall (its rows 350/480 of its width), and fills the height.
  // With --raw a pixel is a pixel: a 48 x 49 picture keeps its size, in the middle.
  struct Case {
    int width, height;
    std::vector<std::string> options;
    int left, right;  // the columns it fills, the whole height
  };
  const Case cases[] = {
      {60, 60, {}, 14, 81},          // 49 rows show 67 tall: 67 columns
      {300, 300, {}, 14, 81},        // any size
      {48, 49, {"--raw"}, 24, 72},
  };
  for (const Case& c : cases) {
    WriteRgbaPng("square.png", c.width, c.height, [](int, int) { return 0xFF5555FFu; });
    std::vector<std::string> args = {"square.png", "b.GRF", "--background", "3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = Convert(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    const IndexedImage card = ReadGrf("b.GRF");
    for (int y = 0; y < card.height; ++y)
      for (int x = 0; x < card.width; ++x)
        ASSERT_EQ(card.At(x, y), x >= c.left && x < c.right ? 12 : 3) << c.width << " x " << c.height << " at " << x << ", " << y;
  }
}

TEST_F(ConverterTest, ACardBecomesAPngThatShowsWhatTheScreenShows) {
  // Each row of the card repeated down the 480/350 rows it covers on screen.
  IndexedImage card(96, 49);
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
    const int row = y * 49 / 67;
    ++timesShown[static_cast<std::size_t>(row)];
    for (int x = 0; x < 96; ++x) {
      const picture_kit::Rgb& c = picture_kit::Palette[card.At(x, row)];
      ASSERT_EQ(png.At(x, y), 0xFF000000u | c.r << 16 | c.g << 8 | c.b) << x << ", " << y;
    }
  }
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
  WriteRgbaPng("grey.png", 96, 67, [&](int x, int y) {
    const auto v = static_cast<uint32_t>(y < 33 ? 128 : shade(x));
    return v << 24 | v << 16 | v << 8 | 0xFFu;
  });
  RunResult run = Convert({"grey.png", "d.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("d.GRF");
  const uint8_t flat = card.At(48, 10);
  EXPECT_TRUE(flat == 7 || flat == 8) << int{flat};
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(card.At(x, y), flat) << x << ", " << y;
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
  std::vector<std::string> args;
  std::function<void(const fs::path&)> prepare;
  const char* message;
};

void PrintTo(const ConverterError& c, std::ostream* out) { *out << c.what; }

class ConverterErrorTest : public ConverterTest, public testing::WithParamInterface<ConverterError> {};

TEST_P(ConverterErrorTest, SaysWhatIsWrongAndWritesNothing) {
  const ConverterError& c = GetParam();
  c.prepare(folder_);
  RunResult run = Convert(c.args);
  EXPECT_EQ(run.status, 1) << c.what;
  EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
  EXPECT_FALSE(fs::exists(folder_ / c.args[1])) << c.what;
}

void CopyCard(const fs::path& folder) { fs::copy_file(PicturesFolder() / "a.GRF", folder / "a.GRF"); }
void NotAPicture(const fs::path& folder) { WriteBytes(folder / "text.png", {'h', 'i', '\n'}); }

INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterErrorTest,
    testing::Values(
        ConverterError{"a text file as a PNG", {"text.png", "a.GRF"}, NotAPicture, "text.png is not a PNG file"},
        ConverterError{"a cut PNG",
                       {"cut.png", "a.GRF"},
                       [](const fs::path& folder) {
                         std::vector<uint8_t> bytes = ReadBytes(PicturesFolder() / "../contact-sheet.png");
                         bytes.resize(200);
                         WriteBytes(folder / "cut.png", bytes);
                       },
                       "cut.png is a damaged PNG file"},
        ConverterError{"a PNG too big to take in",
                       {"huge.png", "a.GRF"},
                       [](const fs::path& folder) {
                         picture_kit::WritePng((folder / "huge.png").string(), IndexedImage(9000, 2));
                       },
                       "huge.png is too big: 9000 x 2 pixels"},
        ConverterError{"a card size over the bytes read",
                       {"a.png", "mine.GRF", "--size", "96x64"},
                       [](const fs::path& folder) {
                         picture_kit::WritePng((folder / "a.png").string(), IndexedImage(10, 10));
                       },
                       "a 96 x 64 picture is too big: it needs 3076 bytes, and the program reads 3046"},
        ConverterError{"an icon size over the bytes read",
                       {"a.png", "mine.GRF", "--icon", "--size", "30x30"},
                       [](const fs::path& folder) {
                         picture_kit::WritePng((folder / "a.png").string(), IndexedImage(10, 10));
                       },
                       "a 30 x 30 picture is too big"},
        ConverterError{"no such PNG", {"none.png", "a.GRF"}, [](const fs::path&) {}, "cannot open none.png"},
        ConverterError{"a text file as a GRF", {"text.png", "out.png"}, NotAPicture,
                       "text.png is not a GRF picture: it is 3 bytes long, too short for a GRF header"},
        ConverterError{"a GRF cut short",
                       {"cut.GRF", "out.png"},
                       [](const fs::path& folder) {
                         std::vector<uint8_t> bytes = ReadBytes(PicturesFolder() / "a.GRF");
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

TEST_F(ConverterTest, WithoutTwoNamesShowsHowToUseIt) {
  RunResult run = Convert({"only.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("usage: abc-corner-picture"), std::string::npos);
  RunResult help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: abc-corner-picture PICTURE.png CARD"), std::string::npos);
  EXPECT_NE(help.output.find("--raw"), std::string::npos);
}

// Given a card's name, the converter writes the card into the user's own picture folder.
TEST_F(ConverterTest, ACardNamedGoesIntoTheUsersPictureFolder) {
  const fs::path home = folder_ / "home", dataHome = folder_ / "data";
  picture_kit::WritePng((folder_ / "granny.png").string(), IndexedImage(40, 40, 14));
  struct Case {
    std::vector<std::string> env;
    std::string card;
    fs::path written;
    PictureFileCase size;
  };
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
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 14), width * rows) << c.card;
    EXPECT_NEAR(rows, width / picture_kit::PixelHeight, 1) << c.card << ": " << width << " x " << rows;
    EXPECT_FALSE(fs::exists(folder_ / (c.card + ".GRF"))) << "nothing in the working folder";
  }
  // A card already there is replaced; the folder's other cards stay.
  fs::create_directories(home / ".local/share/abc-corner/pictures");
  WriteBytes(home / ".local/share/abc-corner/pictures/g.GRF", {1, 2, 3});
  WriteBytes(home / ".local/share/abc-corner/pictures/h.GRF", {4, 5, 6});
  RunResult again = RunCommand({PICTURE_CONVERTER_EXE, "granny.png", "g"}, folder_, {"HOME=" + home.string(), "XDG_DATA_HOME="});
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(ReadBytes(home / ".local/share/abc-corner/pictures/g.GRF").size(), 3046u);
  EXPECT_EQ(ReadBytes(home / ".local/share/abc-corner/pictures/h.GRF"), (std::vector<uint8_t>{4, 5, 6}));
}

TEST_F(ConverterTest, ANameThatIsNoCardsOrAFolderItCannotMakeIsRefused) {
  picture_kit::WritePng((folder_ / "granny.png").string(), IndexedImage(40, 40, 14));
  WriteBytes(folder_ / "file", {1});
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* message;
  };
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

}  // namespace
