#include "ui/CustomLabel.h"

#include "engine/CCLabelTTF.h"
#include "engine/CCGLProgram.h"
#include "ui/CCLabelTTFShader.h"
#include "ui/ShaderHelpers.h"

namespace cocos2d {
namespace ui {

namespace {

constexpr int kLabelRendererZ = -1;

}  // namespace

// ---- CustomLabel ----

CCObject* CustomLabel::createInstance() { return create(); }

bool CustomLabel::init() { return Label::init(); }

void CustomLabel::initRenderer() { Label::initRenderer(); }

void CustomLabel::enableShadow(const CCSize& offset, float opacity, float blur) {
    m_pLabelRenderer->enableShadow(offset, opacity, blur, true);
}

void CustomLabel::disableShadow() { m_pLabelRenderer->disableShadow(true); }

void CustomLabel::enableStroke(const ccColor3B& colour, float size) {
    m_pLabelRenderer->enableStroke(colour, size, true);
}

void CustomLabel::disableStroke() { m_pLabelRenderer->disableStroke(true); }

std::string CustomLabel::getDescription() const { return "CustomLabel"; }

// ---- CustomLabelShader ----

CCObject* CustomLabelShader::createInstance() { return create(); }

bool CustomLabelShader::init() { return Label::init(); }

void CustomLabelShader::initRenderer() {
    CCLabelTTFShader* renderer = CCLabelTTFShader::create();
    renderer->initProgram();
    m_pLabelRenderer = renderer;
    addRenderer(m_pLabelRenderer, kLabelRendererZ);
}

void CustomLabelShader::enableStroke(const ccColor3B& colour, float size) {
    auto* renderer = static_cast<CCLabelTTFShader*>(m_pLabelRenderer);
    renderer->setStrokeColor(colour);
    renderer->setStrokeSize(size);
    renderer->initProgram();
}

void CustomLabelShader::disableStroke() {
    auto* renderer = static_cast<CCLabelTTFShader*>(m_pLabelRenderer);
    setShader(renderer, kCCShader_PositionTextureColor);
    renderer->initLoaction();
}

std::string CustomLabelShader::getDescription() const { return "CustomLabelShader"; }

}  // namespace ui
}  // namespace cocos2d
