// The layout widgets' costs, each beside a reference from the same run:
//   TouchSearch      a touch group's checkTouchEvent over 500 buttons in 25
//                    panels, the touch hitting none (every widget tested),
//                    against a plain loop calling the same 500 hit tests
//   Culling          a clipping scroll view's checkChildrenVisibility over
//                    1,000 children, against a plain loop testing the same
//                    rectangles from positions read straight off the
//                    children (no transforms, no visibility change)
//   LayoutLoad       a 200-widget layout read by GUIReader (file read, parse,
//                    widgets made and set up, textures cached), against
//                    rapidjson reading and parsing the same file alone
// Headless: the images need a GL context.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCTouch.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UITouchGroup.h"
#include "engine/studio/CCSGUIReader.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

constexpr int kTouchItems = 500;
constexpr int kCulledChildren = 1000;
constexpr int kLayoutWidgets = 200;

struct Bundle {
    Bundle() {
        dir = tmp.path();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->initHeadless(64, 64)) {
            std::fprintf(stderr, "no headless GL context\n");
            std::exit(1);
        }
        CCDirector::sharedDirector()->setOpenGLView(view);
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir);
        CCFileUtils::sharedFileUtils()->setPopupNotify(false);
        writeImage("button.png", 40, 20);
        writeImage("image.png", 30, 30);
        writeImage("box.png", 16, 16);
        writeImage("bar.png", 100, 10);
        writeLayout();
    }
    void writeImage(const char* name, int w, int h) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 200);
        auto* image = new CCImage();
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, w, h, 8);
        image->saveToFile((dir + "/" + name).c_str(), false);
        image->release();
    }

    // A root panel of 10 panels, each holding 19 widgets of five classes.
    void writeLayout() {
        auto image = [](const char* path) { return std::string("{\"path\":\"") + path + "\",\"resourceType\":0}"; };
        auto common = [](const std::string& name, int i) {
            return "\"name\":\"" + name + "\",\"tag\":" + std::to_string(i) + ",\"x\":" + std::to_string(i % 40) +
                   ",\"y\":" + std::to_string(i % 30) +
                   ",\"width\":40,\"height\":20,\"ignoreSize\":true,\"touchAble\":true,\"anchorPointX\":0.5,"
                   "\"anchorPointY\":0.5,\"colorR\":255,\"colorG\":255,\"colorB\":255,\"opacity\":255,"
                   "\"visible\":true,\"ZOrder\":0,\"scaleX\":1,\"scaleY\":1,\"rotation\":0";
        };
        std::string panels;
        int n = 0;
        for (int p = 0; p < 10; ++p) {
            std::string children;
            for (int c = 0; c < 19; ++c, ++n) {
                std::string child;
                const std::string name = "w" + std::to_string(n);
                switch (c % 5) {
                    case 0:
                        child = "{\"classname\":\"Button\",\"options\":{" + common(name, n) +
                                ",\"normalData\":" + image("button.png") + ",\"pressedData\":" + image("button.png") +
                                ",\"disabledData\":" + image("button.png") + "},\"children\":[]}";
                        break;
                    case 1:
                        child = "{\"classname\":\"ImageView\",\"options\":{" + common(name, n) +
                                ",\"fileNameData\":" + image("image.png") + "},\"children\":[]}";
                        break;
                    case 2:
                        child = "{\"classname\":\"CheckBox\",\"options\":{" + common(name, n) +
                                ",\"backGroundBoxData\":" + image("box.png") +
                                ",\"frontCrossData\":" + image("box.png") + "},\"children\":[]}";
                        break;
                    case 3:
                        child = "{\"classname\":\"Slider\",\"options\":{" + common(name, n) +
                                ",\"barFileNameData\":" + image("bar.png") + ",\"ballNormalData\":" + image("box.png") +
                                ",\"progressBarData\":" + image("bar.png") + ",\"percent\":30},\"children\":[]}";
                        break;
                    default:
                        child = "{\"classname\":\"LoadingBar\",\"options\":{" + common(name, n) +
                                ",\"textureData\":" + image("bar.png") + ",\"percent\":60},\"children\":[]}";
                        break;
                }
                children += (children.empty() ? "" : ",") + child;
            }
            panels += std::string(panels.empty() ? "" : ",") + "{\"classname\":\"Panel\",\"options\":{" +
                      common("panel" + std::to_string(p), 1000 + p) +
                      ",\"ignoreSize\":false,\"width\":200,\"height\":100,\"colorType\":1,\"bgColorR\":20,"
                      "\"bgColorG\":30,\"bgColorB\":40,\"bgColorOpacity\":255,\"layoutType\":0},\"children\":[" +
                      children + "]}";
        }
        const std::string layout =
            "{\"version\":\"1.2.0.0\",\"designWidth\":480,\"designHeight\":320,\"textures\":[],"
            "\"widgetTree\":{\"classname\":\"Panel\",\"options\":{\"name\":\"root\",\"width\":480,\"height\":320},"
            "\"children\":[" +
            panels + "]}}";
        std::ofstream(dir + "/layout.json") << layout;
        widgets = 1 + 10 + n;
    }

    lumira_testing::TempDir tmp;
    std::string dir;
    int widgets = 0;
};

Bundle& bundle() {
    static Bundle b;
    return b;
}

// A 100 x 100 clipping view over a 100 x 10,000 inner container with a
// 10 x 10 child every 10 points.
struct Scroller {
    Scroller() {
        view = ScrollView::create();
        view->retain();
        view->setSize(CCSize(100, 100));
        view->setInnerContainerSize(CCSize(100, 10 * kCulledChildren));
        for (int i = 0; i < kCulledChildren; ++i) {
            Widget* child = Widget::create();
            child->ignoreContentAdaptWithSize(false);
            child->setSize(CCSize(10, 10));
            child->setAnchorPoint(CCPointZero);
            child->setPosition(CCPoint(0, 10.0f * i));
            view->addChild(child);
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~Scroller() { view->release(); }
    ScrollView* view;
};

// 25 panels of 20 buttons, 20 x 20 each, side by side; the touch lands
// between them.
struct TouchTree {
    TouchTree() {
        group = TouchGroup::create();
        group->retain();
        for (int p = 0; p < kTouchItems / 20; ++p) {
            Layout* panel = Layout::create();
            panel->setSize(CCSize(500, 30));
            panel->setPosition(CCPoint(0, 30.0f * p));
            for (int i = 0; i < 20; ++i) {
                Button* button = Button::create();
                button->ignoreContentAdaptWithSize(false);
                button->setSize(CCSize(20, 20));
                button->setAnchorPoint(CCPointZero);
                button->setPosition(CCPoint(25.0f * i, 5));
                panel->addChild(button);
                buttons.push_back(button);
            }
            group->addWidget(panel);
        }
        touch = new CCTouch();
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~TouchTree() {
        touch->release();
        group->release();
    }
    TouchGroup* group;
    CCTouch* touch;
    std::vector<Widget*> buttons;
};

void TouchSearch(benchmark::State& state) {
    static TouchTree tree;
    const bool reference = state.range(0) != 0;
    // Between two buttons of a row: no widget is hit.
    tree.touch->setTouchInfo(0, 22, 10);
    const CCPoint point = tree.touch->getLocation();
    int hits = 0;
    for (auto _ : state) {
        if (reference) {
            for (Widget* button : tree.buttons) hits += button->hitTest(point);
        } else {
            hits += tree.group->checkTouchEvent(tree.group->getRootWidget(), tree.touch, nullptr);
        }
    }
    benchmark::DoNotOptimize(hits);
    if (hits != 0) state.SkipWithError("a widget was hit");
    state.SetItemsProcessed(state.iterations() * kTouchItems);
}
BENCHMARK(TouchSearch)->ArgName("plainLoop")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Culling(benchmark::State& state) {
    static Scroller scroller;
    ScrollView* view = scroller.view;
    const bool reference = state.range(0) != 0;
    int visible = 0;
    float y = 0;
    for (auto _ : state) {
        // A new place each time, as after each scroll.
        y = y <= -9800 ? 0 : y - 37;
        view->getInnerContainer()->setPositionY(y);
        if (reference) {
            const CCSize size = view->getSize();
            const CCRect viewRect(-size.width, -size.height, 3 * size.width, 3 * size.height);
            const float innerY = view->getInnerContainer()->getPositionY();
            for (CCObject* object : view->getChildren()->objects()) {
                Widget* child = static_cast<Widget*>(object);
                const CCPoint p = child->getPosition();
                visible +=
                    CCRect(p.x, p.y + innerY, child->getSize().width, child->getSize().height).intersectsRect(viewRect);
            }
        } else {
            view->checkChildrenVisibility();
        }
    }
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * kCulledChildren);
}
BENCHMARK(Culling)->ArgName("plainLoop")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LayoutLoad(benchmark::State& state) {
    const bool reference = state.range(0) != 0;
    const std::string path = bundle().dir + "/layout.json";
    for (auto _ : state) {
        if (reference) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            rapidjson::Document doc;
            doc.Parse(text.c_str(), text.size());
            benchmark::DoNotOptimize(doc.IsObject());
        } else {
            Widget* root = extension::GUIReader::shareReader()->widgetFromJsonFile("layout.json");
            if (!root) {
                state.SkipWithError("the layout did not load");
                break;
            }
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    state.counters["widgets"] = bundle().widgets;
}
BENCHMARK(LayoutLoad)->ArgName("rapidjsonAlone")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) kept.push_back(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<Run> kept;
};

double microsOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedRealTime();  // in the run's unit, microseconds here
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bundle();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    double touch[2] = {0, 0}, culling[2] = {0, 0}, load[2] = {0, 0};
    for (const auto& run : reporter.kept) {
        const std::string name = run.benchmark_name();
        const int arg = name.back() == '1' ? 1 : 0;
        if (name.rfind("TouchSearch", 0) == 0) touch[arg] = microsOf(run);
        if (name.rfind("Culling", 0) == 0) culling[arg] = microsOf(run);
        if (name.rfind("LayoutLoad", 0) == 0) load[arg] = microsOf(run);
    }
    if (touch[1] > 0) {
        std::printf("touch search over %d buttons: checkTouchEvent %.1f us, the plain hit-test loop %.1f us (%.2fx)\n",
                    kTouchItems, touch[0], touch[1], touch[0] / touch[1]);
    }
    if (culling[1] > 0) {
        std::printf("culling %d children: %.1f us, the plain rectangle loop %.1f us (%.2fx)\n", kCulledChildren,
                    culling[0], culling[1], culling[0] / culling[1]);
    }
    if (load[1] > 0) {
        std::printf("a %d-widget layout: GUIReader %.0f us, rapidjson parsing the file alone %.0f us (%.1fx)\n",
                    bundle().widgets, load[0], load[1], load[0] / load[1]);
    }
    benchmark::Shutdown();
    return 0;
}
