// The layout reader: a widget tree from the UI editor's layout JSON file
// (format version 1.0 and later): each node names its widget class and
// carries its options; the root names the sprite sheets the layout's
// frames come from and the design size.
//
// Image paths in a layout are relative to the layout file's folder. A
// class registered with registerTypeAndCallBack is made by its factory and
// read first by the reader of the engine class it derives from, then by
// its callback with its "customProperty" object. The file's "animation"
// section goes to ActionManager under the file's name.
//
// A file that cannot be read or is not such a layout gives null with one
// console line; a node of an unknown class is left out (with its children)
// with one console line.
#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/studio/ObjectFactory.h"

namespace cocos2d {

namespace ui {
class Widget;
}

namespace extension {

// A custom widget's property reader: (class name, the widget, its
// "customProperty" object).
typedef void (CCObject::*SEL_ParseEvent)(const std::string&, CCObject*, const rapidjson::Value&);
#define parseselector(_SELECTOR) (::cocos2d::extension::SEL_ParseEvent)(&_SELECTOR)

class GUIReader : public CCObject {
public:
    // Created at the first call (static initialisers may call it).
    static GUIReader* shareReader();
    // Drops the reader and its registrations (the built-in classes come
    // back with the next reader).
    static void purge();

    // The root widget (autoreleased), or null.
    ui::Widget* widgetFromJsonFile(const char* fileName);

    // "a.b.c.d" as a*1000 + b*100 + c*10 + d; 0 when it is not such a text.
    int getVersionInteger(const char* str);
    void storeFileDesignSize(const char* fileName, const CCSize& size);
    // The design size the file named, or (0, 0).
    const CCSize getFileDesignSize(const char* fileName) const;
    // The folder (ending in "/") of the layout file being or last read.
    const std::string& getFilePath() const { return m_strFilePath; }

    // The factory makes the class's widgets; object and callBack read its
    // custom properties. The first registration of a name is kept.
    void registerTypeAndCallBack(const std::string& classType, ObjectFactory::Instance ins, CCObject* object,
                                 SEL_ParseEvent callBack);

    typedef std::map<std::string, SEL_ParseEvent> ParseCallBackMap;
    typedef std::map<std::string, CCObject*> ParseObjectMap;
    const ParseCallBackMap& getParseCallBackMap() const { return m_mapParseSelector; }
    const ParseObjectMap& getParseObjectMap() const { return m_mapObject; }

    // Nesting of arrays and objects a layout file may have.
    static constexpr int kMaxNesting = 128;

private:
    GUIReader();
    ~GUIReader() override;

    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& data);
    void setPropsForCustomWidget(const std::string& classType, ui::Widget* widget, const rapidjson::Value& options);

    std::string m_strFilePath;
    std::map<std::string, CCSize> m_fileDesignSizes;
    ParseCallBackMap m_mapParseSelector;
    ParseObjectMap m_mapObject;
};

}  // namespace extension
}  // namespace cocos2d
