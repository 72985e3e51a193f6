// The stroke, shadow and fill settings of a text label (CCLabelTTF and the
// rich label), and whether the label's texture is behind them. Each setter
// tells whether the label draws its texture now: when asked to and something
// changed since its last drawing. A change not drawn at once stays pending
// and is drawn by the next setter that may draw.
#pragma once

#include "engine/ccTypes.h"

namespace cocos2d {

class LabelEffects {
public:
    // toneChanged: the label's own shadow tone changed with this call.
    bool enableShadow(const CCSize& offset, float opacity, float blur, bool mustUpdateTexture,
                      bool toneChanged = false);
    bool disableShadow(bool mustUpdateTexture);
    bool enableStroke(const ccColor3B& color, float size, bool mustUpdateTexture);
    bool disableStroke(bool mustUpdateTexture);
    bool setFillColor(const ccColor3B& color, bool mustUpdateTexture);
    // The label drew its texture: nothing is pending.
    void drawn() { m_pending = false; }

    // A disabled effect keeps its last settings.
    const ccFontShadow& shadow() const { return m_shadow; }
    const ccFontStroke& stroke() const { return m_stroke; }
    const ccColor3B& fillColor() const { return m_fill; }

private:
    bool drawNow(bool changed, bool mustUpdateTexture);

    ccFontShadow m_shadow;
    ccFontStroke m_stroke;
    ccColor3B m_fill{255, 255, 255};
    bool m_pending = false;
};

}  // namespace cocos2d
