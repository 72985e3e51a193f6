#include "engine/label_effects.h"

namespace cocos2d {

bool LabelEffects::enableShadow(const CCSize& offset, float opacity, float blur, bool mustUpdateTexture,
                                bool toneChanged) {
    const bool changed = !m_shadow.m_shadowEnabled || !offset.equals(m_shadow.m_shadowOffset) ||
                         opacity != m_shadow.m_shadowOpacity || blur != m_shadow.m_shadowBlur || toneChanged;
    m_shadow.m_shadowEnabled = true;
    m_shadow.m_shadowOffset = offset;
    m_shadow.m_shadowOpacity = opacity;
    m_shadow.m_shadowBlur = blur;
    return drawNow(changed, mustUpdateTexture);
}

bool LabelEffects::disableShadow(bool mustUpdateTexture) {
    const bool changed = m_shadow.m_shadowEnabled;
    m_shadow.m_shadowEnabled = false;
    return drawNow(changed, mustUpdateTexture);
}

bool LabelEffects::enableStroke(const ccColor3B& color, float size, bool mustUpdateTexture) {
    const bool changed =
        !m_stroke.m_strokeEnabled || !ccc3BEqual(color, m_stroke.m_strokeColor) || size != m_stroke.m_strokeSize;
    m_stroke.m_strokeEnabled = true;
    m_stroke.m_strokeColor = color;
    m_stroke.m_strokeSize = size;
    return drawNow(changed, mustUpdateTexture);
}

bool LabelEffects::disableStroke(bool mustUpdateTexture) {
    const bool changed = m_stroke.m_strokeEnabled;
    m_stroke.m_strokeEnabled = false;
    return drawNow(changed, mustUpdateTexture);
}

bool LabelEffects::setFillColor(const ccColor3B& color, bool mustUpdateTexture) {
    const bool changed = !ccc3BEqual(color, m_fill);
    m_fill = color;
    return drawNow(changed, mustUpdateTexture);
}

bool LabelEffects::drawNow(bool changed, bool mustUpdateTexture) {
    if (!changed && !m_pending) return false;
    if (mustUpdateTexture) return true;
    m_pending = true;
    return false;
}

}  // namespace cocos2d
