#include "engine/CCLabelBMFont.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "engine/text/text_engine.h"
#include "labels/bmfont_reader.h"
#include "nodes/rgba_cascade.h"

namespace cocos2d {

namespace {

// Description files are read whole; larger ones are refused.
constexpr unsigned long kMaxFntBytes = 16ul << 20;
// Characters of one label's text; the rest is cut.
constexpr size_t kMaxGlyphs = 16384;

std::map<std::string, CCBMFontConfiguration*>& configurations() {
    static std::map<std::string, CCBMFontConfiguration*> cache;
    return cache;
}

std::u32string codePoints(const std::string& utf8) {
    const std::u16string units = text::utf16FromUtf8Prefix(utf8);
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace

// ---- CCBMFontConfiguration ----

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    auto* configuration = new CCBMFontConfiguration();
    return ccAutoreleased(configuration, configuration->initWithFNTfile(fntFile));
}

CCBMFontConfiguration::CCBMFontConfiguration() : m_pData(std::make_unique<detail::BMFontData>()) {}

CCBMFontConfiguration::~CCBMFontConfiguration() = default;

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile) {
    if (!fntFile || !*fntFile) return false;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(fntFile);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!bytes || size == 0) {
        CCLog("cocos2d: CCBMFontConfiguration: could not read '%s'", fntFile);
        return false;
    }
    if (size > kMaxFntBytes) {
        CCLog("cocos2d: CCBMFontConfiguration: '%s' is larger than %lu bytes", fntFile, kMaxFntBytes);
        return false;
    }
    std::string error;
    if (!detail::parseBMFont(std::string_view(reinterpret_cast<const char*>(bytes.get()), size), *m_pData, error)) {
        CCLog("cocos2d: CCBMFontConfiguration: '%s': %s", fntFile, error.c_str());
        return false;
    }
    m_sAtlasName = files->fullPathFromRelativeFile(m_pData->pages[0].c_str(), path.c_str());
    return true;
}

int CCBMFontConfiguration::getCommonHeight() const { return m_pData->lineHeight; }

const char* CCBMFontConfiguration::description() {
    m_sDescription = "<CCBMFontConfiguration | Glyphs:" + std::to_string(m_pData->glyphs.size()) +
                     " Kernings:" + std::to_string(m_pData->kernings.size()) + " Image = " + m_sAtlasName + ">";
    return m_sDescription.c_str();
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* file) {
    if (!file) return nullptr;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    auto& cache = configurations();
    const auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(file);
    if (!configuration) return nullptr;
    configuration->retain();
    cache.emplace(path, configuration);
    return configuration;
}

void FNTConfigRemoveCache() {
    auto& cache = configurations();
    for (auto& [path, configuration] : cache) configuration->release();
    cache.clear();
}

// ---- CCLabelBMFont ----

CCLabelBMFont* CCLabelBMFont::create() {
    auto* label = new CCLabelBMFont();
    return ccAutoreleased(label, label->init());
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                     CCPoint imageOffset) {
    auto* label = new CCLabelBMFont();
    return ccAutoreleased(label, label->initWithString(str, fntFile, width, alignment, imageOffset));
}

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCLabelBMFont::CCLabelBMFont() = default;

CCLabelBMFont::~CCLabelBMFont() { CC_SAFE_RELEASE(m_pConfiguration); }

bool CCLabelBMFont::init() { return initWithString(nullptr, nullptr); }

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                   CCPoint imageOffset) {
    CCTexture2D* texture = nullptr;
    CCBMFontConfiguration* configuration = nullptr;
    if (fntFile && *fntFile) {
        configuration = FNTConfigLoadFile(fntFile);
        if (!configuration) return false;
        texture = CCTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName());
        if (!texture) {
            CCLog("cocos2d: CCLabelBMFont: could not load the image of '%s'", fntFile);
            return false;
        }
    } else {
        texture = new CCTexture2D();
        texture->autorelease();
    }
    if (!CCSpriteBatchNode::initWithTexture(
            texture,
            str ? static_cast<unsigned int>(std::min<size_t>(std::char_traits<char>::length(str), kMaxGlyphs)) : 0)) {
        return false;
    }
    ccSetRetained(m_pConfiguration, configuration);
    m_sFntFile = fntFile ? fntFile : "";
    m_fWidth = width;
    m_pAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = true;
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setString(str ? str : "");
    return true;
}

bool CCLabelBMFont::useFont(const char* fntFile) {
    CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
    if (!configuration) return false;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName());
    if (!texture) {
        CCLog("cocos2d: CCLabelBMFont: could not load the image of '%s'", fntFile);
        return false;
    }
    ccSetRetained(m_pConfiguration, configuration);
    m_sFntFile = fntFile;
    // The glyphs of the old image go; the new ones are made by the layout.
    removeAllChildrenWithCleanup(true);
    setTexture(texture);
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    return true;
}

void CCLabelBMFont::setFntFile(const char* fntFile) {
    if (!fntFile || m_sFntFile == fntFile) return;
    if (useFont(fntFile)) updateLabel();
}

void CCLabelBMFont::setString(const char* newString) { setString(newString, true); }

void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel) {
    m_sInitialString = newString ? newString : "";
    if (needUpdateLabel) updateLabel();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width) {
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::updateLabel() {
    std::u32string text = codePoints(m_sInitialString);
    if (text.size() > kMaxGlyphs) {
        CCLog("cocos2d: CCLabelBMFont: text cut to its first %zu characters", kMaxGlyphs);
        text.resize(kMaxGlyphs);
    }
    // Existing glyph sprites by tag, so letters a script holds stay.
    std::vector<CCSprite*> sprites(text.size(), nullptr);
    if (m_pChildren) {
        for (CCObject* object : m_pChildren->objects()) {
            auto* sprite = dynamic_cast<CCSprite*>(object);
            if (!sprite) continue;
            const int tag = sprite->getTag();
            if (tag >= 0 && static_cast<size_t>(tag) < sprites.size()) {
                sprites[static_cast<size_t>(tag)] = sprite;
            } else {
                sprite->setVisible(false);
            }
        }
    }
    if (!m_pConfiguration) {
        for (CCSprite* sprite : sprites) {
            if (sprite) sprite->setVisible(false);
        }
        m_uLineCount = 0;
        setContentSize(CCSizeZero);
        return;
    }
    const detail::BMFontData& font = m_pConfiguration->data();
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const float widthPixels = m_fWidth > 0 ? m_fWidth * scale : 0;

    // Lines of character indices; characters the font lacks are left out.
    std::vector<std::vector<size_t>> lines(1);
    size_t missing = 0;
    const auto glyphOf = [&font](char32_t c) -> const detail::BMFontGlyph* {
        const auto it = font.glyphs.find(static_cast<uint32_t>(c));
        return it == font.glyphs.end() || it->second.page != 0 ? nullptr : &it->second;
    };
    // The pen's end over a run of a line.
    const auto penEnd = [&](const std::vector<size_t>& line) {
        long pen = 0;
        char32_t previous = 0;
        for (size_t index : line) {
            const char32_t c = text[index];
            pen += (previous ? font.kerning(previous, c) : 0) + glyphOf(c)->xAdvance;
            previous = c;
        }
        return pen;
    };
    long pen = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0;
            previous = 0;
            continue;
        }
        const detail::BMFontGlyph* glyph = glyphOf(c);
        if (!glyph) {
            ++missing;
            continue;
        }
        const long next = pen + (previous ? font.kerning(previous, c) : 0) + glyph->xAdvance;
        std::vector<size_t>& line = lines.back();
        if (widthPixels > 0 && !line.empty() && c != U' ' && static_cast<float>(next) > widthPixels) {
            if (m_bLineBreakWithoutSpaces) {
                lines.emplace_back(1, i);
                pen = glyph->xAdvance;
                previous = c;
                continue;
            }
            const auto space =
                std::find_if(line.rbegin(), line.rend(), [&text](size_t index) { return text[index] == U' '; });
            if (space != line.rend()) {
                const auto at = space.base() - 1;  // the space itself
                std::vector<size_t> rest(at + 1, line.end());
                line.erase(at, line.end());
                rest.push_back(i);
                lines.push_back(std::move(rest));
                pen = penEnd(lines.back());
                previous = c;
                continue;
            }
        }
        line.push_back(i);
        pen = next;
        previous = c;
    }
    if (missing > 0) CCLog("cocos2d: CCLabelBMFont: %zu characters the font lacks are not shown", missing);

    std::vector<long> widths(lines.size());
    long longest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        widths[l] = penEnd(lines[l]);
        longest = std::max(longest, widths[l]);
    }
    const float lineHeight = static_cast<float>(font.lineHeight);
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    CCTexture2D* texture = getTexture();
    std::vector<bool> used(text.size(), false);
    for (size_t l = 0; l < lines.size(); ++l) {
        float shift = 0;
        if (m_pAlignment == kCCTextAlignmentCenter) shift = static_cast<float>(longest - widths[l]) / 2;
        if (m_pAlignment == kCCTextAlignmentRight) shift = static_cast<float>(longest - widths[l]);
        const float top = totalHeight - lineHeight * static_cast<float>(l);
        long x = 0;
        char32_t before = 0;
        for (size_t index : lines[l]) {
            const char32_t c = text[index];
            const detail::BMFontGlyph& glyph = *glyphOf(c);
            x += before ? font.kerning(before, c) : 0;
            before = c;
            const CCRect rect(static_cast<float>(glyph.x) / scale + m_tImageOffset.x,
                              static_cast<float>(glyph.y) / scale + m_tImageOffset.y,
                              static_cast<float>(glyph.width) / scale, static_cast<float>(glyph.height) / scale);
            CCSprite* sprite = sprites[index];
            if (!sprite) {
                sprite = new CCSprite();
                if (!sprite->initWithTexture(texture, rect)) {
                    sprite->release();
                    continue;
                }
                addChild(sprite, 0, static_cast<int>(index));
                sprite->release();
                sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
                sprite->updateDisplayedColor(m_tDisplayedColor);
                sprite->updateDisplayedOpacity(m_cDisplayedOpacity);
            } else {
                sprite->setTextureRect(rect, false, rect.size);
                sprite->setVisible(true);
            }
            used[index] = true;
            const float left = shift + static_cast<float>(x + glyph.xOffset);
            const float glyphTop = top - static_cast<float>(glyph.yOffset);
            sprite->setPosition(CCPoint((left + static_cast<float>(glyph.width) / 2) / scale,
                                        (glyphTop - static_cast<float>(glyph.height) / 2) / scale));
            x += glyph.xAdvance;
        }
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] && !used[i]) sprites[i]->setVisible(false);
    }
    m_uLineCount = static_cast<unsigned int>(lines.size());
    setContentSize(CCSize(static_cast<float>(longest) / scale, totalHeight / scale));
}

// ---- colour and opacity ----

void CCLabelBMFont::setColor(const ccColor3B& color) {
    m_tRealColor = color;
    updateDisplayedColor(m_bCascadeColorEnabled ? rgba::parentColor(this) : ccWHITE);
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
    rgba::updateColor(this, m_tRealColor, parentColor, &m_tDisplayedColor, m_bCascadeColorEnabled);
}

void CCLabelBMFont::setOpacity(GLubyte opacity) {
    m_cRealOpacity = opacity;
    updateDisplayedOpacity(m_bCascadeOpacityEnabled ? rgba::parentOpacity(this) : 255);
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity) {
    rgba::updateOpacity(this, m_cRealOpacity, parentOpacity, &m_cDisplayedOpacity, m_bCascadeOpacityEnabled);
}

void CCLabelBMFont::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    if (!m_pChildren) return;
    for (CCObject* object : m_pChildren->objects()) {
        if (auto* item = dynamic_cast<CCRGBAProtocol*>(object)) item->setOpacityModifyRGB(value);
    }
}

}  // namespace cocos2d
