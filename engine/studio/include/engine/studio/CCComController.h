// A scene object's behaviour: updated with its owner (a node with
// components is updated while it is on the stage), and a script's handlers
// told of it.
#pragma once

#include "engine/CCComponent.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {
namespace extension {

class CCComController : public CCComponent {
public:
    CCComController();
    ~CCComController() override;
    static CCComController* create();

    bool init() override;
    // Joined and left: the script handler is called with "enter" or "exit"
    // and the controller.
    void onEnter() override;
    void onExit() override;
    // The script update handler is called with the time step.
    void update(float delta) override;
    bool isEnabled() const override;
    void setEnabled(bool b) override;

    void registerScriptHandler(int nHandler) { m_scriptHandler.reset(nHandler); }
    void unregisterScriptHandler() { m_scriptHandler.reset(); }
    int getScriptHandler() const { return m_scriptHandler.get(); }
    void registerScriptUpdateHandler(int nHandler) { m_updateHandler.reset(nHandler); }
    void unregisterScriptUpdateHandler() { m_updateHandler.reset(); }

private:
    CCScriptHandlerRef m_scriptHandler;
    CCScriptHandlerRef m_updateHandler;
};

}  // namespace extension
}  // namespace cocos2d
