// The component that shows a node for its owner: the node becomes the
// owner's child when the component joins it and leaves when it goes.
#pragma once

#include "engine/CCComponent.h"

namespace cocos2d {
namespace extension {

class CCComRender : public CCComponent {
public:
    CCComRender();
    CCComRender(CCNode* node, const char* comName);
    ~CCComRender() override;

    static CCComRender* create();
    // Named comName; the node is retained.
    static CCComRender* create(CCNode* pNode, const char* comName);

    void onEnter() override;
    void onExit() override;
    // r is a SceneComponentData: the render node is made from the file the
    // component names (see CCSSceneReader.h). False, with one console line,
    // when it cannot be.
    bool serialize(void* r) override;

    virtual CCNode* getNode() { return m_pRender; }
    // Replaces the node (under the owner too, when it has one).
    virtual void setNode(CCNode* pNode);

private:
    CCNode* m_pRender = nullptr;
};

}  // namespace extension
}  // namespace cocos2d
