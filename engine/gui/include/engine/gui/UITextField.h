// A text input widget: a CCTextFieldTTF that attaches to the input method
// when touched, with an optional limit on its length (in characters) and a
// password mode. What the input method did is noted as it happens and
// raised on the next frame's update: "attachWithIME", "detachWithIME",
// "insertText" and "deleteBackward", to the native listener, then the
// script handler ("TextField").
#pragma once

#include <string>

#include "engine/CCTextFieldTTF.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

// The renderer: a text field that notes its input method's events.
class UICCTextField : public CCTextFieldTTF, public CCTextFieldDelegate {
public:
    UICCTextField();
    ~UICCTextField() override;
    static UICCTextField* create(const char* placeholder, const char* fontName, float fontSize);

    void onEnter() override;
    bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) override;
    bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;

    void openIME() { attachWithIME(); }
    void closeIME() { detachWithIME(); }
    void setMaxLengthEnabled(bool enabled) { m_bMaxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_bMaxLengthEnabled; }
    void setMaxLength(int length) { m_nMaxLength = length; }
    int getMaxLength() const { return m_nMaxLength; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return m_bPasswordEnabled; }
    // The password mode shows one of these (its first character) per
    // character of the text.
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return m_strPasswordStyleText.c_str(); }
    void setString(const char* text) override;

    void setAttachWithIME(bool value) { m_bAttachWithIME = value; }
    bool getAttachWithIME() const { return m_bAttachWithIME; }
    void setDetachWithIME(bool value) { m_bDetachWithIME = value; }
    bool getDetachWithIME() const { return m_bDetachWithIME; }
    void setInsertText(bool value) { m_bInsertText = value; }
    bool getInsertText() const { return m_bInsertText; }
    void setDeleteBackward(bool value) { m_bDeleteBackward = value; }
    bool getDeleteBackward() const { return m_bDeleteBackward; }

protected:
    bool m_bMaxLengthEnabled = false;
    int m_nMaxLength = 0;
    bool m_bPasswordEnabled = false;
    std::string m_strPasswordStyleText = "*";
    bool m_bAttachWithIME = false;
    bool m_bDetachWithIME = false;
    bool m_bInsertText = false;
    bool m_bDeleteBackward = false;
};

typedef enum : int {
    TEXTFIELD_EVENT_ATTACH_WITH_IME,
    TEXTFIELD_EVENT_DETACH_WITH_IME,
    TEXTFIELD_EVENT_INSERT_TEXT,
    TEXTFIELD_EVENT_DELETE_BACKWARD,
} TextFiledEventType;

typedef void (CCObject::*SEL_TextFieldEvent)(CCObject*, TextFiledEventType);
#define textfieldeventselector(_SELECTOR) (::cocos2d::ui::SEL_TextFieldEvent)(&_SELECTOR)

// Script names of the text field events, by TextFiledEventType.
extern const char* const TextFieldScriptEvent[4];

class TextField : public Widget {
public:
    TextField();
    ~TextField() override;
    CREATE_FUNC(TextField)
    bool init() override;

    // A touch area of its own, centred on the widget, instead of its size.
    void setTouchSize(const CCSize& size);
    const CCSize& getTouchSize() const { return m_touchSize; }
    bool hitTest(const CCPoint& pt) override;
    void setText(const std::string& text);
    void setPlaceHolder(const std::string& value);
    const char* getPlaceHolder();
    void setFontSize(int size);
    void setFontName(const std::string& name);
    const char* getStringValue();
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled();
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText();
    void setTextAreaSize(const CCSize& size);
    void setTextHorizontalAlignment(CCTextAlignment alignment);
    void setTextVerticalAlignment(CCVerticalTextAlignment alignment);
    // Opens (or closes) the input method for the field.
    void attachWithIME();
    void didNotSelectSelf();
    void addEventListenerTextField(CCObject* target, SEL_TextFieldEvent selector);

    // A touch that begins on the field attaches it to the input method.
    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    // Raises what the input method did since the last update.
    void update(float dt) override;

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void textfieldRendererScaleChangedWithSize();

    // The raisers: native listener, then the script ("TextField").
    void attachWithIMEEvent();
    void detachWithIMEEvent();
    void insertTextEvent();
    void deleteBackwardEvent();
    void raise(TextFiledEventType type);

    UICCTextField* m_pTextFieldRenderer = nullptr;
    CCSize m_touchSize;
    bool m_bUseTouchArea = false;
    CCObject* m_pTextFieldEventListener = nullptr;
    SEL_TextFieldEvent m_pfnTextFieldEventSelector = nullptr;
};

}  // namespace ui
}  // namespace cocos2d
