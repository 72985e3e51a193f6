// A system-font label drawn with an outline ("Shaders/stroke.fsh" of the
// application's resources): one program, "ShaderStrokeText" in the engine's
// program cache, shared by every stroke label. A label draws with the
// label's own program until initProgram() gives it the stroke program.
#pragma once

#include "engine/CCLabelTTF.h"

namespace cocos2d {

class CCLabelTTFShader : public CCLabelTTF {
public:
    CREATE_FUNC(CCLabelTTFShader)

    CCLabelTTFShader() = default;

    void draw() override;

    // The cached stroke program, built and cached first when there is none
    // (nothing changes, with one console line, when the shader file cannot
    // be read or built).
    void initProgram();
    // Forgets the uniform locations (the label went back to the engine's
    // program).
    void initLoaction();
    // Stored only; no uniform takes it.
    void setStrokeSize(float size) { m_fStrokeSize = size; }
    float getStrokeSize() const { return m_fStrokeSize; }
    void setStrokeColor(const ccColor3B& color) { m_tStrokeColor = color; }
    const ccColor3B& getStrokeColor() const { return m_tStrokeColor; }

protected:
    GLint m_nBlurSizeLocation = -1;
    GLint m_nUnusedLocation = -1;
    GLint m_nStrokeColorLocation = -1;
    float m_fStrokeSize = 1.0f;
    ccColor3B m_tStrokeColor{0, 0, 0};
};

}  // namespace cocos2d
