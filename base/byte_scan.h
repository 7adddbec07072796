#pragma once
// Finding the first byte of a JSON string that cannot be copied as it is, or the end of a run of
// white space, sixteen bytes at a time. Most strings of a document are plain printable ASCII and
// most white space is indentation, so the reader and the writer copy or skip them in blocks and
// look at single bytes only where something needs care.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vh::json {

// Bytes per block.
inline constexpr unsigned scanBlock = 16;

// A bit for each of the scanBlock bytes at `p` that is a control character (below 0x20), not
// ASCII (0x80 and above), or one of `Special`; bit i is the byte p[i]. All scanBlock bytes must
// be readable.
template <char... Special>
inline unsigned specialBytes(const char* p) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed: bytes from 0x80 up are negative, so they are below 0x20 as well.
  __m128i found = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
  ((found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(Special)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(found));
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < scanBlock; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c >= 0x80 || ((p[i] == Special) || ...)) mask |= 1u << i;
  }
  return mask;
#endif
}

// How many of the first `n` bytes at `p` (n below scanBlock) are neither a control character,
// nor non-ASCII, nor one of `Special`, up to the first that is. Reads those n bytes only: a
// string's last bytes may end its allocation. From eight bytes on, two overlapping eight-byte
// loads cover them.
template <char... Special>
inline size_t plainPrefix(const char* p, size_t n) {
#if defined(__SSE2__)
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
    const __m128i block =
        _mm_set_epi64x(static_cast<long long>(tail), static_cast<long long>(head));
    __m128i found = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(Special)))), ...);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (mask == 0) return n;
    if (mask & 0xFFu) return static_cast<size_t>(std::countr_zero(mask));
    // The head is plain, so a special byte in the overlap is not possible.
    return n - 8 + static_cast<size_t>(std::countr_zero(mask >> 8));
  }
#endif
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c >= 0x80 || ((p[i] == Special) || ...)) break;
    ++i;
  }
  return i;
}

// A bit for each of the scanBlock bytes at `p` that is not JSON white space (space, tab, line
// feed, carriage return). All scanBlock bytes must be readable.
inline unsigned nonSpaceBytes(const char* p) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i space = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
  space = _mm_or_si128(space, _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
  space = _mm_or_si128(space, _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
  space = _mm_or_si128(space, _mm_cmpeq_epi8(block, _mm_set1_epi8('\t')));
  return ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu;
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < scanBlock; ++i) {
    const char c = p[i];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') mask |= 1u << i;
  }
  return mask;
#endif
}

}  // namespace vh::json
