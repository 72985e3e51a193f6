// Packing texts into printable strings and back: zlib, then base64 with a
// line break after every 76 characters.
#pragma once

#include <string>

// The base64 text of the zlib-compressed bytes of `text`, its terminating NUL
// included; "" when compression fails. A null text packs like "".
std::string compressStringData(const char* text);

// Base64-decodes `text` and inflates the bytes (zlib or gzip stream). The
// result holds every inflated byte (for a packed text that is the text and
// its NUL); empty when inflating fails or would exceed kMaxUnpackedSize.
std::string uncompressStringData(const char* text);

// Largest inflated result uncompressStringData produces: a short packed text
// must not be able to make the process allocate without bound.
constexpr std::size_t kMaxUnpackedSize = 64u * 1024u * 1024u;

// Standard alphabet; "\r\n" after every 76 output characters (so an input of
// a multiple of 57 bytes ends with "\r\n"); "=" padding.
std::string base64Encode(const unsigned char* data, int length);

// Skips line feeds and carriage returns between groups of four characters;
// characters outside the alphabet count as 0. Never reads past `length`: a
// last group cut short gives the bytes its characters complete. Sets
// decodedLength to the number of bytes returned.
std::string base64Decode(const char* text, int length, int& decodedLength);
