#include "ui/CCMenuItemColor.h"

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

CCMenuItemColor::CCMenuItemColor() : m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
}

CCMenuItemColor* CCMenuItemColor::create(const ccColor4B& normal, const ccColor4B& selected, CCObject* target,
                                         SEL_MenuHandler selector) {
    auto* item = new CCMenuItemColor();
    return ccAutoreleased(
        item, item->initWithColorAndTarget(normal, selected, ccc4(0, 0, 0, 0), ccc4(0, 0, 0, 0), target, selector));
}

bool CCMenuItemColor::initWithColorAndTarget(const ccColor4B& normal, const ccColor4B& selected, const ccColor4B& focus,
                                             const ccColor4B& disabled, CCObject* target, SEL_MenuHandler selector) {
    m_tNormalColor = normal;
    m_tSelectedColor = selected;
    m_tFocusColor = focus;
    m_tDisabledColor = disabled;
    setTarget(target, selector);
    updateColor();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCMenuItemColor::updateColor() {
    const ccColor4B& c = isSelected()  ? m_tSelectedColor
                         : isFocus()   ? m_tFocusColor
                         : isEnabled() ? m_tNormalColor
                                       : m_tDisabledColor;
    _realColor = _displayedColor = ccc3(c.r, c.g, c.b);
    _realOpacity = _displayedOpacity = c.a;
    const ccColor4F f = ccc4FFromccc4B(c);
    for (ccColor4F& corner : m_pSquareColors) corner = f;
}

void CCMenuItemColor::setContentSize(const CCSize& size) {
    m_pSquareVertices[0] = vertex2(0, 0);
    m_pSquareVertices[1] = vertex2(size.width, 0);
    m_pSquareVertices[2] = vertex2(0, size.height);
    m_pSquareVertices[3] = vertex2(size.width, size.height);
    CCMenuItem::setContentSize(size);
}

void CCMenuItemColor::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLDrawColoredQuad(m_pSquareVertices, m_pSquareColors);
}

// ---- states ----

void CCMenuItemColor::selectedSilent() {
    CCMenuItem::selected();
    updateColor();
}

void CCMenuItemColor::unselectedSilent() {
    CCMenuItem::unselected();
    updateColor();
}

void CCMenuItemColor::setEnabledSilent(bool enabled) {
    CCMenuItem::setEnabled(enabled);
    updateColor();
}

void CCMenuItemColor::setFocusSilent(bool focus) {
    m_bFocus = focus;
    updateColor();
}

void CCMenuItemColor::selected() {
    selectedSilent();
    if (m_pStateListener) m_pStateListener->onMenuItemColorSelected(this);
}

void CCMenuItemColor::unselected() {
    unselectedSilent();
    if (m_pStateListener) m_pStateListener->onMenuItemColorDeselected(this);
}

void CCMenuItemColor::setEnabled(bool enabled) {
    setEnabledSilent(enabled);
    if (!m_pStateListener) return;
    if (enabled) {
        m_pStateListener->onMenuItemColorEnabled(this);
    } else {
        m_pStateListener->onMenuItemColorDisabled(this);
    }
}

void CCMenuItemColor::setFocus(bool focus) {
    setFocusSilent(focus);
    if (!m_pStateListener) return;
    if (focus) {
        m_pStateListener->onMenuItemColorFocused(this);
    } else {
        m_pStateListener->onMenuItemColorUnfocused(this);
    }
}

}  // namespace cocos2d
