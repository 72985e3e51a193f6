#include "engine/studio/CCSGUIReader.h"
#include "ui/CustomLabel.h"
#include "ui/CustomLabelRich.h"
#include "ui/CustomParticleWidget.h"
#include "ui/CustomWidgetReaders.h"

using cocos2d::extension::GUIReader;

// Everything it touches is made on first use (the layout reader, its
// object factory, the readers), so it is safe from any static initialiser.
void RegisterWidgetType() {
    GUIReader* reader = GUIReader::shareReader();
    const auto parse = parseselector(CustomWidgetReader::parseProperties);
    reader->registerTypeAndCallBack("CustomParticleWidget", &CustomParticleWidget::createInstance,
                                    CustomParticleWidgetReader::getInstance(), parse);
    reader->registerTypeAndCallBack("CustomLabel", &cocos2d::ui::CustomLabel::createInstance,
                                    CustomLabelReader::getInstance(), parse);
    reader->registerTypeAndCallBack("CustomLabelRich", &cocos2d::ui::CustomLabelRich::createInstance,
                                    CustomLabelRichReader::getInstance(), parse);
    reader->registerTypeAndCallBack("CustomLabelShader", &cocos2d::ui::CustomLabelShader::createInstance,
                                    CustomLabelShaderReader::getInstance(), parse);
}

namespace {
// The layout reader knows the custom widgets before main.
[[maybe_unused]] const bool s_widgetTypesRegistered = (RegisterWidgetType(), true);
}  // namespace
