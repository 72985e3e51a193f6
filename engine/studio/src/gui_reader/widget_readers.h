// The property readers of the engine's widget classes: each applies its
// class's layout-file options (and its base classes') to a widget. They
// are process-wide instances, registered by name ("ButtonReader", ...)
// with the object factory.
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/CCObject.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/ObjectFactory.h"
#include "engine/studio/WidgetReaderProtocol.h"

namespace cocos2d {
namespace extension {
namespace gui_reader {

class WidgetReader : public CCObject, public WidgetReaderProtocol {
public:
    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // Opacity, colour, anchor point and flips: read after the class's own
    // options, as the editor writes them last.
    void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);

protected:
    // An image reference ({"resourceType", "path"}): a file beside the
    // layout file, or a sprite frame name; "" for none.
    static std::string imagePath(const rapidjson::Value& options, const char* key, ui::TextureResType* type);
};

// Registers every engine widget class and its reader.
void registerBuiltInTypes(ObjectFactory* factory);
// The reader name of the nearest engine class the widget is of.
std::string readerNameFor(ui::Widget* widget);

}  // namespace gui_reader
}  // namespace extension
}  // namespace cocos2d
