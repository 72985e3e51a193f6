#include "xml_export_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/studio/CCTransformHelp.h"

namespace cocos2d {
namespace extension {
namespace {

// How the XML's values become the data model's (CCDatas.h: y grows upward,
// angles in radians, keyframes start at frame indexes and are offsets from
// the bind pose, as the JSON export's are):
// - positions: y grows downward in the XML, so y is negated;
// - kX, kY: degrees, in the XML's y-down frame; there a rotation by θ is
//   kX = kY = θ, clockwise on screen, which in ours is skewY = −θ, skewX = θ;
// - dr on a keyframe: how many frames it lasts; it starts where the ones
//   before it end (the JSON's "fi" is that running sum);
// - keyframes hold the whole pose, so the bone's bind pose is taken off.
constexpr float kDegree = 3.14159265358979323846f / 180;
// The data follows the rules of this JSON version: start frames, offsets
// from the bind pose, angles kept as read.
constexpr float kDataVersion = VERSION_CHANGE_ROTATION_RANGE;
// Larger lengths in frames are cut to this.
constexpr int kMaxFrames = INT_MAX / 2;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Calls body for each child element of parent named name.
template <typename Body>
void forEachChild(const xmlNode* parent, const char* name, Body body) {
    for (const xmlNode* child = parent->children; child; child = child->next) {
        if (named(child, name)) {
            body(child);
        }
    }
}

// The attribute's text; absent and empty are both empty. Entities are
// refused before parsing, so a value is at most one text node.
std::string_view attribute(const xmlNode* node, const char* name) {
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0) {
            continue;
        }
        const xmlNode* text = a->children;
        if (!text || text->type != XML_TEXT_NODE || !text->content) {
            return {};
        }
        return reinterpret_cast<const char*>(text->content);
    }
    return {};
}

std::string text(const xmlNode* node, const char* name) { return std::string(attribute(node, name)); }

// The attribute as a number, or fallback when absent or not a number;
// "NaN" reads as NaN, infinities as the fallback.
float number(const xmlNode* node, const char* name, float fallback, bool allowNaN = false) {
    std::string_view s = attribute(node, name);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || std::isinf(value) ||
        (std::isnan(value) && !allowNaN)) {
        return fallback;
    }
    return value;
}

int wholeNumber(const xmlNode* node, const char* name, int fallback, int low, int high) {
    const float value = number(node, name, static_cast<float>(fallback));
    return static_cast<int>(std::clamp<double>(std::round(value), low, high));
}

// Flash's easing, −1 (easing in) to 1 (easing out), as the nearest curve;
// its strength between is not described, so only the sign counts.
CCTweenType curveOf(float easing) { return easing < 0 ? Quad_EaseIn : easing > 0 ? Quad_EaseOut : Linear; }

class XmlReader : public ExportPieces {
public:
    using ExportPieces::ExportPieces;

    // False when the export holds more pieces than allowed.
    bool read(const xmlNode* root) {
        // frameRate is not applied: the JSON export plays its frames at the
        // runtime's frame interval, and the XML must play as it does.
        // version names the editor's release, not the data's rules.
        info_->contentScale = 1;
        info_->cocoStudioVersion = kDataVersion;
        if (named(root, "TextureAtlas")) {
            readAtlas(root);
            return !overBudget();
        }
        forEachChild(root, "armatures", [&](const xmlNode* list) {
            forEachChild(list, "armature", [&](const xmlNode* node) { readArmature(node); });
        });
        forEachChild(root, "animations", [&](const xmlNode* list) {
            forEachChild(list, "animation", [&](const xmlNode* node) { readAnimation(node); });
        });
        forEachChild(root, "TextureAtlas", [&](const xmlNode* node) { readAtlas(node); });
        return !overBudget();
    }

private:
    // The transform of a bone or keyframe, in the data model's frame.
    void readTransform(CCBaseData& data, const xmlNode* node) {
        data.x = number(node, "x", 0) * scale_;
        data.y = -number(node, "y", 0) * scale_;
        data.skewX = number(node, "kX", 0) * kDegree;
        data.skewY = -number(node, "kY", 0) * kDegree;
        data.scaleX = number(node, "cX", 1);
        data.scaleY = number(node, "cY", 1);
        data.zOrder = wholeNumber(node, "z", 0, INT_MIN / 2, INT_MAX / 2);
        // Colour multipliers in percent (aM, rM, gM, bM, 100 when left out),
        // as the editor's data format describes its colour transform; the
        // data model has no offsets, so aO to bO are not read.
        forEachChild(node, "colorTransform", [&](const xmlNode* color) {
            auto channel = [&](const char* name) {
                return static_cast<int>(std::clamp(std::round(number(color, name, 100) * 2.55f), 0.0f, 255.0f));
            };
            data.isUseColorInfo = true;
            data.a = channel("aM");
            data.r = channel("rM");
            data.g = channel("gM");
            data.b = channel("bM");
        });
    }

    void readArmature(const xmlNode* node) {
        const std::string name = text(node, "name");
        if (name.empty()) {
            problem("an armature without a name was skipped");
            return;
        }
        if (!spend()) {
            return;
        }
        Retained<CCArmatureData> armature = make<CCArmatureData>();
        armature->name = name;
        armature->dataVersion = kDataVersion;
        BonesRead bones;
        forEachChild(node, "b", [&](const xmlNode* boneNode) {
            if (overBudget()) {
                return;
            }
            if (Retained<CCBoneData> bone = readBone(boneNode, name)) {
                keepBone(bones, std::move(bone), name);
            }
        });
        keepArmature(std::move(armature), bones);
    }

    Retained<CCBoneData> readBone(const xmlNode* node, const std::string& armature) {
        const std::string name = text(node, "name");
        if (name.empty()) {
            problem("armature " + quoted(armature) + ": a bone without a name was skipped");
            return Retained<CCBoneData>();
        }
        if (!spend()) {
            return Retained<CCBoneData>();
        }
        Retained<CCBoneData> bone = make<CCBoneData>();
        bone->name = name;
        bone->parentName = text(node, "parent");
        readTransform(*bone.get(), node);
        CCTransformHelp::nodeToMatrix(*bone.get(), bone->boneDataTransform);

        // The bone stands at its symbol's anchor, pX, pY from the symbol's
        // origin; a display lies pX, pY from that origin. So a display sits
        // at its own pivot less the bone's, in the bone's space (y negated).
        const float pivotX = number(node, "pX", 0);
        const float pivotY = number(node, "pY", 0);
        pivots_[armature + '\0' + name] = CCPoint(pivotX, pivotY);
        forEachChild(node, "d", [&](const xmlNode* displayNode) {
            if (!spend()) {
                return;
            }
            Retained<CCSpriteDisplayData> display(new CCSpriteDisplayData());
            display->displayName = text(displayNode, "name");
            display->skinData.x = (number(displayNode, "pX", 0) - pivotX) * scale_;
            display->skinData.y = -(number(displayNode, "pY", 0) - pivotY) * scale_;
            bone->addDisplayData(display.get());
        });
        return bone;
    }

    void readAnimation(const xmlNode* node) {
        const std::string name = text(node, "name");
        if (name.empty()) {
            problem("an animation without a name was skipped");
            return;
        }
        if (!spend()) {
            return;
        }
        Retained<CCAnimationData> animation = make<CCAnimationData>();
        animation->name = name;
        CCArmatureData* armature = nullptr;
        for (const auto& a : armatures_) {
            if (a->name == name) armature = a.get();
        }
        forEachChild(node, "mov", [&](const xmlNode* movementNode) {
            if (overBudget()) {
                return;
            }
            if (Retained<CCMovementData> movement = readMovement(movementNode, name, armature)) {
                keepMovement(*animation.get(), movement);
            }
        });
        animations_.push_back(std::move(animation));
    }

    Retained<CCMovementData> readMovement(const xmlNode* node, const std::string& animation, CCArmatureData* armature) {
        const std::string name = text(node, "name");
        if (name.empty()) {
            problem("animation " + quoted(animation) + ": a movement without a name was skipped");
            return Retained<CCMovementData>();
        }
        if (!spend()) {
            return Retained<CCMovementData>();
        }
        Retained<CCMovementData> movement = make<CCMovementData>();
        movement->name = name;
        movement->duration = wholeNumber(node, "dr", 0, 0, kMaxFrames);
        movement->durationTo = wholeNumber(node, "to", 0, 0, kMaxFrames);
        movement->durationTween = wholeNumber(node, "drTW", 0, 0, kMaxFrames);
        movement->loop = number(node, "lp", 1) != 0;
        // A movement's easing, when it has one, is every keyframe's.
        const float easing = number(node, "twE", NAN, true);
        const bool overrides = !std::isnan(easing);
        movement->tweenEasing = overrides ? curveOf(easing) : Linear;
        forEachChild(node, "b", [&](const xmlNode* boneNode) {
            if (overBudget()) {
                return;
            }
            if (Retained<CCMovementBoneData> bone = readMovementBone(boneNode, name, armature, overrides)) {
                keepMovementBone(*movement.get(), bone);
            }
        });
        return movement;
    }

    Retained<CCMovementBoneData> readMovementBone(const xmlNode* node, const std::string& movement,
                                                  CCArmatureData* armature, bool movementEasing) {
        const std::string name = text(node, "name");
        if (name.empty()) {
            problem("movement " + quoted(movement) + ": a bone without a name was skipped");
            return Retained<CCMovementBoneData>();
        }
        if (!spend()) {
            return Retained<CCMovementBoneData>();
        }
        Retained<CCMovementBoneData> bone = make<CCMovementBoneData>();
        bone->name = name;
        bone->delay = number(node, "dl", 0);
        bone->scale = number(node, "sc", 1);
        const auto pivot = pivots_.find(armature ? armature->name + '\0' + name : std::string());
        const CCPoint bonePivot = pivot == pivots_.end() ? CCPoint() : pivot->second;
        forEachChild(node, "f", [&](const xmlNode* frameNode) {
            if (!spend()) {
                return;
            }
            Retained<CCFrameData> frame = readFrame(frameNode, bonePivot);
            if (movementEasing) {
                frame->tweenEasing = TWEEN_EASING_MAX;
            }
            bone->addFrameData(frame.get());
        });
        placeByDurations(*bone.get());
        // Flash tweens an angle the short way round.
        unwrapAngles(*bone.get());
        CCBoneData* bind = armature ? armature->getBoneData(name.c_str()) : nullptr;
        if (bind) {
            fromBindPose(*bone.get(), *bind);
        }
        setDurations(*bone.get());
        return bone;
    }

    // Keyframes as offsets from the bind pose: the bone adds them back.
    static void fromBindPose(CCMovementBoneData& bone, const CCBoneData& bind) {
        for (int i = 0; i < static_cast<int>(bone.frameList.count()); ++i) {
            CCFrameData* frame = bone.getFrameData(i);
            frame->x -= bind.x;
            frame->y -= bind.y;
            frame->skewX -= bind.skewX;
            frame->skewY -= bind.skewY;
            frame->scaleX = frame->scaleX - bind.scaleX + 1;
            frame->scaleY = frame->scaleY - bind.scaleY + 1;
            frame->zOrder -= bind.zOrder;
        }
    }

    Retained<CCFrameData> readFrame(const xmlNode* node, const CCPoint& bonePivot) {
        Retained<CCFrameData> frame = make<CCFrameData>();
        readTransform(*frame.get(), node);
        // A keyframe whose anchor lies elsewhere in the symbol than the
        // bone's: moved so that the symbol, and so its displays, stand where
        // the export has them (turning about the bone's anchor between
        // keyframes). Without a pivot a keyframe keeps the bone's.
        const float dx = (bonePivot.x - number(node, "pX", bonePivot.x)) * scale_;
        const float dy = -(bonePivot.y - number(node, "pY", bonePivot.y)) * scale_;
        if (dx != 0 || dy != 0) {
            CCAffineTransform m;
            CCTransformHelp::nodeToMatrix(*frame.get(), m);
            frame->x += m.a * dx + m.c * dy;
            frame->y += m.b * dx + m.d * dy;
        }
        frame->duration = wholeNumber(node, "dr", 1, 0, kMaxFrames);
        frame->displayIndex = number(node, "hide", 0) != 0 ? -1 : wholeNumber(node, "dI", 0, -1, INT_MAX / 2);
        // Left out: no tween to the next keyframe.
        const float easing = number(node, "twE", 0, true);
        frame->isTween = !std::isnan(easing);
        frame->tweenEasing = frame->isTween ? curveOf(easing) : Linear;
        frame->strEvent = text(node, "evt");
        frame->strSound = text(node, "sd");
        return frame;
    }

    // Each bone's pX, pY, by armature and bone name.
    std::unordered_map<std::string, CCPoint> pivots_;

    // A sub-texture's size; its pivot is the image's top-left corner, the
    // point a display's pX, pY place (see readBone). The first atlas naming
    // an image is the export's sprite sheet.
    void readAtlas(const xmlNode* node) {
        const std::string image = text(node, "imagePath");
        if (!image.empty() && sheets_.empty() && !info_->filename.empty()) {
            if (staysInFolder(image)) {
                sheets_.push_back(SpriteSheetInfo{info_->filename, info_->baseFilePath + image});
            } else {
                problem("texture atlas image " + quoted(image) + " is outside the export's folder, refused");
            }
        }
        forEachChild(node, "SubTexture", [&](const xmlNode* sub) {
            const std::string name = text(sub, "name");
            if (name.empty()) {
                problem("a sub-texture without a name was skipped");
                return;
            }
            if (!spend()) {
                return;
            }
            Retained<CCTextureData> texture = make<CCTextureData>();
            texture->name = name;
            texture->width = std::max(number(sub, "width", 0), 0.0f);
            texture->height = std::max(number(sub, "height", 0), 0.0f);
            texture->pivotX = 0;
            texture->pivotY = 1;
            textures_.push_back(std::move(texture));
        });
    }
};

// Sides and offsets past this are refused; no texture is that large.
constexpr float kMaxAtlasSide = 1 << 16;

// The attribute as a number in [low, kMaxAtlasSide], fallback when absent;
// false when present but not such a number.
bool atlasValue(const xmlNode* node, const char* name, float low, float fallback, float* value) {
    if (attribute(node, name).empty()) {
        *value = fallback;
        return true;
    }
    *value = number(node, name, NAN, true);
    return !std::isnan(*value) && *value >= low && *value <= kMaxAtlasSide;
}

// One sub-texture as a sprite frame, or false when its values are bad.
// Trimmed: the frame (frameX, frameY: where the untrimmed image's corner
// lies from the region's, so at most 0) holds the region, upright.
bool atlasFrame(const xmlNode* sub, AtlasFrame* frame) {
    float x, y, width, height, frameX, frameY, frameWidth, frameHeight;
    if (!atlasValue(sub, "x", 0, NAN, &x) || !atlasValue(sub, "y", 0, NAN, &y) ||
        !atlasValue(sub, "width", 1, NAN, &width) || !atlasValue(sub, "height", 1, NAN, &height) ||
        std::isnan(x + y + width + height) || !atlasValue(sub, "frameX", -kMaxAtlasSide, 0, &frameX) ||
        !atlasValue(sub, "frameY", -kMaxAtlasSide, 0, &frameY) ||
        !atlasValue(sub, "frameWidth", 1, 0, &frameWidth) || !atlasValue(sub, "frameHeight", 1, 0, &frameHeight)) {
        return false;
    }
    const std::string_view turned = attribute(sub, "rotated");
    frame->rotated = turned == "true" || turned == "1";
    // Stored a quarter turn clockwise: upright, its width is the region's height.
    const float uprightWidth = frame->rotated ? height : width;
    const float uprightHeight = frame->rotated ? width : height;
    if (frameWidth == 0 || frameHeight == 0) {
        frameX = frameY = 0;
        frameWidth = uprightWidth;
        frameHeight = uprightHeight;
    }
    if (frameX > 0 || frameY > 0 || uprightWidth - frameX > frameWidth || uprightHeight - frameY > frameHeight) {
        return false;
    }
    frame->rect = CCRect(x, y, uprightWidth, uprightHeight);
    frame->atlasSize = CCSize(width, height);
    // Centre against centre, y up.
    frame->offset = CCPoint(-frameX + uprightWidth / 2 - frameWidth / 2, frameHeight / 2 + frameY - uprightHeight / 2);
    frame->originalSize = CCSize(frameWidth, frameHeight);
    return true;
}

const xmlNode* firstElement(const xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

// How deep elements nest under root (root is 1), walked without recursion;
// the walk stops once past limit.
int nestingOf(const xmlNode* root, int limit) {
    const xmlNode* node = root;
    int depth = 1;
    int deepest = 1;
    while (deepest <= limit) {
        if (const xmlNode* child = firstElement(node->children)) {
            node = child;
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (node != root && !firstElement(node->next)) {
            node = node->parent;
            --depth;
        }
        if (node == root) break;
        node = firstElement(node->next);
    }
    return deepest;
}

// A document type declaration could define entities that grow on
// expansion; the export never has one.
bool declaresType(const char* text, size_t length) {
    const std::string_view s(text, length);
    return s.find("<!DOCTYPE") != std::string_view::npos || s.find("<!ENTITY") != std::string_view::npos;
}

}  // namespace

void prepareXmlReading() { xmlInitParser(); }

bool looksLikeXml(const char* text, size_t length) {
    size_t i = 0;
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) i = 3;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i < length && text[i] == '<';
}

namespace {

using Document = std::unique_ptr<xmlDoc, DocFree>;

// The text parsed with the export's bounds: size, no document type, nesting.
// Null, with *why, when refused.
Document parseBounded(const char* text, size_t length, std::string* why) {
    if (length > CCDataReaderHelper::kMaxFileSize || length > static_cast<size_t>(INT_MAX)) {
        *why = formatted("%zu bytes, more than the %lu allowed, refused", length, CCDataReaderHelper::kMaxFileSize);
        return nullptr;
    }
    if (declaresType(text, length)) {
        *why = "a document type declaration is not read";
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) {
        *why = "no memory to parse";
        return nullptr;
    }
    // libxml2 bounds the nesting it parses (256); the export's own bound is
    // checked after.
    Document doc(xmlCtxtReadMemory(context.get(), text, static_cast<int>(length), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        *why = formatted("not well-formed XML (line %d)", error ? error->line : 0);
        return nullptr;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root && nestingOf(root, CCDataReaderHelper::kMaxNesting) > CCDataReaderHelper::kMaxNesting) {
        *why = formatted("nested deeper than %d levels, refused", CCDataReaderHelper::kMaxNesting);
        return nullptr;
    }
    return doc;
}

}  // namespace

bool staysInFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool readXmlAtlas(const char* content, size_t length, XmlAtlas* atlas, std::string* why) {
    const Document doc = parseBounded(content, length, why);
    if (!doc) {
        return false;
    }
    const xmlNode* node = xmlDocGetRootElement(doc.get());
    if (node && named(node, "skeleton")) {
        // The export's sheet: its first atlas naming an image, else its first.
        const xmlNode* first = nullptr;
        const xmlNode* withImage = nullptr;
        forEachChild(node, "TextureAtlas", [&](const xmlNode* child) {
            if (!first) first = child;
            if (!withImage && !attribute(child, "imagePath").empty()) withImage = child;
        });
        node = withImage ? withImage : first;
    } else if (node && !named(node, "TextureAtlas")) {
        node = nullptr;
    }
    if (!node) {
        *why = "no <TextureAtlas> in it";
        return false;
    }
    atlas->imagePath = text(node, "imagePath");
    size_t count = 0;
    forEachChild(node, "SubTexture", [&](const xmlNode*) { ++count; });
    if (count > static_cast<size_t>(CCDataReaderHelper::kMaxPieces)) {
        *why = formatted("more than %d sub-textures, refused", CCDataReaderHelper::kMaxPieces);
        return false;
    }
    atlas->frames.reserve(count);
    forEachChild(node, "SubTexture", [&](const xmlNode* sub) {
        AtlasFrame frame;
        frame.name = text(sub, "name");
        if (frame.name.empty()) {
            atlas->problem("a sub-texture without a name was skipped");
        } else if (!atlasFrame(sub, &frame)) {
            atlas->problem("sub-texture " + quoted(frame.name) + " has bad values, skipped");
        } else {
            atlas->frames.push_back(std::move(frame));
        }
    });
    return true;
}

std::unique_ptr<ExportPieces> readXmlExport(const char* text, size_t length, DataInfo* info, float positionScale,
                                            std::string* why) {
    const Document doc = parseBounded(text, length, why);
    if (!doc) {
        return nullptr;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !(named(root, "skeleton") || named(root, "TextureAtlas"))) {
        *why = "not an armature export (the root is not <skeleton>)";
        return nullptr;
    }
    std::unique_ptr<XmlReader> reader(new XmlReader(info, positionScale));
    if (!reader->read(root)) {
        *why = formatted("more than %d pieces, refused", CCDataReaderHelper::kMaxPieces);
        return nullptr;
    }
    return reader;
}

}  // namespace extension
}  // namespace cocos2d
