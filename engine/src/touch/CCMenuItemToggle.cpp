// CCMenuItemAtlasFont, CCMenuItemFont and CCMenuItemToggle.
#include <string>

#include "engine/CCLabelAtlas.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCMenuItem.h"

namespace cocos2d {

namespace {

// The item a toggle shows is its child with this tag.
const int kCurrentItemTag = static_cast<int>(0xc0c05001);

// The class-wide font of CCMenuItemFont.
unsigned int s_fontSize = 32;
std::string& classFontName() {
    static std::string name = "Marker Felt";
    return name;
}

}  // namespace

// ---- CCMenuItemAtlasFont ----

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap) {
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, nullptr, nullptr);
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap, CCObject* target,
                                                 SEL_MenuHandler selector) {
    auto* item = new CCMenuItemAtlasFont();
    return ccAutoreleased(
        item, item->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap, target, selector));
}

bool CCMenuItemAtlasFont::initWithString(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                         char startCharMap, CCObject* target, SEL_MenuHandler selector) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    CCLabelAtlas* label =
        CCLabelAtlas::create(value ? value : "", charMapFile, static_cast<unsigned int>(itemWidth),
                             static_cast<unsigned int>(itemHeight), static_cast<unsigned char>(startCharMap));
    return label && initWithLabel(label, target, selector);
}

// ---- CCMenuItemFont ----

void CCMenuItemFont::setFontSize(unsigned int s) { s_fontSize = s; }

unsigned int CCMenuItemFont::fontSize() { return s_fontSize; }

void CCMenuItemFont::setFontName(const char* name) { classFontName() = name ? name : ""; }

const char* CCMenuItemFont::fontName() { return classFontName().c_str(); }

CCMenuItemFont* CCMenuItemFont::create(const char* value) { return create(value, nullptr, nullptr); }

CCMenuItemFont* CCMenuItemFont::create(const char* value, CCObject* target, SEL_MenuHandler selector) {
    auto* item = new CCMenuItemFont();
    return ccAutoreleased(item, item->initWithString(value, target, selector));
}

bool CCMenuItemFont::initWithString(const char* value, CCObject* target, SEL_MenuHandler selector) {
    m_strFontName = classFontName();
    m_uFontSize = s_fontSize;
    CCLabelTTF* label = CCLabelTTF::create(value ? value : "", m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    return label && initWithLabel(label, target, selector);
}

void CCMenuItemFont::recreateLabel() {
    auto* text = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    const std::string value = text ? text->getString() : "";
    CCLabelTTF* label = CCLabelTTF::create(value.c_str(), m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    if (label) setLabel(label);
}

void CCMenuItemFont::setFontSizeObj(unsigned int s) {
    m_uFontSize = s;
    recreateLabel();
}

void CCMenuItemFont::setFontNameObj(const char* name) {
    m_strFontName = name ? name : "";
    recreateLabel();
}

// ---- CCMenuItemToggle ----

CCMenuItemToggle::CCMenuItemToggle() = default;

CCMenuItemToggle::~CCMenuItemToggle() { CC_SAFE_RELEASE(m_pSubItems); }

CCMenuItemToggle* CCMenuItemToggle::create() {
    auto* toggle = new CCMenuItemToggle();
    return ccAutoreleased(toggle, toggle->initWithItem(nullptr));
}

CCMenuItemToggle* CCMenuItemToggle::create(CCMenuItem* item) {
    if (!item) return nullptr;
    auto* toggle = new CCMenuItemToggle();
    return ccAutoreleased(toggle, toggle->initWithItem(item));
}

CCMenuItemToggle* CCMenuItemToggle::createWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems) {
    auto* toggle = new CCMenuItemToggle();
    return ccAutoreleased(toggle, toggle->initWithTarget(target, selector, menuItems));
}

bool CCMenuItemToggle::initWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems) {
    CCMenuItem::initWithTarget(target, selector);
    CCArray* items = CCArray::create();
    if (menuItems) {
        for (CCObject* object : menuItems->objects()) {
            if (dynamic_cast<CCMenuItem*>(object)) items->addObject(object);
        }
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_uSelectedIndex = static_cast<unsigned int>(-1);
    setSubItems(items);
    return true;
}

bool CCMenuItemToggle::initWithItem(CCMenuItem* item) {
    CCArray* items = CCArray::create();
    if (item) items->addObject(item);
    return initWithTarget(nullptr, nullptr, items);
}

void CCMenuItemToggle::setSubItems(CCArray* items) {
    if (CCNode* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
    CCArray* kept = CCArray::create();
    if (items) {
        for (CCObject* object : items->objects()) {
            if (dynamic_cast<CCMenuItem*>(object)) kept->addObject(object);
        }
    }
    ccSetRetained(m_pSubItems, kept);
    m_uSelectedIndex = static_cast<unsigned int>(-1);
    if (m_pSubItems->count() > 0) show(0);
}

void CCMenuItemToggle::addSubItem(CCMenuItem* item) {
    if (!item) return;
    m_pSubItems->addObject(item);
    if (m_pSubItems->count() == 1) show(0);
}

CCMenuItem* CCMenuItemToggle::selectedItem() {
    if (!m_pSubItems || m_uSelectedIndex >= m_pSubItems->count()) return nullptr;
    return static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(m_uSelectedIndex));
}

void CCMenuItemToggle::setSelectedIndex(unsigned int index) {
    if (!m_pSubItems || index >= m_pSubItems->count()) {
        CCLog("cocos2d: CCMenuItemToggle: no sub-item %u", index);
        return;
    }
    if (index != m_uSelectedIndex) show(index);
}

void CCMenuItemToggle::show(unsigned int index) {
    m_uSelectedIndex = index;
    if (CCNode* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
    auto* item = static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(index));
    // An item shown elsewhere moves here.
    if (item->getParent() && item->getParent() != this) item->removeFromParentAndCleanup(false);
    addChild(item, 0, kCurrentItemTag);
    const CCSize size = item->getContentSize();
    setContentSize(size);
    item->setPosition(CCPoint(size.width / 2, size.height / 2));
}

void CCMenuItemToggle::activate() {
    if (!m_bEnabled) return;
    if (m_pSubItems && m_pSubItems->count() > 0) {
        setSelectedIndex((m_uSelectedIndex + 1) % m_pSubItems->count());
    }
    CCMenuItem::activate();
}

void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    if (CCMenuItem* item = selectedItem()) item->selected();
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    if (CCMenuItem* item = selectedItem()) item->unselected();
}

void CCMenuItemToggle::setEnabled(bool enabled) {
    if (m_bEnabled != enabled && m_pSubItems) {
        for (CCObject* object : m_pSubItems->objects()) static_cast<CCMenuItem*>(object)->setEnabled(enabled);
    }
    CCMenuItem::setEnabled(enabled);
}

}  // namespace cocos2d
