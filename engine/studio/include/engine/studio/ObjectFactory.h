// Objects by class name: the layout reader makes widgets (and finds their
// property readers) through it, and custom widget classes join it by name.
// The first registration of a name is kept.
#pragma once

#include <map>
#include <string>

#include "engine/CCObject.h"

namespace cocos2d {

class CCComponent;

namespace ui {
class Widget;
}

namespace extension {

class WidgetReaderProtocol;

class ObjectFactory {
public:
    // Makes an object: an autoreleased new one, or a process-wide instance.
    typedef CCObject* (*Instance)();

    struct TInfo {
        TInfo() = default;
        TInfo(const std::string& type, Instance ins = nullptr) : _class(type), _fun(ins) {}
        std::string _class;
        Instance _fun = nullptr;
    };
    typedef std::map<std::string, TInfo> FactoryMap;

    // Safe to call from static initialisers.
    static ObjectFactory* getInstance();
    // Forgets every registration.
    void destroyInstance() { removeAll(); }

    // Null for an unknown name.
    CCObject* createObject(const std::string& name);
    CCComponent* createComponent(const std::string& name);
    ui::Widget* createGUI(const std::string& name);
    WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& name);
    void registerType(const TInfo& t);
    void removeAll() { _typeMap.clear(); }
    bool isRegistered(const std::string& name) const { return _typeMap.count(name) != 0; }

private:
    ObjectFactory() = default;
    FactoryMap _typeMap;
};

}  // namespace extension
}  // namespace cocos2d
