// Labels that layout files name in place of the engine's Label:
// CustomLabel, whose CCLabelTTF renderer takes a shadow and a stroke, and
// CustomLabelShader, drawn by the stroke-shader label (black stroke until
// told otherwise). Neither has clone operations of its own, so a clone of
// either is a plain Label with the same text and font.
#pragma once

#include <string>

#include "engine/gui/UILabel.h"

namespace cocos2d {
namespace ui {

class CustomLabel : public Label {
public:
    CREATE_FUNC(CustomLabel)
    // The layout reader's factory: create().
    static CCObject* createInstance();
    bool init() override;

    // The renderer's effects, its texture updated at once.
    void enableShadow(const CCSize& offset, float opacity, float blur);
    void disableShadow();
    void enableStroke(const ccColor3B& colour, float size);
    void disableStroke();

    std::string getDescription() const override;

protected:
    void initRenderer() override;
};

class CustomLabelShader : public Label {
public:
    CREATE_FUNC(CustomLabelShader)
    // The layout reader's factory: create().
    static CCObject* createInstance();
    bool init() override;

    // The stroke program with this colour and size.
    void enableStroke(const ccColor3B& colour, float size);
    // Back to the engine's texture program.
    void disableStroke();

    std::string getDescription() const override;

protected:
    void initRenderer() override;
};

}  // namespace ui
}  // namespace cocos2d
