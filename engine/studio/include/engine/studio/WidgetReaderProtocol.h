// What applies a widget class's options from a layout file to a widget.
#pragma once

#include <rapidjson/document.h>

namespace cocos2d {

namespace ui {
class Widget;
}

namespace extension {

class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
};

}  // namespace extension
}  // namespace cocos2d
