// The guide's areas: which page a class, global function or constant goes
// on. A class goes by its own name or, failing that, the nearest base that a
// rule names; whatever no rule names goes to its unit's page, so new bindings
// always appear somewhere.
#include "guide_areas.h"

#include <cstring>

namespace guide {

namespace {

struct Rule {
    const char* area;
    const char* patterns;  // whole names, '|' between them; '*' stands for any run of characters
};

// First match wins, so the narrower kinds come before the node and object kinds.
const Rule kRules[] = {
    {"network",
     "WebSocket|CNetWorkSocket|CCHTTPRequest|Download|ZipUtilsHelper|kWebSocket*|kCCHTTPRequest*|"
     "kCCNetwork*|kNetWork*|kPomelo*|kDownload*|kZip*|PC_EV_*|PC_ST_*|DOWNLOAD_MESSAGE_*|"
     "ZIPUTILSHELPER_MESSAGE_*|kCreateFile|kFileNoExist|kNetwork|kNoMemeory|kState*"},
    {"host-services",
     "distributionSdkI|createdistributionSdk|CFileBase|TnLuaLog|GameVersion|remoteLog|enableRemoteLog|"
     "ClearDir|compressStringData|uncompressStringData|openURL|MD5|TimeGet|loadXML|loadPlist|"
     "getUTF8*|kTnLog*|kDJ*|kDistribution*|dsdk_*|GetDebug|GetMemStatus|GetPlatformType|"
     "MakeSureDirectoryExist|tnLuaLog"},
    {"ui-actions", "ActionManager|ActionObject|ActionNode|ActionFrame|Action*Frame|kKeyframe*|kFrame*"},
    {"armatures",
     "CCArmature*|CCBone|CCSkin|CCProcessBase|CCDisplay*|CCTween|START|COMPLETE|LOOP_COMPLETE|"
     "MOVEMENT_EVENT_TYPE_*|CC_DISPLAY_*|kCCArmature*|CCBaseData|CCAnimationData|CCMovement*|CCDecorativeDisplay"},
    {"layout-reader", "GUIReader|SceneReader"},
    {"widgets",
     "Widget|LayoutParameter|Margin|RichElement*|TouchGroup|UIHelper|CustomLabel*|CustomParticleWidget|BRIGHT_*|"
     "TOUCH_EVENT_*|LAYOUT_*|RELATIVE_*|LINEAR_*|WidgetType*|*_EVENT_*|SCROLLVIEW_*|"
     "LISTVIEW_*|PAGEVIEW_*|CHECKBOX_*|SLIDER_*|TEXTFIELD_*|LoadingBarType*|UI_TEX_TYPE_*|"
     "LayoutType*|LAYOUT_PARAMETER_*|*LAYOUT*|POSITION_ABSOLUTE|POSITION_PERCENT|SIZE_ABSOLUTE|"
     "SIZE_PERCENT|UICCLabelAtlas|UICCTextField|UIScrollInterface"},
    {"controls",
     "CCScale9Sprite|CCControl*|CCEditBox|CCScrollView|CCTableView|CCTableViewCell|"
     "CCControlEvent*|CCControlState*|kCCControl*|kEditBox*|kKeyboardReturnType*|kCCScrollView*|"
     "kCCTableView*|CCBProxy|CCBReader|CCBAnimationManager|CCBSequence"},
    {"transitions", "CCTransition*|kCCTransitionOrientation*|kOrientation*"},
    {"grids", "CCGridAction|CCGridBase|CCGrid3D|CCTiledGrid3D|ccVertex3F|ccQuad3|vertex3"},
    {"actions",
     "CCAction|CCActionManager|ccBezierConfig|CCPointArray|CCActionTween*|kCCActionTag*|"
     "CCParticleEmiiter|CCRotateWithXAxis|CCRotateWithYAxis|CCAnimateWithMixedSprite"},
    {"particles", "CCParticle*|kCCParticle*|kCCPositionType*|kParticle*"},
    {"tile-maps", "CCTMX*|CCTileMapAtlas|kCCTMX*|kTMX*|TMX*|kCCFlipedAll|kCCFlippedMask|kCCTMXTile*"},
    {"labels-and-text",
     "CCLabelProtocol|CCLabelTTF|CCLabelBMFont|CCLabelAtlas|CCTextFieldTTF|CCIME*|"
     "CCRichLabelTTF|ccFont*|CCTextAlignment|kCCTextAlignment*|kCCVerticalTextAlignment*|"
     "kCCLabel*|kCCRichLabel*|kRichLabel*"},
    {"touch-and-menus",
     "CCTouch|CCEvent|CCSet|CCTouchDispatcher|CCMenu|CCMenuItem|CCKeypadDispatcher|"
     "CCAccelerometer|CCAcceleration|CCLayerMultiplex|kCCMenu*|kCCTouches*|kCCTouch*|"
     "kTypeBackClicked|kTypeMenuClicked|kCCKeypad*|CCTOUCH*|kCCPriority*|kCCMenuHandler*"},
    {"audio", "SimpleAudioEngine"},
    {"director-scheduler-view",
     "CCDirector|CCScheduler|CCEGLView*|CCTimer|kCCDirector*|kCCResolution*|"
     "kResolution*|kCCScheduler*|kCCRepeatForever"},
    {"files-and-platform",
     "CCFileUtils|CCUserDefault|CCNotificationCenter|CCApplication|kTarget*|kLanguage*|"
     "CCLuaObjcBridge"},
    {"drawing",
     "CCDrawNode|CCClippingNode|CCGLProgram|CCShaderCache|CCTexture2D|CCTextureCache|CCImage|"
     "CCTextureAtlas|CCRenderTexture|DrawPolygon|SpriteBlur|MixedSpriteShader|AniMixedSprite|"
     "CCGradientSprite|ccDraw*|ccPointSize|addShader|setShader|createRectClipper|resizeRectClipper|"
     "setAnimationSize|drawPolygon|kCCTexture2D*|kCCImage*|kCCShader*|kCCVertexAttrib*|kCCUniform*|GL_*|"
     "kCCBlend*|CC_BLEND*|kCCProgressTimer*|kCCImageFormat*"},
    {"sprites",
     "CCSprite|CCSpriteFrame|CCSpriteFrameCache|CCSpriteBatchNode|CCAnimation|CCAnimationFrame|"
     "CCAnimationCache|CCAtlasNode|CCProgressTimer|CCMotionStreak|CCParallaxNode"},
    {"nodes-and-scenes",
     "CCNode|CCComponent|CCCamera|CCScene|CCLayer|kCCNode*|kCCLayer*|kCCDirectorProjection*|"
     "kCCNodeOn*|kCCNodeTag*|kCCZeroPointer"},
    {"values-and-containers",
     "CCObject|CCString|CCArray|CCDictionary|CCInteger|CCDouble|CCBool|CCFloat|CCPoint|"
     "CCSize|CCRect|ccColor*|ccBlendFunc|ccp*|ccc3|ccc4|ccc4f|ccc4FFromccc3B|"
     "CC*Make|CCRectZero|CCPointZero|CCSizeZero|ccWHITE|ccBLACK|ccRED|ccGREEN|ccBLUE|"
     "ccYELLOW|ccORANGE|ccMAGENTA|ccGRAY|ccTex*|ccV*|ccT*"},
};

const Area kAreas[] = {
    {"nodes-and-scenes", "Nodes and scenes"},
    {"values-and-containers", "Values and containers"},
    {"actions", "Actions"},
    {"sprites", "Sprites, animations and special nodes"},
    {"labels-and-text", "Labels and text"},
    {"touch-and-menus", "Touch, keypad and menus"},
    {"particles", "Particles"},
    {"tile-maps", "Tile maps"},
    {"grids", "Grids and grid effects"},
    {"transitions", "Scene transitions"},
    {"drawing", "Textures, shaders and drawing"},
    {"director-scheduler-view", "Director, scheduler and view"},
    {"files-and-platform", "Files and platform"},
    {"audio", "Audio"},
    {"widgets", "Widgets"},
    {"layout-reader", "Layout reader"},
    {"armatures", "Armatures"},
    {"ui-actions", "UI actions"},
    {"controls", "Extensions: controls, edit box, scroll and table views, CocosBuilder"},
    {"network", "Network and downloads"},
    {"host-services", "Host services"},
    {"battle-module", "Battle module"},
    {"helper-modules", "Helper modules"},
    {"runtime", "Lua runtime libraries"},
};

// A glob of '*' wildcards against a whole name.
bool matches(const char* pattern, const char* patternEnd, const char* name) {
    for (; pattern != patternEnd; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (matches(pattern + 1, patternEnd, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (*name != *pattern) return false;
    }
    return *name == '\0';
}

bool matchesAny(const char* patterns, const std::string& name) {
    for (const char* at = patterns;;) {
        const char* end = std::strchr(at, '|');
        if (!end) end = at + std::strlen(at);
        if (matches(at, end, name.c_str())) return true;
        if (!*end) return false;
        at = end + 1;
    }
}

}  // namespace

const std::vector<Area>& areas() {
    static const std::vector<Area> all(std::begin(kAreas), std::end(kAreas));
    return all;
}

std::string areaByUnit(const std::string& unit) {
    if (unit == "battle module") return "battle-module";
    if (unit == "WebSocket") return "network";
    if (unit.rfind("module ", 0) == 0) return "helper-modules";
    if (unit.empty() || unit == "cjson" || unit == "lfs" || unit == "bit") return "runtime";
    return "other-" + unit;
}

std::string areaOf(const std::vector<std::string>& names, const std::string& unit) {
    const std::string byUnit = areaByUnit(unit);
    if (byUnit == "battle-module" || byUnit == "helper-modules" || byUnit == "runtime" || byUnit == "network") {
        return byUnit;
    }
    for (const std::string& name : names) {
        for (const Rule& rule : kRules) {
            if (matchesAny(rule.patterns, name)) return rule.area;
        }
    }
    return byUnit;
}

}  // namespace guide
