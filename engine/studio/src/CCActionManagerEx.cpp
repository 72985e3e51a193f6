#include "engine/studio/CCActionManagerEx.h"

#include <string>

#include "engine/CCArray.h"
#include "engine/studio/CCActionObject.h"
#include "engine/studio/DictionaryHelper.h"

namespace cocos2d {
namespace extension {
namespace {

ActionManager* s_sharedActionManager = nullptr;

// Animations are filed under the layout's file name without its folders.
std::string fileKey(const char* jsonName) {
    const std::string path = jsonName ? jsonName : "";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void stopAll(CCArray* actions) {
    for (CCObject* action : actions->objects()) {
        static_cast<ActionObject*>(action)->stop();
    }
}

}  // namespace

ActionManager* ActionManager::shareManager() {
    if (!s_sharedActionManager) {
        s_sharedActionManager = new ActionManager();
    }
    return s_sharedActionManager;
}

void ActionManager::purgeActionManager() {
    if (s_sharedActionManager) {
        s_sharedActionManager->releaseActions();
        CC_SAFE_RELEASE_NULL(s_sharedActionManager);
    }
}

void ActionManager::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, CCObject* root) {
    const std::string key = fileKey(jsonName);
    if (auto* previous = static_cast<CCArray*>(m_pActionDic.objectForKey(key))) {
        stopAll(previous);
    }
    CCArray* actions = CCArray::create();
    const int count = DICTOOL->getArrayCount_json(dic, "actionlist");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& actionDic = DICTOOL->getDictionaryFromArray_json(dic, "actionlist", i);
        if (!actionDic.IsObject()) {
            CCLog("UI actions of %s: action %d is not an object, skipped", key.c_str(), i);
            continue;
        }
        auto* action = new ActionObject();
        action->initWithDictionary(actionDic, root);
        actions->addObject(action);
        action->release();
    }
    m_pActionDic.setObject(actions, key);
}

ActionObject* ActionManager::getActionByName(const char* jsonName, const char* actionName) {
    const std::string key = fileKey(jsonName);
    auto* actions = static_cast<CCArray*>(m_pActionDic.objectForKey(key));
    if (actions && actionName) {
        for (CCObject* object : actions->objects()) {
            auto* action = static_cast<ActionObject*>(object);
            if (std::string(action->getName()) == actionName) {
                return action;
            }
        }
    }
    CCLog("UI actions of %s: no action \"%s\"", key.c_str(), actionName ? actionName : "(null)");
    return nullptr;
}

ActionObject* ActionManager::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) {
        action->play();
    }
    return action;
}

ActionObject* ActionManager::playActionByName(const char* jsonName, const char* actionName, CCCallFunc* func) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) {
        action->play(func);
    }
    return action;
}

ActionObject* ActionManager::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->stop();
    return action;
}

ActionObject* ActionManager::pauseActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->pause();
    return action;
}

ActionObject* ActionManager::resumeActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->resume();
    return action;
}

void ActionManager::releaseActions() {
    for (unsigned int i = 0; i < m_pActionDic.elementCount(); ++i) {
        stopAll(static_cast<CCArray*>(m_pActionDic.elementAt(i)->getObject()));
    }
    m_pActionDic.removeAllObjects();
}

}  // namespace extension
}  // namespace cocos2d
