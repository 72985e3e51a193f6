// An object group of a TMX map: its name, offset, properties and objects.
// Each object is a CCDictionary of CCString values: "name", "type", "x",
// "y", "width", "height" (x and y in points from the map's bottom left, the
// object's bottom left corner), "gid" for tile objects, "points" or
// "polylinePoints" (a CCArray of dictionaries of "x" and "y", relative to
// the object, y down as written) and the object's properties.
#pragma once

#include <string>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCArray;
class CCDictionary;
class CCString;

class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    ~CCTMXObjectGroup() override;

    const char* getGroupName() { return m_sGroupName.c_str(); }
    void setGroupName(const char* groupName) { m_sGroupName = groupName ? groupName : ""; }
    // The group's property, or null.
    CCString* propertyNamed(const char* propertyName);
    // The first object of that name, or null.
    CCDictionary* objectNamed(const char* objectName);

    // Points the objects were moved by (the group's offset).
    const CCPoint& getPositionOffset() { return m_tPositionOffset; }
    void setPositionOffset(const CCPoint& offset) { m_tPositionOffset = offset; }
    CCDictionary* getProperties() { return m_pProperties; }
    void setProperties(CCDictionary* properties);
    CCArray* getObjects() { return m_pObjects; }
    void setObjects(CCArray* objects);

protected:
    CCPoint m_tPositionOffset;
    CCDictionary* m_pProperties;
    CCArray* m_pObjects;
    std::string m_sGroupName;
};

}  // namespace cocos2d
