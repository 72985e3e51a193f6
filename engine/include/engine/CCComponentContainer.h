// A node's components by name, in the order they were added.
#pragma once

#include <vector>

namespace cocos2d {

class CCComponent;
class CCNode;

class CCComponentContainer {
public:
    explicit CCComponentContainer(CCNode* pNode);
    virtual ~CCComponentContainer();

    CCComponentContainer(const CCComponentContainer&) = delete;
    CCComponentContainer& operator=(const CCComponentContainer&) = delete;

    // Null for a null or unknown name.
    virtual CCComponent* get(const char* pName) const;
    // Retains the component, makes the node its owner and calls its
    // onEnter. False when it has an owner already or its name is taken.
    virtual bool add(CCComponent* pCom);
    // The component leaves: onExit, no owner, released.
    virtual bool remove(const char* pName);
    virtual bool remove(CCComponent* pCom);
    virtual void removeAll();
    // Updates every enabled component.
    virtual void visit(float fDelta);
    bool isEmpty() const { return m_components.empty(); }

private:
    void detach(CCComponent* pCom);

    std::vector<CCComponent*> m_components;
    CCNode* m_pOwner;
};

}  // namespace cocos2d
