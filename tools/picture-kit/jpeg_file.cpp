/*
 * Decodes a JPEG held in memory into opaque colour words, at a reduced scale when the photo is
 * large, and picks up its EXIF orientation on the way. ReadJpegBytes creates the Decoding state,
 * Decode makes the libjpeg calls in the order the library requires, and its Outcome is turned into
 * a result or an exception only after libjpeg's memory is released. Errors inside libjpeg leave by
 * longjmp, so exceptions are thrown only outside Decode's library calls.
 */
#include "jpeg_file.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "exif.h"
#include "png_file.h"

namespace picture_kit {

namespace {

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back to
// Decode with the message. Everything that lives across the jump is in Decoding, made before it.
struct Decoding {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  // Empty until libjpeg reports something; KeepQuiet relies on that to recognise the first
  // message.
  char message[JMSG_LENGTH_MAX] = {};
  std::vector<uint8_t> row;
  ColourImage picture;
  int orientation = 1;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  // client_data is the only way from libjpeg's callback back to the Decoding. The fatal message
  // replaces any warning kept earlier.
  Decoding* decoding = static_cast<Decoding*>(info->client_data);
  (*info->err->format_message)(info, decoding->message);
  std::longjmp(decoding->failed, 1);
}

// Warnings (damaged data libjpeg can read past) are counted, not printed: a file that has any is
// refused as damaged.
void KeepQuiet(j_common_ptr info) {
  Decoding* decoding = static_cast<Decoding*>(info->client_data);
  // Only the first message is kept, for the JpegError text. The counting is done by libjpeg's own
  // emit_message, in num_warnings.
  if (decoding->message[0] == 0) (*info->err->format_message)(info, decoding->message);
}

int OrientationOf(const jpeg_decompress_struct& info) {
  // APP1 segments also carry other data, such as XMP, so the six-byte name decides. The length
  // test precedes memcmp to keep it inside the segment, and the first match wins.
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next)
    if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
      return ExifOrientation({marker->data + 6, marker->data_length - 6});
  return 1;
}

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

enum class Outcome { Read, Damaged, TooBig };

Outcome Decode(Decoding& d, std::span<const uint8_t> bytes) {
  jpeg_decompress_struct& info = d.info;
  info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = JumpBack;
  d.errors.output_message = KeepQuiet;
  info.client_data = &d;
  // This must follow the handler setup and precede the first call that can fail: JumpBack returns
  // here with 1, and before this line there would be nowhere to jump.
  if (setjmp(d.failed) != 0) return Outcome::Damaged;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // Must come before jpeg_read_header, which otherwise skips these segments; 0xFFFF keeps a
  // segment of any length whole.
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  d.orientation = OrientationOf(info);
  // libjpeg turns YCCK into CMYK but neither into RGB, so these files are read as four inks and
  // mixed below.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  const unsigned shorter = std::min(info.image_width, info.image_height);
  // Tries the strongest reduction first. For 4000 x 3000, 3000 / 8 = 375 is under 512 but 3000 / 4
  // = 750 is not, so a quarter is used. A shorter side under 1024 keeps full size.
  for (unsigned denominator : {8u, 4u, 2u})
    if (shorter / denominator >= MinJpegSide) {
      info.scale_num = 1;
      info.scale_denom = denominator;
      break;
    }
  // Works out the scaled size without decoding, so that an oversized picture is refused before its
  // pixels are allocated.
  jpeg_calc_output_dimensions(&info);
  if (info.output_width > MaxPngSide || info.output_height > MaxPngSide) return Outcome::TooBig;
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  d.picture = ColourImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  d.row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(components));
  // Adobe's CMYK JPEG files, the usual kind, store the inks inverted.
  const bool inverted = cmyk && info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const std::size_t y = info.output_scanline;
    JSAMPROW rows[] = {d.row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      const uint8_t* p = &d.row[x * static_cast<std::size_t>(components)];
      uint32_t pixel;
      if (cmyk) {
        auto ink = [&](int k) { return inverted ? uint32_t{p[k]} : 255u - p[k]; };  // 255: no ink
        // Each value is the light an ink lets through, so colour and black multiply: 128 and 128
        // give 128 * 128 / 255 = 64.
        pixel = Opaque(ink(0) * ink(3) / 255, ink(1) * ink(3) / 255, ink(2) * ink(3) / 255);
      } else {
        pixel = Opaque(p[0], p[1], p[2]);
      }
      d.picture.pixels[y * info.output_width + x] = pixel;
    }
  }
  jpeg_finish_decompress(&info);
  // Read after the finish call, so warnings from the whole decoding count.
  return d.errors.num_warnings == 0 ? Outcome::Read : Outcome::Damaged;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

JpegPicture ReadJpegBytes(std::span<const uint8_t> bytes, const std::string& name) {
  auto decoding = std::make_unique<Decoding>();
  const Outcome outcome = Decode(*decoding, bytes);
  // These are the sides stored in the file, before scaling, so the message may name larger sides
  // than those compared with MaxPngSide.
  const unsigned width = decoding->info.image_width, height = decoding->info.image_height;
  // Needed for every outcome, since both a jump and an early return leave libjpeg's memory
  // allocated.
  jpeg_destroy_decompress(&decoding->info);
  if (outcome == Outcome::TooBig)
    throw JpegError(name + " is too big: " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  if (outcome == Outcome::Damaged) throw JpegError(name + " is a damaged JPEG file (" + decoding->message + ")");
  return {std::move(decoding->picture), decoding->orientation};
}

}  // namespace picture_kit
