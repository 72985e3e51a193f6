#include "engine/gui/UILayoutParameter.h"

namespace cocos2d {
namespace ui {

const Margin MarginZero;

namespace {

template <class T>
T* make() {
    T* parameter = new T();
    parameter->autorelease();
    return parameter;
}

}  // namespace

LayoutParameter* LayoutParameter::create() { return make<LayoutParameter>(); }

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) { m_margin = model->m_margin; }

LinearLayoutParameter* LinearLayoutParameter::create() { return make<LinearLayoutParameter>(); }

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) m_eLinearGravity = linear->m_eLinearGravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() { return make<RelativeLayoutParameter>(); }

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        m_eRelativeAlign = relative->m_eRelativeAlign;
        m_strRelativeWidgetName = relative->m_strRelativeWidgetName;
        m_strRelativeLayoutName = relative->m_strRelativeLayoutName;
    }
}

}  // namespace ui
}  // namespace cocos2d
