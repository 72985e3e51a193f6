#include "engine/CCTMXObjectGroup.h"

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCString.h"
#include "engine/ccMacros.h"

namespace cocos2d {

CCTMXObjectGroup::CCTMXObjectGroup() : m_pProperties(new CCDictionary()), m_pObjects(new CCArray()) {}

CCTMXObjectGroup::~CCTMXObjectGroup() {
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pObjects);
}

CCString* CCTMXObjectGroup::propertyNamed(const char* propertyName) {
    if (!propertyName || !m_pProperties) return nullptr;
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(propertyName));
}

CCDictionary* CCTMXObjectGroup::objectNamed(const char* objectName) {
    if (!objectName || !m_pObjects) return nullptr;
    for (CCObject* object : m_pObjects->objects()) {
        auto* dict = dynamic_cast<CCDictionary*>(object);
        if (!dict) continue;
        auto* name = dynamic_cast<CCString*>(dict->objectForKey("name"));
        if (name && name->m_sString == objectName) return dict;
    }
    return nullptr;
}

void CCTMXObjectGroup::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXObjectGroup::setObjects(CCArray* objects) {
    CC_SAFE_RETAIN(objects);
    CC_SAFE_RELEASE(m_pObjects);
    m_pObjects = objects;
}

}  // namespace cocos2d
