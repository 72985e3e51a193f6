// A one-field text input drawn as a label: it shows its placeholder (in the
// placeholder colour) while empty, takes text from the input method while
// attached, detaches at a line feed, and deletes backward one character at
// a time. A delegate may refuse an attach, a detach, an insert or a delete.
#pragma once

#include <string>

#include "engine/CCIMEDelegate.h"
#include "engine/CCLabelTTF.h"

namespace cocos2d {

class CCTextFieldTTF;

class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;
    // Each returns true to refuse what is about to happen.
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen) {
        (void)sender;
        (void)text;
        (void)nLen;
        return false;
    }
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen) {
        (void)sender;
        (void)delText;
        (void)nLen;
        return false;
    }
    // True when the delegate drew the field itself.
    virtual bool onDraw(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;

    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    // Attaching opens the view's keyboard, detaching closes it.
    bool attachWithIME() override;
    bool detachWithIME() override;

    // Not retained.
    void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    CCTextFieldDelegate* getDelegate() { return m_pDelegate; }
    // Characters (not bytes) of the text.
    int getCharCount() const { return m_nCharCount; }
    const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    void setColorSpaceHolder(const ccColor3B& color) { m_ColorSpaceHolder = color; }

    // The input text; null is the empty text.
    void setString(const char* text) override;
    const char* getString() override { return m_pInputText.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() { return m_pPlaceHolder.c_str(); }
    // Shows one bullet per character instead of the text.
    void setSecureTextEntry(bool value);
    bool isSecureTextEntry() const { return m_bSecureTextEntry; }

    void draw() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_pInputText.c_str(); }

    CCTextFieldDelegate* m_pDelegate = nullptr;
    int m_nCharCount = 0;
    std::string m_pInputText;
    std::string m_pPlaceHolder;
    ccColor3B m_ColorSpaceHolder{127, 127, 127};
    bool m_bSecureTextEntry = false;
};

// The characters of UTF-8 text (bytes that begin a character).
int ccUTF8CharCount(const char* text);

}  // namespace cocos2d
