// Image and texture files made by the tests themselves: JPEG, WebP and TIFF
// through the libraries' own encoders, PVR files from the published header
// layouts, CCZ wrapping. Each returns the file's bytes ("" on failure).
#pragma once

#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace engine_testing {

// A smooth picture of width x height RGBA pixels (rows from the top): red
// grows to the right, green downwards, blue constant; alpha `alpha`. Lossy
// coders keep such a picture within a few steps.
inline std::vector<unsigned char> gradient(int width, int height, unsigned char alpha = 255) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(width > 1 ? 40 + 160 * x / (width - 1) : 40);
            p[1] = static_cast<unsigned char>(height > 1 ? 60 + 120 * y / (height - 1) : 60);
            p[2] = 100;
            p[3] = alpha;
        }
    }
    return rgba;
}

inline std::string encodeJpeg(const std::vector<unsigned char>& rgba, int width, int height, int quality = 95,
                              int flags = 0) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string out;
    if (tjCompress2(handle, rgba.data(), width, 0, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, quality, flags) == 0) {
        out.assign(reinterpret_cast<const char*>(jpeg), size);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// Lossless keeps every pixel; lossy drops nothing but precision.
inline std::string encodeWebp(const std::vector<unsigned char>& rgba, int width, int height, bool lossless,
                              bool alpha) {
    uint8_t* webp = nullptr;
    size_t size = 0;
    if (alpha) {
        size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &webp)
                        : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 95, &webp);
    } else {
        std::vector<unsigned char> rgb;
        for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
        size = lossless ? WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &webp)
                        : WebPEncodeRGB(rgb.data(), width, height, width * 3, 95, &webp);
    }
    std::string out(reinterpret_cast<const char*>(webp), size);
    WebPFree(webp);
    return out;
}

// An uncompressed TIFF, RGB or RGBA with unassociated (straight) alpha.
inline std::string encodeTiff(const std::vector<unsigned char>& rgba, int width, int height, bool alpha) {
    const lumira_testing::TempDir dir;
    const std::string path = dir / "image.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return "";
    const int channels = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) row[x * channels + c] = rgba[(static_cast<size_t>(y) * width + x) * 4 + c];
        }
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return ok ? lumira_testing::readFile(path) : "";
}

inline void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A version 3 pixel format of up to four channels: their names ("rgba",
// "la", ...) and bits.
inline uint64_t pvr3Channels(const char* names, int b0, int b1 = 0, int b2 = 0, int b3 = 0) {
    uint64_t v = 0;
    for (int i = 0; i < 4 && names[i]; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(names[i])) << (8 * i);
    const int bits[] = {b0, b1, b2, b3};
    for (int i = 0; i < 4; ++i) v |= static_cast<uint64_t>(bits[i]) << (32 + 8 * i);
    return v;
}

// A version 3 PVR file: the header (one surface, face and slice), `metadata`
// bytes, then the levels' data.
inline std::string pvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t levels, const std::string& data,
                        uint32_t flags = 0, const std::string& metadata = "") {
    std::string s;
    put32(s, 0x03525650);
    put32(s, flags);
    put32(s, static_cast<uint32_t>(pixelFormat));
    put32(s, static_cast<uint32_t>(pixelFormat >> 32));
    put32(s, 0);  // colour space
    put32(s, 0);  // channel type
    put32(s, height);
    put32(s, width);
    put32(s, 1);  // depth
    put32(s, 1);  // surfaces
    put32(s, 1);  // faces
    put32(s, levels);
    put32(s, static_cast<uint32_t>(metadata.size()));
    return s + metadata + data;
}

// A legacy (version 2) PVR file of the OpenGL pixel type `type` (0x10 to
// 0x1B); `mipmaps` levels beyond the top one.
inline std::string pvr2(uint32_t type, uint32_t width, uint32_t height, uint32_t mipmaps, const std::string& data,
                        uint32_t bpp) {
    std::string s;
    put32(s, 52);
    put32(s, height);
    put32(s, width);
    put32(s, mipmaps);
    put32(s, type | (mipmaps ? 0x100 : 0));
    put32(s, static_cast<uint32_t>(data.size()));
    put32(s, bpp);
    for (int i = 0; i < 4; ++i) put32(s, 0);  // channel masks
    put32(s, 0x21525650);
    put32(s, 1);
    return s + data;
}

// Wraps data in a CCZ container (zlib, version 2).
inline std::string ccz(const std::string& data) {
    uLongf size = compressBound(data.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
    packed.resize(size);
    std::string s = "CCZ!";
    const unsigned char header[] = {0, 0, 0, 2, 0, 0, 0, 0};
    s.append(reinterpret_cast<const char*>(header), sizeof header);
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    return s + packed;
}

}  // namespace engine_testing
