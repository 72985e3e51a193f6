#include "platform/image_codecs.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "crypto/xxtea.h"
#include "engine/CCPlatformMacros.h"

namespace cocos2d {
namespace detail {

ImageKind sniffImage(const unsigned char* data, size_t length) {
    if (!data) return ImageKind::Unknown;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= 8 && std::memcmp(data, png, 8) == 0) return ImageKind::Png;
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::Jpeg;
    // Classic and big TIFF, either byte order.
    if (length >= 4 && ((data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0) ||
                        (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43)))) {
        return ImageKind::Tiff;
    }
    if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return ImageKind::Webp;
    }
    return ImageKind::Unknown;
}

const char* imageKindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::Png:
            return "PNG";
        case ImageKind::Jpeg:
            return "JPEG";
        case ImageKind::Tiff:
            return "TIFF";
        case ImageKind::Webp:
            return "WebP";
        case ImageKind::Unknown:
            break;
    }
    return "unknown";
}

bool imageSizeAccepted(const char* format, uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        CCLog("cocos2d: CCImage: %s image of %llu x %llu refused (sides 1 to %u)", format,
              static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), kMaxImageSide);
        return false;
    }
    return true;
}

std::unique_ptr<unsigned char[]> allocatePixels(const char* format, uint32_t width, uint32_t height, int channels) {
    const uint64_t size = static_cast<uint64_t>(width) * height * static_cast<uint64_t>(channels);
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[size]);
    if (!pixels) {
        CCLog("cocos2d: CCImage: no memory for a %s image of %u x %u", format, width, height);
    }
    return pixels;
}

void premultiplyAlpha(unsigned char* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = rgba + i * 4;
        const unsigned a = p[3];
        p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
        p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
        p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
    }
}

bool decodeImage(const unsigned char* data, size_t length, DecodedImage& out) {
    bool decoded = false;
    switch (sniffImage(data, length)) {
        case ImageKind::Png:
            decoded = decodePng(data, length, out);
            break;
        case ImageKind::Jpeg:
            decoded = decodeJpeg(data, length, out);
            break;
        case ImageKind::Tiff:
            decoded = decodeTiff(data, length, out);
            break;
        case ImageKind::Webp:
            decoded = decodeWebp(data, length, out);
            break;
        case ImageKind::Unknown:
            CCLog("cocos2d: CCImage: not a PNG, JPEG, TIFF or WebP image");
            return false;
    }
    // Textures are drawn with premultiplied alpha.
    if (decoded && out.hasAlpha && !out.premultiplied) {
        premultiplyAlpha(out.pixels.get(), static_cast<size_t>(out.width) * out.height);
        out.premultiplied = true;
    }
    return decoded;
}

bool readFileDecrypted(const char* fullPath, const crypto::KeyAndSign& keyAndSign, std::vector<unsigned char>& out) {
    constexpr unsigned long long kMaxFile = 512ull << 20;
    out.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fullPath, "rb"), &std::fclose);
    struct stat st {};
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) > kMaxFile) {
        CCLog("cocos2d: cannot read %s", fullPath);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        CCLog("cocos2d: cannot read %s", fullPath);
        return false;
    }
    unsigned char* plain = nullptr;
    unsigned long plainLength = 0;
    switch (keyAndSign.decode(bytes.data(), bytes.size(), &plain, &plainLength)) {
        case crypto::KeyAndSign::Outcome::Plain:
            out.swap(bytes);
            return true;
        case crypto::KeyAndSign::Outcome::Decrypted:
            out.assign(plain, plain + plainLength);
            delete[] plain;
            return !out.empty();
        case crypto::KeyAndSign::Outcome::Undecodable:
            break;
    }
    std::printf("no xxtea decode from %s\n", fullPath);
    std::fflush(stdout);
    return false;
}

}  // namespace detail
}  // namespace cocos2d
