// The UI animations of the layout files read so far, by file name (the
// path's last part) and animation name. The layout reader hands each file's
// "animation" section here.
#pragma once

#include <rapidjson/document.h>

#include "engine/CCDictionary.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCCallFunc;

namespace extension {

class ActionObject;

class ActionManager : public CCObject {
public:
    static ActionManager* shareManager();
    // Stops every animation and drops the manager.
    static void purgeActionManager();

    ActionManager() = default;
    ~ActionManager() override = default;

    // Reads the "actionlist" of a layout file's "animation" section; each
    // animation finds its widgets under root. A file read again replaces its
    // animations.
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, CCObject* root);

    // Null (with one console line) when the file or the animation is unknown.
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    // Plays the animation and returns it (null when unknown).
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, CCCallFunc* func);

    // Stop, pause or resume the animation and return it (null, with one
    // console line, when unknown).
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);
    ActionObject* pauseActionByName(const char* jsonName, const char* actionName);
    ActionObject* resumeActionByName(const char* jsonName, const char* actionName);
    // Stops and drops every animation.
    void releaseActions();

private:
    CCDictionary m_pActionDic;
};

}  // namespace extension
}  // namespace cocos2d
