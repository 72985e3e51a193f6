// TMX maps written by the tests: a tileset image of known tiles, layer data
// in every encoding Tiled writes (CSV, base64, base64 with zlib or gzip, XML
// tiles) and the map's text around them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gl_test_support.h"

namespace engine_testing {

// tiles.png: 32 x 16 pixels of 8 x 8 tiles, 4 across and 2 down. GID 1 is
// red, 2 green, 3 blue, 4 four quadrants (top left red, top right green,
// bottom left blue, bottom right yellow), 5 white, 6 grey, 7 magenta, 8 cyan.
inline const Pixel kTileColours[] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                     {0, 0, 0, 255},     {255, 255, 255, 255}, {128, 128, 128, 255},
                                     {255, 0, 255, 255}, {0, 255, 255, 255}};
inline const Pixel kQuadrantTopLeft{255, 0, 0, 255};
inline const Pixel kQuadrantTopRight{0, 255, 0, 255};
inline const Pixel kQuadrantBottomLeft{0, 0, 255, 255};
inline const Pixel kQuadrantBottomRight{255, 255, 0, 255};

inline bool writeTilesetPng(const std::string& path) {
    constexpr int kWide = 32, kHigh = 16;
    std::vector<unsigned char> rgba(kWide * kHigh * 4);
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const int gid = 1 + (y / 8) * 4 + x / 8;
            Pixel p = kTileColours[gid - 1];
            if (gid == 4) {
                const bool top = y % 8 < 4;
                const bool left = x % 8 < 4;
                p = top ? (left ? kQuadrantTopLeft : kQuadrantTopRight)
                        : (left ? kQuadrantBottomLeft : kQuadrantBottomRight);
            }
            unsigned char* q = &rgba[static_cast<size_t>(y * kWide + x) * 4];
            q[0] = static_cast<unsigned char>(p.r);
            q[1] = static_cast<unsigned char>(p.g);
            q[2] = static_cast<unsigned char>(p.b);
            q[3] = static_cast<unsigned char>(p.a);
        }
    }
    return writePng(path, kWide, kHigh, rgba);
}

inline std::string tmxBase64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// zlib (windowBits 15) or gzip (15 + 16) compression.
inline std::string tmxDeflate(const std::string& bytes, bool gzip) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Little-endian 32-bit GIDs.
inline std::string tmxGidBytes(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((g >> (8 * i)) & 0xFF);
    }
    return out;
}

enum class TmxEncoding { Csv, Base64, Zlib, Gzip, Xml };

// A <data> element holding the GIDs.
inline std::string tmxData(const std::vector<uint32_t>& gids, TmxEncoding encoding) {
    switch (encoding) {
        case TmxEncoding::Csv: {
            std::string text;
            for (size_t i = 0; i < gids.size(); ++i) text += (i ? ",\n" : "\n") + std::to_string(gids[i]);
            return "<data encoding=\"csv\">" + text + "\n</data>";
        }
        case TmxEncoding::Base64:
            return "<data encoding=\"base64\">\n   " + tmxBase64(tmxGidBytes(gids)) + "\n  </data>";
        case TmxEncoding::Zlib:
            return "<data encoding=\"base64\" compression=\"zlib\">" + tmxBase64(tmxDeflate(tmxGidBytes(gids), false)) +
                   "</data>";
        case TmxEncoding::Gzip:
            return "<data encoding=\"base64\" compression=\"gzip\">" + tmxBase64(tmxDeflate(tmxGidBytes(gids), true)) +
                   "</data>";
        case TmxEncoding::Xml: {
            std::string text = "<data>";
            for (uint32_t g : gids) text += "<tile gid=\"" + std::to_string(g) + "\"/>";
            return text + "</data>";
        }
    }
    return "";
}

inline std::string tmxLayer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                            TmxEncoding encoding = TmxEncoding::Csv, const std::string& attributes = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"" + attributes + ">" + tmxData(gids, encoding) + "</layer>\n";
}

// The fixture tileset (tiles.png beside the map) at first GID 1.
inline std::string tmxTileset(const std::string& image = "tiles.png", int firstGid = 1) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) +
           "\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\"><image source=\"" + image +
           "\" width=\"32\" height=\"16\"/></tileset>\n";
}

inline std::string tmxMap(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                          const std::string& body, const std::string& attributes = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\"" + attributes + ">\n" +
           body + "</map>\n";
}

}  // namespace engine_testing
