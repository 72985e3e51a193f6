#include "engine/gui/UIRichText.h"

#include <algorithm>

#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kRenderersContainerZ = -1;

// Byte offsets where the text's characters start, and its length last.
std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

void applyColorAndOpacity(CCNode* node, const RichElement* element) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
        rgba->setColor(element->getColor());
        rgba->setOpacity(element->getOpacity());
    }
}
}  // namespace

// ---- elements ----

bool RichElement::init(int tag, const ccColor3B& color, GLubyte opacity) {
    m_nTag = tag;
    m_color = color;
    m_nOpacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const ccColor3B& color, GLubyte opacity, const char* text,
                                         const char* fontName, float fontSize) {
    auto* element = new RichElementText();
    if (!element->init(tag, color, opacity, text, fontName, fontSize)) {
        delete element;
        return nullptr;
    }
    element->autorelease();
    return element;
}

bool RichElementText::init(int tag, const ccColor3B& color, GLubyte opacity, const char* text, const char* fontName,
                           float fontSize) {
    if (!RichElement::init(tag, color, opacity)) return false;
    m_eType = RICH_TEXT;
    m_strText = text ? text : "";
    m_strFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const ccColor3B& color, GLubyte opacity, const char* filePath) {
    auto* element = new RichElementImage();
    if (!element->init(tag, color, opacity, filePath)) {
        delete element;
        return nullptr;
    }
    element->autorelease();
    return element;
}

bool RichElementImage::init(int tag, const ccColor3B& color, GLubyte opacity, const char* filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    m_eType = RICH_IMAGE;
    m_strFilePath = filePath ? filePath : "";
    return true;
}

RichElementCustomNode::~RichElementCustomNode() { CC_SAFE_RELEASE(m_pCustomNode); }

RichElementCustomNode* RichElementCustomNode::create(int tag, const ccColor3B& color, GLubyte opacity,
                                                     CCNode* customNode) {
    auto* element = new RichElementCustomNode();
    if (!element->init(tag, color, opacity, customNode)) {
        delete element;
        return nullptr;
    }
    element->autorelease();
    return element;
}

bool RichElementCustomNode::init(int tag, const ccColor3B& color, GLubyte opacity, CCNode* customNode) {
    if (!customNode || !RichElement::init(tag, color, opacity)) return false;
    m_eType = RICH_CUSTOM;
    CC_SAFE_RETAIN(customNode);
    CC_SAFE_RELEASE(m_pCustomNode);
    m_pCustomNode = customNode;
    return true;
}

// ---- the widget ----

RichText::RichText() = default;

RichText::~RichText() { CC_SAFE_RELEASE(m_pRichElements); }

bool RichText::init() {
    if (!Widget::init()) return false;
    m_pRichElements = new CCArray();
    return true;
}

void RichText::initRenderer() {
    m_pElementRenderersContainer = CCNode::create();
    m_pElementRenderersContainer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addRenderer(m_pElementRenderersContainer, kRenderersContainerZ);
}

std::string RichText::getDescription() const { return "RichText"; }

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    if (index < 0 || static_cast<unsigned int>(index) > m_pRichElements->count()) {
        CCLog("cocos2d: RichText: no place %d among %u elements", index, m_pRichElements->count());
        return;
    }
    m_pRichElements->insertObject(element, static_cast<unsigned int>(index));
    m_bFormatTextDirty = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    m_pRichElements->addObject(element);
    m_bFormatTextDirty = true;
}

void RichText::removeElement(int index) {
    if (index < 0 || static_cast<unsigned int>(index) >= m_pRichElements->count()) {
        CCLog("cocos2d: RichText: no element %d among %u", index, m_pRichElements->count());
        return;
    }
    m_pRichElements->removeObjectAtIndex(static_cast<unsigned int>(index));
    m_bFormatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    if (!element || !m_pRichElements->containsObject(element)) return;
    m_pRichElements->removeObject(element);
    m_bFormatTextDirty = true;
}

void RichText::setVerticalSpace(float space) {
    m_fVerticalSpace = space;
    m_bFormatTextDirty = true;
}

void RichText::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pElementRenderersContainer->setAnchorPoint(pt);
}

const CCSize& RichText::getContentSize() const { return m_pElementRenderersContainer->getContentSize(); }

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (m_bIgnoreSize == ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_bFormatTextDirty = true;
}

void RichText::onSizeChanged() {
    Widget::onSizeChanged();
    m_bFormatTextDirty = true;
}

void RichText::visit() {
    if (m_bFormatTextDirty) formatText();
    Widget::visit();
}

// A node already drawn elsewhere, or one that holds this widget, cannot be
// placed: the first would be torn from its parent, the second a cycle.
bool RichText::canDraw(CCNode* node) const {
    if (node->getParent()) return false;
    for (CCNode* up = m_pElementRenderersContainer; up; up = up->getParent()) {
        if (up == node) return false;
    }
    return true;
}

void RichText::addNewLine() {
    m_fLeftSpaceWidth = m_size.width;
    m_lines.emplace_back();
}

void RichText::pushToLine(CCNode* renderer, const RichElement* element) {
    applyColorAndOpacity(renderer, element);
    renderer->setAnchorPoint(CCPointZero);
    m_lines.back().push_back(renderer);
    m_pElementRenderersContainer->addChild(renderer);
    m_fLeftSpaceWidth -= renderer->getContentSize().width;
}

void RichText::handleTextRenderer(const RichElementText* element) {
    const char* font = element->getFontName().c_str();
    const float size = element->getFontSize();
    std::string rest = element->getText();
    if (m_bIgnoreSize || rest.empty()) {
        if (CCLabelTTF* label = CCLabelTTF::create(rest.c_str(), font, size)) pushToLine(label, element);
        return;
    }
    for (;;) {
        // The most whole characters that fit what is left of the line:
        // doubling, then halving the gap, so no label is made much longer
        // than a line. An empty line takes at least one, so every pass ends.
        const std::vector<size_t> starts = characterStarts(rest);
        const size_t characters = starts.size() - 1;
        auto measure = [&](size_t count) -> CCLabelTTF* {
            CCLabelTTF* part = CCLabelTTF::create(rest.substr(0, starts[count]).c_str(), font, size);
            return part && part->getContentSize().width <= m_fLeftSpaceWidth ? part : nullptr;
        };
        size_t fits = 0;
        size_t fails = characters + 1;
        CCLabelTTF* fitted = nullptr;
        for (size_t count = 1;; count = std::min(count * 2, characters)) {
            if (CCLabelTTF* part = measure(count)) {
                fits = count;
                fitted = part;
                if (count == characters) break;
            } else {
                fails = count;
                break;
            }
        }
        for (size_t lo = fits + 1, hi = fails - 1; lo <= hi && fails <= characters;) {
            const size_t mid = lo + (hi - lo) / 2;
            if (CCLabelTTF* part = measure(mid)) {
                fits = mid;
                fitted = part;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (fits == 0 && m_lines.back().empty()) {
            fits = 1;
            fitted = CCLabelTTF::create(rest.substr(0, starts[1]).c_str(), font, size);
            if (!fitted) return;
        }
        if (fitted) pushToLine(fitted, element);
        if (fits == characters) return;
        addNewLine();
        rest.erase(0, starts[fits]);
    }
}

void RichText::formatText() {
    m_bFormatTextDirty = false;
    m_pElementRenderersContainer->removeAllChildrenWithCleanup(true);
    m_lines.clear();
    addNewLine();
    for (unsigned int i = 0; i < m_pRichElements->count(); ++i) {
        auto* element = static_cast<RichElement*>(m_pRichElements->objectAtIndex(i));
        CCNode* node = nullptr;
        switch (element->getType()) {
            case RICH_TEXT:
                handleTextRenderer(static_cast<RichElementText*>(element));
                continue;
            case RICH_IMAGE: {
                const std::string& path = static_cast<RichElementImage*>(element)->getFilePath();
                node = CCSprite::create(path.c_str());
                if (!node) CCLog("cocos2d: RichText: no image %s", path.c_str());
                break;
            }
            case RICH_CUSTOM:
                node = static_cast<RichElementCustomNode*>(element)->getCustomNode();
                if (node && !canDraw(node)) {
                    CCLog("cocos2d: RichText: element %d's node is drawn elsewhere or holds the rich text", i);
                    node = nullptr;
                }
                break;
        }
        if (!node) continue;
        if (!m_bIgnoreSize && node->getContentSize().width > m_fLeftSpaceWidth && !m_lines.back().empty()) {
            addNewLine();
        }
        pushToLine(node, element);
    }
    if (m_lines.size() > 1 && m_lines.back().empty()) m_lines.pop_back();

    // Each line as high as its tallest element, from the top down.
    std::vector<float> heights;
    float total = 0;
    float widest = 0;
    for (const auto& line : m_lines) {
        float height = 0;
        float width = 0;
        for (CCNode* node : line) {
            height = std::max(height, node->getContentSize().height);
            width += node->getContentSize().width;
        }
        heights.push_back(height);
        total += height;
        widest = std::max(widest, width);
    }
    total += m_fVerticalSpace * static_cast<float>(m_lines.size() - 1);
    const CCSize size = m_bIgnoreSize ? CCSize(widest, total) : m_size;
    float top = size.height;
    for (size_t l = 0; l < m_lines.size(); ++l) {
        const float bottom = top - heights[l];
        float x = 0;
        for (CCNode* node : m_lines[l]) {
            node->setPosition(CCPoint(x, bottom));
            x += node->getContentSize().width;
        }
        top = bottom - m_fVerticalSpace;
    }
    m_uLineCount = static_cast<unsigned int>(m_lines.size());
    m_lines.clear();
    m_pElementRenderersContainer->setContentSize(size);
    if (m_bIgnoreSize) m_size = size;
}

Widget* RichText::createCloneInstance() { return RichText::create(); }

void RichText::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<RichText*>(widget);
    if (!model) return;
    m_fVerticalSpace = model->m_fVerticalSpace;
    m_pRichElements->removeAllObjects();
    m_pRichElements->addObjectsFromArray(model->m_pRichElements);
    m_bFormatTextDirty = true;
}

}  // namespace ui
}  // namespace cocos2d
