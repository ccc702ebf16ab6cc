#include "platform/surface/box_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

constexpr uint32_t Pixel(int color) { return PixelOf(PaletteRgb[static_cast<std::size_t>(color & 15)], PixelFormat::Xrgb); }

// The bytes from `at` to the next sixteen-byte boundary, at most n.
std::size_t ToBoundary(const uint8_t* at, std::size_t n) {
  return std::min(n, (16 - reinterpret_cast<std::uintptr_t>(at) % 16) % 16);
}

// Sixteen bytes stored at a sixteen-byte boundary, past the cache where the processor can: a
// store through the cache would read each line of the frame in before writing it whole.
inline void StoreSixteen(uint8_t* into, const void* from) {
#if defined(__SSE2__)
  _mm_stream_si128(reinterpret_cast<__m128i*>(into), _mm_loadu_si128(static_cast<const __m128i*>(from)));
#else
  std::memcpy(into, from, 16);
#endif
}

}  // namespace

void AcrossTheBox::SampleAs(const std::vector<SharpSample>& across) {
  columns_.clear();
  tables_.clear();
  std::vector<int> shares;  // of each table
  for (const SharpSample& s : across) {
    Column c{};
    // Pixel `first` is the low half of byte first / 2 of the row when even, else of the shifted
    // row; the next pixel, which the share takes in, is its high half.
    c.at = static_cast<uint16_t>(s.first % 2 == 0 ? s.first / 2 : PackedRowBytes + s.first / 2);
    c.share = static_cast<uint8_t>(s.secondShare);
    const auto known = std::find(shares.begin(), shares.end(), s.secondShare);
    if (known != shares.end()) {
      c.table = static_cast<uint8_t>(known - shares.begin());
    } else if (tables_.size() < MostTables) {
      c.table = static_cast<uint8_t>(tables_.size());
      shares.push_back(s.secondShare);
      std::array<uint32_t, 256>& table = tables_.emplace_back();
      for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = Blend(Pixel(b), Pixel(b >> 4), s.secondShare);
    } else {
      c.table = Blended;
    }
    columns_.push_back(c);
  }
}

void AcrossTheBox::Scale(const uint8_t* row, uint32_t* out) const {
  // The row, then the row shifted by a pixel (its last pixel, which has no neighbour, twice).
  uint8_t both[2 * PackedRowBytes];
  std::memcpy(both, row, PackedRowBytes);
  for (int k = 0; k + 1 < PackedRowBytes; ++k) both[PackedRowBytes + k] = static_cast<uint8_t>(row[k] >> 4 | row[k + 1] << 4);
  const uint8_t last = row[PackedRowBytes - 1] >> 4;
  both[2 * PackedRowBytes - 1] = static_cast<uint8_t>(last | last << 4);
  const Column* column = columns_.data();
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Column& c = column[x];
    const uint8_t pair = both[c.at];
    out[x] = c.table != Blended ? tables_[c.table][pair] : Blend(Pixel(pair), Pixel(pair >> 4), c.share);
  }
}

void BlendRows(const uint32_t* a, const uint32_t* b, int share, uint32_t* out, std::size_t width) {
  // Byte by byte (each channel), sixteen bytes at a time in lanes of 16 bits, which the
  // processor's vector unit works on at once; the bytes before the first boundary and after
  // the last one by one.
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using Lanes = uint16_t __attribute__((vector_size(32)));
  const auto* from = reinterpret_cast<const uint8_t*>(a);
  const auto* to = reinterpret_cast<const uint8_t*>(b);
  auto* into = reinterpret_cast<uint8_t*>(out);
  const auto s = static_cast<uint16_t>(share), r = static_cast<uint16_t>(256 - share);
  auto one = [&](std::size_t i) { into[i] = static_cast<uint8_t>((from[i] * r + to[i] * s) >> 8); };
  const std::size_t n = width * sizeof(uint32_t);
  std::size_t i = 0;
  for (const std::size_t head = ToBoundary(into, n); i < head; ++i) one(i);
  for (; i + sizeof(Bytes) <= n; i += sizeof(Bytes)) {
    Bytes x, y;
    std::memcpy(&x, from + i, sizeof x);
    std::memcpy(&y, to + i, sizeof y);
    const Lanes sum = __builtin_convertvector(x, Lanes) * r + __builtin_convertvector(y, Lanes) * s;
    const Bytes blended = __builtin_convertvector(sum >> 8, Bytes);
    StoreSixteen(into + i, &blended);
  }
  for (; i < n; ++i) one(i);
}

void CopyRow(const uint32_t* in, uint32_t* out, std::size_t width) {
  const auto* from = reinterpret_cast<const uint8_t*>(in);
  auto* into = reinterpret_cast<uint8_t*>(out);
  const std::size_t n = width * sizeof(uint32_t);
  const std::size_t head = ToBoundary(into, n);
  std::memcpy(into, from, head);
  std::size_t i = head;
  for (; i + 16 <= n; i += 16) StoreSixteen(into + i, from + i);
  std::memcpy(into + i, from + i, n - i);
}

void FinishRows() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace platform
