#include "engine/studio/CCDataReaderHelper.h"

#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCPlatformMacros.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDatas.h"
#include "engine/studio/CCTransformHelp.h"
#include "engine/studio/DictionaryHelper.h"
#include "editor_json.h"
#include "export_loading.h"
#include "export_pieces.h"
#include "xml_export_reader.h"

namespace cocos2d {
namespace extension {
namespace {

// Keys of the export.
constexpr const char* CONTENT_SCALE = "content_scale";
constexpr const char* ARMATURE_DATA = "armature_data";
constexpr const char* ANIMATION_DATA = "animation_data";
constexpr const char* TEXTURE_DATA = "texture_data";
constexpr const char* CONFIG_FILE_PATH = "config_file_path";
constexpr const char* CONFIG_PNG_PATH = "config_png_path";
constexpr const char* BONE_DATA = "bone_data";
constexpr const char* DISPLAY_DATA = "display_data";
constexpr const char* SKIN_DATA = "skin_data";
constexpr const char* MOVEMENT_DATA = "mov_data";
constexpr const char* MOVEMENT_BONE_DATA = "mov_bone_data";
constexpr const char* FRAME_DATA = "frame_data";
constexpr const char* CONTOUR_DATA = "contour_data";
constexpr const char* CONTOUR_VERTEX = "vertex";
constexpr const char* COLOR_INFO = "color";

constexpr const char* A_NAME = "name";
constexpr const char* A_VERSION = "version";
constexpr const char* A_PARENT = "parent";
constexpr const char* A_X = "x";
constexpr const char* A_Y = "y";
constexpr const char* A_Z = "z";
constexpr const char* A_SKEW_X = "kX";
constexpr const char* A_SKEW_Y = "kY";
constexpr const char* A_SCALE_X = "cX";
constexpr const char* A_SCALE_Y = "cY";
constexpr const char* A_TWEEN_ROTATE = "twR";
constexpr const char* A_ALPHA = "a";
constexpr const char* A_RED = "r";
constexpr const char* A_GREEN = "g";
constexpr const char* A_BLUE = "b";
constexpr const char* A_DISPLAY_TYPE = "displayType";
constexpr const char* A_PLIST = "plist";
constexpr const char* A_DURATION = "dr";
constexpr const char* A_DURATION_TO = "to";
constexpr const char* A_DURATION_TWEEN = "drTW";
constexpr const char* A_LOOP = "lp";
constexpr const char* A_MOVEMENT_SCALE = "sc";
constexpr const char* A_MOVEMENT_DELAY = "dl";
constexpr const char* A_TWEEN_EASING = "twE";
constexpr const char* A_EASING_PARAM = "twEP";
constexpr const char* A_TWEEN_FRAME = "tweenFrame";
constexpr const char* A_FRAME_INDEX = "fi";
constexpr const char* A_DISPLAY_INDEX = "dI";
constexpr const char* A_BLEND_SRC = "bd_src";
constexpr const char* A_BLEND_DST = "bd_dst";
constexpr const char* A_EVENT = "evt";
constexpr const char* A_MOVEMENT = "mov";
constexpr const char* A_SOUND = "sd";
constexpr const char* A_SOUND_EFFECT = "sdE";
constexpr const char* A_WIDTH = "width";
constexpr const char* A_HEIGHT = "height";
constexpr const char* A_PIVOT_X = "pX";
constexpr const char* A_PIVOT_Y = "pY";

// The most easing values any curve reads.
constexpr int kMaxEasingParams = 8;
float s_positionReadScale = 1;
CCDataReaderHelper* s_sharedDataReaderHelper = nullptr;

using Json = rapidjson::Value;

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int atLeastZero(int value) { return std::max(value, 0); }

int colorValue(const Json& json, const char* key) {
    return std::clamp(DICTOOL->getIntValue_json(json, key, 255), 0, 255);
}

// Parses export text (see parseEditorJson).
bool parseExport(const char* text, size_t length, rapidjson::Document* doc, std::string* why) {
    return parseEditorJson(text, length, CCDataReaderHelper::kMaxNesting, doc, why);
}

// One read of export JSON into the pieces it makes.
class ExportReader : public ExportPieces {
public:
    using ExportPieces::ExportPieces;

    // False when the export holds more pieces than allowed.
    bool read(const Json& root) {
        info_->contentScale = DICTOOL->getFloatValue_json(root, CONTENT_SCALE, 1.0f);
        forEachObject(root, ARMATURE_DATA, "armature", [&](const Json& json) { readArmature(json); });
        forEachObject(root, ANIMATION_DATA, "animation", [&](const Json& json) { readAnimation(json); });
        forEachObject(root, TEXTURE_DATA, "texture", [&](const Json& json) { readTexture(json); });
        readSpriteSheets(root);
        return !overBudget();
    }

private:
    // Calls body for each object of the array under key; other elements are
    // skipped as problems.
    template <typename Body>
    void forEachObject(const Json& json, const char* key, const char* what, Body body) {
        const int count = DICTOOL->getArrayCount_json(json, key);
        for (int i = 0; i < count && !overBudget(); ++i) {
            const Json& item = DICTOOL->getDictionaryFromArray_json(json, key, i);
            if (!item.IsObject()) {
                problem(formatted("%s %d of \"%s\" is not an object, skipped", what, i, key));
                continue;
            }
            body(item);
        }
    }

    CCTweenType easing(const Json& json, const std::string& where) {
        const int number = DICTOOL->getIntValue_json(json, A_TWEEN_EASING, Linear);
        if (isKnownTweenType(number)) {
            return static_cast<CCTweenType>(number);
        }
        problem(formatted("%s: easing %d read as linear", where.c_str(), number));
        return Linear;
    }

    void readNode(CCBaseData& node, const Json& json) {
        node.x = DICTOOL->getFloatValue_json(json, A_X) * scale_;
        node.y = DICTOOL->getFloatValue_json(json, A_Y) * scale_;
        node.zOrder = DICTOOL->getIntValue_json(json, A_Z);
        node.skewX = DICTOOL->getFloatValue_json(json, A_SKEW_X);
        node.skewY = DICTOOL->getFloatValue_json(json, A_SKEW_Y);
        node.scaleX = DICTOOL->getFloatValue_json(json, A_SCALE_X, 1.0f);
        node.scaleY = DICTOOL->getFloatValue_json(json, A_SCALE_Y, 1.0f);
        node.tweenRotate = DICTOOL->getFloatValue_json(json, A_TWEEN_ROTATE);

        // An object since version 1.1, an array holding one before.
        const Json* color = &DICTOOL->getSubDictionary_json(json, COLOR_INFO);
        if (!color->IsObject()) {
            color = &DICTOOL->getDictionaryFromArray_json(json, COLOR_INFO, 0);
        }
        if (color->IsObject()) {
            node.isUseColorInfo = true;
            node.a = colorValue(*color, A_ALPHA);
            node.r = colorValue(*color, A_RED);
            node.g = colorValue(*color, A_GREEN);
            node.b = colorValue(*color, A_BLUE);
        }
    }

    void readArmature(const Json& json) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("an armature without a name was skipped");
            return;
        }
        if (!spend()) {
            return;
        }
        Retained<CCArmatureData> armature = make<CCArmatureData>();
        armature->name = name;
        armature->dataVersion = DICTOOL->getFloatValue_json(json, A_VERSION, 0.1f);
        info_->cocoStudioVersion = armature->dataVersion;

        BonesRead bones;
        forEachObject(json, BONE_DATA, ("armature " + quoted(name) + ": bone").c_str(), [&](const Json& boneJson) {
            if (Retained<CCBoneData> bone = readBone(boneJson, name)) {
                keepBone(bones, std::move(bone), name);
            }
        });
        keepArmature(std::move(armature), bones);
    }

    Retained<CCBoneData> readBone(const Json& json, const std::string& armature) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("armature " + quoted(armature) + ": a bone without a name was skipped");
            return Retained<CCBoneData>();
        }
        if (!spend()) {
            return Retained<CCBoneData>();
        }
        Retained<CCBoneData> bone = make<CCBoneData>();
        bone->name = name;
        bone->parentName = DICTOOL->getStringValue_json(json, A_PARENT, "");
        readNode(*bone.get(), json);
        CCTransformHelp::nodeToMatrix(*bone.get(), bone->boneDataTransform);

        // Keyframes pick displays by index, so a bad display keeps its place.
        const int count = DICTOOL->getArrayCount_json(json, DISPLAY_DATA);
        for (int i = 0; i < count && spend(); ++i) {
            const Json& display = DICTOOL->getDictionaryFromArray_json(json, DISPLAY_DATA, i);
            if (!display.IsObject()) {
                problem("bone " + quoted(name) + formatted(": display %d is not an object, kept empty", i));
            }
            Retained<CCDisplayData> data = readDisplay(display, name);
            bone->addDisplayData(data.get());
        }
        return bone;
    }

    Retained<CCDisplayData> readDisplay(const Json& json, const std::string& bone) {
        const int type = DICTOOL->getIntValue_json(json, A_DISPLAY_TYPE, CS_DISPLAY_SPRITE);
        if (type == CS_DISPLAY_ARMATURE || type == CS_DISPLAY_PARTICLE) {
            Retained<CCDisplayData> display(type == CS_DISPLAY_ARMATURE ? new CCArmatureDisplayData()
                                                                        : new CCDisplayData());
            display->displayType = static_cast<DisplayType>(type);
            if (type == CS_DISPLAY_ARMATURE) {
                display->displayName = DICTOOL->getStringValue_json(json, A_NAME, "");
            } else {
                const std::string plist = DICTOOL->getStringValue_json(json, A_PLIST, "");
                display->displayName = plist.empty() ? plist : info_->baseFilePath + plist;
            }
            return display;
        }
        if (type != CS_DISPLAY_SPRITE) {
            problem("bone " + quoted(bone) + formatted(": display type %d read as a sprite", type));
        }
        auto* sprite = new CCSpriteDisplayData();
        Retained<CCDisplayData> display(sprite);
        sprite->displayName = DICTOOL->getStringValue_json(json, A_NAME, "");
        const Json& skin = DICTOOL->getDictionaryFromArray_json(json, SKIN_DATA, 0);
        if (skin.IsObject()) {
            CCBaseData& data = sprite->skinData;
            data.x = DICTOOL->getFloatValue_json(skin, A_X) * scale_;
            data.y = DICTOOL->getFloatValue_json(skin, A_Y) * scale_;
            data.scaleX = DICTOOL->getFloatValue_json(skin, A_SCALE_X, 1.0f);
            data.scaleY = DICTOOL->getFloatValue_json(skin, A_SCALE_Y, 1.0f);
            data.skewX = DICTOOL->getFloatValue_json(skin, A_SKEW_X);
            data.skewY = DICTOOL->getFloatValue_json(skin, A_SKEW_Y);
        }
        return display;
    }

    // The version the animation's movements are read with: its armature's,
    // or the one read last.
    float versionFor(const std::string& animation) const {
        for (const auto& armature : armatures_) {
            if (armature->name == animation) {
                return armature->dataVersion;
            }
        }
        return info_->cocoStudioVersion;
    }

    void readAnimation(const Json& json) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("an animation without a name was skipped");
            return;
        }
        if (!spend()) {
            return;
        }
        Retained<CCAnimationData> animation = make<CCAnimationData>();
        animation->name = name;
        const float version = versionFor(name);
        forEachObject(json, MOVEMENT_DATA, ("animation " + quoted(name) + ": movement").c_str(),
                      [&](const Json& movementJson) {
                          if (Retained<CCMovementData> movement = readMovement(movementJson, name, version)) {
                              keepMovement(*animation.get(), movement);
                          }
                      });
        animations_.push_back(std::move(animation));
    }

    Retained<CCMovementData> readMovement(const Json& json, const std::string& animation, float version) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("animation " + quoted(animation) + ": a movement without a name was skipped");
            return Retained<CCMovementData>();
        }
        if (!spend()) {
            return Retained<CCMovementData>();
        }
        const std::string where = "movement " + quoted(name);
        Retained<CCMovementData> movement = make<CCMovementData>();
        movement->name = name;
        movement->loop = DICTOOL->getBooleanValue_json(json, A_LOOP, true);
        movement->duration = atLeastZero(DICTOOL->getIntValue_json(json, A_DURATION));
        movement->durationTo = atLeastZero(DICTOOL->getIntValue_json(json, A_DURATION_TO));
        movement->durationTween = atLeastZero(DICTOOL->getIntValue_json(json, A_DURATION_TWEEN));
        movement->scale = DICTOOL->getFloatValue_json(json, A_MOVEMENT_SCALE, 1.0f);
        movement->tweenEasing = easing(json, where);
        forEachObject(json, MOVEMENT_BONE_DATA, (where + ": bone").c_str(), [&](const Json& boneJson) {
            if (Retained<CCMovementBoneData> bone = readMovementBone(boneJson, *movement.get(), version)) {
                keepMovementBone(*movement.get(), bone);
            }
        });
        return movement;
    }

    Retained<CCMovementBoneData> readMovementBone(const Json& json, const CCMovementData& movement, float version) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("movement " + quoted(movement.name) + ": a bone without a name was skipped");
            return Retained<CCMovementBoneData>();
        }
        if (!spend()) {
            return Retained<CCMovementBoneData>();
        }
        const std::string where = "movement " + quoted(movement.name) + ", bone " + quoted(name);
        Retained<CCMovementBoneData> bone = make<CCMovementBoneData>();
        bone->name = name;
        bone->delay = DICTOOL->getFloatValue_json(json, A_MOVEMENT_DELAY);
        bone->scale = DICTOOL->getFloatValue_json(json, A_MOVEMENT_SCALE, 1.0f);

        // Before the combined format keyframes carry durations, not start frames.
        const bool durations = version < VERSION_COMBINED;
        forEachObject(json, FRAME_DATA, (where + ": keyframe").c_str(), [&](const Json& frameJson) {
            if (!spend()) {
                return;
            }
            Retained<CCFrameData> frame = readFrame(frameJson, durations, where);
            bone->addFrameData(frame.get());
        });
        if (durations) {
            // With a closing keyframe where the last one ends, as later
            // versions write it.
            placeByDurations(*bone.get());
        } else {
            bone->duration = movement.duration;
        }
        if (version < VERSION_CHANGE_ROTATION_RANGE) {
            unwrapAngles(*bone.get());
        }
        setDurations(*bone.get());
        return bone;
    }

    Retained<CCFrameData> readFrame(const Json& json, bool durations, const std::string& where) {
        Retained<CCFrameData> frame = make<CCFrameData>();
        readNode(*frame.get(), json);
        frame->tweenEasing = easing(json, where);
        frame->displayIndex = DICTOOL->getIntValue_json(json, A_DISPLAY_INDEX);
        const int src = DICTOOL->getIntValue_json(json, A_BLEND_SRC, CC_BLEND_SRC);
        const int dst = DICTOOL->getIntValue_json(json, A_BLEND_DST, CC_BLEND_DST);
        frame->blendFunc.src = src >= 0 ? static_cast<GLenum>(src) : CC_BLEND_SRC;
        frame->blendFunc.dst = dst >= 0 ? static_cast<GLenum>(dst) : CC_BLEND_DST;
        frame->isTween = DICTOOL->getBooleanValue_json(json, A_TWEEN_FRAME, true);
        frame->strEvent = DICTOOL->getStringValue_json(json, A_EVENT, "");
        frame->strMovement = DICTOOL->getStringValue_json(json, A_MOVEMENT, "");
        frame->strSound = DICTOOL->getStringValue_json(json, A_SOUND, "");
        frame->strSoundEffect = DICTOOL->getStringValue_json(json, A_SOUND_EFFECT, "");
        if (durations) {
            frame->duration = atLeastZero(DICTOOL->getIntValue_json(json, A_DURATION, 1));
        } else {
            frame->frameID = atLeastZero(DICTOOL->getIntValue_json(json, A_FRAME_INDEX));
        }
        const int params = std::min(DICTOOL->getArrayCount_json(json, A_EASING_PARAM), kMaxEasingParams);
        for (int i = 0; i < params; ++i) {
            frame->easingParams.push_back(DICTOOL->getFloatValueFromArray_json(json, A_EASING_PARAM, i));
        }
        return frame;
    }

    void readTexture(const Json& json) {
        const std::string name = DICTOOL->getStringValue_json(json, A_NAME, "");
        if (name.empty()) {
            problem("a texture without a name was skipped");
            return;
        }
        if (!spend()) {
            return;
        }
        Retained<CCTextureData> texture = make<CCTextureData>();
        texture->name = name;
        texture->width = DICTOOL->getFloatValue_json(json, A_WIDTH);
        texture->height = DICTOOL->getFloatValue_json(json, A_HEIGHT);
        texture->pivotX = DICTOOL->getFloatValue_json(json, A_PIVOT_X, 0.5f);
        texture->pivotY = DICTOOL->getFloatValue_json(json, A_PIVOT_Y, 0.5f);
        forEachObject(json, CONTOUR_DATA, ("texture " + quoted(name) + ": contour").c_str(),
                      [&](const Json& contourJson) {
                          if (!spend()) {
                              return;
                          }
                          Retained<CCContourData> contour = make<CCContourData>();
                          forEachObject(contourJson, CONTOUR_VERTEX, ("texture " + quoted(name) + ": vertex").c_str(),
                                        [&](const Json& vertex) {
                                            if (spend()) {
                                                contour->addVertex(CCPoint(DICTOOL->getFloatValue_json(vertex, A_X),
                                                                           DICTOOL->getFloatValue_json(vertex, A_Y)));
                                            }
                                        });
                          texture->addContourData(contour.get());
                      });
        textures_.push_back(std::move(texture));
    }

    // The sprite sheets the export names, taken from its folder; an image
    // left out is the property list's name with ".png".
    void readSpriteSheets(const Json& root) {
        const int count = DICTOOL->getArrayCount_json(root, CONFIG_FILE_PATH);
        for (int i = 0; i < count && spend(); ++i) {
            const std::string plist = DICTOOL->getStringValueFromArray_json(root, CONFIG_FILE_PATH, i, "");
            if (plist.empty()) {
                problem(formatted("sprite sheet %d of \"%s\" is not a path, skipped", i, CONFIG_FILE_PATH));
                continue;
            }
            std::string image = DICTOOL->getStringValueFromArray_json(root, CONFIG_PNG_PATH, i, "");
            if (image.empty()) {
                const size_t dot = plist.find_last_of('.');
                const size_t slash = plist.find_last_of('/');
                image =
                    (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? plist
                                                                                             : plist.substr(0, dot)) +
                    ".png";
            }
            sheets_.push_back(SpriteSheetInfo{info_->baseFilePath + plist, info_->baseFilePath + image});
        }
    }
};

void report(const DataInfo& info, const std::string& what) {
    CCLog("armature export %s: %s", info.filename.empty() ? "(text)" : info.filename.c_str(), what.c_str());
}

// True when the first character after a byte-order mark and white space is
// a JSON object's opening brace.
bool opensObject(const char* text, size_t length) {
    size_t i = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < length && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i < length && text[i] == '{';
}

// The export's extension, lower case, or empty when it is not one the
// readers take (.ExportJson, .json, .xml).
std::string exportExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : lowered(path.substr(dot));
    return extension == ".json" || extension == ".exportjson" || extension == ".xml" ? extension : std::string();
}

// Export text of either form: markup is read as XML whatever the extension,
// text opening a JSON object as JSON; otherwise ".xml" decides. Null, with
// *why, when refused whole.
std::unique_ptr<ExportPieces> readExport(const char* text, size_t length, const std::string& extension, DataInfo* info,
                                         float scale, std::string* why) {
    if (looksLikeXml(text, length) || (extension == ".xml" && !opensObject(text, length))) {
        return readXmlExport(text, length, info, scale, why);
    }
    rapidjson::Document doc;
    if (!parseExport(text, length, &doc, why)) {
        return nullptr;
    }
    std::unique_ptr<ExportReader> reader(new ExportReader(info, scale));
    if (!reader->read(doc)) {
        *why = formatted("more than %d pieces, refused", CCDataReaderHelper::kMaxPieces);
        return nullptr;
    }
    return reader;
}

}  // namespace

CCDataReaderHelper* CCDataReaderHelper::sharedDataReaderHelper() {
    if (!s_sharedDataReaderHelper) {
        s_sharedDataReaderHelper = new CCDataReaderHelper();
    }
    return s_sharedDataReaderHelper;
}

void CCDataReaderHelper::purge() { CC_SAFE_RELEASE_NULL(s_sharedDataReaderHelper); }

void CCDataReaderHelper::setPositionReadScale(float scale) { s_positionReadScale = scale; }

float CCDataReaderHelper::getPositionReadScale() { return s_positionReadScale; }

bool CCDataReaderHelper::addDataFromFile(const char* filePath) {
    if (!filePath || !*filePath) {
        return false;
    }
    const std::string path = filePath;
    if (std::find(m_arrConfigFileList.begin(), m_arrConfigFileList.end(), path) != m_arrConfigFileList.end()) {
        return true;
    }
    DataInfo info;
    info.filename = path;
    info.baseFilePath = folderOf(path);

    const std::string extension = exportExtension(path);
    if (extension.empty()) {
        report(info, "not an armature export (.ExportJson, .json or .xml)");
        return false;
    }

    // Size first, so a huge file is never read whole.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    struct stat st {};
    if (stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        report(info, "no such file");
        return false;
    }
    if (st.st_size == 0) {
        report(info, "empty file");
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        report(info, formatted("%lld bytes, more than the %lu allowed, refused", static_cast<long long>(st.st_size),
                               kMaxFileSize));
        return false;
    }
    unsigned long size = 0;
    // The decrypting reader names a file it cannot decrypt itself.
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!data) {
        return false;
    }
    std::string why;
    const std::unique_ptr<ExportPieces> pieces =
        readExport(reinterpret_cast<const char*>(data.get()), size, extension, &info, s_positionReadScale, &why);
    if (!pieces) {
        report(info, why);
        return false;
    }
    pieces->commit(CCArmatureDataManager::sharedArmatureDataManager()->isAutoLoadSpriteFile());
    const std::string problems = pieces->problems();
    if (!problems.empty()) {
        report(info, problems);
    }
    m_arrConfigFileList.push_back(path);
    return true;
}

void CCDataReaderHelper::removeConfigFile(const char* configFile) {
    if (!configFile) {
        return;
    }
    const auto it = std::find(m_arrConfigFileList.begin(), m_arrConfigFileList.end(), std::string(configFile));
    if (it != m_arrConfigFileList.end()) {
        m_arrConfigFileList.erase(it);
    }
}

bool CCDataReaderHelper::addDataFromJsonCache(const char* fileContent, size_t length, DataInfo* dataInfo) {
    DataInfo local;
    DataInfo& info = dataInfo ? *dataInfo : local;
    if (!fileContent || length == 0) {
        report(info, "empty export");
        return false;
    }
    if (length > kMaxFileSize) {
        report(info, formatted("%zu bytes, more than the %lu allowed, refused", length, kMaxFileSize));
        return false;
    }
    rapidjson::Document doc;
    std::string why;
    if (!parseExport(fileContent, length, &doc, &why)) {
        report(info, why);
        return false;
    }
    ExportReader reader(&info, s_positionReadScale);
    if (!reader.read(doc)) {
        report(info, formatted("more than %d pieces, refused", kMaxPieces));
        return false;
    }
    reader.commit(CCArmatureDataManager::sharedArmatureDataManager()->isAutoLoadSpriteFile());
    const std::string problems = reader.problems();
    if (!problems.empty()) {
        report(info, problems);
    }
    return true;
}

bool CCDataReaderHelper::isConfigFileRead(const char* filePath) const {
    return filePath &&
           std::find(m_arrConfigFileList.begin(), m_arrConfigFileList.end(), std::string(filePath)) !=
               m_arrConfigFileList.end();
}

namespace detail {

struct LoadedExport::Impl {
    DataInfo info;
    std::string fullPath;
    float scale = 1;
    crypto::KeyAndSign keyAndSign;
    std::unique_ptr<ExportPieces> reader;
    // Why the export was refused; empty when the reader said so itself.
    std::string refusal;
    bool loaded = false;
};

LoadedExport::LoadedExport(const std::string& filePath, const std::string& fullPath) : m_impl(new Impl()) {
    m_impl->info.filename = filePath;
    m_impl->info.baseFilePath = folderOf(filePath);
    m_impl->fullPath = fullPath;
    m_impl->scale = s_positionReadScale;
    m_impl->keyAndSign = CCFileCrypto::sharedFileCrypto()->getKeyAndSign();
    prepareXmlReading();
}

LoadedExport::~LoadedExport() = default;

const std::string& LoadedExport::filePath() const { return m_impl->info.filename; }

bool LoadedExport::load() {
    Impl& impl = *m_impl;
    if (impl.info.filename.empty()) {
        impl.refusal = "no file named";
        return false;
    }
    const std::string extension = exportExtension(impl.info.filename);
    if (extension.empty()) {
        impl.refusal = "not an armature export (.ExportJson, .json or .xml)";
        return false;
    }
    struct stat st {};
    if (stat(impl.fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        impl.refusal = "no such file";
        return false;
    }
    std::vector<unsigned char> bytes;
    // The reader names a file it cannot read or decrypt itself.
    if (!CCFileCrypto::readFileWithKey(impl.fullPath.c_str(), impl.keyAndSign, CCDataReaderHelper::kMaxFileSize,
                                       bytes)) {
        return false;
    }
    impl.reader = readExport(reinterpret_cast<const char*>(bytes.data()), bytes.size(), extension, &impl.info,
                             impl.scale, &impl.refusal);
    impl.loaded = impl.reader != nullptr;
    if (!impl.loaded) {
        return false;
    }
    return true;
}

bool LoadedExport::commit() {
    Impl& impl = *m_impl;
    if (!impl.loaded) {
        if (!impl.refusal.empty()) report(impl.info, impl.refusal);
        return false;
    }
    CCDataReaderHelper* helper = CCDataReaderHelper::sharedDataReaderHelper();
    // Read meanwhile by addArmatureFileInfo: the data is there already.
    if (helper->isConfigFileRead(impl.info.filename.c_str())) return true;
    impl.reader->commit(false);
    helper->m_arrConfigFileList.push_back(impl.info.filename);
    const std::string problems = impl.reader->problems();
    if (!problems.empty()) report(impl.info, problems);
    return true;
}

const std::vector<SpriteSheetInfo>& LoadedExport::spriteSheets() const {
    static const std::vector<SpriteSheetInfo> none;
    return m_impl->reader ? m_impl->reader->sheets() : none;
}

}  // namespace detail
}  // namespace extension
}  // namespace cocos2d
