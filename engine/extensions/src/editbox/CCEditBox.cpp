#include "engine/extensions/CCEditBox.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCTextFieldTTF.h"
#include "engine/CCTouch.h"
#include "engine/gui/CCScale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {

// Room between the box's left edge and its text.
constexpr float kPadding = 5;
const char kBullet[] = "\xe2\x80\xa2";  // U+2022, as the text field masks

// The length of the well-formed UTF-8 character at s[i], 0 when the bytes
// there do not begin one.
size_t utf8Length(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (lead < 0x80) {
        n = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox() {
    // Dropped while editing: the keyboard closes without events.
    if (m_bEditing) {
        if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* normalBackground, CCScale9Sprite* pressedBackground,
                             CCScale9Sprite* disabledBackground) {
    auto* box = new CCEditBox();
    if (!box->initWithSizeAndBackgroundSprite(size, normalBackground)) {
        box->release();
        return nullptr;
    }
    if (pressedBackground) box->setBackgroundSpriteForState(pressedBackground, CCControlStateHighlighted);
    if (disabledBackground) box->setBackgroundSpriteForState(disabledBackground, CCControlStateDisabled);
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* normalBackground) {
    if (!initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "", 12), normalBackground)) return false;
    const float fontSize = std::max(8.0f, size.height - 12);
    m_pLabel = CCLabelTTF::create("", "", fontSize);
    m_pLabelPlaceHolder = CCLabelTTF::create("", "", fontSize);
    m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabelPlaceHolder->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabelPlaceHolder->setColor(ccGRAY);
    addChild(m_pLabel, 2);
    addChild(m_pLabelPlaceHolder, 2);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    addTargetWithActionForControlEvents(this, cccontrol_selector(CCEditBox::tapped), CCControlEventTouchUpInside);
    refreshLabels();
    return true;
}

// ---- appearance -------------------------------------------------------------

void CCEditBox::setText(const char* text) {
    m_text = text ? text : "";
    refreshLabels();
}

void CCEditBox::setFont(const char* fontName, int fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void CCEditBox::setFontName(const char* fontName) {
    if (m_pLabel) m_pLabel->setFontName(fontName);
    placeLabels();
}

void CCEditBox::setFontSize(int fontSize) {
    if (m_pLabel && fontSize > 0) m_pLabel->setFontSize(static_cast<float>(fontSize));
    placeLabels();
}

void CCEditBox::setFontColor(const ccColor3B& color) {
    if (m_pLabel) m_pLabel->setColor(color);
}

void CCEditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void CCEditBox::setPlaceholderFontName(const char* fontName) {
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setFontName(fontName);
    placeLabels();
}

void CCEditBox::setPlaceholderFontSize(int fontSize) {
    if (m_pLabelPlaceHolder && fontSize > 0) m_pLabelPlaceHolder->setFontSize(static_cast<float>(fontSize));
    placeLabels();
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color) {
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setColor(color);
}

void CCEditBox::setPlaceHolder(const char* text) {
    m_placeHolder = text ? text : "";
    refreshLabels();
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag) {
    m_eInputFlag = inputFlag;
    refreshLabels();
}

void CCEditBox::refreshLabels() {
    if (!m_pLabel) return;
    const bool empty = m_text.empty();
    if (m_eInputFlag == kEditBoxInputFlagPassword) {
        std::string bullets;
        for (int i = ccUTF8CharCount(m_text.c_str()); i > 0; --i) bullets += kBullet;
        m_pLabel->setString(bullets.c_str());
    } else {
        m_pLabel->setString(m_text.c_str());
    }
    m_pLabelPlaceHolder->setString(m_placeHolder.c_str());
    m_pLabel->setVisible(!empty);
    m_pLabelPlaceHolder->setVisible(empty);
    placeLabels();
}

void CCEditBox::placeLabels() {
    if (!m_pLabel) return;
    const CCPoint at(kPadding, getContentSize().height / 2);
    m_pLabel->setPosition(at);
    m_pLabelPlaceHolder->setPosition(at);
}

void CCEditBox::setContentSize(const CCSize& size) {
    CCControlButton::setContentSize(size);
    placeLabels();
}

// ---- editing ------------------------------------------------------------------

void CCEditBox::tapped(CCObject*, CCControlEvent) { attachWithIME(); }

bool CCEditBox::attachWithIME() {
    if (!CCIMEDelegate::attachWithIME()) return false;
    if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(true);
    return true;
}

bool CCEditBox::detachWithIME() {
    if (!CCIMEDelegate::detachWithIME()) return false;
    if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(false);
    return true;
}

void CCEditBox::didAttachWithIME() {
    m_bEditing = true;
    send("began");
}

void CCEditBox::didDetachWithIME() {
    m_bEditing = false;
    send("ended");
    if (m_bReturning) send("return");
}

std::string CCEditBox::accepted(const std::string& typed) const {
    int room = m_nMaxLength > 0 ? m_nMaxLength - ccUTF8CharCount(m_text.c_str()) : INT_MAX;
    bool hasPoint = m_text.find('.') != std::string::npos;
    std::string out;
    for (size_t i = 0; i < typed.size() && room > 0;) {
        const size_t n = utf8Length(typed, i);
        if (n == 0) {
            ++i;  // a stray byte is no character
            continue;
        }
        const char c = typed[i];
        bool take = n > 1 || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        switch (m_eInputMode) {
            case kEditBoxInputModeNumeric:
                take = n == 1 && isDigit(c);
                break;
            case kEditBoxInputModeDecimal:
                take = n == 1 && (isDigit(c) || (c == '.' && !hasPoint));
                if (c == '.' && take) hasPoint = true;
                break;
            case kEditBoxInputModePhoneNumber:
                take = n == 1 && (isDigit(c) || std::strchr("+*#-() ", c) != nullptr);
                break;
            default:
                break;
        }
        if (take) {
            out.append(typed, i, n);
            --room;
        }
        i += n;
    }
    return out;
}

void CCEditBox::insertText(const char* text, int len) {
    if (!m_bEditing || !text || len <= 0) return;
    const std::string typed(text, static_cast<size_t>(len));
    const size_t end = typed.find_first_of("\r\n");
    const std::string added = accepted(typed.substr(0, end));
    retain();
    if (!added.empty()) {
        m_text += added;
        refreshLabels();
        send("changed");
    }
    if (end != std::string::npos && m_bEditing) {
        m_bReturning = true;
        detachWithIME();
        m_bReturning = false;
    }
    release();
}

void CCEditBox::deleteBackward() {
    if (!m_bEditing || m_text.empty()) return;
    // The last character's continuation bytes, then its lead byte.
    size_t cut = m_text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80) --cut;
    m_text.erase(cut);
    retain();
    refreshLabels();
    send("changed");
    release();
}

void CCEditBox::send(const char* event) {
    retain();
    if (m_pDelegate) {
        if (!std::strcmp(event, "began")) {
            m_pDelegate->editBoxEditingDidBegin(this);
        } else if (!std::strcmp(event, "changed")) {
            m_pDelegate->editBoxTextChanged(this, m_text);
        } else if (!std::strcmp(event, "ended")) {
            m_pDelegate->editBoxEditingDidEnd(this);
        } else {
            m_pDelegate->editBoxReturn(this);
        }
    }
    m_scriptHandler.executeEvent(event, this, "CCEditBox");
    release();
}

bool CCEditBox::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // A touch elsewhere ends editing and goes on to whoever wants it.
    if (m_bEditing && !isTouchInside(touch)) detachWithIME();
    return CCControlButton::ccTouchBegan(touch, event);
}

void CCEditBox::onExit() {
    if (m_bEditing) detachWithIME();
    CCControlButton::onExit();
}

}  // namespace extension
}  // namespace cocos2d
