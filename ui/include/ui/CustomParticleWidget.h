// A widget that shows a particle system read from a particle list.
//
// The system is one of the widget's plain nodes (tag
// kCustomParticleSystemTag, one z order above the widget's own), so
// removing the widget's children removes it too. The widget holds it only
// while it is still its child: once a script or removeAllChildren takes it
// away, the widget is without a system, and every operation that needs one
// does nothing. An empty path, or a list the engine cannot load (one
// console line), also leaves it without a system.
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {
class CCParticleSystemQuad;
}

enum { kCustomParticleSystemTag = 43226767 };

class CustomParticleWidget : public cocos2d::ui::Widget {
public:
    CustomParticleWidget();
    ~CustomParticleWidget() override;

    static CustomParticleWidget* create();
    // The layout reader's factory: create().
    static cocos2d::CCObject* createInstance();
    bool init() override;

    // Drops the current system and shows the list's (null is the empty
    // path), grouped with the widget, at (0, 0); the stored particle
    // position becomes (0, 0) with it.
    void setParticlePlist(const char* path);
    const char* getParticlePlist() const { return m_strPlistPath.c_str(); }
    // Stored, and given to the system when there is one.
    void setParticlePosition(const cocos2d::CCPoint& position);
    const cocos2d::CCPoint& getParticlePosition() const { return m_particlePosition; }
    // The system from its start again / stops emitting.
    void playParticle();
    void stopParticle();

    // The widget's children and nodes, the particle system among them.
    void removeAllChildren() override;

protected:
    // Makes the system of the stored path when there is none yet.
    void initRenderer() override;
    cocos2d::ui::Widget* createCloneInstance() override;
    void copySpecialProperties(cocos2d::ui::Widget* model) override;
    // The system while it is still the widget's child, else null.
    cocos2d::CCParticleSystemQuad* particleSystem();
    void releaseParticleSystem();

    // Retained while it is the widget's child.
    cocos2d::CCParticleSystemQuad* m_pParticleSystem = nullptr;
    std::string m_strPlistPath;
    cocos2d::CCPoint m_particlePosition;
};
