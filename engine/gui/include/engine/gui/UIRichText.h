// Rich text: a list of elements (text runs, images, any node) laid out left
// to right on lines. A text run is a CCLabelTTF, an image a CCSprite, each
// with its element's colour and opacity. With content adapting to size off
// and a size set, a run that does not fit the rest of its line is split
// there by whole UTF-8 characters onto the next lines, and an image or node
// that does not fit starts a new line. Each line is as high as its tallest
// element; lines go top-down from the widget's top with the vertical space
// between. Ignoring the size keeps one line and takes its size.
#pragma once

#include <string>
#include <vector>

#include "engine/ccTypes.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

typedef enum : int {
    RICH_TEXT,
    RICH_IMAGE,
    RICH_CUSTOM,
} RichElementType;

class RichElement : public CCObject {
public:
    ~RichElement() override = default;
    virtual bool init(int tag, const ccColor3B& color, GLubyte opacity);
    RichElementType getType() const { return m_eType; }
    int getTag() const { return m_nTag; }
    const ccColor3B& getColor() const { return m_color; }
    GLubyte getOpacity() const { return m_nOpacity; }

protected:
    RichElementType m_eType = RICH_TEXT;
    int m_nTag = 0;
    ccColor3B m_color{255, 255, 255};
    GLubyte m_nOpacity = 255;
};

class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const ccColor3B& color, GLubyte opacity, const char* text,
                                   const char* fontName, float fontSize);
    virtual bool init(int tag, const ccColor3B& color, GLubyte opacity, const char* text, const char* fontName,
                      float fontSize);
    using RichElement::init;
    const std::string& getText() const { return m_strText; }
    const std::string& getFontName() const { return m_strFontName; }
    float getFontSize() const { return m_fFontSize; }

protected:
    std::string m_strText;
    std::string m_strFontName;
    float m_fFontSize = 0;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const ccColor3B& color, GLubyte opacity, const char* filePath);
    virtual bool init(int tag, const ccColor3B& color, GLubyte opacity, const char* filePath);
    using RichElement::init;
    const std::string& getFilePath() const { return m_strFilePath; }

protected:
    std::string m_strFilePath;
};

// Retains its node; the node is drawn by one rich text at a time.
class RichElementCustomNode : public RichElement {
public:
    ~RichElementCustomNode() override;
    static RichElementCustomNode* create(int tag, const ccColor3B& color, GLubyte opacity, CCNode* customNode);
    virtual bool init(int tag, const ccColor3B& color, GLubyte opacity, CCNode* customNode);
    using RichElement::init;
    CCNode* getCustomNode() const { return m_pCustomNode; }

protected:
    CCNode* m_pCustomNode = nullptr;
};

class RichText : public Widget {
public:
    RichText();
    ~RichText() override;
    CREATE_FUNC(RichText)
    bool init() override;

    // The elements are retained. An index past the list (insert: past its
    // end) is refused with a console line.
    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    unsigned int getElementCount() const { return m_pRichElements->count(); }
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return m_fVerticalSpace; }
    // Lays the elements out now (drawing does it when they changed).
    void formatText();
    // The number of lines of the last layout.
    unsigned int getLineCount() const { return m_uLineCount; }

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    CCNode* getVirtualRenderer() override { return m_pElementRenderersContainer; }
    std::string getDescription() const override;
    void visit() override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void handleTextRenderer(const RichElementText* element);
    void pushToLine(CCNode* renderer, const RichElement* element);
    void addNewLine();
    bool canDraw(CCNode* node) const;

    CCArray* m_pRichElements = nullptr;  // retained
    CCNode* m_pElementRenderersContainer = nullptr;
    std::vector<std::vector<CCNode*>> m_lines;  // the container's children while formatting
    float m_fLeftSpaceWidth = 0;
    float m_fVerticalSpace = 0;
    bool m_bFormatTextDirty = true;
    unsigned int m_uLineCount = 0;
};

}  // namespace ui
}  // namespace cocos2d
