#include "widget_readers.h"

#include "engine/CCDirector.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UIImageView.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UILabelAtlas.h"
#include "engine/gui/UILabelBMFont.h"
#include "engine/gui/UITextField.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UILoadingBar.h"
#include "engine/gui/UISlider.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/studio/DictionaryHelper.h"

namespace cocos2d {
namespace extension {
namespace gui_reader {

using namespace cocos2d::ui;
using Json = rapidjson::Value;

namespace {

int intOf(const Json& options, const char* key, int def = 0) { return DICTOOL->getIntValue_json(options, key, def); }
float floatOf(const Json& options, const char* key, float def = 0) {
    return DICTOOL->getFloatValue_json(options, key, def);
}
bool boolOf(const Json& options, const char* key, bool def = false) {
    return DICTOOL->getBooleanValue_json(options, key, def);
}
bool has(const Json& options, const char* key) { return DICTOOL->checkObjectExist_json(options, key); }
// Colour components keep their low 8 bits, as the editor's files expect.
GLubyte byteOf(const Json& options, const char* key, int def) { return static_cast<GLubyte>(intOf(options, key, def)); }

CCRect capInsetsOf(const Json& options) {
    return CCRect(floatOf(options, "capInsetsX"), floatOf(options, "capInsetsY"), floatOf(options, "capInsetsWidth"),
                  floatOf(options, "capInsetsHeight"));
}

template <class T>
CCObject* readerInstance() {
    // One per class for the life of the process.
    static T* reader = new T();
    return reader;
}

}  // namespace

std::string WidgetReader::imagePath(const Json& options, const char* key, TextureResType* type) {
    const Json& data = DICTOOL->getSubDictionary_json(options, key);
    const char* path = DICTOOL->getStringValue_json(data, "path");
    *type = intOf(data, "resourceType") == 1 ? UI_TEX_TYPE_PLIST : UI_TEX_TYPE_LOCAL;
    if (!path || !*path) return std::string();
    if (*type == UI_TEX_TYPE_PLIST) return path;
    return GUIReader::shareReader()->getFilePath() + path;
}

void WidgetReader::setPropsFromJsonDictionary(Widget* widget, const Json& options) {
    if (has(options, "ignoreSize")) widget->ignoreContentAdaptWithSize(boolOf(options, "ignoreSize"));
    widget->setSizeType(static_cast<SizeType>(intOf(options, "sizeType")));
    widget->setPositionType(static_cast<PositionType>(intOf(options, "positionType")));
    widget->setSizePercent(CCPoint(floatOf(options, "sizePercentX"), floatOf(options, "sizePercentY")));
    widget->setPositionPercent(CCPoint(floatOf(options, "positionPercentX"), floatOf(options, "positionPercentY")));
    widget->setSize(CCSize(floatOf(options, "width"), floatOf(options, "height")));
    widget->setTag(intOf(options, "tag"));
    widget->setActionTag(intOf(options, "actiontag"));
    widget->setTouchEnabled(boolOf(options, "touchAble"));
    const char* name = DICTOOL->getStringValue_json(options, "name");
    widget->setName(name ? name : "default");
    widget->setPosition(CCPoint(floatOf(options, "x"), floatOf(options, "y")));
    if (has(options, "scaleX")) widget->setScaleX(floatOf(options, "scaleX"));
    if (has(options, "scaleY")) widget->setScaleY(floatOf(options, "scaleY"));
    if (has(options, "rotation")) widget->setRotation(floatOf(options, "rotation"));
    if (has(options, "visible")) widget->setVisible(boolOf(options, "visible"));
    widget->setZOrder(intOf(options, "ZOrder"));

    const Json& parameterData = DICTOOL->getSubDictionary_json(options, "layoutParameter");
    if (parameterData.IsNull()) return;
    LayoutParameter* parameter = nullptr;
    switch (intOf(parameterData, "type")) {
        case LAYOUT_PARAMETER_LINEAR: {
            LinearLayoutParameter* linear = LinearLayoutParameter::create();
            linear->setGravity(static_cast<LinearGravity>(intOf(parameterData, "gravity")));
            parameter = linear;
            break;
        }
        case LAYOUT_PARAMETER_RELATIVE: {
            RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
            relative->setRelativeName(DICTOOL->getStringValue_json(parameterData, "relativeName"));
            relative->setRelativeToWidgetName(DICTOOL->getStringValue_json(parameterData, "relativeToName"));
            relative->setAlign(static_cast<RelativeAlign>(intOf(parameterData, "align")));
            parameter = relative;
            break;
        }
        default:
            break;
    }
    if (!parameter) return;
    parameter->setMargin(Margin(floatOf(parameterData, "marginLeft"), floatOf(parameterData, "marginTop"),
                                floatOf(parameterData, "marginRight"), floatOf(parameterData, "marginDown")));
    widget->setLayoutParameter(parameter);
}

void WidgetReader::setColorPropsFromJsonDictionary(Widget* widget, const Json& options) {
    if (has(options, "opacity")) widget->setOpacity(byteOf(options, "opacity", 255));
    widget->setColor(
        ccc3(byteOf(options, "colorR", 255), byteOf(options, "colorG", 255), byteOf(options, "colorB", 255)));
    const CCPoint anchor = widget->getAnchorPoint();
    if (has(options, "anchorPointX") || has(options, "anchorPointY")) {
        widget->setAnchorPoint(
            CCPoint(floatOf(options, "anchorPointX", anchor.x), floatOf(options, "anchorPointY", anchor.y)));
    }
    widget->setFlipX(boolOf(options, "flipX"));
    widget->setFlipY(boolOf(options, "flipY"));
}

// ---- containers ----

class LayoutReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        applyLayoutOptions(static_cast<Layout*>(widget), options);
        setColorPropsFromJsonDictionary(widget, options);
    }

protected:
    void applyLayoutOptions(Layout* panel, const Json& options) {
        if (boolOf(options, "adaptScreen")) {
            panel->setSize(CCDirector::sharedDirector()->getWinSize());
        } else {
            panel->setSize(CCSize(floatOf(options, "width"), floatOf(options, "height")));
        }
        panel->setClippingEnabled(boolOf(options, "clipAble"));
        const bool scale9 = boolOf(options, "backGroundScale9Enable");
        panel->setBackGroundImageScale9Enabled(scale9);
        panel->setBackGroundColorVector(CCPoint(floatOf(options, "vectorX"), floatOf(options, "vectorY")));
        panel->setBackGroundColorType(static_cast<LayoutBackGroundColorType>(intOf(options, "colorType")));
        panel->setBackGroundColor(ccc3(byteOf(options, "bgStartColorR", 255), byteOf(options, "bgStartColorG", 255),
                                       byteOf(options, "bgStartColorB", 255)),
                                  ccc3(byteOf(options, "bgEndColorR", 255), byteOf(options, "bgEndColorG", 255),
                                       byteOf(options, "bgEndColorB", 255)));
        panel->setBackGroundColor(
            ccc3(byteOf(options, "bgColorR", 255), byteOf(options, "bgColorG", 255), byteOf(options, "bgColorB", 255)));
        panel->setBackGroundColorOpacity(byteOf(options, "bgColorOpacity", 255));
        TextureResType type;
        const std::string image = imagePath(options, "backGroundImageData", &type);
        if (!image.empty()) panel->setBackGroundImage(image.c_str(), type);
        if (scale9) panel->setBackGroundImageCapInsets(capInsetsOf(options));
        panel->setLayoutType(static_cast<LayoutType>(intOf(options, "layoutType")));
    }
};

class ScrollViewReader : public LayoutReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        applyLayoutOptions(static_cast<Layout*>(widget), options);
        applyScrollOptions(static_cast<ScrollView*>(widget), options);
        setColorPropsFromJsonDictionary(widget, options);
    }

protected:
    void applyScrollOptions(ScrollView* view, const Json& options) {
        view->setInnerContainerSize(CCSize(floatOf(options, "innerWidth"), floatOf(options, "innerHeight")));
        view->setDirection(static_cast<SCROLLVIEW_DIR>(intOf(options, "direction", SCROLLVIEW_DIR_VERTICAL)));
        view->setBounceEnabled(boolOf(options, "bounceEnable"));
    }
};

class ListViewReader : public ScrollViewReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        applyLayoutOptions(static_cast<Layout*>(widget), options);
        applyScrollOptions(static_cast<ScrollView*>(widget), options);
        ListView* list = static_cast<ListView*>(widget);
        list->setGravity(static_cast<ListViewGravity>(intOf(options, "gravity", LISTVIEW_GRAVITY_CENTER_HORIZONTAL)));
        list->setItemsMargin(floatOf(options, "itemMargin"));
        setColorPropsFromJsonDictionary(widget, options);
    }
};

// ---- widgets ----

class ButtonReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        Button* button = static_cast<Button*>(widget);
        const bool scale9 = boolOf(options, "scale9Enable");
        button->setScale9Enabled(scale9);
        TextureResType type;
        std::string image = imagePath(options, "normalData", &type);
        button->loadTextureNormal(image.c_str(), type);
        image = imagePath(options, "pressedData", &type);
        button->loadTexturePressed(image.c_str(), type);
        image = imagePath(options, "disabledData", &type);
        button->loadTextureDisabled(image.c_str(), type);
        if (scale9) {
            button->setCapInsets(capInsetsOf(options));
            if (has(options, "scale9Width") && has(options, "scale9Height")) {
                button->setSize(CCSize(floatOf(options, "scale9Width"), floatOf(options, "scale9Height")));
            }
        }
        if (const char* text = DICTOOL->getStringValue_json(options, "text")) button->setTitleText(text);
        button->setTitleColor(ccc3(byteOf(options, "textColorR", 255), byteOf(options, "textColorG", 255),
                                   byteOf(options, "textColorB", 255)));
        if (has(options, "fontSize")) button->setTitleFontSize(static_cast<float>(intOf(options, "fontSize")));
        if (const char* font = DICTOOL->getStringValue_json(options, "fontName")) button->setTitleFontName(font);
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class CheckBoxReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        CheckBox* checkBox = static_cast<CheckBox*>(widget);
        TextureResType type;
        std::string image = imagePath(options, "backGroundBoxData", &type);
        checkBox->loadTextureBackGround(image.c_str(), type);
        image = imagePath(options, "backGroundBoxSelectedData", &type);
        checkBox->loadTextureBackGroundSelected(image.c_str(), type);
        image = imagePath(options, "frontCrossData", &type);
        checkBox->loadTextureFrontCross(image.c_str(), type);
        image = imagePath(options, "backGroundBoxDisabledData", &type);
        checkBox->loadTextureBackGroundDisabled(image.c_str(), type);
        image = imagePath(options, "frontCrossDisabledData", &type);
        checkBox->loadTextureFrontCrossDisabled(image.c_str(), type);
        checkBox->setSelectedState(boolOf(options, "selectedState"));
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class ImageViewReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        ImageView* image = static_cast<ImageView*>(widget);
        TextureResType type;
        const std::string file = imagePath(options, "fileNameData", &type);
        const bool scale9 = boolOf(options, "scale9Enable");
        image->setScale9Enabled(scale9);
        image->loadTexture(file.c_str(), type);
        if (scale9) {
            if (has(options, "scale9Width") && has(options, "scale9Height")) {
                image->setSize(CCSize(floatOf(options, "scale9Width"), floatOf(options, "scale9Height")));
            }
            image->setCapInsets(capInsetsOf(options));
        }
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class LoadingBarReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        LoadingBar* bar = static_cast<LoadingBar*>(widget);
        TextureResType type;
        const std::string file = imagePath(options, "textureData", &type);
        bar->loadTexture(file.c_str(), type);
        const bool scale9 = boolOf(options, "scale9Enable");
        bar->setScale9Enabled(scale9);
        if (scale9) {
            bar->setCapInsets(capInsetsOf(options));
            bar->setSize(CCSize(floatOf(options, "width"), floatOf(options, "height")));
        }
        bar->setDirection(static_cast<LoadingBarType>(intOf(options, "direction")));
        bar->setPercent(intOf(options, "percent"));
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class SliderReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        Slider* slider = static_cast<Slider*>(widget);
        const bool scale9 = boolOf(options, "scale9Enable");
        slider->setScale9Enabled(scale9);
        TextureResType type;
        std::string image = imagePath(options, "barFileNameData", &type);
        slider->loadBarTexture(image.c_str(), type);
        if (scale9) slider->setSize(CCSize(floatOf(options, "length"), slider->getContentSize().height));
        image = imagePath(options, "ballNormalData", &type);
        slider->loadSlidBallTextureNormal(image.c_str(), type);
        image = imagePath(options, "ballPressedData", &type);
        slider->loadSlidBallTexturePressed(image.c_str(), type);
        image = imagePath(options, "ballDisabledData", &type);
        slider->loadSlidBallTextureDisabled(image.c_str(), type);
        image = imagePath(options, "progressBarData", &type);
        slider->loadProgressBarTexture(image.c_str(), type);
        slider->setPercent(intOf(options, "percent"));
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class LabelReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        Label* label = static_cast<Label*>(widget);
        label->setTouchScaleChangeEnabled(boolOf(options, "touchScaleEnable"));
        if (const char* text = DICTOOL->getStringValue_json(options, "text")) label->setText(text);
        if (has(options, "fontSize")) label->setFontSize(intOf(options, "fontSize"));
        if (const char* font = DICTOOL->getStringValue_json(options, "fontName")) label->setFontName(font);
        if (has(options, "areaWidth") && has(options, "areaHeight")) {
            label->setTextAreaSize(CCSize(floatOf(options, "areaWidth"), floatOf(options, "areaHeight")));
        }
        if (has(options, "hAlignment"))
            label->setTextHorizontalAlignment(static_cast<CCTextAlignment>(intOf(options, "hAlignment")));
        if (has(options, "vAlignment")) {
            label->setTextVerticalAlignment(static_cast<CCVerticalTextAlignment>(intOf(options, "vAlignment")));
        }
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class LabelAtlasReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        LabelAtlas* label = static_cast<LabelAtlas*>(widget);
        TextureResType type;
        const std::string map = imagePath(options, "charMapFileData", &type);
        const char* value = DICTOOL->getStringValue_json(options, "stringValue");
        const char* start = DICTOOL->getStringValue_json(options, "startCharMap");
        if (!map.empty() && type == UI_TEX_TYPE_LOCAL) {
            label->setProperty(value ? value : "", map, intOf(options, "itemWidth"), intOf(options, "itemHeight"),
                               start ? start : "");
        } else if (!map.empty()) {
            CCLog("cocos2d: GUIReader: a LabelAtlas's map must be an image file, not the frame %s", map.c_str());
        }
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class LabelBMFontReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        LabelBMFont* label = static_cast<LabelBMFont*>(widget);
        TextureResType type;
        const std::string font = imagePath(options, "fileNameData", &type);
        // The text first, so the font lays it out once.
        if (const char* text = DICTOOL->getStringValue_json(options, "text")) label->setText(text);
        if (!font.empty() && type == UI_TEX_TYPE_LOCAL) {
            label->setFntFile(font.c_str());
        } else if (!font.empty()) {
            CCLog("cocos2d: GUIReader: a LabelBMFont's font must be a file, not the frame %s", font.c_str());
        }
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class TextFieldReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        TextField* field = static_cast<TextField*>(widget);
        if (const char* placeholder = DICTOOL->getStringValue_json(options, "placeHolder")) {
            field->setPlaceHolder(placeholder);
        }
        if (has(options, "fontSize")) field->setFontSize(intOf(options, "fontSize"));
        if (const char* font = DICTOOL->getStringValue_json(options, "fontName")) field->setFontName(font);
        if (has(options, "touchSizeWidth") && has(options, "touchSizeHeight")) {
            field->setTouchSize(CCSize(floatOf(options, "touchSizeWidth"), floatOf(options, "touchSizeHeight")));
        }
        if (has(options, "areaWidth") && has(options, "areaHeight")) {
            field->setTextAreaSize(CCSize(floatOf(options, "areaWidth"), floatOf(options, "areaHeight")));
        }
        if (boolOf(options, "maxLengthEnable")) {
            field->setMaxLengthEnabled(true);
            field->setMaxLength(intOf(options, "maxLength"));
        }
        if (boolOf(options, "passwordEnable")) {
            field->setPasswordEnabled(true);
            if (const char* style = DICTOOL->getStringValue_json(options, "passwordStyleText")) {
                field->setPasswordStyleText(style);
            }
        }
        if (const char* text = DICTOOL->getStringValue_json(options, "text")) field->setText(text);
        setColorPropsFromJsonDictionary(widget, options);
    }
};

class PlainWidgetReader : public WidgetReader {
public:
    void setPropsFromJsonDictionary(Widget* widget, const Json& options) override {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        setColorPropsFromJsonDictionary(widget, options);
    }
};

void registerBuiltInTypes(ObjectFactory* factory) {
    using T = ObjectFactory::TInfo;
    factory->registerType(T("Widget", []() -> CCObject* { return Widget::create(); }));
    factory->registerType(T("Layout", []() -> CCObject* { return Layout::create(); }));
    factory->registerType(T("Button", []() -> CCObject* { return Button::create(); }));
    factory->registerType(T("CheckBox", []() -> CCObject* { return CheckBox::create(); }));
    factory->registerType(T("ImageView", []() -> CCObject* { return ImageView::create(); }));
    factory->registerType(T("LoadingBar", []() -> CCObject* { return LoadingBar::create(); }));
    factory->registerType(T("Label", []() -> CCObject* { return Label::create(); }));
    factory->registerType(T("LabelAtlas", []() -> CCObject* { return LabelAtlas::create(); }));
    factory->registerType(T("TextField", []() -> CCObject* { return TextField::create(); }));
    factory->registerType(T("LabelBMFont", []() -> CCObject* { return LabelBMFont::create(); }));
    factory->registerType(T("Slider", []() -> CCObject* { return Slider::create(); }));
    factory->registerType(T("ScrollView", []() -> CCObject* { return ScrollView::create(); }));
    factory->registerType(T("DragPanel", []() -> CCObject* { return ScrollView::create(); }));
    factory->registerType(T("PageView", []() -> CCObject* { return PageView::create(); }));
    factory->registerType(T("ListView", []() -> CCObject* { return ListView::create(); }));
    factory->registerType(T("WidgetReader", &readerInstance<PlainWidgetReader>));
    factory->registerType(T("LayoutReader", &readerInstance<LayoutReader>));
    factory->registerType(T("ButtonReader", &readerInstance<ButtonReader>));
    factory->registerType(T("CheckBoxReader", &readerInstance<CheckBoxReader>));
    factory->registerType(T("ImageViewReader", &readerInstance<ImageViewReader>));
    factory->registerType(T("LoadingBarReader", &readerInstance<LoadingBarReader>));
    factory->registerType(T("LabelReader", &readerInstance<LabelReader>));
    factory->registerType(T("LabelAtlasReader", &readerInstance<LabelAtlasReader>));
    factory->registerType(T("TextFieldReader", &readerInstance<TextFieldReader>));
    factory->registerType(T("LabelBMFontReader", &readerInstance<LabelBMFontReader>));
    factory->registerType(T("SliderReader", &readerInstance<SliderReader>));
    factory->registerType(T("ScrollViewReader", &readerInstance<ScrollViewReader>));
    factory->registerType(T("DragPanelReader", &readerInstance<ScrollViewReader>));
    factory->registerType(T("PageViewReader", &readerInstance<LayoutReader>));
    factory->registerType(T("ListViewReader", &readerInstance<ListViewReader>));
}

// The reader of the nearest engine class a widget is of.
std::string readerNameFor(Widget* widget) {
    if (dynamic_cast<Button*>(widget)) return "ButtonReader";
    if (dynamic_cast<CheckBox*>(widget)) return "CheckBoxReader";
    if (dynamic_cast<ImageView*>(widget)) return "ImageViewReader";
    if (dynamic_cast<LoadingBar*>(widget)) return "LoadingBarReader";
    if (dynamic_cast<Label*>(widget)) return "LabelReader";
    if (dynamic_cast<LabelAtlas*>(widget)) return "LabelAtlasReader";
    if (dynamic_cast<LabelBMFont*>(widget)) return "LabelBMFontReader";
    if (dynamic_cast<TextField*>(widget)) return "TextFieldReader";
    if (dynamic_cast<Slider*>(widget)) return "SliderReader";
    if (dynamic_cast<ListView*>(widget)) return "ListViewReader";
    if (dynamic_cast<ScrollView*>(widget)) return "ScrollViewReader";
    if (dynamic_cast<PageView*>(widget)) return "PageViewReader";
    if (dynamic_cast<Layout*>(widget)) return "LayoutReader";
    return "WidgetReader";
}

}  // namespace gui_reader
}  // namespace extension
}  // namespace cocos2d
