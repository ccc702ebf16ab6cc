// The converter's files: what it writes is there whole or not at all, and what it reads is
// only a picture file the program could draw.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "grf.h"
#include "png_file.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using picture_kit::IndexedImage;

namespace {

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The converter with a limit on the size of any file it writes (RLIMIT_FSIZE, as a full disk
// would stop it), or without one when limit is 0.
RunResult Convert(const fs::path& folder, std::vector<std::string> args, long limit = 0,
                  const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), PICTURE_CONVERTER_EXE);
  if (limit > 0) args.insert(args.begin(), {"prlimit", "--fsize=" + std::to_string(limit)});
  return RunCommand(args, folder, env);
}

struct CutWrite {
  const char* what;
  std::vector<std::string> args;
  const char* written;  // the file it would write, relative to the folder
  long limit;           // less than the file's size
};

void PrintTo(const CutWrite& c, std::ostream* out) { *out << c.what; }

class ConverterCutShort : public testing::TestWithParam<CutWrite> {};

// Stopped part way, the converter says so, exits 1 and leaves the old file as it was; a file
// that was not there is not made. Nothing else is left in the folder.
TEST_P(ConverterCutShort, LeavesTheOldFileAndNoNewOne) {
  const CutWrite& c = GetParam();
  for (const bool existed : {true, false}) {
    const fs::path folder = ScratchFolder("cut");
    const fs::path written = folder / c.written;
    fs::create_directories(written.parent_path());
    picture_kit::WritePng((folder / "photo.png").string(), IndexedImage(60, 60, 12));
    fs::copy_file(PicturesFolder() / "a.GRF", folder / "a.GRF");
    const std::string old = "the old file\n";
    if (existed) WriteBytes(written, old);
    const std::vector<std::string> before = Names(written.parent_path());
    const RunResult run = Convert(folder, c.args, c.limit, {"XDG_DATA_HOME=" + folder.string()});
    SCOPED_TRACE(std::string(c.what) + (existed ? ", over an old file" : ", a new file"));
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("cannot write " + (c.args[1].ends_with(".png") || c.args[1].ends_with(".GRF")
                                                     ? std::string(c.written)
                                                     : written.string()) +
                              ": File too large"),
              std::string::npos)
        << run.errors;
    if (existed)
      EXPECT_EQ(Bytes(written), old);
    else
      EXPECT_FALSE(fs::exists(written));
    EXPECT_EQ(Names(written.parent_path()), before) << "nothing left beside it";
    // Without the limit the same conversion writes the whole file.
    const RunResult whole = Convert(folder, c.args, 0, {"XDG_DATA_HOME=" + folder.string()});
    EXPECT_EQ(whole.status, 0) << whole.errors;
    EXPECT_GT(Bytes(written).size(), static_cast<std::size_t>(c.limit));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterCutShort,
    testing::Values(CutWrite{"a card", {"photo.png", "b.GRF"}, "b.GRF", 2048},
                    CutWrite{"a card in the user's folder", {"photo.png", "g"}, "abc-corner/pictures/g.GRF", 2048},
                    CutWrite{"a PNG", {"a.GRF", "shown.png"}, "shown.png", 200}),
    [](const testing::TestParamInfo<CutWrite>& param) { return "Case" + std::to_string(param.index); });

// A GRF file with this header (width and height) and so many bytes in all.
std::string GrfFile(int width, int height, std::size_t size) {
  std::string bytes(std::max<std::size_t>(size, 4), '\0');
  bytes[0] = static_cast<char>((width - 1) & 0xFF);
  bytes[1] = static_cast<char>((width - 1) >> 8);
  bytes[2] = static_cast<char>((height - 1) & 0xFF);
  bytes[3] = static_cast<char>((height - 1) >> 8);
  return bytes;
}

struct Input {
  const char* what;
  std::string path;                          // relative to the folder, or absolute
  std::function<void(const fs::path&)> make;  // makes it in the folder
  const char* message;                        // "" when it converts
};

void PrintTo(const Input& c, std::ostream* out) { *out << c.what; }

class ConverterInput : public testing::TestWithParam<Input> {};

// Only a regular file holding a picture the program could draw is taken; anything else is
// refused at once, before anything is read past the header.
TEST_P(ConverterInput, IsAPictureTheProgramCouldDraw) {
  const Input& c = GetParam();
  const fs::path folder = ScratchFolder("input");
  c.make(folder);
  const RunResult run = Convert(folder, {c.path, "out.png"});
  if (*c.message == '\0') {
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(folder / "out.png"));
    return;
  }
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(folder / "out.png"));
}

void Nothing(const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterInput,
    testing::Values(
        Input{"an endless device", "/dev/zero", Nothing, "/dev/zero is not a regular file"},
        Input{"a FIFO that no one writes", "fifo.GRF",
              [](const fs::path& folder) { ASSERT_EQ(mkfifo((folder / "fifo.GRF").c_str(), 0644), 0); },
              "fifo.GRF is not a regular file"},
        Input{"a folder", "folder.GRF", [](const fs::path& folder) { fs::create_directory(folder / "folder.GRF"); },
              "folder.GRF is not a regular file"},
        Input{"a header of 16384 x 16384", "huge.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "huge.GRF", GrfFile(16384, 16384, 1 << 20)); },
              "its header describes a 16384 x 16384 picture of 134217732 bytes, larger than the program draws "
              "(at most 640 x 350, in 3046 bytes)"},
        Input{"rows past the bytes a card load reads", "tall.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "tall.GRF", GrfFile(96, 64, 4000)); },
              "a 96 x 64 picture of 3076 bytes, larger than the program draws"},
        Input{"wider than the screen", "wide.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "wide.GRF", GrfFile(641, 2, 3046)); },
              "a 641 x 2 picture"},
        Input{"taller than the screen", "high.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "high.GRF", GrfFile(8, 351, 3046)); },
              "a 8 x 351 picture"},
        Input{"the screen's width", "band.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "band.GRF", GrfFile(640, 9, 3046)); }, ""},
        Input{"a card with more bytes than a load reads", "long.GRF",
              [](const fs::path& folder) { WriteBytes(folder / "long.GRF", GrfFile(64, 95, 1 << 20)); }, ""}),
    [](const testing::TestParamInfo<Input>& param) { return "Case" + std::to_string(param.index); });

}  // namespace
