// The 47 picture files the build makes, as the program's loaders see them, and grf-convert.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "grf.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "png_file.h"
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
  const PictureFileCase& c = GetParam();
  const fs::path folder = ScratchFolder("roundtrip");
  RunResult toPng = RunCommand({GRF_CONVERT_EXE, (PicturesFolder() / c.name).string(), "picture.png"}, folder);
  ASSERT_EQ(toPng.status, 0) << toPng.errors;
  const picture_kit::ColourImage png = picture_kit::ReadPng((folder / "picture.png").string());
  EXPECT_EQ(png.width, c.width);
  EXPECT_EQ(png.height, c.height);
  RunResult toGrf = RunCommand({GRF_CONVERT_EXE, "picture.png", c.name}, folder);
  ASSERT_EQ(toGrf.status, 0) << toGrf.errors;
  EXPECT_EQ(ReadBytes(folder / c.name), ReadBytes(PicturesFolder() / c.name)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFileTest, testing::ValuesIn(ProgramPictures()), CaseName);

TEST(PicturesFolder, HoldsTheProgramsPictureFilesByTheirExactNames) {
  std::set<std::string> made, wanted;
  for (const auto& entry : fs::directory_iterator(PicturesFolder())) made.insert(entry.path().filename().string());
  for (const PictureFileCase& c : ProgramPictures()) wanted.insert(c.name);
  EXPECT_EQ(made, wanted);
}

// grf-convert, on pictures made for the test.
class ConverterTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = ScratchFolder("convert"); }
  RunResult Convert(std::vector<std::string> args) {
    args.insert(args.begin(), GRF_CONVERT_EXE);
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

TEST_F(ConverterTest, PictureTwiceTheSizeShrinksToTheSameCard) {
  const IndexedImage card = picture_kit::DecodeGrf(ReadBytes(PicturesFolder() / "k.GRF"));
  picture_kit::WritePng((folder_ / "big.png").string(), card, 2);
  RunResult run = Convert({"big.png", "k.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(folder_ / "k.GRF"), ReadBytes(PicturesFolder() / "k.GRF"));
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
  };
  for (const Case& c : cases) {
    RunResult run = Convert(c.args);
    ASSERT_EQ(run.status, 0) << c.args[1] << ": " << run.errors;
    const std::vector<uint8_t> bytes = ReadBytes(folder_ / c.args[1]);
    EXPECT_EQ(bytes.size(), c.bytes) << c.args[1];
    const IndexedImage picture = picture_kit::DecodeGrf(bytes);
    EXPECT_EQ(picture.width, c.width) << c.args[1];
    EXPECT_EQ(picture.height, c.height) << c.args[1];
  }
}

TEST_F(ConverterTest, FitsAPictureOfOtherProportionsCentredOnTheBackground) {
  // 48 x 49 of light red into a 96 x 49 card: the same size, in the middle, colour 3 around.
  WriteRgbaPng("tall.png", 48, 49, [](int, int) { return 0xFF5555FFu; });
  RunResult run = Convert({"tall.png", "b.GRF", "--background", "3"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("b.GRF");
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < card.width; ++x)
      ASSERT_EQ(card.At(x, y), x >= 24 && x < 72 ? 12 : 3) << x << ", " << y;
}

TEST_F(ConverterTest, ShowsTheBackgroundWhereThePictureIsTransparent) {
  // Left half transparent, right half opaque white, at the card's own size.
  WriteRgbaPng("half.png", 96, 49, [](int x, int) { return x < 48 ? 0xFFFFFF00u : 0xFFFFFFFFu; });
  RunResult run = Convert({"half.png", "c.GRF", "--background", "1"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("c.GRF");
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < card.width; ++x) ASSERT_EQ(card.At(x, y), x < 48 ? 1 : 15) << x << ", " << y;
}

TEST_F(ConverterTest, PutsOtherColoursIntoTheSixteenByMixingThem) {
  // Middle grey (128) lies between dark grey (85) and light grey (170): a mix of the two.
  WriteRgbaPng("grey.png", 96, 49, [](int, int) { return 0x808080FFu; });
  RunResult run = Convert({"grey.png", "d.GRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedImage card = ReadGrf("d.GRF");
  double sum = 0;
  for (uint8_t p : card.pixels) {
    ASSERT_TRUE(p == 7 || p == 8) << int{p};
    sum += p == 7 ? 170 : 85;
  }
  EXPECT_NEAR(sum / static_cast<double>(card.pixels.size()), 128, 3);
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
        ConverterError{"an unknown ending", {"a.GRF", "a.bmp"}, CopyCard, "must end in .GRF"},
        ConverterError{"a bad size", {"a.GRF", "b.GRF", "--size", "big"}, CopyCard, "--size wants WxH"},
        ConverterError{"a bad colour", {"a.GRF", "b.GRF", "--background", "16"}, CopyCard,
                       "--background wants a colour number from 0 to 15"}),
    [](const testing::TestParamInfo<ConverterError>& param) { return "Case" + std::to_string(param.index); });

TEST_F(ConverterTest, WithoutTwoNamesShowsHowToUseIt) {
  RunResult run = Convert({"only.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("usage: grf-convert"), std::string::npos);
  RunResult help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: grf-convert"), std::string::npos);
}

}  // namespace
