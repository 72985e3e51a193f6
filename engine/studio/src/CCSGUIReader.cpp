#include "engine/studio/CCSGUIReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "editor_json.h"
#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/DictionaryHelper.h"
#include "gui_reader/widget_readers.h"

namespace cocos2d {
namespace extension {

using Json = rapidjson::Value;

namespace {

GUIReader* s_sharedReader = nullptr;

// The engine class a layout's class name stands for.
std::string guiClassName(const std::string& name) {
    if (name == "Panel") return "Layout";
    if (name == "TextArea") return "Label";
    if (name == "TextButton") return "Button";
    return name;
}

}  // namespace

GUIReader* GUIReader::shareReader() {
    if (!s_sharedReader) s_sharedReader = new GUIReader();
    return s_sharedReader;
}

void GUIReader::purge() {
    if (!s_sharedReader) return;
    ObjectFactory::getInstance()->removeAll();
    s_sharedReader->release();
    s_sharedReader = nullptr;
}

GUIReader::GUIReader() { gui_reader::registerBuiltInTypes(ObjectFactory::getInstance()); }

GUIReader::~GUIReader() = default;

int GUIReader::getVersionInteger(const char* str) {
    if (!str) return 0;
    // A file's version text is outside input: parts beyond the int range
    // are clamped and the sum is made in 64 bits, so a long number cannot
    // overflow; real versions give what they always gave.
    const long long weights[4] = {1000, 100, 10, 1};
    long long sum = 0;
    const char* p = str;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.') return 0;
        char* end = nullptr;
        const long long part = std::strtoll(p, &end, 10);  // saturates at the long long range
        if (end == p) return 0;
        p = end;
        sum += std::clamp<long long>(part, INT_MIN, INT_MAX) * weights[i];
    }
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void GUIReader::storeFileDesignSize(const char* fileName, const CCSize& size) {
    if (fileName) m_fileDesignSizes[fileName] = size;
}

const CCSize GUIReader::getFileDesignSize(const char* fileName) const {
    if (!fileName) return CCSizeZero;
    auto it = m_fileDesignSizes.find(fileName);
    return it == m_fileDesignSizes.end() ? CCSizeZero : it->second;
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, ObjectFactory::Instance ins, CCObject* object,
                                        SEL_ParseEvent callBack) {
    ObjectFactory::getInstance()->registerType(ObjectFactory::TInfo(classType, ins));
    if (object) m_mapObject.insert(ParseObjectMap::value_type(classType, object));
    if (callBack) m_mapParseSelector.insert(ParseCallBackMap::value_type(classType, callBack));
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    if (!fileName || !*fileName) {
        CCLog("cocos2d: GUIReader: no layout file name");
        return nullptr;
    }
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    const size_t slash = fullPath.find_last_of('/');
    m_strFilePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data;
    if (CCFileUtils::sharedFileUtils()->isFileExist(fullPath)) {
        data.reset(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    }
    if (!data || size == 0) {
        CCLog("cocos2d: GUIReader: cannot read the layout %s", fileName);
        return nullptr;
    }
    // The document keeps its strings in this copy (with room for the end 0).
    auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data.get(), size);
    data.reset();
    rapidjson::Document doc;
    std::string why;
    if (!parseEditorJsonInsitu(text.get(), size, kMaxNesting, &doc, &why)) {
        CCLog("cocos2d: GUIReader: the layout %s is %s", fileName, why.c_str());
        return nullptr;
    }
    const char* version = DICTOOL->getStringValue_json(doc, "version");
    if (getVersionInteger(version) < 250) {
        CCLog("cocos2d: GUIReader: the layout %s has the format version %s, older than 0.2.5.0, not read", fileName,
              version ? version : "(none)");
        return nullptr;
    }

    const Json& tree = DICTOOL->getSubDictionary_json(doc, "widgetTree");
    if (tree.IsNull()) {
        CCLog("cocos2d: GUIReader: the layout %s has no widget tree", fileName);
        return nullptr;
    }

    // The sprite sheets the layout's frames come from.
    const int sheets = DICTOOL->getArrayCount_json(doc, "textures");
    for (int i = 0; i < sheets; ++i) {
        const char* sheet = DICTOOL->getStringValueFromArray_json(doc, "textures", i);
        if (sheet && *sheet)
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((m_strFilePath + sheet).c_str());
    }

    const float designWidth = DICTOOL->getFloatValue_json(doc, "designWidth");
    const float designHeight = DICTOOL->getFloatValue_json(doc, "designHeight");
    CCSize designSize(designWidth, designHeight);
    if (designWidth <= 0 || designHeight <= 0) {
        CCLog("cocos2d: GUIReader: the layout %s has no design size; the window's is used", fileName);
        designSize = CCDirector::sharedDirector()->getWinSize();
    }
    storeFileDesignSize(fileName, designSize);

    ui::Widget* widget = widgetFromJsonDictionary(tree);
    if (!widget) return nullptr;
    // A root panel without a size takes the design size.
    if (auto* root = dynamic_cast<ui::Layout*>(widget)) {
        if (root->getSize().equals(CCSizeZero)) root->setSize(designSize);
    }
    // The layout's UI animations, each node finding its widget by action tag.
    ActionManager::shareManager()->initWithDictionary(fileName, DICTOOL->getSubDictionary_json(doc, "animation"),
                                                      widget);
    return widget;
}

ui::Widget* GUIReader::widgetFromJsonDictionary(const Json& data) {
    const char* classNameText = DICTOOL->getStringValue_json(data, "classname");
    const std::string className = classNameText ? classNameText : "";
    const Json& options = DICTOOL->getSubDictionary_json(data, "options");
    const DictionaryHelper::IndexedObject indexed(options);
    ObjectFactory* factory = ObjectFactory::getInstance();
    ui::Widget* widget = factory->createGUI(guiClassName(className));
    if (!widget) {
        CCLog("cocos2d: GUIReader: unknown widget class \"%s\", left out", className.c_str());
        return nullptr;
    }
    if (WidgetReaderProtocol* reader = factory->createWidgetReaderProtocol(guiClassName(className) + "Reader")) {
        reader->setPropsFromJsonDictionary(widget, options);
    } else {
        // A registered class: its engine base's options, then its own.
        if (WidgetReaderProtocol* base = factory->createWidgetReaderProtocol(gui_reader::readerNameFor(widget))) {
            base->setPropsFromJsonDictionary(widget, options);
        }
        setPropsForCustomWidget(className, widget, options);
    }

    const int count = DICTOOL->getArrayCount_json(data, "children");
    for (int i = 0; i < count; ++i) {
        const Json& childData = DICTOOL->getDictionaryFromArray_json(data, "children", i);
        if (childData.IsNull()) continue;
        ui::Widget* child = widgetFromJsonDictionary(childData);
        if (!child) continue;
        if (auto* pageView = dynamic_cast<ui::PageView*>(widget)) {
            auto* page = dynamic_cast<ui::Layout*>(child);
            if (page) {
                pageView->addPage(page);
            } else {
                CCLog("cocos2d: GUIReader: a page view's child \"%s\" is no panel, left out", child->getName());
            }
        } else if (auto* listView = dynamic_cast<ui::ListView*>(widget)) {
            listView->pushBackCustomItem(child);
        } else {
            widget->addChild(child);
        }
    }
    return widget;
}

void GUIReader::setPropsForCustomWidget(const std::string& classType, ui::Widget* widget, const Json& options) {
    auto object = m_mapObject.find(classType);
    auto selector = m_mapParseSelector.find(classType);
    if (object == m_mapObject.end() || selector == m_mapParseSelector.end()) return;
    rapidjson::Document custom;
    custom.SetObject();
    const char* text = DICTOOL->getStringValue_json(options, "customProperty");
    if (text && *text) {
        rapidjson::Document parsed;
        std::string why;
        if (parseEditorJson(text, std::strlen(text), kMaxNesting, &parsed, &why)) {
            custom.Swap(parsed);
        } else {
            CCLog("cocos2d: GUIReader: the custom properties of a \"%s\" are %s", classType.c_str(), why.c_str());
        }
    }
    (object->second->*(selector->second))(classType, widget, custom);
}

}  // namespace extension
}  // namespace cocos2d
