#include "ui/CCRichLabelTTF.h"

#include "engine/CCActionInstant.h"
#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCMenu.h"
#include "engine/CCShaderCache.h"
#include "engine/ccMacros.h"
#include "engine/ccNumber.h"
#include "ui/CCTexture2D_richlabel.h"

namespace cocos2d {

namespace {

constexpr const char* kDefaultFontName = "Helvetica";

ccColor4B colorFromArgb(uint32_t argb) {
    return ccc4((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

// A link item keeps its callback, retained, as its user data.
CCCallFunc* callbackOf(CCNode* item) { return static_cast<CCCallFunc*>(item->getUserData()); }

void setCallback(CCNode* item, CCCallFunc* callback) {
    CC_SAFE_RETAIN(callback);
    CCCallFunc* previous = callbackOf(item);
    item->setUserData(callback);
    CC_SAFE_RELEASE(previous);
}

// A link block that lets go of its callback however it goes, also when a
// script removes the link menu itself.
class LinkMenuItem final : public CCMenuItemColor {
public:
    ~LinkMenuItem() override { setCallback(this, nullptr); }
};

CCMenuItemColor* createLinkItem(const LinkMeta& meta, CCRichLabelTTF* label) {
    auto* item = new LinkMenuItem();
    item->initWithColorAndTarget(colorFromArgb(meta.normalColor), colorFromArgb(meta.pressedColor), ccc4(0, 0, 0, 0),
                                 ccc4(0, 0, 0, 0), label, menu_selector(CCRichLabelTTF::onLinkMenuItemClicked));
    item->autorelease();
    return item;
}

// The link items of the owner with the sender's tag, but the sender.
template <class Apply>
void mirror(CCRichLabelTTF* owner, CCMenuItemColor* sender, Apply apply) {
    CCNode* menu = owner && sender ? owner->getChildByTag(kCCRichLabelLinkMenuTag) : nullptr;
    CCArray* children = menu ? menu->getChildren() : nullptr;
    if (!children) return;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(children, child) {
        auto* item = dynamic_cast<CCMenuItemColor*>(child);
        if (item && item != sender && item->getTag() == sender->getTag()) apply(item);
    }
}

}  // namespace

// ---- link state synchroniser ----

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorSelected(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->selectedSilent(); });
}

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorDeselected(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->unselectedSilent(); });
}

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorFocused(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->setFocusSilent(true); });
}

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorUnfocused(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->setFocusSilent(false); });
}

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorEnabled(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->setEnabledSilent(true); });
}

void CCRichLabelTTFLinkStateSynchronizer::onMenuItemColorDisabled(CCMenuItemColor* item) {
    mirror(m_owner, item, [](CCMenuItemColor* other) { other->setEnabledSilent(false); });
}

// ---- label ----

CCRichLabelTTF::CCRichLabelTTF() : m_linkSynchronizer(new CCRichLabelTTFLinkStateSynchronizer(this)) {}

CCRichLabelTTF::~CCRichLabelTTF() {
    if (CCNode* menu = getChildByTag(kCCRichLabelLinkMenuTag)) detachLinkItems(menu, true);
    m_linkSynchronizer->release();
}

// ---- creation ----

CCRichLabelTTF* CCRichLabelTTF::create() {
    auto* label = new CCRichLabelTTF();
    return ccAutoreleased(label, label->init());
}

CCRichLabelTTF* CCRichLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCRichLabelTTF* CCRichLabelTTF::create(const char* string, const char* fontName, float fontSize,
                                       const CCSize& dimensions, CCTextAlignment hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCRichLabelTTF* CCRichLabelTTF::create(const char* string, const char* fontName, float fontSize,
                                       const CCSize& dimensions, CCTextAlignment hAlignment,
                                       CCVerticalTextAlignment vAlignment) {
    if (!fontName || !*fontName) fontName = kDefaultFontName;
    auto* label = new CCRichLabelTTF();
    return ccAutoreleased(label, label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

bool CCRichLabelTTF::init() {
    return initWithString("", kDefaultFontName, 12, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCRichLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCRichLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                    CCTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCRichLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                    CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = fontName ? fontName : kDefaultFontName;
    m_fFontSize = fontSize;
    // Rendered even when the text is the one the label had: initialising
    // again must show the new settings.
    m_string = string ? string : "";
    m_linksDirty = true;
    updateTexture();
    return true;
}

// ---- colour ----

void CCRichLabelTTF::setColor(const ccColor3B& color) { CC_UNUSED_PARAM(color); }

void CCRichLabelTTF::setColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    CCGradientSprite::setColor(start, end, v);
}

// ---- text and settings ----

void CCRichLabelTTF::setString(const char* string) {
    const char* text = string ? string : "";
    if (m_string == text) return;
    m_string = text;
    m_linksDirty = true;
    updateTexture();
}

void CCRichLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    if (!m_string.empty()) updateTexture();
}

void CCRichLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment) {
    if (verticalAlignment == m_vAlignment) return;
    m_vAlignment = verticalAlignment;
    if (!m_string.empty()) updateTexture();
}

void CCRichLabelTTF::setDimensions(const CCSize& dim) {
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    if (!m_string.empty()) updateTexture();
}

void CCRichLabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) updateTexture();
}

void CCRichLabelTTF::setFontName(const char* fontName) {
    if (!fontName || m_pFontName == fontName) return;
    m_pFontName = fontName;
    if (!m_string.empty()) updateTexture();
}

// ---- effects ----

void CCRichLabelTTF::enableShadow(const CCSize& shadowOffset, int shadowColor, float shadowBlur,
                                  bool mustUpdateTexture) {
    const auto color = static_cast<uint32_t>(shadowColor);
    const bool colorChanged = color != m_shadowColor;
    m_shadowColor = color;
    if (m_effects.enableShadow(shadowOffset, 0, shadowBlur, mustUpdateTexture, colorChanged)) updateTexture();
}

void CCRichLabelTTF::disableShadow(bool mustUpdateTexture) {
    if (m_effects.disableShadow(mustUpdateTexture)) updateTexture();
}

void CCRichLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    if (m_effects.enableStroke(strokeColor, strokeSize, mustUpdateTexture)) updateTexture();
}

void CCRichLabelTTF::disableStroke(bool mustUpdateTexture) {
    if (m_effects.disableStroke(mustUpdateTexture)) updateTexture();
}

void CCRichLabelTTF::setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture) {
    if (m_effects.setFillColor(tintColor, mustUpdateTexture)) updateTexture();
}

// ---- rendering ----

ccRichFontDefinition CCRichLabelTTF::_prepareTextDefinition(bool adjustForResolution) {
    const float scale = adjustForResolution ? CC_CONTENT_SCALE_FACTOR() : 1.0f;
    ccRichFontDefinition definition;
    definition.m_fontName = m_pFontName;
    definition.m_fontSize = luaNumberToInt(static_cast<double>(m_fFontSize) * scale);
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = m_tDimensions * scale;
    definition.m_fontFillColor = m_effects.fillColor();
    const ccFontStroke& stroke = m_effects.stroke();
    definition.m_stroke.m_strokeEnabled = stroke.m_strokeEnabled;
    if (stroke.m_strokeEnabled) {
        definition.m_stroke.m_strokeColor = stroke.m_strokeColor;
        definition.m_stroke.m_strokeSize = stroke.m_strokeSize * scale;
    }
    const ccFontShadow& shadow = m_effects.shadow();
    definition.m_shadow.m_shadowEnabled = shadow.m_shadowEnabled;
    if (shadow.m_shadowEnabled) {
        // The blur is a radius in pixels as the scripts give it.
        definition.m_shadow.m_shadowBlur = shadow.m_shadowBlur;
        definition.m_shadowColor = m_shadowColor;
        definition.m_shadow.m_shadowOffset = shadow.m_shadowOffset * scale;
    }
    return definition;
}

void CCRichLabelTTF::setTexture(CCTexture2D* texture) {
    if (texture) {
        CCSprite::setTexture(texture);
    } else {
        CC_SAFE_RELEASE_NULL(m_pobTexture);
    }
}

void CCRichLabelTTF::updateTexture() {
    m_effects.drawn();
    auto* texture = new CCTexture2D_richlabel();
    ccRichFontDefinition definition = _prepareTextDefinition(true);
    if (!m_string.empty() && texture->initWithRichString(m_string.c_str(), &definition)) {
        setTexture(texture);
        const CCSize size = texture->getContentSize();
        setTextureRect(CCRect(0, 0, size.width, size.height));
    } else {
        // An empty text or a failed render: nothing to draw.
        setTexture(nullptr);
        setTextureRect(CCRectZero);
    }
    updateLinks(texture);
    texture->release();
}

void CCRichLabelTTF::updateLinks(const CCTexture2D_richlabel* texture) {
    if (m_linksDirty) {
        if (CCNode* old = getChildByTag(kCCRichLabelLinkMenuTag)) {
            // A link callback may be running from this menu's items.
            old->retain();
            removeChild(old, true);
            detachLinkItems(old, false);
            old->release();
        }
        const std::vector<LinkMeta>& metas = texture->getLinkMetas();
        if (!metas.empty()) {
            CCArray* items = CCArray::createWithCapacity(static_cast<unsigned int>(metas.size()));
            for (const LinkMeta& meta : metas) {
                CCMenuItemColor* item = createLinkItem(meta, this);
                item->setTag(kCCRichLabelLinkItemTag + meta.tag);
                item->setPosition(meta.x + meta.width / 2, meta.y + meta.height / 2);
                item->setContentSize(CCSize(meta.width, meta.height));
                item->setStateListener(m_linkSynchronizer);
                items->addObject(item);
            }
            CCMenu* menu = CCMenu::createWithArray(items);
            menu->setPosition(CCPointZero);
            addChild(menu, -1, kCCRichLabelLinkMenuTag);
        }
        m_linksDirty = false;
    }
    if (CCNode* menu = getChildByTag(kCCRichLabelLinkMenuTag)) {
        const float scale = CC_CONTENT_SCALE_FACTOR();
        const CCPoint& offset = texture->getShadowStrokePadding();
        menu->setPosition(offset.x / scale, offset.y / scale);
    }
}

void CCRichLabelTTF::detachLinkItems(CCNode* menu, bool labelGoing) {
    CCArray* children = menu->getChildren();
    if (!children) return;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(children, child) {
        auto* item = dynamic_cast<CCMenuItemColor*>(child);
        if (!item) continue;
        setCallback(item, nullptr);
        if (item->getStateListener() == m_linkSynchronizer) item->setStateListener(nullptr);
        if (labelGoing) item->setTarget(nullptr, nullptr);
    }
}

// ---- links ----

void CCRichLabelTTF::setLinkTarget(int index, CCCallFunc* callback) {
    CCNode* menu = getChildByTag(kCCRichLabelLinkMenuTag);
    CCArray* children = menu ? menu->getChildren() : nullptr;
    if (!children) return;
    // In 64 bits: any index a script passes, without overflow.
    const int64_t tag = static_cast<int64_t>(kCCRichLabelLinkItemTag) + index;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(children, child) {
        auto* item = dynamic_cast<CCMenuItemColor*>(child);
        if (item && item->getTag() == tag) setCallback(item, callback);
    }
}

void CCRichLabelTTF::onLinkMenuItemClicked(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    CCCallFunc* callback = item ? callbackOf(item) : nullptr;
    if (!callback) return;
    retain();
    item->retain();
    callback->retain();
    callback->execute();
    callback->release();
    item->release();
    release();
}

}  // namespace cocos2d
