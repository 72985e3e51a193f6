// How a layout places a child: a margin and, for linear layouts, a gravity;
// for relative layouts, an alignment to the parent or to a named sibling.
// A widget keeps one parameter per type.
#pragma once

#include <string>

#include "engine/CCObject.h"

namespace cocos2d {
namespace ui {

// Distances in points from the left, top, right and bottom edges.
class Margin {
public:
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

extern const Margin MarginZero;

typedef enum : int {
    LAYOUT_PARAMETER_NONE,
    LAYOUT_PARAMETER_LINEAR,
    LAYOUT_PARAMETER_RELATIVE,
} LayoutParameterType;

typedef enum : int {
    LINEAR_GRAVITY_NONE,
    LINEAR_GRAVITY_LEFT,
    LINEAR_GRAVITY_TOP,
    LINEAR_GRAVITY_RIGHT,
    LINEAR_GRAVITY_BOTTOM,
    LINEAR_GRAVITY_CENTER_VERTICAL,
    LINEAR_GRAVITY_CENTER_HORIZONTAL,
} LinearGravity;

typedef enum : int {
    RELATIVE_ALIGN_NONE,
    RELATIVE_ALIGN_PARENT_TOP_LEFT,
    RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL,
    RELATIVE_ALIGN_PARENT_TOP_RIGHT,
    RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL,
    RELATIVE_CENTER_IN_PARENT,
    RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL,
    RELATIVE_ALIGN_PARENT_LEFT_BOTTOM,
    RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL,
    RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM,
    RELATIVE_LOCATION_ABOVE_LEFTALIGN,
    RELATIVE_LOCATION_ABOVE_CENTER,
    RELATIVE_LOCATION_ABOVE_RIGHTALIGN,
    RELATIVE_LOCATION_LEFT_OF_TOPALIGN,
    RELATIVE_LOCATION_LEFT_OF_CENTER,
    RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN,
    RELATIVE_LOCATION_RIGHT_OF_TOPALIGN,
    RELATIVE_LOCATION_RIGHT_OF_CENTER,
    RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN,
    RELATIVE_LOCATION_BELOW_LEFTALIGN,
    RELATIVE_LOCATION_BELOW_CENTER,
    RELATIVE_LOCATION_BELOW_RIGHTALIGN,
} RelativeAlign;

class LayoutParameter : public CCObject {
public:
    LayoutParameter() = default;
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    LayoutParameterType getLayoutType() const { return m_eLayoutParameterType; }

    // A new autoreleased parameter of the same class and values.
    LayoutParameter* clone();

protected:
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

    Margin m_margin;
    LayoutParameterType m_eLayoutParameterType = LAYOUT_PARAMETER_NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    LinearLayoutParameter() { m_eLayoutParameterType = LAYOUT_PARAMETER_LINEAR; }
    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { m_eLinearGravity = gravity; }
    LinearGravity getGravity() const { return m_eLinearGravity; }

protected:
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    LinearGravity m_eLinearGravity = LINEAR_GRAVITY_NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    RelativeLayoutParameter() { m_eLayoutParameterType = LAYOUT_PARAMETER_RELATIVE; }
    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { m_eRelativeAlign = align; }
    RelativeAlign getAlign() const { return m_eRelativeAlign; }
    // The sibling this widget is placed against, by its relative name.
    void setRelativeToWidgetName(const char* name) { m_strRelativeWidgetName = name ? name : ""; }
    const char* getRelativeToWidgetName() const { return m_strRelativeWidgetName.c_str(); }
    // The name siblings use to place themselves against this widget.
    void setRelativeName(const char* name) { m_strRelativeLayoutName = name ? name : ""; }
    const char* getRelativeName() const { return m_strRelativeLayoutName.c_str(); }

protected:
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    RelativeAlign m_eRelativeAlign = RELATIVE_ALIGN_NONE;
    std::string m_strRelativeWidgetName;
    std::string m_strRelativeLayoutName;
    // Set while a relative layout runs: the widget has been placed.
    bool m_bPut = false;

    friend class Layout;
};

}  // namespace ui
}  // namespace cocos2d
