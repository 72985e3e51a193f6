#include "package.h"

namespace pomelo {

bool encodePackage(PackageType type, const void* body, size_t size, std::string& out) {
    if (size > kMaxPackageBody) {
        return false;
    }
    char head[kPackageHeaderSize] = {static_cast<char>(type), static_cast<char>((size >> 16) & 0xFF),
                                     static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
    out.append(head, sizeof head);
    if (size > 0) {
        out.append(static_cast<const char*>(body), size);
    }
    return true;
}

PackageDecoder::Result PackageDecoder::feed(const char* data, size_t size, std::vector<Package>& out) {
    input().append(data, size);
    std::vector<PackageView> views;
    Result r = parse(views);
    for (const PackageView& v : views) out.push_back(Package{v.type, std::string(v.body, v.size)});
    return r;
}

std::string& PackageDecoder::input() {
    // Drop what was parsed once it outweighs what is left.
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    return buf_;
}

PackageDecoder::Result PackageDecoder::parse(std::vector<PackageView>& out) {
    for (;;) {
        size_t avail = buf_.size() - pos_;
        if (avail < kPackageHeaderSize) {
            break;
        }
        auto b = reinterpret_cast<const unsigned char*>(buf_.data() + pos_);
        if (b[0] < static_cast<uint8_t>(PackageType::Handshake) || b[0] > static_cast<uint8_t>(PackageType::Kick)) {
            return Result::BadType;
        }
        size_t len = (size_t(b[1]) << 16) | (size_t(b[2]) << 8) | size_t(b[3]);
        if (avail < kPackageHeaderSize + len) {
            break;
        }
        out.push_back(PackageView{static_cast<PackageType>(b[0]), buf_.data() + pos_ + kPackageHeaderSize, len});
        pos_ += kPackageHeaderSize + len;
    }
    return Result::Ok;
}

}  // namespace pomelo
