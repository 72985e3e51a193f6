// The custom widgets' readers and their registration with the layout reader.
//
// A layout file names a custom widget by its class ("CustomLabel",
// "CustomLabelShader", "CustomLabelRich", "CustomParticleWidget"); the
// layout reader makes it with its factory, applies the options of the
// engine class it derives from, then hands its "customProperty" object to
// the class's reader:
//
//   CustomLabel         "StrokeEnable", "StrokeColor_R/G/B", "StrokeSize";
//                       then "ShadowEnable", "ShadowOpacity",
//                       "ShadowOffsetX/Y", "ShadowBlur"
//   CustomLabelShader   the stroke keys
//   CustomLabelRich     none
//   CustomParticleWidget "PlistFile", relative to the layout file's folder
//
// A missing switch is off, a missing number 0; colour components keep
// their low 8 bits (300 is 44).
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/CCObject.h"

namespace cocos2d {
namespace ui {
class Widget;
}
}  // namespace cocos2d

// What the readers share: the layout reader's callback, which hands the
// widget on to the reader's setProperties.
class CustomWidgetReader : public cocos2d::CCObject {
public:
    virtual void setProperties(const std::string& classType, cocos2d::ui::Widget* widget,
                               const rapidjson::Value& customOptions) = 0;
    // The callback registered with the layout reader.
    void parseProperties(const std::string& classType, cocos2d::CCObject* widget,
                         const rapidjson::Value& customOptions);
};

// Each reader is one instance for the life of the process, made on the
// first getInstance(). A widget of another class is left alone.
class CustomLabelReader : public CustomWidgetReader {
public:
    static CustomLabelReader* getInstance();
    void setProperties(const std::string& classType, cocos2d::ui::Widget* widget,
                       const rapidjson::Value& customOptions) override;
};

class CustomLabelShaderReader : public CustomWidgetReader {
public:
    static CustomLabelShaderReader* getInstance();
    void setProperties(const std::string& classType, cocos2d::ui::Widget* widget,
                       const rapidjson::Value& customOptions) override;
};

class CustomLabelRichReader : public CustomWidgetReader {
public:
    static CustomLabelRichReader* getInstance();
    void setProperties(const std::string& classType, cocos2d::ui::Widget* widget,
                       const rapidjson::Value& customOptions) override;
};

class CustomParticleWidgetReader : public CustomWidgetReader {
public:
    static CustomParticleWidgetReader* getInstance();
    void setProperties(const std::string& classType, cocos2d::ui::Widget* widget,
                       const rapidjson::Value& customOptions) override;
};

// Registers the four classes, their factories and readers with the layout
// reader. Static initialisers call it before main (in any order, as often
// as they like): the layout reader keeps the first registration of a name.
void RegisterWidgetType();
