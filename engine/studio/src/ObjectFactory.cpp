#include "engine/studio/ObjectFactory.h"

#include "engine/CCComponent.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/WidgetReaderProtocol.h"

namespace cocos2d {
namespace extension {

ObjectFactory* ObjectFactory::getInstance() {
    static ObjectFactory factory;
    return &factory;
}

CCObject* ObjectFactory::createObject(const std::string& name) {
    auto it = _typeMap.find(name);
    if (it == _typeMap.end() || !it->second._fun) return nullptr;
    return it->second._fun();
}

CCComponent* ObjectFactory::createComponent(const std::string& name) {
    return dynamic_cast<CCComponent*>(createObject(name));
}

ui::Widget* ObjectFactory::createGUI(const std::string& name) { return dynamic_cast<ui::Widget*>(createObject(name)); }

WidgetReaderProtocol* ObjectFactory::createWidgetReaderProtocol(const std::string& name) {
    return dynamic_cast<WidgetReaderProtocol*>(createObject(name));
}

void ObjectFactory::registerType(const TInfo& t) { _typeMap.insert(FactoryMap::value_type(t._class, t)); }

}  // namespace extension
}  // namespace cocos2d
