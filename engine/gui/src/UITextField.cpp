#include "engine/gui/UITextField.h"

#include <cstring>

#include "engine/CCLabelTTF.h"
#include "engine/ccNumber.h"

namespace cocos2d {
namespace ui {

const char* const TextFieldScriptEvent[4] = {"attachWithIME", "detachWithIME", "insertText", "deleteBackward"};

namespace {

constexpr int kTextFieldRendererZ = -1;

// The first `chars` characters of UTF-8 text.
std::string firstChars(const std::string& text, int chars) {
    size_t end = 0;
    int seen = 0;
    while (end < text.size()) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (seen == chars) break;
            ++seen;
        }
        ++end;
    }
    return text.substr(0, end);
}

}  // namespace

// ---- UICCTextField ----

UICCTextField::UICCTextField() = default;
UICCTextField::~UICCTextField() = default;

UICCTextField* UICCTextField::create(const char* placeholder, const char* fontName, float fontSize) {
    auto* field = new UICCTextField();
    if (field->initWithPlaceHolder(placeholder ? placeholder : "", fontName, fontSize)) {
        field->setDelegate(field);
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

void UICCTextField::onEnter() {
    CCTextFieldTTF::onEnter();
    setDelegate(this);
}

bool UICCTextField::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    m_bAttachWithIME = true;
    return false;
}

bool UICCTextField::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) {
    if (len == 1 && text[0] == '\n') return false;
    m_bInsertText = true;
    return m_bMaxLengthEnabled && getCharCount() >= m_nMaxLength;
}

bool UICCTextField::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) {
    m_bDeleteBackward = true;
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(CCTextFieldTTF*) {
    m_bDetachWithIME = true;
    return false;
}

void UICCTextField::insertText(const char* text, int len) {
    std::string insert(text, static_cast<size_t>(len));
    if (m_bMaxLengthEnabled) {
        // Whole characters up to the limit; a line feed still ends the input.
        const size_t lineFeed = insert.find('\n');
        const std::string rest = lineFeed == std::string::npos ? std::string() : insert.substr(lineFeed);
        std::string typed = insert.substr(0, lineFeed);
        const int room = m_nMaxLength - getCharCount();
        typed = room > 0 ? firstChars(typed, room) : std::string();
        insert = typed + rest;
    }
    if (insert.empty()) return;
    CCTextFieldTTF::insertText(insert.c_str(), static_cast<int>(insert.size()));
}

void UICCTextField::deleteBackward() { CCTextFieldTTF::deleteBackward(); }

void UICCTextField::setPasswordEnabled(bool enabled) {
    if (m_bPasswordEnabled == enabled) return;
    m_bPasswordEnabled = enabled;
    setString(m_pInputText.c_str());
}

void UICCTextField::setPasswordStyleText(const char* styleText) {
    if (!styleText || !*styleText) return;
    // One character: the first of the text.
    m_strPasswordStyleText = firstChars(styleText, 1);
    setString(m_pInputText.c_str());
}

void UICCTextField::setString(const char* text) {
    CCTextFieldTTF::setString(text);
    if (!m_bPasswordEnabled || m_pInputText.empty()) return;
    std::string masked;
    for (int i = 0; i < getCharCount(); ++i) masked += m_strPasswordStyleText;
    CCLabelTTF::setString(masked.c_str());
}

// ---- TextField ----

TextField::TextField() = default;
TextField::~TextField() = default;

bool TextField::init() {
    if (!Widget::init()) return false;
    scheduleUpdate();
    return true;
}

void TextField::initRenderer() {
    m_pTextFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    addRenderer(m_pTextFieldRenderer, kTextFieldRendererZ);
}

std::string TextField::getDescription() const { return "TextField"; }

void TextField::setTouchSize(const CCSize& size) {
    m_bUseTouchArea = true;
    m_touchSize = size;
}

bool TextField::hitTest(const CCPoint& pt) {
    if (!m_bUseTouchArea) return Widget::hitTest(pt);
    // The touch area centred on the widget's rectangle.
    const CCPoint nsp = convertToNodeSpace(pt);
    const CCPoint& anchor = getAnchorPoint();
    const CCPoint& anchorInPoints = getAnchorPointInPoints();
    const float cx = anchorInPoints.x - anchor.x * m_size.width + m_size.width / 2;
    const float cy = anchorInPoints.y - anchor.y * m_size.height + m_size.height / 2;
    return nsp.x >= cx - m_touchSize.width / 2 && nsp.x <= cx + m_touchSize.width / 2 &&
           nsp.y >= cy - m_touchSize.height / 2 && nsp.y <= cy + m_touchSize.height / 2;
}

void TextField::setText(const std::string& text) {
    const std::string value = m_pTextFieldRenderer->isMaxLengthEnabled() && m_pTextFieldRenderer->getMaxLength() >= 0
                                  ? firstChars(text, m_pTextFieldRenderer->getMaxLength())
                                  : text;
    m_pTextFieldRenderer->setString(value.c_str());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setPlaceHolder(const std::string& value) {
    m_pTextFieldRenderer->setPlaceHolder(value.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getPlaceHolder() { return m_pTextFieldRenderer->getPlaceHolder(); }

void TextField::setFontSize(int size) {
    m_pTextFieldRenderer->setFontSize(static_cast<float>(size));
    textfieldRendererScaleChangedWithSize();
}

void TextField::setFontName(const std::string& name) {
    m_pTextFieldRenderer->setFontName(name.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getStringValue() { return m_pTextFieldRenderer->getString(); }

void TextField::setMaxLengthEnabled(bool enabled) { m_pTextFieldRenderer->setMaxLengthEnabled(enabled); }
bool TextField::isMaxLengthEnabled() { return m_pTextFieldRenderer->isMaxLengthEnabled(); }
void TextField::setMaxLength(int length) { m_pTextFieldRenderer->setMaxLength(length); }
int TextField::getMaxLength() { return m_pTextFieldRenderer->getMaxLength(); }

void TextField::setPasswordEnabled(bool enabled) {
    m_pTextFieldRenderer->setPasswordEnabled(enabled);
    textfieldRendererScaleChangedWithSize();
}

bool TextField::isPasswordEnabled() { return m_pTextFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText) {
    m_pTextFieldRenderer->setPasswordStyleText(styleText);
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getPasswordStyleText() { return m_pTextFieldRenderer->getPasswordStyleText(); }

void TextField::setTextAreaSize(const CCSize& size) {
    m_pTextFieldRenderer->setDimensions(size);
    textfieldRendererScaleChangedWithSize();
}

void TextField::setTextHorizontalAlignment(CCTextAlignment alignment) {
    m_pTextFieldRenderer->setHorizontalAlignment(alignment);
    textfieldRendererScaleChangedWithSize();
}

void TextField::setTextVerticalAlignment(CCVerticalTextAlignment alignment) {
    m_pTextFieldRenderer->setVerticalAlignment(alignment);
    textfieldRendererScaleChangedWithSize();
}

bool TextField::onTouchBegan(CCTouch* touch, CCEvent* event) {
    retain();
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (m_bHitted) m_pTextFieldRenderer->attachWithIME();
    release();
    return claimed;
}

void TextField::attachWithIME() { m_pTextFieldRenderer->attachWithIME(); }

void TextField::didNotSelectSelf() { m_pTextFieldRenderer->detachWithIME(); }

void TextField::addEventListenerTextField(CCObject* target, SEL_TextFieldEvent selector) {
    m_pTextFieldEventListener = target;
    m_pfnTextFieldEventSelector = selector;
}

void TextField::update(float dt) {
    CC_UNUSED_PARAM(dt);
    retain();
    if (m_pTextFieldRenderer->getAttachWithIME()) {
        m_pTextFieldRenderer->setAttachWithIME(false);
        attachWithIMEEvent();
    }
    if (m_pTextFieldRenderer->getDetachWithIME()) {
        m_pTextFieldRenderer->setDetachWithIME(false);
        detachWithIMEEvent();
    }
    if (m_pTextFieldRenderer->getInsertText()) {
        m_pTextFieldRenderer->setInsertText(false);
        insertTextEvent();
        textfieldRendererScaleChangedWithSize();
    }
    if (m_pTextFieldRenderer->getDeleteBackward()) {
        m_pTextFieldRenderer->setDeleteBackward(false);
        deleteBackwardEvent();
    }
    release();
}

void TextField::raise(TextFiledEventType type) {
    retain();
    if (m_pTextFieldEventListener && m_pfnTextFieldEventSelector) {
        (m_pTextFieldEventListener->*m_pfnTextFieldEventSelector)(this, type);
    }
    executeScriptEvent(TextFieldScriptEvent[type], "TextField");
    release();
}

void TextField::attachWithIMEEvent() { raise(TEXTFIELD_EVENT_ATTACH_WITH_IME); }
void TextField::detachWithIMEEvent() { raise(TEXTFIELD_EVENT_DETACH_WITH_IME); }
void TextField::insertTextEvent() { raise(TEXTFIELD_EVENT_INSERT_TEXT); }
void TextField::deleteBackwardEvent() { raise(TEXTFIELD_EVENT_DELETE_BACKWARD); }

void TextField::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pTextFieldRenderer->setAnchorPoint(pt);
}

const CCSize& TextField::getContentSize() const { return m_pTextFieldRenderer->getContentSize(); }

CCNode* TextField::getVirtualRenderer() { return m_pTextFieldRenderer; }

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::textfieldRendererScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        m_pTextFieldRenderer->setScale(1.0f);
        m_size = getContentSize();
        return;
    }
    fitRendererToSize(m_pTextFieldRenderer, getContentSize());
}

void TextField::updateTextureColor() { updateColorToRenderer(m_pTextFieldRenderer); }
void TextField::updateTextureOpacity() { updateOpacityToRenderer(m_pTextFieldRenderer); }
void TextField::updateTextureRGBA() { updateRGBAToRenderer(m_pTextFieldRenderer); }

Widget* TextField::createCloneInstance() { return TextField::create(); }

void TextField::copySpecialProperties(Widget* widget) {
    TextField* model = dynamic_cast<TextField*>(widget);
    if (!model) return;
    setText(model->getStringValue());
    setPlaceHolder(model->getPlaceHolder());
    setFontSize(luaNumberToInt(model->m_pTextFieldRenderer->getFontSize()));
    setFontName(model->m_pTextFieldRenderer->getFontName());
    setMaxLengthEnabled(model->isMaxLengthEnabled());
    setMaxLength(model->getMaxLength());
    setPasswordEnabled(model->isPasswordEnabled());
    setPasswordStyleText(model->getPasswordStyleText());
    setTouchSize(model->m_touchSize);
    m_bUseTouchArea = model->m_bUseTouchArea;
}

}  // namespace ui
}  // namespace cocos2d
