#include "ui/CustomWidgetReaders.h"

#include "engine/CCPlatformMacros.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/studio/DictionaryHelper.h"
#include "ui/CustomLabel.h"
#include "ui/CustomLabelRich.h"
#include "ui/CustomParticleWidget.h"

using namespace cocos2d;
using cocos2d::ui::Widget;
using Json = rapidjson::Value;

namespace {

struct Stroke {
    bool enabled;
    ccColor3B colour;
    float size;
};

// Only the low 8 bits of a component count, as in the editor's files.
GLubyte component(const Json& options, const char* key) {
    return static_cast<GLubyte>(DICTOOL->getIntValue_json(options, key, 0));
}

Stroke strokeOf(const Json& options) {
    return Stroke{DICTOOL->getBooleanValue_json(options, "StrokeEnable", false),
                  ccc3(component(options, "StrokeColor_R"), component(options, "StrokeColor_G"),
                       component(options, "StrokeColor_B")),
                  DICTOOL->getFloatValue_json(options, "StrokeSize", 0)};
}

template <class Label>
void applyStroke(Label* label, const Json& options) {
    const Stroke stroke = strokeOf(options);
    if (stroke.enabled) {
        label->enableStroke(stroke.colour, stroke.size);
    } else {
        label->disableStroke();
    }
}

template <class T>
T* instance() {
    // One for the life of the process; static initialisers may ask first.
    static T* reader = new T();
    return reader;
}

}  // namespace

void CustomWidgetReader::parseProperties(const std::string& classType, CCObject* widget,
                                         const rapidjson::Value& customOptions) {
    setProperties(classType, dynamic_cast<Widget*>(widget), customOptions);
}

// ---- CustomLabel ----

CustomLabelReader* CustomLabelReader::getInstance() { return instance<CustomLabelReader>(); }

void CustomLabelReader::setProperties(const std::string& classType, Widget* widget, const Json& customOptions) {
    CC_UNUSED_PARAM(classType);
    auto* label = dynamic_cast<ui::CustomLabel*>(widget);
    if (!label) return;
    // The stroke first, then the shadow.
    applyStroke(label, customOptions);
    if (DICTOOL->getBooleanValue_json(customOptions, "ShadowEnable", false)) {
        label->enableShadow(CCSize(DICTOOL->getFloatValue_json(customOptions, "ShadowOffsetX", 0),
                                   DICTOOL->getFloatValue_json(customOptions, "ShadowOffsetY", 0)),
                            DICTOOL->getFloatValue_json(customOptions, "ShadowOpacity", 0),
                            DICTOOL->getFloatValue_json(customOptions, "ShadowBlur", 0));
    } else {
        label->disableShadow();
    }
}

// ---- CustomLabelShader ----

CustomLabelShaderReader* CustomLabelShaderReader::getInstance() { return instance<CustomLabelShaderReader>(); }

void CustomLabelShaderReader::setProperties(const std::string& classType, Widget* widget, const Json& customOptions) {
    CC_UNUSED_PARAM(classType);
    if (auto* label = dynamic_cast<ui::CustomLabelShader*>(widget)) applyStroke(label, customOptions);
}

// ---- CustomLabelRich ----

CustomLabelRichReader* CustomLabelRichReader::getInstance() { return instance<CustomLabelRichReader>(); }

void CustomLabelRichReader::setProperties(const std::string& classType, Widget* widget, const Json& customOptions) {
    CC_UNUSED_PARAM(classType);
    CC_UNUSED_PARAM(widget);
    CC_UNUSED_PARAM(customOptions);
}

// ---- CustomParticleWidget ----

CustomParticleWidgetReader* CustomParticleWidgetReader::getInstance() { return instance<CustomParticleWidgetReader>(); }

void CustomParticleWidgetReader::setProperties(const std::string& classType, Widget* widget,
                                               const Json& customOptions) {
    CC_UNUSED_PARAM(classType);
    auto* particles = dynamic_cast<CustomParticleWidget*>(widget);
    if (!particles || !DICTOOL->checkObjectExist_json(customOptions, "PlistFile")) return;
    const char* file = DICTOOL->getStringValue_json(customOptions, "PlistFile");
    if (!file) {
        CCLog("cocos2d: GUIReader: the \"PlistFile\" of a CustomParticleWidget is not a text");
        return;
    }
    // An empty name is no list, not the layout's folder.
    const std::string path = *file ? extension::GUIReader::shareReader()->getFilePath() + file : std::string();
    particles->setParticlePlist(path.c_str());
}
