#include "engine/CCTextFieldTTF.h"

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"

namespace cocos2d {

namespace {
const char kBullet[] = "\xe2\x80\xa2";  // U+2022
}

int ccUTF8CharCount(const char* text) {
    int n = 0;
    for (const char* p = text; p && *p; ++p) {
        if ((*p & 0xC0) != 0x80) ++n;
    }
    return n;
}

CCTextFieldTTF::CCTextFieldTTF() = default;
CCTextFieldTTF::~CCTextFieldTTF() = default;

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize) {
    auto* field = new CCTextFieldTTF();
    return ccAutoreleased(field, field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize));
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize) {
    auto* field = new CCTextFieldTTF();
    return ccAutoreleased(field, field->initWithPlaceHolder(placeholder, fontName, fontSize));
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                                         const char* fontName, float fontSize) {
    m_pPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString(m_pPlaceHolder.c_str(), fontName, fontSize, dimensions, alignment);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    m_pPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString(m_pPlaceHolder.c_str(), fontName, fontSize);
}

bool CCTextFieldTTF::attachWithIME() {
    const bool attached = CCIMEDelegate::attachWithIME();
    if (attached) {
        if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(true);
    }
    return attached;
}

bool CCTextFieldTTF::detachWithIME() {
    const bool detached = CCIMEDelegate::detachWithIME();
    if (detached) {
        if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
    return detached;
}

bool CCTextFieldTTF::canAttachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true; }

bool CCTextFieldTTF::canDetachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true; }

void CCTextFieldTTF::insertText(const char* text, int len) {
    std::string insert(text, static_cast<size_t>(len));
    const size_t lineFeed = insert.find('\n');
    if (lineFeed != std::string::npos) insert.erase(lineFeed);
    if (!insert.empty()) {
        if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, insert.c_str(), static_cast<int>(insert.size()))) {
            return;
        }
        setString((m_pInputText + insert).c_str());
    }
    if (lineFeed == std::string::npos) return;
    // A line feed ends the input unless the delegate takes it.
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward() {
    const size_t length = m_pInputText.size();
    if (length == 0) return;
    // The last character's bytes; a text of stray continuation bytes loses
    // them all.
    size_t deleted = 1;
    while (deleted < length && (static_cast<unsigned char>(m_pInputText[length - deleted]) & 0xC0) == 0x80) {
        ++deleted;
    }
    if (m_pDelegate && m_pDelegate->onTextFieldDeleteBackward(this, m_pInputText.c_str() + length - deleted,
                                                              static_cast<int>(deleted))) {
        return;
    }
    setString(m_pInputText.substr(0, length - deleted).c_str());
}

void CCTextFieldTTF::setString(const char* text) {
    m_pInputText = text ? text : "";
    m_nCharCount = ccUTF8CharCount(m_pInputText.c_str());
    if (m_pInputText.empty()) {
        CCLabelTTF::setString(m_pPlaceHolder.c_str());
        return;
    }
    if (!m_bSecureTextEntry) {
        CCLabelTTF::setString(m_pInputText.c_str());
        return;
    }
    std::string bullets;
    for (int i = 0; i < m_nCharCount; ++i) bullets += kBullet;
    CCLabelTTF::setString(bullets.c_str());
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_pPlaceHolder = text ? text : "";
    if (m_pInputText.empty()) CCLabelTTF::setString(m_pPlaceHolder.c_str());
}

void CCTextFieldTTF::setSecureTextEntry(bool value) {
    if (m_bSecureTextEntry == value) return;
    m_bSecureTextEntry = value;
    setString(m_pInputText.c_str());
}

void CCTextFieldTTF::draw() {
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    if (!m_pInputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder in its own colour.
    const ccColor3B color = getColor();
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    setColor(color);
}

}  // namespace cocos2d
