// A one-line text input on a scale-9 background. A tap inside starts editing
// in place: the box takes the input method (the window's keyboard), shows
// the typed text, or the place holder while empty, and ends at a return, at
// a touch outside it, when another field takes the input method or when it
// leaves the scene.
//
// Events, to the native delegate and to the script handler as (name, box):
// "began" when editing starts, "changed" after each change the keyboard
// makes, "ended" when editing ends and then "return" when a return ended it.
//
// Text is UTF-8; the maximum length (none when 0 or less) and deletions
// count characters, never bytes. The input mode filters what the keyboard
// may type (digits for numeric, digits and one point for decimal, the
// dialling characters for a phone number). The password flag shows a
// bullet per character; the other flags only hint a keyboard, which a
// desktop keyboard has no use for: typed letters are never changed.
#pragma once

#include <string>

#include "engine/CCIMEDelegate.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/extensions/CCControlButton.h"

namespace cocos2d {

class CCLabelTTF;

namespace extension {

enum KeyboardReturnType {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo,
};

enum EditBoxInputMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine,
};

enum EditBoxInputFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters,
};

class CCEditBox;

class CCEditBoxDelegate {
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(CCEditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(CCEditBox* editBox) = 0;
};

class CCEditBox : public CCControlButton, public CCIMEDelegate {
public:
    CCEditBox();
    ~CCEditBox() override;

    // The background for the normal state, and optionally for pressed
    // (highlighted) and disabled.
    static CCEditBox* create(const CCSize& size, CCScale9Sprite* normalBackground,
                             CCScale9Sprite* pressedBackground = nullptr,
                             CCScale9Sprite* disabledBackground = nullptr);
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* normalBackground);

    // Not retained.
    void setDelegate(CCEditBoxDelegate* delegate) { m_pDelegate = delegate; }
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
    // Replaces (and releases) the script handler.
    void registerScriptEditBoxHandler(int handler) { m_scriptHandler.reset(handler); }
    void unregisterScriptEditBoxHandler() { m_scriptHandler.reset(); }
    int getScriptEditBoxHandler() const { return m_scriptHandler.get(); }

    // Null is the empty text. Sends no event.
    void setText(const char* text);
    const char* getText() { return m_text.c_str(); }
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const ccColor3B& color);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const ccColor3B& color);
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() { return m_placeHolder.c_str(); }
    void setInputMode(EditBoxInputMode inputMode) { m_eInputMode = inputMode; }
    EditBoxInputMode getInputMode() const { return m_eInputMode; }
    // Characters; 0 or less for no limit.
    void setMaxLength(int maxLength) { m_nMaxLength = maxLength; }
    int getMaxLength() const { return m_nMaxLength; }
    void setInputFlag(EditBoxInputFlag inputFlag);
    EditBoxInputFlag getInputFlag() const { return m_eInputFlag; }
    void setReturnType(KeyboardReturnType returnType) { m_eReturnType = returnType; }
    KeyboardReturnType getReturnType() const { return m_eReturnType; }

    // The shown text and place holder, for layout and tests.
    CCLabelTTF* getTextLabel() { return m_pLabel; }
    CCLabelTTF* getPlaceholderLabel() { return m_pLabelPlaceHolder; }
    bool isEditing() const { return m_bEditing; }

    // Starts editing as a tap does; false when the input method refuses.
    bool attachWithIME() override;
    bool detachWithIME() override;

    void setContentSize(const CCSize& size) override;
    void onExit() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;

protected:
    bool canAttachWithIME() override { return isEnabled(); }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_text.c_str(); }

private:
    void tapped(CCObject* sender, CCControlEvent event);
    // What the keyboard may add to the text as it is now.
    std::string accepted(const std::string& typed) const;
    void refreshLabels();
    void placeLabels();
    void send(const char* event);

    CCLabelTTF* m_pLabel = nullptr;             // child
    CCLabelTTF* m_pLabelPlaceHolder = nullptr;  // child
    CCEditBoxDelegate* m_pDelegate = nullptr;
    CCScriptHandlerRef m_scriptHandler;
    std::string m_text;
    std::string m_placeHolder;
    EditBoxInputMode m_eInputMode = kEditBoxInputModeAny;
    EditBoxInputFlag m_eInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    KeyboardReturnType m_eReturnType = kKeyboardReturnTypeDefault;
    int m_nMaxLength = 0;
    bool m_bEditing = false;
    bool m_bReturning = false;
};

}  // namespace extension
}  // namespace cocos2d
