// The displays of one bone and which one shows. A sprite display becomes a
// CCSkin of the sprite frame named like the display, an armature display the
// armature of that name (nested at most 8 deep, at most 256 in one armature),
// a particle display the particle system of its particle list.
#pragma once

#include <string>

#include "engine/CCArray.h"
#include "engine/CCObject.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {

class CCNode;

namespace extension {

class CCArmature;
class CCBone;
class CCSkin;

// One display: its data and the node that shows it (null when none).
class CCDecorativeDisplay : public CCObject {
public:
    static CCDecorativeDisplay* create();
    ~CCDecorativeDisplay() override;

    void setDisplay(CCNode* display);
    CCNode* getDisplay() { return m_pDisplay; }
    void setDisplayData(CCDisplayData* data);
    CCDisplayData* getDisplayData() { return m_pDisplayData; }

private:
    CCNode* m_pDisplay = nullptr;             // retained
    CCDisplayData* m_pDisplayData = nullptr;  // retained
};

class CCDisplayManager : public CCObject {
public:
    static CCDisplayManager* create(CCBone* bone);

    CCDisplayManager() = default;
    ~CCDisplayManager() override;
    // Serves the bone (null: none); the skins and armatures it shows stop
    // pointing at a bone it served before.
    virtual bool init(CCBone* bone);

    // The bone the manager serves (it owns the manager).
    CCBone* getBone() { return m_pBone; }

    // Makes the displays of the bone data (none for null); none shows yet.
    // The displays it held stop pointing at the bone.
    void initDisplayList(CCBoneData* boneData);

    // Puts the display at index (replacing one there; beyond the end it is
    // added at the end).
    void addDisplay(CCDisplayData* displayData, int index);
    // Puts a node there the same way: a skin as a sprite display placed by
    // its skin data, an armature or particle system as one of those, any
    // other node drawn like them in the bone's space. Refused (false, with a
    // console line) when the node is drawn elsewhere, holds the bone, or
    // would nest armatures deeper than an export may.
    bool addDisplay(CCNode* display, int index);
    void removeDisplay(int index);
    CCArray* getDecorativeDisplayList() { return &m_decoDisplayList; }

    // Shows the display at index; −1 (or an index without a display) shows
    // none. Nothing changes when it already shows, unless force.
    void changeDisplayWithIndex(int index, bool force);
    // The first display of the name.
    void changeDisplayWithName(const char* name, bool force);

    // What shows: its node (null for none) and display type.
    CCNode* getDisplayRenderNode() { return m_pDisplayRenderNode; }
    int getDisplayRenderNodeType() const { return m_eDisplayType; }
    // The node that shows when it is a skin, else null.
    CCSkin* getDisplaySkin() { return m_pDisplaySkin; }
    int getCurrentDisplayIndex() const { return m_iDisplayIndex; }
    // Shows one of the list's displays (null: none); another is refused
    // with a console line.
    void setCurrentDecorativeDisplay(CCDecorativeDisplay* decoDisplay);
    CCDecorativeDisplay* getCurrentDecorativeDisplay() { return m_pCurrentDecoDisplay; }
    CCDecorativeDisplay* getDecorativeDisplayByIndex(int index);

    // Hidden displays are not drawn whatever shows.
    void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }

private:
    CCDecorativeDisplay* makeDisplay(CCDisplayData* displayData);
    CCArmature* makeArmature(const std::string& name);
    void putDisplay(CCDecorativeDisplay* deco, int index);
    void letGo(CCDecorativeDisplay* deco);
    // How many armatures are nested above the bone (0 for a top armature's).
    int nestingAbove() const;
    // How deep the armature being made is nested, and how many armatures
    // the outermost one has brought along so far.
    static int s_nestingDepth;
    static int s_nestedArmatures;

    CCArray m_decoDisplayList;
    CCDecorativeDisplay* m_pCurrentDecoDisplay = nullptr;  // in the list
    CCNode* m_pDisplayRenderNode = nullptr;                // the current display's node
    // The same node as a skin (null when it is none), found once as it
    // comes to show rather than by a cast per bone per frame.
    CCSkin* m_pDisplaySkin = nullptr;
    int m_eDisplayType = CS_DISPLAY_MAX;
    int m_iDisplayIndex = -1;
    bool m_bVisible = true;
    CCBone* m_pBone = nullptr;  // owns the manager
};

}  // namespace extension
}  // namespace cocos2d
