// libpng is opened when the first shot is written (platform/services/run_time_library.h): the
// same program shows the window, which never writes one.
#include "platform/backends/headless/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/services/run_time_library.h"
#include "platform/services/whole_file.h"

namespace platform {
namespace {

// The library's file, as its Debian package installs it.
constexpr const char* PngLibraryFile = "libpng16.so.16";

// The calls made to libpng, each with its prototype from the library's own header.
#define PNG_CALLS(CALL)           \
  CALL(png_create_info_struct)    \
  CALL(png_create_write_struct)   \
  CALL(png_destroy_write_struct)  \
  CALL(png_get_io_ptr)            \
  CALL(png_set_IHDR)              \
  CALL(png_set_compression_level) \
  CALL(png_set_longjmp_fn)        \
  CALL(png_set_write_fn)          \
  CALL(png_write_end)             \
  CALL(png_write_info)            \
  CALL(png_write_row)

struct PngCalls {
  PNG_CALLS(ABC_RUN_TIME_CALL)
};

struct LoadedPng {
  PngCalls calls{};
  std::string failure;  // empty when every call was found
};

LoadedPng LoadPng() {
  RunTimeLibrary library(PngLibraryFile);
  LoadedPng png;
  PngCalls& calls = png.calls;
  PNG_CALLS(ABC_FIND_RUN_TIME_CALL)
  png.failure = library.Failure();
  return png;
}

// libpng, loaded on the first call and kept for the rest of the run.
const LoadedPng& ThePng() {
  static const LoadedPng png = LoadPng();
  return png;
}

void AppendToFile(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(ThePng().calls.png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error) {
  if (!ThePng().failure.empty()) {
    error = path + ": " + ThePng().failure;
    return false;
  }
  const PngCalls* lib = &ThePng().calls;
  png_structp png = lib->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? lib->png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    lib->png_destroy_write_struct(&png, &info);
    error = path + ": out of memory";
    return false;
  }
  // The whole file is made in memory first, and is then written whole or not at all.
  std::string file;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // What png_jmpbuf(png) does, through the loaded call.
  if (setjmp(*lib->png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->png_destroy_write_struct(&png, &info);
    error = path + ": cannot make the PNG";
    return false;
  }
  lib->png_set_write_fn(png, &file, AppendToFile, nullptr);
  lib->png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                    PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib->png_set_compression_level(png, 3);
  lib->png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[y * width + x];
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    lib->png_write_row(png, row.data());
  }
  lib->png_write_end(png, nullptr);
  lib->png_destroy_write_struct(&png, &info);
  if (const std::string failure = WriteWholeFile(path, file); !failure.empty()) {
    error = path + ": " + failure;
    return false;
  }
  return true;
}

}  // namespace platform
